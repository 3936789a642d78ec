// The modal move and size loop of SC_MOVE and SC_SIZE.
#pragma once

#include "win16/types.h"

namespace session::user {

// Tracks a move or size of `hwnd` (command SC_MOVE / SC_SIZE plus the edge code; lParam the
// screen point where the mouse went down, or 0 when started from the keyboard). True when the
// window was moved or sized.
bool track_window(HWND hwnd, WPARAM command, LPARAM lParam);

}  // namespace session::user
