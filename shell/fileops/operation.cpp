// The operands of an operation, DOS names, leaving a tree, change notices and per-item reports.
#include "operation.h"

#include <cstdarg>

#include "shell/common/dialogs.h"
#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/core/msgroute.h"
#include "shell/core/pathutil.h"

namespace {

// Turns a list box selection into a moveable global block of operands that the file operations
// work through by index. CollectSelection fills the block and its summary through AddOperand,
// GetOperand hands out copies, and FreeOperands must follow a successful collection. The rest
// serves the running operation: paths become OEM before a DOS call, LeaveTree moves the current
// directory out of a tree, Announce broadcasts a change, and EndOfChanges ends the series.
Operand* LockOperands(const OperandList* list) {
    return (Operand*)GlobalLock(list->hItems);
}

// Adds the item at the list position unless it is ".." or its path does not fit.
void AddOperand(HWND hOwner, BrowserState* b, int index, OperandList* list) {
    if (index == b->dotDotIndex) return;
    int node = (int)SendMessage(b->hList, LB_GETITEMDATA, index, 0);
    DirEntry* e = BrowserEntry(b, node);
    if (e == nullptr) return;
    // Copied out first, since name, flags and size are still needed after ReleaseEntry.
    DirEntry entry = *e;
    ReleaseEntry(b);
    Operand op{};
    if (!ItemFullPath(b, node, op.path)) {
        ShowExclamation(hOwner, MSG_INVALIDPATH, entry.name);
        return;
    }
    op.flags = entry.flags;
    op.attrib = entry.attrib;
    Operand* items = LockOperands(list);
    // Needs no bounds check: the block has one slot per selected line, and a line adds at most one
    // operand. With ".." and two files selected, three slots are allocated and two filled.
    items[list->count++] = op;
    GlobalUnlock(list->hItems);
    SelectionSummary& s = list->summary;
    s.items++;
    if (entry.flags & DE_DIRECTORY) {
        s.directories++;
    } else {
        s.files++;
        s.bytes += entry.size;
    }
}

}  // namespace

BOOL CollectSelection(HWND hOwner, BrowserState* b, OperandList* list) {
    *list = OperandList{};
    int count = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
    int selected = 0;
    for (int i = 0; i < count; i++) selected += SendMessage(b->hList, LB_GETSEL, i, 0) > 0;
    if (selected == 0) return FALSE;
    list->hItems = GlobalAlloc(GMEM_MOVEABLE, (DWORD)selected * sizeof(Operand));
    if (list->hItems == 0) {
        ShowSystemMessage(nullptr);
        return FALSE;
    }
    for (int i = 0; i < count; i++)
        if (SendMessage(b->hList, LB_GETSEL, i, 0) > 0) AddOperand(hOwner, b, i, list);
    // A selection of ".." alone passes the count above but yields no operand. The block is
    // released here, so callers have nothing to free after FALSE.
    if (list->count > 0) return TRUE;
    FreeOperands(list);
    return FALSE;
}

Operand GetOperand(const OperandList* list, int index) {
    // The caller gets a copy, so no pointer into the moveable block outlives the unlock. The index
    // must be below count.
    Operand op = LockOperands(list)[index];
    GlobalUnlock(list->hItems);
    return op;
}

void FreeOperands(OperandList* list) {
    if (list->hItems) GlobalFree(list->hItems);
    *list = OperandList{};
}

void OperandsText(const OperandList* list, LPSTR lpBuf) {
    Operand first = GetOperand(list, 0);
    char name[13];
    lstrcpyn(name, FileNameOf(first.path), sizeof name);
    SummaryText(&list->summary, ST_NAME, name, (first.flags & DE_DIRECTORY) != 0, lpBuf);
}

void OemPath(LPCSTR lpAnsi, LPSTR lpOem) {
    char ansi[PATH_LEN];
    lstrcpyn(ansi, lpAnsi, sizeof ansi);
    AnsiToOem(ansi, lpOem);
}

BOOL JoinFoundName(LPSTR lpPath, LPCSTR lpOemName) {
    char name[13];
    lstrcpyn(name, lpOemName, sizeof name);
    OemToAnsi(name, name);
    AnsiLower(name);
    return JoinPath(lpPath, name);
}

void LeaveTree(LPCSTR lpTree) {
    char current[PATH_LEN];
    if (!CurrentDirectory(DriveNumber(lpTree[0]), current)) return;
    int relation = ComparePaths(current, lpTree);
    if (relation == CP_UNRELATED) return;
    char parent[PATH_LEN];
    lstrcpy(parent, lpTree);
    ParentPath(parent);
    // The drive's current directory only: which drive is current stays as it was.
    char oem[PATH_LEN];
    OemPath(parent, oem);
    _chdir(oem);
}

BOOL RemoveEmptiedDirectory(LPCSTR lpDir) {
    // DOS refuses to remove a drive's current directory, so that is moved to the parent first; it
    // stays there even if the removal then fails.
    LeaveTree(lpDir);
    char oem[PATH_LEN];
    OemPath(lpDir, oem);
    if (_rmdir(oem) != 0) return FALSE;
    Announce(FC_REMOVED, FC_DIRECTORY, lpDir, nullptr);
    return TRUE;
}

void Announce(BYTE type, BYTE kind, LPCSTR lpPath1, LPCSTR lpPath2) {
    // The record lives on this stack frame and holds the caller's path pointers, so its address is
    // good only until Announce returns.
    FileChange change{type, kind, lpPath1, lpPath2};
    Broadcast(CHANGE_FILE, (LPARAM)&change);
}

void EndOfChanges() {
    Announce(FC_APPLY, 0, nullptr, nullptr);
}

BOOL ReportItemError(HWND hOwner, BOOL moreToDo, int number, ...) {
    char text[1024];
    va_list args;
    va_start(args, number);
    wvsprintf(text, LoadText(number), args);
    va_end(args);
    if (!moreToDo) {
        ShowMessageBox(hOwner, text, "Vantrell", TELL);
        return FALSE;
    }
    StrAppend(text, sizeof text, "\n\n");
    StrAppend(text, sizeof text, LoadText(TEXT_GOON));
    return ShowMessageBox(hOwner, text, "Vantrell", WARN_YESNO) == ANSWER_YES;
}

BOOL CommonDialogMessage(HWND hDlg, HACCEL hAccel, UINT message, WPARAM wParam, BOOL* answer) {
    *answer = FALSE;
    switch (message) {
        case WM_ACTIVATE:
            // wParam is 0 on deactivation. *answer stays FALSE, so the dialog manager still does
            // its own handling.
            RegisterModalAccelerators(hDlg, hAccel, wParam != 0);
            return TRUE;
        case WM_DESTROY:
            ForgetAccelerators(hDlg);
            return TRUE;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of a system command itself, so they are masked off:
            // 0xF012 compares as 0xF010.
            if ((wParam & 0xFFF0) != IDM_DLGHELP) return FALSE;
            ShowHelp();
            *answer = TRUE;
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDCANCEL) EndDialog(hDlg, IDCANCEL);
            if (wParam == IDM_DLGHELP) ShowHelp();
            *answer = wParam == IDCANCEL || wParam == IDM_DLGHELP;
            // Other commands, IDOK among them, give FALSE and are left to the dialog's own
            // procedure.
            return *answer;
    }
    return FALSE;
}
