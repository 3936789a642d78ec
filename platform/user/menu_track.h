// Showing and tracking menus: popup menu windows, the menu bar of a window, the system menu,
// and the hooks through which DefWindowProc and the non-client area reach them.
#pragma once

#include "win16/windows.h"

namespace session::menus {

// Registers the popup-menu class and forgets the menus of the previous session.
void start_session();
// Hands the menu bar and DefWindowProc's menu commands to this code.
void install_menu_hooks();

// What the user chose: the command, or nothing.
struct Choice {
    bool chosen = false;
    UINT id = 0;
    bool system = false;  // from the system menu: WM_SYSCOMMAND
};

// A window's system menu (its commands come as WM_SYSCOMMAND) or any other menu.
enum class MenuKind { Popup, System };
// Opened from the keyboard, a popup starts with its first item selected.
enum class OpenedBy { Mouse, Keyboard };
// A menu bar entered on an item: with that item's popup open, or only the item highlighted (Alt
// or F10 alone), or on the owner's system menu, open (Alt+Space, a click on its box).
enum class BarStart { OpenItem, HighlightItem, SystemMenu };

// Runs the menu loop for a popup at a screen point (TPM_ alignment) or, with bar_item >= 0,
// for the window's menu bar starting on that item. Sends WM_INITMENU and friends to owner;
// answers the choice.
Choice track(HWND owner, HMENU menu, int x, int y, UINT tpm_flags, MenuKind kind, int bar_item,
             OpenedBy by, BarStart bar_start = BarStart::OpenItem);

}  // namespace session::menus
