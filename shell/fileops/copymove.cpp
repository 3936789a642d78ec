// Copy and move: the destination dialog COPYMOVE with its own file list, typed destinations
// and new directories, and the hand-over to the copy engine.
#include "fileops.h"
#include "operation.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"
#include "transfer.h"

namespace {

#define LIST_BASE 90
#define IDC_WHAT 100
#define IDC_NEWDIR 101
#define IDC_FREE 102
#define GLYPH_CANCEL 1
#define GLYPH_NEWDIR 8
#define GLYPH_COPY 29
#define GLYPH_MOVE 30
// Single selection, own filter control, directory chooser, typed file paths to the dialog.
#define DESTINATION_LIST (BF_SINGLE | BF_OWNFILTER | BF_CHOOSER | BF_FILETOPARENT)

struct CopyMoveDialog {
    HACCEL hAccel;
    BrowserState* list;
    const OperandList* operands;
    BOOL move;
    char shown[PATH_LEN];   // the directory the dialog's list shows (its path buffer)
    char result[PATH_LEN];  // the destination directory, or the target with targetName
    BOOL targetName;
};
thread_local CopyMoveDialog cm;

// "Copy" or "Move".
void VerbText(BOOL capital, LPSTR lpBuf) {
    lstrcpyn(lpBuf, LoadText(cm.move ? TEXT_MOVE : TEXT_COPY), 16);
    if (capital) lpBuf[0] = AnsiUpperChar(lpBuf[0]);
}

BOOL InitDialog(HWND hDlg) {
    CenterOverOwner(hDlg);
    cm.hAccel = LoadAccelerators(S.hInst, "COPYMOVE");
    AddHelpItem(hDlg);
    char verb[16], what[PATH_LEN * 2];
    VerbText(TRUE, verb);
    SetWindowText(hDlg, verb);
    SetDlgItemText(hDlg, IDOK, verb);
    lstrcpy(what, verb);
    StrAppend(what, sizeof what, " ");
    OperandsText(cm.operands, what + lstrlen(what));
    StrAppend(what, sizeof what, " to:");
    SetDlgItemText(hDlg, IDC_WHAT, what);
    const BYTE buttons[] = {
        IDOK, (BYTE)(cm.move ? GLYPH_MOVE : GLYPH_COPY), 0, IDCANCEL, GLYPH_CANCEL, 0, 0};
    if (!MakeGlyphButtons(hDlg, buttons)) return FALSE;
    cm.list = CreateBrowser(hDlg, LIST_BASE, DESTINATION_LIST, cm.shown);
    if (cm.list == nullptr) return FALSE;
    MakeGlyphButtonAlignedTo(hDlg, IDC_NEWDIR, 0, GLYPH_NEWDIR, LIST_BASE + BI_PATHS);
    SetFilter(cm.list->hFilter, "");
    RebuildBrowser(cm.list, KIND_DIRECTORY, VIEW_NAMES, 1, SORT_NAME);
    SetFocus(cm.list->hWnd);
    return TRUE;
}

// Ends the dialog with the destination, unless a target would be its own source or lie inside
// it: then the dialog stays for another choice.
BOOL Take(HWND hDlg, LPCSTR lpPath, BOOL targetName) {
    if (!TargetsAreSound(hDlg, cm.operands, lpPath, targetName, cm.move)) return FALSE;
    lstrcpy(cm.result, lpPath);
    cm.targetName = targetName;
    EndDialog(hDlg, IDOK);
    return TRUE;
}

// A full path typed into the filter control: an existing directory is the destination, an
// existing file or a new name the one item's target, anything else a directory to create.
void TypedDestination(HWND hDlg, LPCSTR lpPath) {
    const SelectionSummary& s = cm.operands->summary;
    switch (CheckPath(lpPath)) {
        case CHK_DIRECTORY:
            Take(hDlg, lpPath, FALSE);
            return;
        case CHK_FILE:
            if (s.files == 1 && s.directories == 0)
                Take(hDlg, lpPath, TRUE);
            else
                ShowExclamation(hDlg, MSG_PATHISFILE, lpPath);
            return;
    }
    if (s.items == 1) {
        char parent[PATH_LEN];
        lstrcpy(parent, lpPath);
        ParentPath(parent);
        if (CheckPath(parent) == CHK_DIRECTORY)
            Take(hDlg, lpPath, TRUE);
        else
            ShowExclamation(hDlg, MSG_INVALIDPATH, lpPath);
        return;
    }
    // Checked before the directory is made, so that nothing is made for a refused target.
    if (!TargetsAreSound(hDlg, cm.operands, lpPath, FALSE, cm.move)) return;
    char name[13];
    lstrcpyn(name, FileNameOf(lpPath), sizeof name);
    if (ShowNumbered(hDlg, ASK_OKCANCEL, MSG_CREATEDIR, AnsiUpper(name)) != ANSWER_OK) return;
    if (!MakeDirectories(lpPath)) {
        ShowExclamation(hDlg, MSG_MKDIRERROR, lpPath);
        return;
    }
    Take(hDlg, lpPath, FALSE);
}

// Enter in the list opens the chosen directory, in the filter control commits the text;
// anywhere else, and the button itself, take the directory shown.
void OnOk(HWND hDlg) {
    if (GetFocus() == cm.list->hList) return OpenSelection(cm.list);
    if (FocusInside(cm.list->hFilter)) return CommitFilter(cm.list->hFilter);
    Take(hDlg, cm.shown, FALSE);
}

void OnListNotice(HWND hDlg, const BrowserNotice* notice) {
    if (notice->code == BN_REFILLED) {
        char free[PATH_LEN];
        FreeSpaceText(cm.list, free);
        SetDlgItemText(hDlg, IDC_FREE, free);
    }
    if (notice->code == BN_FILEPATH) TypedDestination(hDlg, notice->text);
}

BOOL OnCommand(HWND hDlg, WPARAM id, LPARAM lParam) {
    switch (id) {
        case IDOK:
            OnOk(hDlg);
            return TRUE;
        case IDC_NEWDIR:
            if (NewDirectory(hDlg, cm.list)) RescanBrowser(cm.list);
            return TRUE;
        case LIST_BASE:
            OnListNotice(hDlg, (const BrowserNotice*)lParam);
            return TRUE;
    }
    return FALSE;
}

BOOL COPYMOVEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    BOOL answer;
    if (CommonDialogMessage(hDlg, cm.hAccel, message, wParam, &answer)) {
        if (message == WM_DESTROY) cm.list = nullptr;
        return answer;
    }
    if (message == WM_INITDIALOG && !InitDialog(hDlg)) {
        ShowSystemMessage(nullptr);
        EndDialog(hDlg, IDCANCEL);
    }
    return message == WM_COMMAND && OnCommand(hDlg, wParam, lParam);
}

// The destination dialog on the source's directory; while it runs the source list holds its
// change updates. FALSE after Cancel.
BOOL AskDestination(HWND hOwner, BrowserState* source, const OperandList* operands, BOOL move) {
    cm = CopyMoveDialog{};
    cm.operands = operands;
    cm.move = move;
    lstrcpy(cm.shown, source->path);
    source->changeUpdates = FALSE;
    int result = RunModalDialog(hOwner, "COPYMOVE", COPYMOVEDLGPROC);
    source->changeUpdates = TRUE;
    return result == IDOK;
}

}  // namespace

void CopyOrMoveSelection(HWND hOwner, BrowserState* source, BOOL move, LPCSTR lpOtherDir) {
    OperandList operands;
    if (!CollectSelection(hOwner, source, &operands)) return;
    if (lpOtherDir)
        TransferOperands(hOwner, &operands, lpOtherDir, FALSE, move);
    else if (AskDestination(hOwner, source, &operands, move))
        TransferOperands(hOwner, &operands, cm.result, cm.targetName, move);
    // What the dialog made while the source held its updates, when no operation ended with
    // the apply-now notice.
    if (source->dirty) EndOfChanges();
    FreeOperands(&operands);
}
