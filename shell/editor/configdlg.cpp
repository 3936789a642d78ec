// CONFIGDLGPROC: opening the editor, its commands and keys, the file pane's notifications, and
// the ways it closes: saving, discarding (reading the file back) or just closing.
#include "shell/editor/configdlg.h"

#include "shell/browse/filepane.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/msgroute.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/editor/configdrag.h"
#include "shell/editor/configedit.h"
#include "shell/editor/configstate.h"
#include "shell/launch/assoc.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/hotkeys.h"
#include "shell/menu/itemdraw.h"
#include "shell/progman/groups.h"

// Runs the configuration editor as a single modeless dialog whose state lives in ed, from
// OpenConfiguration until WM_DESTROY clears it. CONFIGDLGPROC passes commands, keys and pane
// notices to small handlers, which mostly call on the editing functions and work on the level
// shown. fConfigDirty decides whether closing needs a question. Saving and discarding both hide
// the dialog first and destroy it only once the file operation has worked; otherwise it is shown
// again with the edits still in the tree.
#define MSG_DISCARDCONFIG 4
#define MSG_SAVECONFIG 10
#define ASK_YESNO 0x1024  // question, system-modal
#define ASK_YESNOCANCEL 0x1023

thread_local ConfigEditor ed;
// Kept outside ed, so clearing ed at the end of a dialog leaves it alone; OpenConfiguration fills
// it only while it is empty.
thread_local char paneDirectory[80];

namespace {

// ---- Closing ----------------------------------------------------------------------------------

// Writes the file and closes; a failed save (message 1) brings the dialog back, changes kept.
BOOL SaveAndClose() {
    ShowWindow(ed.hDlg, SW_HIDE);
    TrimLevel(ed.level);
    EmptyClipboardItem();
    SaveConfig(ed.hDlg);
    // The outcome of the save is read from the flag: still set means the changes are not in the
    // file. The level was trimmed before the attempt, so its list is rebuilt before the dialog
    // reappears.
    if (fConfigDirty) {
        ShowLevel(ed.level, SelectedNode(), FALSE);
        ShowWindow(ed.hDlg, SW_SHOW);
        return FALSE;
    }
    // WM_DESTROY clears ed during this call, so nothing after it may count on the editor's state.
    DestroyWindow(ed.hDlg);
    return TRUE;
}

// Reads the file back and closes; a failed read (message 3) leaves the edits in the tree, so
// they stay marked and the dialog stays open.
BOOL DiscardAndClose() {
    ShowWindow(ed.hDlg, SW_HIDE);
    if (!LoadConfig(ed.hDlg, TRUE)) {
        fConfigDirty = TRUE;
        ShowWindow(ed.hDlg, SW_SHOW);
        return FALSE;
    }
    // The hot keys and associations were made from the tree as edited, so both are rebuilt once
    // the file has been read back, and before the dialog goes.
    RebuildHotKeyTable();
    RefreshAssociationsAfterEdit();
    DestroyWindow(ed.hDlg);
    return TRUE;
}

void OnOk() {
    if (fConfigDirty)
        SaveAndClose();
    else
        DestroyWindow(ed.hDlg);
}

// This button offers only to discard or to stay, whereas Escape also offers to save. Any answer
// but Yes leaves the dialog and its changes as they are.
void OnCancelButton() {
    if (!fConfigDirty)
        DestroyWindow(ed.hDlg);
    else if (ShowNumbered(ed.hDlg, ASK_YESNO, MSG_DISCARDCONFIG) == IDYES)
        DiscardAndClose();
}

// Cancel matches no case in the switch, so the dialog simply stays open with its changes.
void OnEscape() {
    if (!fConfigDirty) {
        DestroyWindow(ed.hDlg);
        return;
    }
    switch (ShowNumbered(ed.hDlg, ASK_YESNOCANCEL, MSG_SAVECONFIG)) {
        case IDYES:
            SaveAndClose();
            break;
        case IDNO:
            DiscardAndClose();
            break;
    }
}

// The program asks whether it may end.
void OnMayExit() {
    // Once another listener has vetoed the exit there is no point in asking. The answer No sets no
    // veto and leaves the dialog open, its edits still unsaved.
    if (S.fVeto || !fConfigDirty) return;
    switch (ShowNumbered(ed.hDlg, ASK_YESNOCANCEL, MSG_SAVECONFIG)) {
        case IDYES:
            if (!SaveAndClose()) S.fVeto = 1;  // nothing is lost at the end
            break;
        case IDCANCEL:
            S.fVeto = 1;
            break;
    }
}

// The hot keys and associations are rebuilt after the groups, because the update may change the
// items they are drawn from.
void UpdateGroupsNow() {
    EmptyClipboardItem();
    UpdateGroups(ed.hDlg);
    RebuildHotKeyTable();
    RefreshAssociationsAfterEdit();
    // The level shown may be gone: nothing is trimmed on the way back to the root.
    ShowLevel(TOPMENU_NODE, 0, FALSE);
}

// ---- Opening ----------------------------------------------------------------------------------

// The level combo box goes up a level on a double click. Its first press drops the list, which
// takes the mouse, so the second press reaches the combo box only as the list closing: a close
// by a press on the combo box within the double-click time of the press that opened it.
LRESULT LEVELCOMBOPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) {
        GoUpLevel();
        return 0;
    }
    if (message == WM_LBUTTONDOWN) ed.comboPressTime = GetMessageTime();
    return CallWindowProc(ed.prevComboProc, hWnd, message, wParam, lParam);
}

// The button must still be down over the combo box, which rules out a close by keyboard or by a
// press elsewhere. With a double-click time of 500 ms, a press at 1000 and a close at 1300 count
// as a double click; a close at 1700 does not.
BOOL ClosedByDoubleClick() {
    RECT r;
    POINT pt;
    GetWindowRect(ed.hCombo, &r);
    GetCursorPos(&pt);
    return GetKeyState(VK_LBUTTON) < 0 && PtInRect(&r, pt) &&
           (DWORD)(GetMessageTime() - ed.comboPressTime) <= GetDoubleClickTime();
}

// FALSE means the file pane could not be made. That happens before the combo box is subclassed, so
// prevComboProc is still null and WM_DESTROY has no procedure to put back.
BOOL InitDialog(HWND hDlg, LPCSTR templateName) {
    ed.hDlg = hDlg;
    ed.hList = GetDlgItem(hDlg, IDC_CFG_ITEMS);
    ed.hCombo = GetDlgItem(hDlg, IDC_CFG_LEVELS);
    CenterOnScreen(hDlg);
    ed.hAccel = LoadAccelerators(S.hInst, templateName);
    AddHelpItem(hDlg);
    AppendMenu(GetSystemMenu(hDlg, FALSE), MF_STRING, IDM_CFG_UPDATEGROUPS, "Update Groups...");
    // Groups of three bytes: control id, glyph number and flags. A 0 in place of an id ends the
    // table.
    static const BYTE kButtons[] = {IDC_CFG_SEARCH,
                                    21,
                                    1,
                                    IDC_CFG_INSTALL,
                                    18,
                                    1,
                                    IDC_CFG_TOOLS,
                                    26,
                                    1,
                                    IDC_CFG_SORT,
                                    6,
                                    1,
                                    IDC_CFG_OK,
                                    2,
                                    1,
                                    IDC_CFG_CANCEL,
                                    1,
                                    1,
                                    IDC_CFG_CUT,
                                    11,
                                    1,
                                    IDC_CFG_PASTE,
                                    20,
                                    1,
                                    IDC_CFG_ATTRIBUTES,
                                    22,
                                    1,
                                    0};
    MakeGlyphButtons(hDlg, kButtons);
    // The file pane as the Browse dialog lays it out; "&Search" stays where the template has it.
    ed.pane = MakeFilePane(hDlg, IDC_CFG_PANE, BF_SINGLE | BF_OWNFILTER, paneDirectory, 0);
    if (ed.pane == nullptr) return FALSE;
    AttachDragList(ed.hList, IDC_CFG_MOVE, 1);
    // The old procedure has to be saved before the new one is set, since LEVELCOMBOPROC hands its
    // messages on to it.
    ed.prevComboProc = (FARPROC)GetWindowLong(ed.hCombo, GWL_WNDPROC);
    SetWindowLong(ed.hCombo, GWL_WNDPROC, (LONG)MakeProcInstance(LEVELCOMBOPROC, S.hInst));
    ShowLevel(ed.level, 0, FALSE);
    ShiftAndResize(ed.hList, 1, 1, -2, -2);
    RebuildBrowser(ed.pane, KIND_DIRECTORY, VIEW_NAMES, 1, 0);
    RegisterListener(hDlg, CHANGE_CLOSING | CHANGE_MAYEXIT);
    SetFocus(ed.pane->hList);
    UpdateEditorButtons();
    return TRUE;
}

// ---- Commands ---------------------------------------------------------------------------------

void OnPaneNotice(const BrowserNotice* notice) {
    switch (notice->code) {
        case BN_SELECTION:
            UpdateEditorButtons();
            break;
        case BN_OPEN:
            InstallSelectedFile();
            break;
        case BN_FILEPATH:
            MessageBeep(0);
            break;
    }
}

// IDOK and IDCANCEL stand for the Enter and Escape keys here; the visible OK and Cancel buttons
// have ids of their own and behave differently. An id without a case falls through to
// ToolsCommand.
void OnCommand(int id, LPARAM lParam) {
    switch (id) {
        case IDOK:  // Enter
            // Enter acts on whichever side has the focus: it edits the selected item in the list,
            // and otherwise goes to the file pane.
            if (FocusInside(ed.hList))
                EditSelected();
            else
                PaneEnter(ed.pane);
            return;
        case IDCANCEL:
            OnEscape();
            return;
        case IDC_CFG_OK:
            OnOk();
            return;
        case IDC_CFG_CANCEL:
            OnCancelButton();
            return;
        case IDM_DLGHELP:
            ShowHelp();
            return;
        case IDC_CFG_PANE:
            OnPaneNotice((const BrowserNotice*)lParam);
            return;
        case IDC_CFG_DIR:
            PaneButton(ed.hDlg, ed.pane, IDC_CFG_DIR, 0);
            UpdateEditorButtons();
            return;
        case IDC_CFG_SEARCH:
            SearchIntoPane(ed.hDlg, ed.pane);
            UpdateEditorButtons();
            return;
        case IDC_CFG_INSTALL:
            InstallSelectedFile();
            return;
        case IDC_CFG_TOOLS:
            PopUpTools();
            return;
        case IDC_CFG_SORT:
            SortShownLevel();
            return;
        case IDC_CFG_CUT:
            CutSelected();
            return;
        case IDC_CFG_PASTE:
            PasteClipboard();
            return;
        case IDC_CFG_ATTRIBUTES:
            EditSelected();
            return;
        case IDC_CFG_MOVE:
            MoveEntry(LOWORD(lParam), HIWORD(lParam));
            return;
        case IDC_CFG_ITEMS:
            if (HIWORD(lParam) == LBN_SELCHANGE) UpdateEditorButtons();
            if (HIWORD(lParam) == LBN_DBLCLK) OpenSelectedLevel();
            return;
        case IDC_CFG_LEVELS:
            if (HIWORD(lParam) == CBN_CLOSEUP && ClosedByDoubleClick()) GoUpLevel();
            if (HIWORD(lParam) == CBN_SELCHANGE) {
                int index = (int)SendMessage(ed.hCombo, CB_GETCURSEL, 0, 0);
                int node = (int)SendMessage(ed.hCombo, CB_GETITEMDATA, index, 0);
                // With no selection the index is -1 and the item data means nothing, so the index
                // is tested before the node is used. Choosing the level already shown does
                // nothing.
                if (index >= 0 && node != ed.level) ShowLevel(node, 0, TRUE);
            }
            return;
    }
    ToolsCommand(id);
}

// Keys typed into the item list: Space opens, Backspace goes up, a letter finds an item.
int OnCharToItem(char c) {
    // The BYTE cast in the last test lets accented letters through, which are negative where char
    // is signed.
    if (c == ' ')
        OpenSelectedLevel();
    else if (c == '\b')
        GoUpLevel();
    else if ((BYTE)c > ' ' && LetterSearch(ed.hList, c, 1))
        UpdateEditorButtons();
    // -2 tells the list box that the key has been dealt with, so it takes no action of its own.
    return -2;
}

// -1 leaves other keys, such as the arrows, to the list box's usual handling.
int OnVKeyToItem(WPARAM key) {
    if (key == VK_DELETE)
        CutSelected();
    else if (key == VK_INSERT)
        PasteClipboard();
    else
        return -1;
    return -2;
}

// Measuring comes before WM_INITDIALOG, for the owner-drawn controls of the template.
void OnMeasureItem(HWND hDlg, MEASUREITEMSTRUCT* mis) {
    // ed.hDlg is not set yet at this point, so the font comes from the window passed in. A zero
    // font marks a list not yet set up, which makes the set-up run once per dialog.
    HFONT font = FontOf(hDlg);
    if (ed.list.font == 0) SetupOwnerList(&ed.list, font, OL_PADDED | OL_ICONS);
    if (ed.combo.font == 0) SetupOwnerList(&ed.combo, font, OL_MENUCOLORS | OL_PADDED | OL_ICONS);
    // Only menu entries need a width; for the list and the combo box the height is enough.
    if (mis->CtlType == ODT_MENU) {
        mis->itemWidth = ToolsEntryWidth((BYTE)mis->itemData);
        mis->itemHeight = ed.combo.itemHeight;
    } else {
        mis->itemHeight = mis->CtlID == IDC_CFG_ITEMS ? ed.list.itemHeight : ed.combo.itemHeight;
    }
}

void OnDrawItem(const DRAWITEMSTRUCT* dis) {
    // Menu entries are sorted out first, because CtlID has no meaning for them.
    if (dis->CtlType == ODT_MENU)
        DrawToolsEntry(dis);
    else if (dis->CtlID == IDC_CFG_ITEMS)
        DrawListEntry(dis);
    else
        DrawLevelEntry(dis);
}

}  // namespace

BOOL CONFIGDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (!InitDialog(hDlg, (LPCSTR)lParam)) DestroyWindow(hDlg);
            // FALSE keeps the focus where InitDialog put it, on the pane's list; TRUE would let
            // the dialog manager choose a control.
            return FALSE;
        case WM_ACTIVATE:
            RegisterModelessDialog(hDlg, ed.hAccel, wParam != 0);
            return FALSE;
        case WM_MEASUREITEM:
            OnMeasureItem(hDlg, (MEASUREITEMSTRUCT*)lParam);
            return TRUE;
        case WM_DRAWITEM:
            OnDrawItem((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_CTLCOLOR:
            // Only list boxes get their own colours; FALSE leaves the other controls with the
            // default ones.
            if (HIWORD(lParam) != CTLCOLOR_LISTBOX) return FALSE;
            return (BOOL)(UINT)ListColors(hDlg, (HDC)wParam);
        case WM_CHARTOITEM:
            // Window handles are 16 bits wide here, so the low word names the list box. Keys from
            // any other list get -1, the default handling.
            if ((HWND)LOWORD(lParam) != ed.hList) return -1;
            return OnCharToItem((char)wParam);
        case WM_VKEYTOITEM:
            if ((HWND)LOWORD(lParam) != ed.hList) return -1;
            return OnVKeyToItem(wParam);
        case WM_SYSCOMMAND:
            if (HelpFromSystemMenu(wParam)) return TRUE;
            // Windows uses the low four bits of a system command itself, so the test accepts the
            // 16 values from the id upwards instead of one.
            if (wParam >= IDM_CFG_UPDATEGROUPS && wParam < IDM_CFG_UPDATEGROUPS + 16) {
                UpdateGroupsNow();
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND:
            OnCommand((int)wParam, lParam);
            return TRUE;
        case UM_BROADCAST:
            // Closing destroys the dialog without a question, even with unsaved changes; asking is
            // left to CHANGE_MAYEXIT.
            if (wParam & CHANGE_CLOSING)
                DestroyWindow(hDlg);
            else if (wParam & CHANGE_MAYEXIT)
                OnMayExit();
            return TRUE;
        case WM_DESTROY:
            RemoveListener(hDlg);
            RegisterModelessDialog(hDlg, 0, FALSE);
            // The child controls still exist while their parent handles WM_DESTROY, so the combo
            // box can get its own procedure back. This must come before ed is cleared, which loses
            // both the handle and the saved procedure.
            if (ed.prevComboProc) SetWindowLong(ed.hCombo, GWL_WNDPROC, (LONG)ed.prevComboProc);
            ed = ConfigEditor{};
            return FALSE;
    }
    return FALSE;
}

BOOL IsConfigurationOpen(void) {
    return ed.hDlg != 0;
}

// Lists the current level again with the same selection, and does nothing while the editor is
// closed.
void ReloadConfigurationList(void) {
    if (ed.hDlg != 0) ShowLevel(ed.level, SelectedNode(), FALSE);
}

void OpenConfiguration(void) {
    if (!MayOpen(ed.hDlg)) return;
    // Set before the dialog is made, because InitDialog already shows ed.level while the window is
    // being created.
    ed.level = TOPMENU_NODE;
    if (paneDirectory[0] == 0) GetWindowsDir(paneDirectory);
    HWND hDlg = OpenModelessDialog("CONFIG", CONFIGDLGPROC);
    // A dialog whose file pane could not be made has ended already.
    ed.hDlg = IsWindow(hDlg) ? hDlg : 0;
}
