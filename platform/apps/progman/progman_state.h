// What one running Program Manager holds, and how its parts reach each other: the frame, the
// group windows, the File menu's commands and dialogs, the options and the DDE server.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "apps/progman/groups.h"

namespace progman {

// The Options menu, kept in PROGMAN.INI [Settings].
struct Options {
    bool auto_arrange = false;  // AutoArrange=
    bool min_on_run = false;    // MinOnRun=
    bool save_settings = true;  // SaveSettings=
};

struct ProgmanState {
    HINSTANCE instance = 0;
    HWND frame = 0;
    HMENU window_menu = 0;  // the Window menu, which lists the groups
    HACCEL accelerators = 0;
    Options options;
    std::vector<Group> groups;
    int current_group = -1;  // the group that AddItem fills
    HWND active_group = 0;   // the group drawn with an active caption
    // While the groups' windows are first opened: the Window menu is made once, after them.
    bool opening_groups = false;
};

// The calling instance's state (each task runs on its own thread).
ProgmanState& State();

// Group windows (group_window.cpp).
BOOL RegisterGroupClass(HINSTANCE hInstance);
// Creates the window of groups[index] at its stored place, or cascaded when it has none.
HWND OpenGroupWindow(int index);
void CloseGroupWindow(Group& group);
// Makes the window show the group's items as they are now: icons, scroll range, repaint.
void RefreshGroupWindow(Group& group);
// Brings a group forward with the keyboard focus, out of its icon unless told to keep it. As in
// a frame of several documents, only the group in front has an active caption, while the frame
// is active.
enum class OpenIcon { Yes, No };
void ActivateGroup(HWND hGroup, OpenIcon open = OpenIcon::Yes);
// The group whose window is in front, or nullptr.
Group* ActiveGroup();
Group* GroupOf(HWND hWnd);
// Starts an item as it is set up (directory, minimized); a failure is told over `hWnd`.
// Minimize on Use makes Program Manager an icon once the item has started.
void StartItem(HWND hWnd, const Item& item);
// Starts the group's selected item, if it has one; a group shown as an icon is opened.
void OpenSelectedItem(HWND hGroup);
// Puts the group's items back into rows of cells, in their order.
void ArrangeItems(Group& group);
// The next free cell for an item added to the group.
POINT NextFreeCell(const Group& group);
// Records where the group's window is, for its group file.
void RememberPlacement(Group& group);
int FindGroup(const std::string& name);
// Refills the Window menu with the groups, the one in front checked, and names the group in
// the frame's caption while it is maximized.
void UpdateWindowMenu();

// Changes a group and writes its file. When the file cannot take the change (it would grow
// past what the format holds) or cannot be written, the group is put back as it was and the
// user is told over `owner` (no one when it is 0); answers whether the change was kept.
bool ChangeGroup(HWND owner, Group& group, const std::function<void(Group&)>& change);
// The same for a change made through DDE: no message, only the answer.
bool ChangeGroupQuietly(Group& group, const std::function<void(Group&)>& change);
// Makes a new, empty group with its window and file, and lists it in PROGMAN.INI; -1 when its
// file cannot be written.
int CreateGroup(const std::string& name, const std::string& file);
// Removes a group, its window and its file.
void DeleteGroup(int index);

// The File menu (file_commands.cpp).
void FileCommand(HWND hWnd, WPARAM id);
// Greys what cannot be done now: item commands without a selected item.
void UpdateFileMenu(HMENU file_menu);

// The Options menu (options.cpp).
Options ReadOptions();
void ToggleOption(WPARAM id);
void CheckOptions(HMENU menu);

// The Window menu's arrangements (group_layout.cpp).
void CascadeGroups();
void TileGroups();
// Arrange Icons with a group icon in front: the group icons in rows along the frame's bottom.
void ArrangeGroupIcons();
// The names under the group icons, painted by the frame, and their repainting when icons
// come, go, move or change their highlight.
void PaintGroupIconTitles(HDC hdc);
void InvalidateGroupIconTitles();

// A maximized group (maximized_group.cpp). The frame's title without a maximized group.
#define FRAME_TITLE "Program Manager"
// Names the maximized group in front in the frame's caption and puts its system-menu box and
// restore box into the frame's menu bar; takes them away when no group in front is maximized.
void ShowMaximizedGroup();
// At start, after the groups opened as their files keep them: a maximized one comes forward.
void ShowMaximizedAtStart();
// A group's WM_GETMINMAXINFO: maximized, its caption and frame lie outside the frame's client.
void FitMaximizedGroup(HWND hGroup, MINMAXINFO* mmi);
// The frame's new size: maximized groups fill it again.
void RefitMaximizedGroups();
// A group brought forward while the one before it is maximized takes its place maximized, out of
// its icon if it was one; the one before is restored behind it.
void PassOnMaximized(HWND from, HWND to);
// The commands of the boxes in the menu bar (SC_ codes) go to the maximized group.
bool ForwardToMaximizedGroup(WPARAM id);
// The frame is going: the boxes' bitmaps go with it.
void ForgetMaximizedGroup();
// The position in the frame's menu bar of its own menu `menu` (0 File, 1 Options, 2 Window).
int FrameMenuPosition(int menu);

// The DDE server (dde_server.cpp): the frame's WM_DDE_ messages.
LRESULT DdeMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace progman
