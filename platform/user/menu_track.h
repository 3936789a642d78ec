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

// Runs the menu loop for a popup at a screen point (TPM_ alignment) or, with bar_item >= 0,
// for the window's menu bar starting with that item open. Sends WM_INITMENU and friends to
// owner; answers the choice.
Choice track(HWND owner, HMENU menu, int x, int y, UINT tpm_flags, bool system, int bar_item,
             bool open_first);

}  // namespace session::menus
