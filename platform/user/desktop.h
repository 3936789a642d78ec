// The desktop window of the system task.
#pragma once

#include "win16/types.h"

namespace session::user {

// Registers the desktop class and makes the desktop window (screen-sized, visible) for the
// running task; answers it.
HWND create_desktop(HINSTANCE instance);

// The desktop pattern of WIN.INI ([Desktop] Pattern=, eight rows of 8 pixels, set bits in the
// window-text colour over COLOR_BACKGROUND), or none (nullptr): plain COLOR_BACKGROUND.
// Repaints the desktop.
void set_desktop_pattern(const BYTE* rows);

}  // namespace session::user
