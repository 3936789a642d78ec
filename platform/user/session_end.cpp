// ExitWindows: every top-level window's task is asked (WM_QUERYENDSESSION) and any may refuse;
// then WM_ENDSESSION goes round and the session ends.
#include "kernel/scheduler.h"
#include "user/window_state.h"

using namespace session;
using namespace session::user;

BOOL ExitWindows(DWORD code, UINT) {
    Window* d = find_window(desktop());
    if (!d) return FALSE;
    std::vector<HWND> tops = d->children;
    for (HWND h : tops)
        if (IsWindow(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
            for (HWND o : tops)
                if (o != h && IsWindow(o)) SendMessage(o, WM_ENDSESSION, FALSE, 0);
            return FALSE;
        }
    for (HWND h : tops)
        if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, TRUE, 0);
    SessionFlags& f = session_flags();
    f.end = true;
    f.restart = LOWORD(code) == EW_RESTARTWINDOWS;
    // The session is over: the caller never returns, as on Windows.
    for (;;) scheduler::block();
}
