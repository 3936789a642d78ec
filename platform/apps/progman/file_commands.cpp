// The File menu: New, Open, Move, Copy, Delete, Properties and Run, working on the group in
// front and its selected item. Every change is written to the group file at once.
#include "apps/progman/item_dialogs.h"
#include "apps/progman/item_icons.h"
#include "apps/progman/progman_ids.h"
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

// Carries out the File menu's commands on the active group and its selected item. FileCommand
// picks a handler, which usually asks the user first and then hands ChangeGroup a function that
// edits the group. The groups live in the vector State().groups, and items in a vector inside each
// group, so handlers keep copies and indexes for use across dialogs and changes. UpdateFileMenu
// applies the same SelectedItem test as the handlers, which keeps the menu in step with what they
// will do.
#define PROGMAN_TITLE "Program Manager"

// The format must hold one %s for `what`, and the result must fit in 300 bytes, since wsprintf
// does not check.
void Tell(HWND owner, const char* format, const std::string& what) {
    char text[300];
    wsprintf(text, format, (LPSTR)what.c_str());
    MessageBox(owner, text, PROGMAN_TITLE, MB_OK | MB_ICONEXCLAMATION);
}

// The group in front when it shows its items (not as an icon) and has one selected.
Item* SelectedItem(Group* g) {
    // The selection can be -1, or lie past the end, so both bounds are tested. The returned
    // pointer goes into the group's item vector and holds only until that vector changes.
    if (!g || IsIconic(g->hwnd) || g->selected < 0 || g->selected >= (int)g->items().size())
        return nullptr;
    return &g->items()[(size_t)g->selected];
}

int IndexOf(const Group* g) {
    // Pointer subtraction gives the index, so g must be null or point at an element of
    // State().groups.
    return g ? (int)(g - State().groups.data()) : -1;
}

// Puts an item into a group at its next free place and selects it.
void AddItem(Group& group, Item item) {
    // A moved or copied item still carries the slot it had in its old group, which means nothing
    // in this one.
    item.slot = -1;
    // Found before the item joins the group, so its old position does not count among the group's
    // items.
    item.position = NextFreeCell(group);
    group.items().push_back(std::move(item));
    group.selected = (int)group.items().size() - 1;
    if (State().options.auto_arrange) ArrangeItems(group);
}

void RemoveItem(Group& group, size_t index) {
    group.items().erase(group.items().begin() + (long)index);
    // Removing the last of three items while it is selected moves the selection from 2 to 1;
    // emptying the group gives -1, which SelectedItem reads as no selection.
    if (group.selected >= (int)group.items().size()) group.selected = (int)group.items().size() - 1;
    if (State().options.auto_arrange) ArrangeItems(group);
}

// A group file named without a directory goes into the Windows directory, and gets the
// extension .GRP when it has none.
std::string GroupFilePath(const std::string& typed) {
    // An empty name stays empty, and NewGroup then skips its file checks and passes it on to
    // CreateGroup.
    if (typed.empty()) return typed;
    std::string path = typed;
    if (path.find_first_of("\\:") == std::string::npos) {
        char windows[144];
        GetWindowsDirectory(windows, sizeof windows);
        std::string dir = windows;
        // The Windows directory has a trailing backslash only when it is a root, so one is added
        // just when needed.
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        path = dir + path;
    }
    // The dot is looked for only in the file name, so a directory such as MY.DIR does not pass for
    // an extension. With Windows in C:\WINDOWS, "games" becomes "C:\WINDOWS\GAMES.GRP".
    size_t name = path.find_last_of("\\:") + 1;
    if (path.find('.', name) == std::string::npos) path += ".GRP";
    AnsiUpper(path.data());
    return path;
}

// A group file that already exists is taken as it is, as a group made elsewhere; a new one is
// made empty.
void NewGroup(HWND hWnd) {
    GroupProperties properties;
    if (!EditGroupProperties(hWnd, &properties, true)) return;
    ProgmanState& st = State();
    std::string file = GroupFilePath(properties.file);
    Group existing;
    if (!file.empty() && read_group(file, &existing)) {
        // The group keeps the name stored in its file; the one typed in the dialog is not used. It
        // must be in the vector before OpenGroupWindow, which is given its index.
        st.groups.push_back(std::move(existing));
        if (HWND hwnd = OpenGroupWindow((int)st.groups.size() - 1)) ActivateGroup(hwnd);
        save_group_list(st.groups);
        UpdateWindowMenu();
        return;
    }
    OFSTRUCT of;
    // OF_EXIST only tests for the file. Reading it as a group has failed by now, so an existing
    // file holds something else and is refused before CreateGroup gets its name.
    if (!file.empty() && OpenFile(file.c_str(), &of, OF_EXIST) != HFILE_ERROR) {
        Tell(hWnd, "%s is not a group file. Choose another name for the group file.", file);
        return;
    }
    int index = CreateGroup(properties.name, file);
    if (index < 0) Tell(hWnd, "Cannot create the group file for %s.", properties.name);
}

void NewItem(HWND hWnd, Group& g) {
    Item item;
    if (!EditItemProperties(hWnd, &item)) return;
    // An empty and_plane means the item came out of the dialog without a picture.
    if (item.and_plane.empty()) DrawDefaultPicture(&item);
    ChangeGroup(hWnd, g, [&](Group& group) { AddItem(group, item); });
}

void New(HWND hWnd) {
    Group* g = ActiveGroup();
    NewKind kind = AskNewKind(hWnd, g != nullptr);
    if (kind == NewKind::Group) NewGroup(hWnd);
    if (kind == NewKind::Item) {
        if (g)
            NewItem(hWnd, *g);
        else
            MessageBox(hWnd, "Create a program group first, to hold the new item.", PROGMAN_TITLE,
                       MB_OK | MB_ICONEXCLAMATION);
    }
}

void MoveOrCopy(HWND hWnd, Transfer transfer) {
    Group* from = ActiveGroup();
    Item* selected = SelectedItem(from);
    if (!selected) return;
    // Copied because `selected` points into the source group's items, which may change below.
    Item item = *selected;
    int from_index = IndexOf(from);
    int to = ChooseTargetGroup(hWnd, transfer, item, from_index);
    // A negative target means no group was chosen. Moving an item to its own group does nothing,
    // while copying it there makes a second one.
    if (to < 0 || (transfer == Transfer::Move && to == from_index)) return;
    std::vector<Group>& groups = State().groups;
    // Taken before the change, because AddItem sets the selection of the group it adds to.
    size_t index = (size_t)groups[(size_t)from_index].selected;
    // Adds first and removes only once that has succeeded, so a failed change leaves the item in
    // its old group instead of losing it.
    if (!ChangeGroup(hWnd, groups[(size_t)to], [&](Group& g) { AddItem(g, item); })) return;
    if (transfer == Transfer::Move)
        ChangeGroup(hWnd, groups[(size_t)from_index], [&](Group& g) { RemoveItem(g, index); });
}

void Delete(HWND hWnd) {
    Group* g = ActiveGroup();
    if (!g) return;
    char text[300];
    // Without a selected item, or with the group shown as an icon, the command falls through to
    // deleting the whole group.
    if (Item* item = SelectedItem(g)) {
        wsprintf(text, "Are you sure you want to delete the item '%s'?", (LPSTR)item->name.c_str());
        if (MessageBox(hWnd, text, "Delete", MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
        size_t index = (size_t)g->selected;
        ChangeGroup(hWnd, *g, [&](Group& group) { RemoveItem(group, index); });
        return;
    }
    wsprintf(text, "Are you sure you want to delete the group '%s'?", (LPSTR)g->name.c_str());
    if (MessageBox(hWnd, text, "Delete", MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        DeleteGroup(IndexOf(g));
}

void Properties(HWND hWnd) {
    Group* g = ActiveGroup();
    if (!g) return;
    if (Item* selected = SelectedItem(g)) {
        // The dialog edits a copy, so Cancel leaves the group's own item unchanged.
        Item item = *selected;
        size_t index = (size_t)g->selected;
        if (EditItemProperties(hWnd, &item))
            ChangeGroup(hWnd, *g, [&](Group& group) { group.items()[index] = item; });
        return;
    }
    GroupProperties properties{g->name, g->file};
    // Only the name is taken back from the dialog; the group's file stays the same.
    if (EditGroupProperties(hWnd, &properties, false))
        ChangeGroup(hWnd, *g, [&](Group& group) { group.name = properties.name; });
}

void RunCommand(HWND hWnd) {
    std::string command;
    bool minimized = false;
    if (!AskRun(hWnd, &command, &minimized)) return;
    // A temporary item that joins no group, made so that the typed command can go through
    // StartItem.
    Item item;
    item.command = command;
    item.minimized = minimized;
    StartItem(hWnd, item);
}

}  // namespace

void FileCommand(HWND hWnd, WPARAM id) {
    switch (id) {
        case IDM_NEW:
            New(hWnd);
            break;
        case IDM_OPEN:
            // Needs only a group here; whether an item is selected is left to OpenSelectedItem.
            if (Group* g = ActiveGroup()) OpenSelectedItem(g->hwnd);
            break;
        case IDM_MOVE:
            MoveOrCopy(hWnd, Transfer::Move);
            break;
        case IDM_COPY:
            MoveOrCopy(hWnd, Transfer::Copy);
            break;
        case IDM_DELETE:
            Delete(hWnd);
            break;
        case IDM_PROPERTIES:
            Properties(hWnd);
            break;
        case IDM_RUN:
            RunCommand(hWnd);
            break;
    }
}

void UpdateFileMenu(HMENU file_menu) {
    Group* g = ActiveGroup();
    UINT item = SelectedItem(g) ? MF_ENABLED : MF_GRAYED;
    // A group alone is enough for Delete and Properties, since both turn to the group when no item
    // is selected.
    UINT group = g ? MF_ENABLED : MF_GRAYED;
    // SelectedItem gives null for a group shown as an icon, so that case is added to keep Open
    // available for it.
    UINT open = SelectedItem(g) || (g && IsIconic(g->hwnd)) ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(file_menu, IDM_OPEN, MF_BYCOMMAND | open);
    for (UINT id : {IDM_MOVE, IDM_COPY}) EnableMenuItem(file_menu, id, MF_BYCOMMAND | item);
    for (UINT id : {IDM_DELETE, IDM_PROPERTIES})
        EnableMenuItem(file_menu, id, MF_BYCOMMAND | group);
}

}  // namespace progman
