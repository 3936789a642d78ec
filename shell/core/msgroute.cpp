// Routing of messages to the active modeless dialog and the registered accelerator table, and
// the yield loop of long operations.
#include "shell/core/msgroute.h"

WORD YieldLoop() {
    S.abortFlag = 0;
    MSG msg;
    while (S.abortFlag == 0 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (S.hDlgModeless == 0 || !IsDialogMessage(S.hDlgModeless, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return S.abortFlag;
}

void RegisterModelessDialog(HWND hDlg, HACCEL hAccel, BOOL active) {
    if (active) {
        S.hWndAccel = S.hDlgModeless = hDlg;
        S.hAccel = hAccel;
    } else {
        S.hAccel = 0;
        S.hDlgModeless = 0;
    }
}

void RegisterModalAccelerators(HWND hDlg, HACCEL hAccel, BOOL active) {
    if (active) {
        S.hWndAccel = hDlg;
        S.hAccel = hAccel;
    } else {
        S.hAccel = 0;
    }
}

void ForgetAccelerators(HWND hDlg) {
    if (hDlg == S.hWndAccel) S.hAccel = 0;
}
