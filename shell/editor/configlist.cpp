// The configuration editor's level: the combo box of the level and its ancestors, the list of
// its children with the empty entry at the end, the buttons that follow the selection, and
// the edits made at the selection.
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/editor/configedit.h"
#include "shell/editor/configstate.h"
#include "shell/editor/storeedit.h"
#include "shell/launch/assoc.h"
#include "shell/menu/config.h"
#include "shell/menu/itemdraw.h"
#include "shell/menu/itemquery.h"

// Keeps the editor's two lists in step with the configuration tree through the shared record ed.
// ShowLevel sets the level and fills both lists; the edits change the tree first and touch the
// list only when that succeeded, then mark the change and update the buttons. List entries carry
// node numbers as their data, with 0 for the empty last entry, and entry i stands for the child at
// position i + 1.
#define LEVEL_ROWS 10

namespace {

int ParentOf(int node) {
    LPNODELINKS links = NodeLinks(hConfigTree, node);
    if (links == nullptr) return 0;
    // Copied out before the block is unpinned, as the links must not be read after that.
    int parent = links->parent;
    NodeBlockUnpin(hConfigTree);
    return parent;
}

int EntryCount(void) {
    return (int)SendMessage(ed.hList, LB_GETCOUNT, 0, 0);
}

void FillLevels(int node) {
    SendMessage(ed.hCombo, CB_RESETCONTENT, 0, 0);
    int rows = 0;
    // Climbs from the node to the top menu, so row 0 is the level itself; a level two steps below
    // the top gives three rows.
    for (int n = node; n > 0; n = n == TOPMENU_NODE ? 0 : ParentOf(n), rows++)
        SendMessage(ed.hCombo, CB_ADDSTRING, 0, n);
    SizeDropDown(ed.hCombo, rows < LEVEL_ROWS ? rows : LEVEL_ROWS, ed.combo.itemHeight);
    SendMessage(ed.hCombo, CB_SETCURSEL, 0, 0);
}

void FillList(int select) {
    Freeze(ed.hList, TRUE);
    int selectIndex = -1;
    for (int pos = 1; int child = NodeChildAt(hConfigTree, ed.level, pos); pos++) {
        SendMessage(ed.hList, LB_ADDSTRING, 0, child);
        // Positions count from 1, so the child at position 3 is entry 2. A select of 0 matches no
        // child, and no entry is then chosen.
        if (child == select) selectIndex = pos - 1;
    }
    SendMessage(ed.hList, LB_ADDSTRING, 0, 0);  // the empty entry
    SendMessage(ed.hList, LB_SETTOPINDEX, 0, 0);
    if (selectIndex >= 0) SelectAndShow(ed.hList, selectIndex);
    Thaw(ed.hList);
    UpdateEditorButtons();
}

BOOL SelectedMay(int query) {
    int node = SelectedNode();
    return node != 0 && QueryItem(NodeKind(node), query, 0) != 0;
}

void Enable(int id, BOOL on) {
    EnableWindow(GetDlgItem(ed.hDlg, id), on);
}

}  // namespace

void EmptyClipboardItem(void) {
    if (ClipboardNode() == 0) return;
    DeleteClipboard();
    MarkConfigChanged();
    RefreshAssociationsAfterEdit();
}

void ShowLevel(int node, int select, BOOL trim) {
    // Trimming is skipped when the same level is shown again, so dividers at its ends survive a
    // refresh.
    if (trim && ed.shown && node != ed.level) TrimLevel(ed.level);
    ed.level = node;
    ed.shown = TRUE;
    FillLevels(node);
    SetEditorMenu(node);
    ed.levelKind = NodeKind(node);
    // Filled last because this also updates the buttons, and the Tools button depends on what the
    // level now open may hold.
    FillList(select);
}

void RefreshListData(void) {
    // The empty entry is left out. Only the data changes, no entry is added or removed, so the
    // selection stays; the list box does not repaint by itself for this.
    int count = EntryCount() - 1;
    for (int i = 0; i < count; i++)
        SendMessage(ed.hList, LB_SETITEMDATA, i, NodeChildAt(hConfigTree, ed.level, i + 1));
    InvalidateRect(ed.hList, nullptr, TRUE);
}

int SelectedIndex(void) {
    return (int)SendMessage(ed.hList, LB_GETCURSEL, 0, 0);
}

int SelectedNode(void) {
    int index = SelectedIndex();
    // In a list of 4 entries, 0 to 2 have nodes and 3 is the empty one.
    if (index < 0 || index >= EntryCount() - 1) return 0;
    return (int)SendMessage(ed.hList, LB_GETITEMDATA, index, 0);
}

void UpdateEditorButtons(void) {
    ToolsEntry tools[6];
    char file[80];
    Enable(IDC_CFG_ATTRIBUTES, SelectedMay(IQ_HASATTRS));
    Enable(IDC_CFG_CUT, SelectedMay(IQ_CANCUT));
    Enable(IDC_CFG_PASTE, ClipboardNode() != 0);
    Enable(IDC_CFG_TOOLS, PlaceableTools(tools) > 0);
    Enable(IDC_CFG_INSTALL, ed.pane != nullptr && SelectedFilePath(ed.pane, file));
    // A disabled control that kept the focus would leave the keyboard without effect, so the focus
    // goes on to the next control in tab order.
    HWND focus = GetFocus();
    if (focus != 0 && !IsWindowEnabled(focus) && IsChild(ed.hDlg, focus))
        SetFocus(GetNextDlgTabItem(ed.hDlg, focus, FALSE));
}

void OpenSelectedLevel(void) {
    if (SelectedMay(IQ_HOLDSITEMS)) ShowLevel(SelectedNode(), 0, TRUE);
}

void GoUpLevel(void) {
    // The level being left is passed as the selection, so it is the chosen entry in its parent's
    // list.
    if (ed.level != TOPMENU_NODE) ShowLevel(ParentOf(ed.level), ed.level, TRUE);
}

void InsertNewRecord(LPBYTE lpCopy) {
    // A null copy is ignored, so callers can pass a dialog's result straight in.
    if (lpCopy == nullptr) return;
    int index = SelectedIndex();
    // With 4 entries and none selected, index becomes 3 and the node goes to position 4; the empty
    // entry moves down and stays last.
    if (index < 0 || index >= EntryCount() - 1) index = EntryCount() - 1;
    int node = InsertEditedItem(ed.level, index + 1, lpCopy);
    if (node == 0) {
        ShowSystemMessage(nullptr);
        return;
    }
    SendMessage(ed.hList, LB_INSERTSTRING, index, node);
    SelectAndShow(ed.hList, index);
    MarkConfigChanged();
    UpdateEditorButtons();
}

void CutSelected(void) {
    int index = SelectedIndex();
    if (!SelectedMay(IQ_CANCUT)) return;
    EmptyClipboardItem();
    if (!CutToClipboard(ed.level, index + 1)) return;
    SendMessage(ed.hList, LB_DELETESTRING, index, 0);
    // Deleting the selected entry drops the selection. The same index now holds the entry that
    // followed, at the least the empty one, which cannot be cut itself.
    SendMessage(ed.hList, LB_SETCURSEL, index, 0);
    MarkConfigChanged();
    UpdateEditorButtons();
}

void PasteClipboard(void) {
    // Taken before the paste, because the new list entry needs this number afterwards.
    int node = ClipboardNode();
    if (node == 0) return;
    int index = SelectedIndex();
    if (index < 0 || index >= EntryCount() - 1) index = EntryCount() - 1;
    if (!PasteFromClipboard(ed.hDlg, index + 1)) return;
    SendMessage(ed.hList, LB_INSERTSTRING, index, node);
    SelectAndShow(ed.hList, index);
    MarkConfigChanged();
    UpdateEditorButtons();
}

void EditSelected(void) {
    if (!SelectedMay(IQ_HASATTRS)) return;
    int node = SelectedNode();
    LPITEMCOPY fresh = EditItemAttributes(ed.hDlg, CopyOfNode(node));
    if (fresh == nullptr) return;
    if (!ReplaceWithEditedItem(fresh, node)) {
        ShowSystemMessage(nullptr);
        return;
    }
    // The record is replaced under the same node number, so the entry's data stays right and a
    // repaint is enough.
    InvalidateRect(ed.hList, nullptr, TRUE);
    MarkConfigChanged();
    UpdateEditorButtons();
}

void SortShownLevel(void) {
    SortLevel(ed.level, SelectedIndex());
    FillList(0);
}

void MoveEntry(int from, int to) {
    if (MoveInLevel(ed.level, from, to)) RefreshListData();
}

// ---- Drawing ----------------------------------------------------------------------------------

void DrawListEntry(const DRAWITEMSTRUCT* dis) {
    // Data 0 is the empty entry, which has no node to draw.
    if (BeginOwnerItem(&ed.list, dis) && dis->itemData != 0)
        DrawMenuNode(&ed.list, (int)dis->itemData);
    EndOwnerItem(&ed.list);
}

void DrawLevelEntry(const DRAWITEMSTRUCT* dis) {
    if (BeginOwnerItem(&ed.combo, dis)) DrawNodeCompact(&ed.combo, (int)dis->itemData, 2);
    EndOwnerItem(&ed.combo);
}
