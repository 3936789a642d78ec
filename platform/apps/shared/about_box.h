// The About box of the session's programs, from the ABOUT template of shared/about_box.rc that
// each program's resource script includes.
#pragma once

#include "win16/windows.h"

namespace peer {

// "About PROGRAM" over `owner`, from the template in `instance`'s resources.
void ShowAbout(HINSTANCE instance, HWND owner, LPCSTR program);

}  // namespace peer
