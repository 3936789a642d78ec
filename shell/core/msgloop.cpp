// The message loop with accelerator and modeless-dialog routing, the message filter that does
// the same inside modal loops, and the yield loop of long operations.
#include "shell/core/shell.h"

// Pumps messages, offering each first to the accelerator table and then to the modeless dialog
// held in S. The Register functions set that routing state and ForgetAccelerators drops the table
// of a given window. YieldLoop drains the queue without accelerators and stops early once
// abortFlag is set.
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

// Modal dialogs run their own message loop, so accelerators are translated here; returning 1 marks
// the message as handled.
LRESULT MSGFILTER(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == MSGF_DIALOGBOX && S.hAccel != 0 &&
        TranslateAccelerator(S.hWndAccel, S.hAccel, (LPMSG)lParam))
        return 1;
    // Negative codes must be passed on to the hook chain unprocessed.
    if (nCode < 0 || S.prevFilterHook != 0)
        return DefHookProc(nCode, wParam, lParam, &S.prevFilterHook);
    return 0;
}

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
    // Another window's table stays registered.
    if (hDlg == S.hWndAccel) S.hAccel = 0;
}
