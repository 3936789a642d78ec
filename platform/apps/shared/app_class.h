// The window class of a peer program's main window, registered the one way they all do.
#pragma once

#include "win16/windows.h"

namespace peer {

// A class with the arrow cursor and the application icon; `background` is a COLOR_ index
// (its brush is the index + 1, as RegisterClass takes it), or -1 for none.
BOOL RegisterAppClass(HINSTANCE hInstance, LPCSTR name, WNDPROC proc, int background,
                      UINT style = 0);

}  // namespace peer
