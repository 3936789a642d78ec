// The modal file-pane dialog's common messages, directory checks and program item changes for
// the Browse dialog, "Choose Document" and the choosers.
#include "shell/browse/browseshared.h"

#include <cstring>

#include "shell/browse/filepane.h"
#include "shell/common/dialogs.h"
#include "shell/core/dosfiles.h"
#include "shell/core/msgroute.h"
#include "shell/menu/config.h"

// Serves dialogs built around a file pane, through the callbacks in their PaneDialog.
// PaneDialogMessage ties the accelerators to activation and passes commands to OnCommand, which
// hands pane notices to OnPaneNotice. A choice then reaches accept or acceptTyped, while a changed
// selection or listing refreshes the OK button. Apart from that, one helper tests a directory path
// and another swaps a single string in a program item.
#define PANE_ID 90

namespace {

void OnPaneNotice(PaneDialog* d, HWND hDlg, const BrowserNotice* notice) {
    switch (notice->code) {
        case BN_SELECTION:
            UpdatePaneOk(d, hDlg);
            return;
        case BN_OPEN:
            d->accept(hDlg);
            return;
        case BN_FILEPATH:
            if (CheckPath(notice->text) == CHK_FILE && d->acceptTyped)
                d->acceptTyped(hDlg, notice->text);
            else
                MessageBeep(0);
            return;
    }
}

void OnCommand(PaneDialog* d, HWND hDlg, WPARAM id, LPARAM lParam) {
    // Only under the pane's own id is lParam read as a notice pointer.
    if (id == PANE_ID) return OnPaneNotice(d, hDlg, (const BrowserNotice*)lParam);
    if (id == (WPARAM)d->okId) return d->accept(hDlg);  // it checks the selection itself
    if (id == PANE_ID + BI_DIR || id == (WPARAM)d->searchId) {
        if (PaneButton(hDlg, d->pane, (int)id, d->searchId)) UpdatePaneOk(d, hDlg);
        return;
    }
    switch (id) {
        // Enter arrives as IDOK, not as okId, so it commits the filter or opens the selection
        // rather than calling accept directly.
        case IDOK:  // Enter
            PaneEnter(d->pane);
            return;
        case IDCANCEL:
            EndDialog(hDlg, 0);
            return;
        case IDM_DLGHELP:
            ShowHelp();
            return;
    }
}

}  // namespace

BOOL PaneDialogMessage(PaneDialog* d, HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            RegisterModalAccelerators(hDlg, d->hAccel, wParam != 0);
            return FALSE;
        case WM_DESTROY:
            ForgetAccelerators(hDlg);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_COMMAND:
            if (d->pane) OnCommand(d, hDlg, wParam, lParam);
            return TRUE;
    }
    return FALSE;
}

void UpdatePaneOk(PaneDialog* d, HWND hDlg) {
    // Scratch space: only whether a file is selected matters here, and okAlways skips even that
    // question.
    char path[PATH_LEN];
    EnableWindow(GetDlgItem(hDlg, d->okId), d->okAlways || SelectedFilePath(d->pane, path));
}

BOOL IsExistingDirectory(LPCSTR lpPath) {
    char path[PATH_LEN];
    // At most PATH_LEN - 1 characters fit beside the terminator, so longer paths are refused
    // before the copy.
    if (lstrlen(lpPath) >= PATH_LEN) return FALSE;
    lstrcpy(path, lpPath);
    BYTE flags = AnalysePath(path);
    // Drive and root must be set and invalid clear; a path such as C:DOS, which has no root, fails
    // before CheckPath is called.
    return (flags & (PA_DRIVE | PA_ROOTED | PA_INVALID)) == (PA_DRIVE | PA_ROOTED) &&
           CheckPath(path) == CHK_DIRECTORY;
}

BOOL StoreProgramString(int programNode, int n, LPCSTR lpText) {
    LPITEMCOPY old = CopyOfNode(programNode);
    if (old == nullptr) return FALSE;
    LPCSTR texts[5];
    // n counts from 1: with n = 2, lpText lands in texts[1] and the other four strings come from
    // the old record.
    for (int i = 0; i < 5; i++) texts[i] = i + 1 == n ? lpText : ItemString(old, i + 1);
    LPITEMCOPY copy = NewProgramItem(texts[0], texts[1], texts[2], texts[3], texts[4]);
    if (copy) std::memcpy(copy, old, ItemTextOffset(IK_PROGRAM));
    // Freed only now, because the strings and the copied leading bytes are read from it.
    FreeItemCopy(old);
    return ReplaceFromCopy(copy, programNode);
}
