// The session's menus: the handle table and the items of each menu, behind the menu API
// (CreateMenu ... GetSubMenu). Tracking, drawing and the menu bar read menus through here.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace session::menus {

struct MenuItem {
    UINT flags = 0;    // MF_ type and state bits only
    UINT id = 0;       // the command; for MF_POPUP the submenu's handle
    std::string text;  // MF_STRING: the text with '&' mnemonics and an optional "\t" column
    DWORD data = 0;    // MF_OWNERDRAW: the item data; MF_BITMAP: the bitmap handle
    HMENU popup = 0;   // MF_POPUP: the submenu
};

struct Menu {
    bool popup = false;  // made by CreatePopupMenu (or a template's submenu)
    std::vector<MenuItem> items;
};

// The menu of a handle, or nullptr when the handle names no menu.
Menu* find_menu(HMENU menu);

// Where an item lives: its menu (possibly a submenu of the one asked about) and position.
struct ItemRef {
    Menu* menu = nullptr;
    HMENU handle = 0;
    int pos = -1;
    MenuItem* item() const { return menu ? &menu->items[size_t(pos)] : nullptr; }
};
// MF_BYPOSITION: the item at that position; MF_BYCOMMAND: the first item with that command,
// searching submenus depth first as Windows does.
ItemRef find_item(HMENU menu, UINT id_or_pos, UINT by_flags);

// The mnemonic of an item text: the upper-cased character after a single '&', or 0.
char mnemonic_of(const std::string& text);

// Drops every menu (session shut-down).
void reset_menus();

}  // namespace session::menus
