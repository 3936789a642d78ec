// Scroll bars: the SCROLLBAR control and the scroll bars of windows with WS_VSCROLL/WS_HSCROLL,
// which the window system's non-client code asks to be drawn and tracked.
#pragma once

#include "win16/windows.h"

namespace session::controls {

// The rectangle of a window's scroll bar (SB_VERT or SB_HORZ) in window coordinates; false when
// the window has none.
bool window_scroll_bar_rect(HWND hwnd, int bar, RECT& out);
// Draws the window's scroll bars into its window DC (WM_NCPAINT).
void paint_window_scroll_bars(HWND hwnd, HDC window_dc);
// A button press on a window's scroll bar (HTVSCROLL/HTHSCROLL, screen point): runs the
// tracking loop that sends WM_VSCROLL/WM_HSCROLL until the button is released.
void track_window_scroll_bar(HWND hwnd, int bar, POINT screen);
// The scroll-bar half of a window procedure's non-client messages (WM_NCPAINT, clicks on a
// bar, WM_NCDESTROY) for windows that draw and track their own bars; true when it answered.
bool non_client_scroll_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Forgets the scroll state of a destroyed window.
void forget_scroll_bars(HWND hwnd);

}  // namespace session::controls
