// New directory and rename: a small dialog that asks for a name, checks it and makes the change.
#include "fileops.h"
#include "operation.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"

namespace {

#define IDC_NAME 100
#define IDC_LABEL 101

// The open name dialog: where names are resolved, what the label shows, what is done with an
// accepted name (FALSE keeps the dialog open).
struct NameDialog {
    HACCEL hAccel;
    LPCSTR templateName;
    char dir[PATH_LEN];
    char label[PATH_LEN];
    char initial[13];
    BOOL labelIsPath;  // shortened to fit when it is
    BOOL (*accept)(HWND hDlg, LPCSTR lpPath);
    const Operand* item;  // rename only
};
thread_local NameDialog nd;

// The name field's text, trimmed and lower-cased.
void TypedName(HWND hDlg, LPSTR lpBuf) {
    GetDlgItemText(hDlg, IDC_NAME, lpBuf, PATH_LEN);
    TrimBlanks(lpBuf);
    AnsiLower(lpBuf);
}

// What already carries the name: 73 for a directory, 147 for a file.
BOOL ReportTaken(HWND hDlg, LPCSTR lpPath) {
    switch (CheckPath(lpPath)) {
        case CHK_DIRECTORY:
            ShowExclamation(hDlg, MSG_DIREXISTS, lpPath);
            return TRUE;
        case CHK_FILE:
            ShowExclamation(hDlg, MSG_FILENAMETAKEN, lpPath);
            return TRUE;
    }
    return FALSE;
}

// The typed text as a full path below the dialog's directory: a valid 8.3 last name (78) in an
// existing directory (67).
BOOL ResolveTyped(HWND hDlg, LPCSTR lpTyped, LPSTR lpPath) {
    lstrcpy(lpPath, nd.dir);
    if (lpTyped[0] == 0 || ResolvePath(lpPath, lpTyped) != RP_DONE ||
        !IsValidName(FileNameOf(lpPath), lstrlen(FileNameOf(lpPath)))) {
        ShowExclamation(hDlg, MSG_BADNAME);
        return FALSE;
    }
    char parent[PATH_LEN];
    lstrcpy(parent, lpPath);
    ParentPath(parent);
    if (CheckPath(parent) != CHK_DIRECTORY) {
        ShowExclamation(hDlg, MSG_INVALIDPATH, lpTyped);
        return FALSE;
    }
    return TRUE;
}

void OnOk(HWND hDlg) {
    char typed[PATH_LEN], path[PATH_LEN];
    TypedName(hDlg, typed);
    if (ResolveTyped(hDlg, typed, path) && nd.accept(hDlg, path)) {
        EndDialog(hDlg, IDOK);
        return;
    }
    HWND edit = GetDlgItem(hDlg, IDC_NAME);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

BOOL NAMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    BOOL answer;
    if (CommonDialogMessage(hDlg, nd.hAccel, message, wParam, &answer)) return answer;
    switch (message) {
        case WM_INITDIALOG: {
            CenterOverOwner(hDlg);
            nd.hAccel = LoadAccelerators(S.hInst, nd.templateName);
            AddHelpItem(hDlg);
            MakeOkCancelButtons(hDlg);
            if (nd.labelIsPath)
                ShowPath(hDlg, IDC_LABEL, nd.label);
            else
                SetDlgItemText(hDlg, IDC_LABEL, nd.label);
            HWND edit = GetDlgItem(hDlg, IDC_NAME);
            SendMessage(edit, EM_LIMITTEXT, PATH_LEN - 1, 0);
            SetFocus(edit);
            SetTextAndSelect(edit, nd.initial);
            return FALSE;
        }
        case WM_COMMAND:
            if (wParam != IDOK) return FALSE;
            OnOk(hDlg);
            return TRUE;
    }
    return FALSE;
}

int RunNameDialog(HWND hOwner, LPCSTR lpTemplate) {
    nd.templateName = lpTemplate;
    return RunModalDialog(hOwner, lpTemplate, NAMEDLGPROC);
}

BOOL MakeDirectory(HWND hDlg, LPCSTR lpPath) {
    if (ReportTaken(hDlg, lpPath)) return FALSE;
    char oem[PATH_LEN];
    OemPath(lpPath, oem);
    if (_mkdir(oem) != 0) {
        ShowExclamation(hDlg, MSG_MKDIRERROR, lpPath);
        return FALSE;
    }
    Announce(FC_CREATED, FC_DIRECTORY, lpPath, nullptr);
    EndOfChanges();
    return TRUE;
}

// A new name only: moving elsewhere is the Move command's.
BOOL RenameItem(HWND hDlg, LPCSTR lpPath) {
    const Operand* item = nd.item;
    if (lstrcmp(lpPath, item->path) == 0) return TRUE;  // nothing to change
    if (ComparePaths(lpPath, nd.dir) != CP_CHILD) {
        ShowExclamation(hDlg, MSG_BADNAME);
        return FALSE;
    }
    if (ReportTaken(hDlg, lpPath)) return FALSE;
    char oldOem[PATH_LEN], newOem[PATH_LEN];
    OemPath(item->path, oldOem);
    OemPath(lpPath, newOem);
    if (item->flags & DE_DIRECTORY) LeaveTree(item->path);
    if (_rename(oldOem, newOem) != 0) {
        char name[13];
        lstrcpyn(name, FileNameOf(item->path), sizeof name);
        ShowExclamation(hDlg, MSG_RENAMEERROR, AnsiUpper(name));
        return FALSE;
    }
    BYTE kind = (item->flags & DE_DIRECTORY) ? FC_DIRECTORY : FC_FILE;
    Announce(FC_RENAMED, kind, item->path, FileNameOf(lpPath));
    return TRUE;
}

}  // namespace

BOOL NewDirectory(HWND hOwner, BrowserState* list) {
    lstrcpy(nd.dir, list->path);
    lstrcpy(nd.label, list->path);
    nd.labelIsPath = TRUE;
    nd.initial[0] = 0;
    nd.accept = MakeDirectory;
    nd.item = nullptr;
    return RunNameDialog(hOwner, "NEWDIR") == IDOK;
}

void RenameSelection(HWND hOwner, BrowserState* source) {
    OperandList list;
    if (!CollectSelection(hOwner, source, &list)) return;
    // One dialog per item; Cancel ends the rename of the rest.
    BOOL renamed = FALSE;
    for (int i = 0; i < list.count; i++) {
        Operand op = GetOperand(&list, i);
        lstrcpy(nd.dir, op.path);
        ParentPath(nd.dir);
        SelectionSummary s{};
        s.items = 1;
        (op.flags & DE_DIRECTORY) ? s.directories++ : s.files++;
        char name[13];
        lstrcpyn(name, FileNameOf(op.path), sizeof name);
        SummaryText(&s, ST_NAME, name, (op.flags & DE_DIRECTORY) != 0, nd.label);
        lstrcpyn(nd.initial, name, sizeof nd.initial);
        nd.labelIsPath = FALSE;
        nd.accept = RenameItem;
        nd.item = &op;
        if (RunNameDialog(hOwner, "RENAME") != IDOK) break;
        renamed = TRUE;
    }
    if (renamed) EndOfChanges();
    FreeOperands(&list);
}
