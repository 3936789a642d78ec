// The File menu's dialogs: New, Program Group Properties, Program Item Properties with Change
// Icon, Move and Copy, and Run. Each fills in what the user chose and answers FALSE on Cancel.
#pragma once

#include <string>

#include "apps/progman/groups.h"

namespace progman {

enum class NewKind { Cancelled, Group, Item };
// "New Program Object": a group or an item; `item_default` picks the item as Windows does
// when a group is open.
NewKind AskNewKind(HWND owner, bool item_default);

struct GroupProperties {
    std::string name;
    std::string file;  // empty for a new group: made from the name
};
BOOL EditGroupProperties(HWND owner, GroupProperties* properties, bool file_editable);

// Edits description, command line (typed or found with Browse...), working directory, shortcut
// key, Run Minimized and the icon. A command line is required; the user is told so and stays in the
// dialog.
BOOL EditItemProperties(HWND owner, Item* item);

enum class Transfer { Move, Copy };
// The group an item goes to: an index into State().groups, or -1 for Cancel.
int ChooseTargetGroup(HWND owner, Transfer transfer, const Item& item, int from_group);

// "Select Window", for the groups past the ninth that the Window menu does not list: an index
// into State().groups, or -1 for Cancel.
int ChooseGroupWindow(HWND owner, int current);

BOOL AskRun(HWND owner, std::string* command, bool* minimized);

// "Ctrl+Alt+R" for the group file's hot key word (modifiers in the high byte), "None" for 0.
std::string hot_key_text(WORD hot_key);

}  // namespace progman
