// The contents of the launch menu's panes: the menu tree, the Tasks and Options menus, the
// actions and the file listing of a directory item, and the commands they reach above.
#pragma once

#include "pane.h"

extern const MenuSource kTreeSource;
extern const MenuSource kTasksSource;
extern const MenuSource kOptionsSource;
extern const MenuSource kActionsSource;
extern const MenuSource kListingSource;

const LMENULINKS& LaunchMenuLinks();

// Tasks: the list of the open top-level windows, sorted by title.
#pragma pack(push, 1)
struct TaskRecord {
    HWND hwnd;
    BYTE active;
    char title[41];
};
#pragma pack(pop)
// Sorts the records of a list block by title (case-insensitive), equal titles in list order.
void SortTaskList(HGLOBAL hList);
// Posts SC_CLOSE when the window's system menu has an enabled Close command, else beeps.
void CloseTaskWindow(HWND hwnd);

// Options: the status texts frozen at Open (items 8, 9, 11 and 12).
LPCSTR OptionsItemText(int i);

// The directory whose file listing is shown.
extern thread_local char browsePath[80];
void SetBrowsePath(LPCSTR lpPath);
LPCSTR ListingItemText(int i);
