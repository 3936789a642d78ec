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
    std::vector<Item> items;
    GroupFileShape shape;  // the rest of its group file, written back as it was
    // While the group has its window: the window, one icon per item (0 until first painted),
    // the selected item.
    HWND hwnd = 0;
    std::vector<HICON> icons;
    int selected = -1;
    POINT scroll{0, 0};
    int columns = 0;  // cells a row while the window has its present width  // the part of the
                      // items the window shows: its top left corner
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
