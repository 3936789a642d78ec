// What one running Program Manager holds, and how its parts reach each other: the frame, the
// group windows and the DDE server.
#pragma once

#include <string>
#include <vector>

#include "apps/progman/groups.h"

namespace progman {

struct ProgmanState {
    HINSTANCE instance = 0;
    HWND frame = 0;
    HMENU window_menu = 0;  // the Window menu, which lists the groups
    std::vector<Group> groups;
    int current_group = -1;  // the group that AddItem fills
};

// The calling instance's state (each task runs on its own thread).
ProgmanState& State();

// Group windows (group_window.cpp).
BOOL RegisterGroupClass(HINSTANCE hInstance);
// Creates the window of groups[index] at its stored place, or cascaded when it has none.
HWND OpenGroupWindow(int index);
void CloseGroupWindow(Group& group);
// Adds an item to a group with a window: its picture, place and icon; repaints the group.
void AddItemToGroup(Group& group, Item item);
// Brings a group forward (out of its icon) with the keyboard focus. As in a frame of several
// documents, only the group in front has an active caption, while the frame is active.
void ActivateGroup(HWND hGroup);
// Starts an item as it is set up (directory, minimized); a failure is told over `hWnd`.
void StartItem(HWND hWnd, const Item& item);
// Starts the group's selected item, if it has one.
void OpenSelectedItem(HWND hGroup);
// Puts the group's items back into rows of cells, in their order.
void ArrangeItems(Group& group);
// Records where the group's window is, for its group file.
void RememberPlacement(Group& group);
int FindGroup(const std::string& name);
// Refills the Window menu with the groups.
void UpdateWindowMenu();

// The Window menu's arrangements (group_layout.cpp).
void CascadeGroups();
void TileGroups();

// The DDE server (dde_server.cpp): the frame's WM_DDE_ messages.
LRESULT DdeMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace progman
