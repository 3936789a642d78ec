// The menu handle table and the item-editing half of the menu API.
#include "user/menu_store.h"

#include <cstring>
#include <map>

#include "win16/kernel.h"
#include "win16/menus.h"

namespace session::menus {
namespace {

// Keeps the session's menus in one table from handle to menu and implements the calls that create,
// edit, query and destroy them. A submenu is an ordinary entry in that table; its parent item
// holds just the handle, so nested menus are reached by looking it up again. Calls that work on an
// existing item resolve it with find_item and use the returned reference, which holds a position
// and so is good until that menu's items change. Handles start at 1, leaving 0 to mean no menu.
struct MenuTable {
    std::map<HMENU, Menu> menus;
    HMENU next = 1;
};

MenuTable& table() {
    static MenuTable t;
    return t;
}

// Tries each handle from 1 to 0xFFFF at most once, starting after the last one issued, so live
// handles are skipped and a freed one is not reused until the counter comes round. Returns 0 when
// all are taken.
HMENU new_menu(bool popup) {
    MenuTable& t = table();
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        HMENU h = t.next;
        t.next = HMENU(t.next == 0xFFFF ? 1 : t.next + 1);
        if (t.menus.count(h) == 0) {
            t.menus[h].popup = popup;
            return h;
        }
    }
    return 0;
}

// The bits an item keeps of the flags it was given (the rest say how to find or add it).
constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                           MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_HELP |
                           MF_USECHECKBITMAPS;

// Builds an item from the arguments of AppendMenu/InsertMenu/ModifyMenu; false when a popup
// handle names no menu.
bool make_item(UINT flags, UINT id, LPCSTR new_item, MenuItem& out) {
    out.flags = flags & kItemBits;
    out.id = id;
    out.text.clear();
    out.data = 0;
    out.popup = 0;
    // The submenu must already exist; its handle arrives in the id argument.
    if (flags & MF_POPUP) {
        if (find_menu(HMENU(id)) == nullptr) return false;
        out.popup = HMENU(id);
    }
    // Separator wins over popup: the handle is checked above, then dropped, so the item refers to
    // no submenu.
    if (flags & MF_SEPARATOR) {
        out.flags &= ~UINT(MF_POPUP);
        out.id = 0;
        out.popup = 0;
    } else if (flags & (MF_OWNERDRAW | MF_BITMAP)) {
        out.data = DWORD(reinterpret_cast<std::uintptr_t>(new_item));
    } else if (new_item != nullptr) {
        out.text = new_item;
    }
    return true;
}

void destroy_popup_of(const MenuItem& item) {
    if (item.popup != 0) DestroyMenu(item.popup);
}

// A popup item is searched, not matched, so its own id is not found by command, and a match inside
// an earlier submenu beats a later one at the top level. The depth limit ends the recursion should
// popups lead back to themselves.
ItemRef find_by_command(HMENU handle, UINT id, int depth) {
    Menu* menu = find_menu(handle);
    if (menu == nullptr || depth > 16) return {};
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        if (item.popup != 0) {
            ItemRef inner = find_by_command(item.popup, id, depth + 1);
            if (inner.menu != nullptr) return inner;
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            return ItemRef{menu, handle, int(i)};
        }
    }
    return {};
}

}  // namespace

Menu* find_menu(HMENU menu) {
    auto it = table().menus.find(menu);
    return it == table().menus.end() ? nullptr : &it->second;
}

ItemRef find_item(HMENU handle, UINT id_or_pos, UINT by_flags) {
    Menu* menu = find_menu(handle);
    if (menu == nullptr) return {};
    if (by_flags & MF_BYPOSITION) {
        if (id_or_pos >= menu->items.size()) return {};
        return ItemRef{menu, handle, int(id_or_pos)};
    }
    return find_by_command(handle, id_or_pos, 0);
}

// "E&xit" gives 'X'; in "A && &B" the doubled '&' is skipped as a literal and 'B' is returned. A
// '&' at the very end is ignored.
char mnemonic_of(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiUpperChar(text[i + 1]);
    }
    return 0;
}

void reset_menus() {
    table().menus.clear();
    table().next = 1;
}

}  // namespace session::menus

using session::menus::find_item;
using session::menus::find_menu;
using session::menus::ItemRef;
using session::menus::Menu;
using session::menus::MenuItem;

HMENU CreateMenu() {
    return session::menus::new_menu(false);
}
HMENU CreatePopupMenu() {
    return session::menus::new_menu(true);
}

BOOL IsMenu(HMENU hMenu) {
    return find_menu(hMenu) != nullptr;
}

BOOL DestroyMenu(HMENU hMenu) {
    Menu* menu = find_menu(hMenu);
    if (menu == nullptr) return FALSE;
    // The items are moved out and the handle erased before the submenus go: erasing frees the
    // menu, and a submenu chain that leads back here then finds no handle and stops.
    std::vector<MenuItem> items = std::move(menu->items);
    session::menus::table().menus.erase(hMenu);
    for (const MenuItem& item : items) session::menus::destroy_popup_of(item);
    return TRUE;
}

BOOL AppendMenu(HMENU hMenu, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    return InsertMenu(hMenu, UINT(-1), fuFlags | MF_BYPOSITION, idNewItem, lpNewItem);
}

BOOL InsertMenu(HMENU hMenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    Menu* menu = find_menu(hMenu);
    if (menu == nullptr) return FALSE;
    MenuItem item;
    if (!session::menus::make_item(fuFlags, idNewItem, lpNewItem, item)) return FALSE;
    if (fuFlags & MF_BYPOSITION) {
        // A position past the end (-1 included) appends.
        size_t pos = idItem < menu->items.size() ? idItem : menu->items.size();
        menu->items.insert(menu->items.begin() + long(pos), std::move(item));
        return TRUE;
    }
    // By command, the new item goes in front of the match, in whichever submenu that was found.
    ItemRef ref = find_item(hMenu, idItem, MF_BYCOMMAND);
    if (ref.menu == nullptr) return FALSE;
    ref.menu->items.insert(ref.menu->items.begin() + ref.pos, std::move(item));
    return TRUE;
}

// fuFlags both says how to find the item and supplies its new flags, so a check or grey state that
// is not passed again is lost.
BOOL ModifyMenu(HMENU hMenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem) {
    ItemRef ref = find_item(hMenu, idItem, fuFlags);
    if (ref.menu == nullptr) return FALSE;
    MenuItem item;
    if (!session::menus::make_item(fuFlags, idNewItem, lpNewItem, item)) return FALSE;
    MenuItem old = *ref.item();
    *ref.item() = std::move(item);
    // Replacing a popup destroys the old submenu unless it is the new one.
    if (old.popup != 0 && old.popup != ref.item()->popup) session::menus::destroy_popup_of(old);
    return TRUE;
}

// Unlike DeleteMenu, this leaves the removed item's submenu alive, and its handle stays usable.
BOOL RemoveMenu(HMENU hMenu, UINT idItem, UINT fuFlags) {
    ItemRef ref = find_item(hMenu, idItem, fuFlags);
    if (ref.menu == nullptr) return FALSE;
    ref.menu->items.erase(ref.menu->items.begin() + ref.pos);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT idItem, UINT fuFlags) {
    ItemRef ref = find_item(hMenu, idItem, fuFlags);
    if (ref.menu == nullptr) return FALSE;
    MenuItem old = *ref.item();
    ref.menu->items.erase(ref.menu->items.begin() + ref.pos);
    session::menus::destroy_popup_of(old);
    return TRUE;
}

// uEnable carries both the lookup mode and the new state. The two state bits are replaced
// together, so passing neither enables the item. The old bits are returned, or -1 when no item is
// found.
BOOL EnableMenuItem(HMENU hMenu, UINT idEnableItem, UINT uEnable) {
    ItemRef ref = find_item(hMenu, idEnableItem, uEnable);
    if (ref.menu == nullptr) return -1;
    UINT& flags = ref.item()->flags;
    UINT previous = flags & (MF_GRAYED | MF_DISABLED);
    flags = UINT((flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED)));
    return BOOL(previous);
}

DWORD CheckMenuItem(HMENU hMenu, UINT idCheckItem, UINT uCheck) {
    ItemRef ref = find_item(hMenu, idCheckItem, uCheck);
    if (ref.menu == nullptr) return DWORD(-1);
    UINT& flags = ref.item()->flags;
    UINT previous = flags & MF_CHECKED;
    flags = UINT((flags & ~UINT(MF_CHECKED)) | (uCheck & MF_CHECKED));
    return previous;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    ItemRef ref = find_item(hMenu, uId, uFlags);
    if (ref.menu == nullptr) return UINT(-1);
    const MenuItem& item = *ref.item();
    // A popup reports its submenu's item count above the low byte and its flags in it: five items
    // with flags 0x10 give 0x0510. This needs a lookup by position, since one by command passes
    // popups by.
    if (item.popup != 0) {
        const Menu* sub = find_menu(item.popup);
        UINT count = sub != nullptr ? UINT(sub->items.size()) : 0;
        return UINT((count << 8) | (item.flags & 0xFF));
    }
    return item.flags;
}

UINT GetMenuItemID(HMENU hMenu, int pos) {
    ItemRef ref = find_item(hMenu, UINT(pos), MF_BYPOSITION);
    // A popup gives -1, as a bad position does; a separator gives the 0 that make_item stored.
    if (ref.menu == nullptr || pos < 0 || ref.item()->popup != 0) return UINT(-1);
    return ref.item()->id;
}

int GetMenuItemCount(HMENU hMenu) {
    Menu* menu = find_menu(hMenu);
    return menu == nullptr ? -1 : int(menu->items.size());
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag) {
    ItemRef ref = find_item(hMenu, uIDItem, uFlag);
    if (ref.menu == nullptr || lpString == nullptr || nMaxCount <= 0) return 0;
    const MenuItem& item = *ref.item();
    if (item.flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP)) {
        lpString[0] = '\0';
        return 0;
    }
    // Copies at most nMaxCount - 1 characters plus the terminator, so the length returned is that
    // of the shortened text.
    lstrcpyn(lpString, item.text.c_str(), nMaxCount);
    return lstrlen(lpString);
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    if (nPos < 0) return 0;
    ItemRef ref = find_item(hMenu, UINT(nPos), MF_BYPOSITION);
    return ref.menu == nullptr ? 0 : ref.item()->popup;
}

// Packs the width in the low word and the height in the high word, giving 0x000D000D.
DWORD GetMenuCheckMarkDimensions() {
    // The Windows 3.1 check mark at the standard VGA resolution.
    return MAKELONG(13, 13);
}
