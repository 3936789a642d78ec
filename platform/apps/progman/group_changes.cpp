// Every change to a group goes through here: made, written to its group file, and undone when
// the file cannot take it, so that what the window shows is always what the file holds.
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

// What a change can touch, to put back when it cannot be kept.
struct GroupSnapshot {
    std::string name;
    std::vector<Item> items;
    int selected;
};

GroupSnapshot SnapshotOf(const Group& g) {
    return {g.name, g.items(), g.selected};
}

void Restore(Group& g, GroupSnapshot snapshot) {
    g.name = std::move(snapshot.name);
    g.items() = std::move(snapshot.items);
    g.selected = snapshot.selected;
}

void TellFailure(HWND owner, const Group& g, SaveResult result) {
    char text[300];
    if (result == SaveResult::Full)
        wsprintf(text,
                 "The group file for the %s group is full.\n\nTo add more items, create a new "
                 "group or delete items you no longer need.",
                 (LPSTR)g.name.c_str());
    else
        wsprintf(text, "Cannot write the group file %s.", (LPSTR)g.file.c_str());
    MessageBox(owner, text, "Program Manager", MB_OK | MB_ICONEXCLAMATION);
}

SaveResult Change(Group& group, const std::function<void(Group&)>& change) {
    GroupSnapshot before = SnapshotOf(group);
    change(group);
    SaveResult result = save_group(group);
    if (result != SaveResult::Saved) Restore(group, std::move(before));
    RefreshGroupWindow(group);
    return result;
}

}  // namespace

bool ChangeGroup(HWND owner, Group& group, const std::function<void(Group&)>& change) {
    SaveResult result = Change(group, change);
    if (result != SaveResult::Saved && owner) TellFailure(owner, group, result);
    if (result == SaveResult::Saved) UpdateWindowMenu();
    return result == SaveResult::Saved;
}

bool ChangeGroupQuietly(Group& group, const std::function<void(Group&)>& change) {
    return ChangeGroup(0, group, change);
}

int CreateGroup(const std::string& name, const std::string& file) {
    ProgmanState& st = State();
    Group g;
    g.name = name;
    g.file = file.empty() ? new_group_file(name, st.groups) : file;
    if (save_group(g) != SaveResult::Saved) return -1;
    st.groups.push_back(std::move(g));
    int index = (int)st.groups.size() - 1;
    if (HWND hwnd = OpenGroupWindow(index)) ActivateGroup(hwnd);
    save_group_list(st.groups);
    UpdateWindowMenu();
    return index;
}

void DeleteGroup(int index) {
    ProgmanState& st = State();
    Group& g = st.groups[(size_t)index];
    CloseGroupWindow(g);
    _remove(g.file.c_str());
    st.groups.erase(st.groups.begin() + index);
    if (st.current_group == index) st.current_group = -1;
    if (st.current_group > index) st.current_group--;
    save_group_list(st.groups);
    // The group behind comes forward.
    if (HWND top = GetTopWindow(st.frame)) ActivateGroup(top);
    UpdateWindowMenu();
}

}  // namespace progman
