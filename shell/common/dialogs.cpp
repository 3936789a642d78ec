// The modal-dialog wrapper with its disabled-window stack, and the rules for bringing the
// program's dialogs forward.
#include "shell/common/dialogs.h"

#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/core/hooklib.h"
#include "shell/core/state.h"

namespace {

// Open modal dialogs share this one stack. Each run notes the depth it started from and pops back
// to that mark, so the runs must end in reverse order.
thread_local HWND disabledStack[MAX_DISABLED_WINDOWS];
thread_local int disabledCount;
// Counts open program choices. It is kept apart from modalNesting so that launching stays held
// when a dialog inside a program choice closes.
thread_local BYTE launchDisableCount;
// Modal dialogs and message boxes open now, nested.
thread_local int modalNesting;

BOOL IsOurs(HWND hWnd) {
    return GetWindowTask(hWnd) == S.hTask;
}

}  // namespace

BOOL ModalDialogRunning() {
    return modalNesting != 0;
}

// The owner is left out of the disabling loop because DialogBoxParam disables it itself. The main
// window is left out too and stays enabled.
int RunModalDialog(HWND owner, LPCSTR templateName, DLGPROC proc) {
    if (owner == 0) {
        HWND active = GetActiveWindow();
        if (active != 0 && IsOurs(active) && active != S.hWndMain) owner = active;
    }
    int mark = disabledCount;
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) {
        if (disabledCount >= MAX_DISABLED_WINDOWS) break;
        // A window that is already disabled is not pushed. Otherwise an inner dialog would enable,
        // on closing, a window that an outer dialog still needs disabled.
        if (!IsOurs(h) || h == S.hWndMain || h == owner || !IsWindowEnabled(h)) continue;
        disabledStack[disabledCount++] = h;
        EnableWindow(h, FALSE);
    }
    // While a box is up the hook library puts no caption icon on it or any other window.
    if (modalNesting++ == 0) HOOK.DLL_SETLAUNCHDISABLE(1);
    int result = DialogBoxParam(S.hInst, templateName, owner, MakeProcInstance(proc, S.hInst),
                                (LPARAM)templateName);
    // Only the outermost dialog lifts the hook's hold, and only if no program choice is still
    // open.
    if (--modalNesting == 0 && launchDisableCount == 0) HOOK.DLL_SETLAUNCHDISABLE(0);
    while (disabledCount > mark) {
        HWND h = disabledStack[--disabledCount];
        // A window may have been destroyed while the dialog ran and its handle reused, so both its
        // existence and its task are checked again.
        if (IsWindow(h) && IsOurs(h)) EnableWindow(h, TRUE);
    }
    if (result == -1) ShowSystemMessage(nullptr);
    return result;
}

HWND OpenModelessDialog(LPCSTR templateName, DLGPROC proc) {
    HWND hDlg = CreateDialogParam(S.hInst, templateName, 0, MakeProcInstance(proc, S.hInst),
                                  (LPARAM)templateName);
    if (hDlg == 0) ShowSystemMessage(nullptr);
    return hDlg;
}

void ActivateWindow(HWND hWnd) {
    HWND popup = GetLastActivePopup(hWnd);
    if (!IsWindowEnabled(popup)) {
        MessageBeep(0);
        return;
    }
    if (IsIconic(popup)) {
        SetActiveWindow(popup);
        PostMessage(popup, WM_SYSCOMMAND, SC_RESTORE, 0);
        return;
    }
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    SetActiveWindow(popup);
}

void BringFirstEnabledWindowForward(BOOL beep) {
    if (beep) MessageBeep(0);
    for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) {
        // The popup is tested rather than the window, because a window that owns a modal dialog is
        // disabled while the dialog itself is enabled.
        if (IsOurs(h) && h != S.hWndMain && IsWindowEnabled(GetLastActivePopup(h))) {
            ActivateWindow(h);
            return;
        }
    }
}

BOOL MayOpen(HWND existing) {
    if (ModalDialogRunning()) {
        BringFirstEnabledWindowForward(TRUE);
        return FALSE;
    }
    // A remembered handle may outlive its window. In that case the caller is told to create a new
    // one.
    if (existing != 0 && IsWindow(existing)) {
        ActivateWindow(existing);
        return FALSE;
    }
    return TRUE;
}

void BeginProgramChoice() {
    launchDisableCount++;
    HOOK.DLL_SETLAUNCHDISABLE(0x1001);
}

// Each call pairs with one BeginProgramChoice. The hook's hold is lifted only when this was the
// last choice and no modal dialog is open.
void EndProgramChoice() {
    // The test keeps an unmatched call from wrapping the BYTE from 0 to 255.
    if (launchDisableCount > 0) launchDisableCount--;
    HOOK.DLL_SETLAUNCHDISABLE(launchDisableCount == 0 && modalNesting == 0 ? 0 : 1);
}

BOOL LaunchDisabled() {
    return launchDisableCount != 0;
}

void AddHelpItem(HWND hDlg) {
    HMENU menu = GetSystemMenu(hDlg, FALSE);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, IDM_DLGHELP, "Help...\tF1");
}

void ShowHelp() {
    HCURSOR old = SetCursor(S.hcWait);
    HWND notepad = FindWindow(nullptr, "Notepad - README.TXT");
    if (notepad != 0) {
        ActivateWindow(notepad);
    } else {
        char readme[80], command[128];
        InProgramDirectory(readme, "readme.txt");
        wsprintf(command, "notepad %s", (LPSTR)readme);
        WinExec(command, SW_SHOWMAXIMIZED);
    }
    SetCursor(old);
}

BOOL HelpFromSystemMenu(WPARAM wParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing.
    if ((wParam & 0xFFF0) != IDM_DLGHELP) return FALSE;
    ShowHelp();
    return TRUE;
}
