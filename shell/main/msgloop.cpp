// The message loop with accelerator and modeless-dialog routing, and the message filter that
// does the same inside modal loops.
#include "shell/main/main.h"

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (S.hAccel != 0 && TranslateAccelerator(S.hWndAccel, S.hAccel, &msg)) continue;
        if (S.hDlgModeless != 0 && IsDialogMessage(S.hDlgModeless, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

LRESULT MSGFILTER(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == MSGF_DIALOGBOX && S.hAccel != 0 &&
        TranslateAccelerator(S.hWndAccel, S.hAccel, (LPMSG)lParam))
        return 1;
    if (nCode < 0 || S.prevFilterHook != 0)
        return DefHookProc(nCode, wParam, lParam, &S.prevFilterHook);
    return 0;
}
