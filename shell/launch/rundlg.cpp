// The Run dialog: the command combo box filled from the Run history, the directory and window
// size fields, Run through the launch engine, and the position it was last closed at.
#include "shell/launch/rundlg.h"

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/msgroute.h"
#include "shell/core/nodeblock.h"
#include "shell/core/state.h"
#include "shell/core/strutil.h"
#include "shell/launch/choices.h"
#include "shell/launch/launch.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/history.h"
#include "shell/menu/hotkeys.h"
#include "shell/menu/newitem.h"

#define IDC_RUN_COMMAND 100
#define IDC_RUN_CHANGE 101
#define IDC_RUN_DIR 102
#define IDC_RUN_BROWSE 103
#define IDC_RUN_SIZE 108
#define IDC_RUN_INSTALL 110
// Posted after a history entry was chosen: the combo box's text changes only after the
// notification, so the Run button is brought up to date once it has.
#define UM_RUNUPDATE 0x400B

namespace {

struct RunDialog {
    HWND hDlg;
    HACCEL hAccel;
    SavedPoint lastPosition;  // where it was closed, during this run of the program
};
thread_local RunDialog run;

HWND Item(int id) {
    return GetDlgItem(run.hDlg, id);
}

// The Run history's entry at a position (1 = newest): its size, command line and directory.
BOOL HistoryEntry(int position, BYTE* size, LPSTR lpCmdLine, LPSTR lpDir) {
    int list = HistoryListNode(HL_RUN);
    int node = list ? NodeChildAt(hHistory, list, position) : 0;
    LPBYTE entry = node ? NodeData(hHistory, node) : nullptr;
    if (entry == nullptr) {
        if (node) NodeBlockUnpin(hHistory);
        return FALSE;
    }
    *size = entry[0];
    LPCSTR command = (LPCSTR)entry + 1;
    lstrcpyn(lpCmdLine, command, CMDLINE_LEN);
    lstrcpyn(lpDir, command + lstrlen(command) + 1, PATH_LEN);
    NodeBlockUnpin(hHistory);
    return TRUE;
}

void FillCommandList() {
    HWND combo = Item(IDC_RUN_COMMAND);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    char command[CMDLINE_LEN], dir[PATH_LEN];
    BYTE size;
    int count = 0;
    for (int pos = 1; HistoryEntry(pos, &size, command, dir); pos++, count++)
        SendMessage(combo, CB_ADDSTRING, 0, (LPARAM)(LPSTR)command);
    SizeDropDown(combo, count > 0 ? count : 1, 0);
}

void UpdateRunButton() {
    char command[CMDLINE_LEN];
    GetWindowText(Item(IDC_RUN_COMMAND), command, sizeof command);
    TrimBlanks(command);
    EnableWindow(Item(IDOK), command[0] != 0);
}

// The fields as the dialog runs them: the command without leading blanks, its program word in
// lower case; the directory trimmed, in lower case; the size 1 to 3.
void ReadFields(LPSTR lpCmdLine, LPSTR lpDir, BYTE* size) {
    GetWindowText(Item(IDC_RUN_COMMAND), lpCmdLine, CMDLINE_LEN);
    LPSTR start = lpCmdLine;
    while (*start == ' ') start++;
    lstrcpy(lpCmdLine, start);
    for (LPSTR p = lpCmdLine; *p && *p != ' '; p++) *p = AnsiLowerChar(*p);
    GetWindowText(Item(IDC_RUN_DIR), lpDir, PATH_LEN);
    TrimBlanks(lpDir);
    AnsiLower(lpDir);
    int selected = (int)SendMessage(Item(IDC_RUN_SIZE), CB_GETCURSEL, 0, 0);
    *size = (BYTE)(selected < 0 ? 1 : selected + 1);
}

void Run() {
    char command[CMDLINE_LEN], dir[PATH_LEN];
    BYTE size;
    ReadFields(command, dir, &size);
    if (command[0] == 0) {
        DestroyWindow(run.hDlg);
        return;
    }
    if (RunCommandLine(command, dir, size) != LR_STARTED) return;  // reported by the engine
    AddRunHistory(command, dir, size);
    DestroyWindow(run.hDlg);
}

// Every caret doubled, so that the item runs the command literally; FALSE when the doubled
// line would not fit its 127 characters (cut, it would end in a caret of another meaning).
BOOL DoubleCarets(LPSTR lpCmdLine) {
    for (int at = 0; lpCmdLine[at] != 0; at++) {
        if (lpCmdLine[at] != '^') continue;
        if (!StrInsert(lpCmdLine, CMDLINE_LEN, at + 1, "^")) return FALSE;
        at++;
    }
    return TRUE;
}

void SelectSize(BYTE size) {
    SendMessage(Item(IDC_RUN_SIZE), CB_SETCURSEL, size >= 1 && size <= 3 ? size - 1 : 0, 0);
}

void ShowFields(LPCSTR lpCmdLine, LPCSTR lpDir, BYTE size) {
    SetWindowText(Item(IDC_RUN_COMMAND), lpCmdLine);
    SetWindowText(Item(IDC_RUN_DIR), lpDir);
    SelectSize(size);
}

// "&Install": the command made into a program item at the end of the root menu, after its
// attribute dialog; the dialog then shows the item's command as it would run.
void Install() {
    char command[CMDLINE_LEN], dir[PATH_LEN];
    BYTE size;
    ReadFields(command, dir, &size);
    if (!DoubleCarets(command)) {
        ShowExclamation(run.hDlg, LR_TOOLONG, ProgramNameOf(command));
        return;
    }
    char name[NAME_LEN];
    DefaultProgramName(command, name);
    LPITEMCOPY copy = NewProgramItem(name, command, dir, "", "*.*");
    if (copy == nullptr) {
        ShowSystemMessage(nullptr);
        return;
    }
    copy[MI_OPTION] = size;
    LPITEMCOPY item = EditItemAttributes(run.hDlg, copy);
    if (item == nullptr) return;
    lstrcpyn(command, ItemString(item, 2), sizeof command);
    lstrcpyn(dir, ItemString(item, 3), sizeof dir);
    size = item[MI_OPTION];
    if (InsertCopy(TOPMENU_NODE, 0, item) == 0) {
        ShowSystemMessage(nullptr);
        return;
    }
    RebuildHotKeyTable();
    SaveConfigIfDirty(run.hDlg, TRUE);
    SubstitutePlaceholders(command, "");
    ShowFields(command, dir, size);
    UpdateRunButton();
}

// A history entry chosen in the list brings its directory and size along.
void TakeHistoryEntry() {
    int index = (int)SendMessage(Item(IDC_RUN_COMMAND), CB_GETCURSEL, 0, 0);
    char command[CMDLINE_LEN], dir[PATH_LEN];
    BYTE size;
    if (index < 0 || !HistoryEntry(index + 1, &size, command, dir)) return;
    SetWindowText(Item(IDC_RUN_DIR), dir);
    SelectSize(size);
    PostMessage(run.hDlg, UM_RUNUPDATE, 0, 0);
}

void InitDialog(HWND hDlg) {
    run.hDlg = hDlg;
    run.hAccel = LoadAccelerators(S.hInst, "RUN");
    AddHelpItem(hDlg);
    static const BYTE kButtons[] = {IDOK,
                                    7,
                                    0,
                                    IDCANCEL,
                                    1,
                                    0,
                                    IDC_RUN_BROWSE,
                                    12,
                                    GB_SHORT | GB_BOTTOM,
                                    IDC_RUN_CHANGE,
                                    8,
                                    GB_SHORT | GB_BOTTOM,
                                    0};
    MakeGlyphButtons(hDlg, kButtons);
    MakeGlyphButtonAlignedTo(hDlg, IDC_RUN_INSTALL, 0, 18, IDC_RUN_BROWSE);
    RestorePosition(hDlg, &run.lastPosition);  // centred the first time
    FillFromList(hDlg, IDC_RUN_SIZE, 35, 0);
    SendMessage(Item(IDC_RUN_COMMAND), CB_LIMITTEXT, CMDLINE_LEN - 1, 0);
    FillCommandList();
    SendMessage(Item(IDC_RUN_DIR), EM_LIMITTEXT, PATH_LEN - 1, 0);
    SetWindowText(Item(IDC_RUN_DIR), "");
    // Browse and Change open the program and directory choosers, greyed without them.
    EnableWindow(Item(IDC_RUN_BROWSE), FieldChoosers()->ChooseProgramInto != nullptr);
    EnableWindow(Item(IDC_RUN_CHANGE), FieldChoosers()->ChooseDirectoryInto != nullptr);
    RegisterListener(hDlg, CHANGE_CLOSING);
    SetFocus(Item(IDC_RUN_COMMAND));
    UpdateRunButton();
}

void OnCommand(WPARAM id, LPARAM lParam) {
    switch (id) {
        case IDOK:
            Run();
            return;
        case IDCANCEL:
            DestroyWindow(run.hDlg);
            return;
        case IDC_RUN_INSTALL:
            Install();
            return;
        case IDC_RUN_BROWSE:
            if (IsWindowEnabled(Item(IDC_RUN_BROWSE)) &&
                FieldChoosers()->ChooseProgramInto(run.hDlg, IDC_RUN_COMMAND))
                UpdateRunButton();
            return;
        case IDC_RUN_CHANGE:
            if (IsWindowEnabled(Item(IDC_RUN_CHANGE)))
                FieldChoosers()->ChooseDirectoryInto(run.hDlg, IDC_RUN_DIR, IDC_RUN_COMMAND);
            return;
        case IDM_DLGHELP:
            ShowHelp();
            return;
        case IDC_RUN_COMMAND:
            if (HIWORD(lParam) == CBN_SELCHANGE) TakeHistoryEntry();
            if (HIWORD(lParam) == CBN_EDITCHANGE) UpdateRunButton();
            return;
    }
}

}  // namespace

BOOL RUNDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(hDlg);
            return FALSE;
        case WM_ACTIVATE:
            RegisterModelessDialog(hDlg, run.hAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return TRUE;
        case UM_RUNUPDATE:
            UpdateRunButton();
            return TRUE;
        case UM_BROADCAST:
            if (wParam & CHANGE_CLOSING) DestroyWindow(hDlg);
            return TRUE;
        case WM_DESTROY: {
            RemoveListener(hDlg);
            RegisterModelessDialog(hDlg, 0, FALSE);
            RECT r;
            GetWindowRect(hDlg, &r);
            run.lastPosition = SavedPoint{{r.left, r.top}, 1};
            run.hDlg = 0;
            return FALSE;
        }
    }
    return FALSE;
}

void OpenRunDialog(void) {
    if (!MayOpen(run.hDlg)) return;
    run.hDlg = OpenModelessDialog("RUN", RUNDLGPROC);
}

void AddRunHistory(LPCSTR lpCmdLine, LPCSTR lpDir, BYTE size) {
    AddRunEntry(size, lpCmdLine, lpDir);
    if (run.hDlg != 0 && IsWindow(run.hDlg)) FillCommandList();
}
