// The configuration editor's new items: the Tools popup of the kinds the level may hold, and
// Install, which turns the file pane's selected file into a program or document item.
#include <cstdint>

#include "shell/core/pathutil.h"
#include "shell/editor/configedit.h"
#include "shell/editor/configstate.h"
#include "shell/menu/config.h"
#include "shell/menu/itemquery.h"
#include "shell/menu/newitem.h"

// Makes new items for the level shown, from the Tools popup or from the file pane's selected file,
// and hands each record to InsertNewRecord. The popup carries each kind as the data of an
// owner-drawn menu item, which DrawToolsEntry turns back into an icon and a label. The choice
// reaches the dialog as a command, and ToolsCommand maps its id to the kind again.
void PopUpTools(void) {
    ToolsEntry entries[6];
    int count = PlaceableTools(entries);
    if (count == 0) return;
    HMENU menu = CreatePopupMenu();
    if (menu == 0) return;
    for (int i = 0; i < count; i++)
        AppendMenu(menu, MF_OWNERDRAW, entries[i].command, (LPCSTR)(std::uintptr_t)entries[i].kind);
    RECT button;
    GetWindowRect(GetDlgItem(ed.hDlg, IDC_CFG_TOOLS), &button);
    // The popup overlaps the button: for one from 100 to 130 high, third is 10, and the menu opens
    // at 110, 10 left of the right edge.
    int third = (button.bottom - button.top) / 3;
    TrackPopupMenu(menu, 0, button.right - third, button.top + third, 0, ed.hDlg, nullptr);
    DestroyMenu(menu);
}

BOOL ToolsCommand(int id) {
    BYTE kind = 0;
    for (const ToolsEntry& e : kToolsEntries)
        if (e.command == id) kind = e.kind;
    // An id outside the table answers FALSE; a known tool that the level cannot hold answers TRUE
    // with nothing inserted.
    if (kind == 0 || !QueryItem(kind, IQ_PLACEABLE, 0)) return kind != 0;
    switch (kind) {
        case IK_DIRECTORY:
            InsertNewRecord(EditItemAttributes(ed.hDlg, NewDirectoryItem(paneDirectory, "*.*")));
            break;
        case IK_DIVIDER:
        case IK_OTHER:
            InsertNewRecord(NewShortItem(kind));
            break;
        case IK_GROUP:
            InsertNewRecord(NewGroupItemEdited(ed.hDlg));
            break;
        case IK_PROJECT:
            InsertNewRecord(NewProjectItemEdited(ed.hDlg));
            break;
        case IK_PROGRAM:
            InsertNewRecord(EditItemAttributes(ed.hDlg, NewProgramItem("", "", "", "", "*.*")));
            break;
    }
    return TRUE;
}

void InstallSelectedFile(void) {
    char path[80];
    if (ed.pane == nullptr || !SelectedFilePath(ed.pane, path)) return;
    // In a level of kind IK_PROGRAM even an executable becomes a document item.
    if (ed.levelKind != IK_PROGRAM && IsExecutable(path))
        InsertNewRecord(NewProgramItemForFile(ed.hDlg, path, "", WS_CODE_NORMAL));
    else
        InsertNewRecord(NewDocumentItemForPath(ed.hDlg, path));
}

void DrawToolsEntry(const DRAWITEMSTRUCT* dis) {
    BYTE kind = (BYTE)dis->itemData;
    if (BeginOwnerItem(&ed.combo, dis))
        DrawOwnerIconText(&ed.combo, (int)QueryItem(kind, IQ_ICON, 0),
                          (LPCSTR)(std::uintptr_t)QueryItem(kind, IQ_LABEL, 0));
    EndOwnerItem(&ed.combo);
}

int ToolsEntryWidth(BYTE kind) {
    return OwnerItemWidth(&ed.combo, (LPCSTR)(std::uintptr_t)QueryItem(kind, IQ_LABEL, 0));
}
