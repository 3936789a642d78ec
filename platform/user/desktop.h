// The desktop window of the system task.
#pragma once

#include "win16/types.h"

namespace session::user {

// Registers the desktop class and makes the desktop window (screen-sized, visible) for the
// running task; answers it.
HWND create_desktop(HINSTANCE instance);

}  // namespace session::user
