// Search Find and Find Next: the Find dialog and matching with or without case, up or down.
#include "apps/notepad/find.h"

#include "apps/notepad/notepad_ids.h"
#include "apps/notepad/notepad_state.h"

namespace notepad {

namespace {

BOOL SameChar(char a, char b) {
    return np().matchCase ? a == b : AnsiLowerChar(a) == AnsiLowerChar(b);
}

// Does not check the length itself: Search calls it only where the whole pattern fits. An empty
// pattern would match at any position.
BOOL MatchesAt(LPCSTR text, int at) {
    for (int i = 0; np().findText[i]; i++)
        if (!SameChar(text[at + i], np().findText[i])) return FALSE;
    return TRUE;
}

// The position of the next match in `text` (length `length`) after or before the selection
// [start, end), or -1.
int Search(LPCSTR text, int length, int start, int end) {
    int n = lstrlen(np().findText);
    if (np().searchUp) {
        // Going up, only the match's start must lie before the selection, so its end may reach
        // into it: with "aa" in "aaaa" and [2, 4) selected, the result is 1.
        for (int at = start - 1; at >= 0; at--)
            if (at + n <= length && MatchesAt(text, at)) return at;
        return -1;
    }
    // Starting at the selection's end keeps the match just found from being found again: for "abc"
    // in "abcabc" with [0, 3) selected, the result is 3. The search stops at the end of the text
    // and does not wrap round.
    for (int at = end; at + n <= length; at++)
        if (MatchesAt(text, at)) return at;
    return -1;
}

void ReportNotFound() {
    char text[NOTEPAD_FIND + 20];
    wsprintf(text, "Cannot find \"%s\"", (LPSTR)np().findText);
    // The box belongs to the Find dialog while that is open, otherwise to the main window, as Find
    // Next also works without the dialog.
    MessageBox(np().hFindDlg ? np().hFindDlg : np().hWnd, text, "Notepad", MB_OK | MB_ICONASTERISK);
}

void SearchOnce() {
    int length = GetWindowTextLength(np().hEdit);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    LPSTR text = (LPSTR)GlobalLock(h);
    // Locking a failed allocation gives null too, so this one test covers both failures.
    if (text == nullptr) {
        GlobalFree(h);
        MessageBox(np().hWnd, "Not enough memory to search.", "Notepad",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    GetWindowText(np().hEdit, text, length + 1);
    DWORD sel = (DWORD)SendMessage(np().hEdit, EM_GETSEL, 0, 0);
    int at = Search(text, length, LOWORD(sel), HIWORD(sel));
    // Only the offset is needed from here on, so the copy is released before a message box can
    // wait on the user.
    GlobalUnlock(h);
    GlobalFree(h);
    if (at < 0) {
        ReportNotFound();
        return;
    }
    int end = at + lstrlen(np().findText);
    // Selecting the match also sets where the next search starts, since Search works from the
    // selection.
    SendMessage(np().hEdit, EM_SETSEL, 0, MAKELPARAM(at, end));
}

void ReadFields(HWND hDlg) {
    GetDlgItemText(hDlg, IDC_FINDWHAT, np().findText, sizeof np().findText);
    np().matchCase = IsDlgButtonChecked(hDlg, IDC_MATCHCASE);
    np().searchUp = IsDlgButtonChecked(hDlg, IDC_UP);
}

BOOL FINDDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetDlgItemText(hDlg, IDC_FINDWHAT, np().findText);
            CheckDlgButton(hDlg, IDC_MATCHCASE, np().matchCase);
            CheckRadioButton(hDlg, IDC_UP, IDC_DOWN, np().searchUp ? IDC_UP : IDC_DOWN);
            // Sets the button's first state; EN_CHANGE keeps it in step with the field afterwards.
            EnableWindow(GetDlgItem(hDlg, IDOK), np().findText[0] != 0);
            SendDlgItemMessage(hDlg, IDC_FINDWHAT, EM_SETSEL, 0, MAKELPARAM(0, -1));
            return TRUE;
        case WM_COMMAND:
            switch (wParam) {
                case IDC_FINDWHAT:
                    if (HIWORD(lParam) == EN_CHANGE)
                        EnableWindow(GetDlgItem(hDlg, IDOK),
                                     GetWindowTextLength(GetDlgItem(hDlg, IDC_FINDWHAT)) > 0);
                    return TRUE;
                case IDOK:
                    ReadFields(hDlg);
                    // The dialog stays open after a search, so OK can be pressed repeatedly to
                    // step through the matches.
                    if (np().findText[0]) SearchOnce();
                    return TRUE;
                case IDCANCEL:
                    // Cancel keeps the fields too, so Find Next and a reopened dialog use what was
                    // last entered.
                    ReadFields(hDlg);
                    DestroyWindow(hDlg);
                    // ShowFindDialog and FindDialogMessage take a nonzero handle to mean an open
                    // dialog, so it must be cleared here.
                    np().hFindDlg = 0;
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowFindDialog() {
    if (np().hFindDlg) {
        SetFocus(np().hFindDlg);
        return;
    }
    np().hFindDlg =
        CreateDialog(np().hInst, "FIND", np().hWnd, MakeProcInstance(FINDDLGPROC, np().hInst));
    if (np().hFindDlg) ShowWindow(np().hFindDlg, SW_SHOW);
}

void FindNext() {
    if (np().findText[0] == 0) {
        ShowFindDialog();
        return;
    }
    SearchOnce();
}

// The message loop asks this before accelerators and translation; on TRUE the message has already
// been handled and must not be dispatched again.
BOOL FindDialogMessage(MSG* msg) {
    return np().hFindDlg != 0 && IsDialogMessage(np().hFindDlg, msg);
}

}  // namespace notepad
