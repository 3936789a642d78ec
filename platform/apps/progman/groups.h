// Program Manager's groups and items as it holds them while running, and their storage in
// PROGMAN.INI and the group files.
#pragma once

#include <string>
#include <vector>

#include "apps/progman/group_file.h"
#include "win16/windows.h"

namespace progman {

using Item = GroupFileItem;

struct Group {
    std::string name;
    std::string file;  // DOS path of its group file
    WORD show = SW_SHOWNORMAL;
    RECT normal{0, 0, 0, 0};  // its window in the frame's client area; empty: not yet placed
    POINT icon{-1, -1};       // where its icon is in the frame; -1: not yet placed
    // Its items, and the rest of its group file, written back as it was. A group read from its
    // file keeps the file's bytes and reads the items out of them when they are first wanted,
    // as a group that opens as an icon shows none.
    std::vector<Item>& items();
    const std::vector<Item>& items() const;
    GroupFileShape& shape();
    // Takes the bytes of its group file, one that read_group_window reads, for the items.
    void read_items_later(std::vector<BYTE> file);
    // While the group has its window: the window, one icon per item (0 until first painted),
    // the selected item.
    HWND hwnd = 0;
    std::vector<HICON> icons;
    int selected = -1;
    POINT scroll{0, 0};  // the part of the items the window shows: its top left corner
    int columns = 0;     // cells a row while the window has its present width

  private:
    void read_items() const;
    mutable std::vector<Item> items_;
    mutable GroupFileShape shape_;
    mutable std::vector<BYTE> unread_;  // the group file until its items are read
};

// The groups named in [Groups] of PROGMAN.INI, in the order of [Settings] Order= and then of
// the keys, read from their group files; a group file that cannot be read is left out.
std::vector<Group> load_groups();
// Reads one group file; FALSE when it is missing or not a group file.
bool read_group(const std::string& file, Group* group);
enum class SaveResult { Saved, Full, WriteFailed };
// Writes the group's file. Full: the file would be larger than the format holds, and nothing
// was written. After a write the group's items know their slots in the file.
[[nodiscard]] SaveResult save_group(Group& group);
// A path for a new group's file in the Windows directory, made from the group name
// ("Vantrell" gives "C:\WINDOWS\VANTRELL.GRP"), that no other group and no file uses.
std::string new_group_file(const std::string& name, const std::vector<Group>& existing);
// Rewrites [Groups] (Group1=... in the order of `groups`) and [Settings] Order=.
void save_group_list(const std::vector<Group>& groups);

}  // namespace progman
