// Menus and accelerator tables from resources: LoadMenu, LoadMenuIndirect, LoadAccelerators.
#include <vector>

#include "kernel/resource_formats.h"
#include "user/accel.h"
#include "win16/windows.h"

namespace {

using session::MenuTemplateItem;

// Turns menu and accelerator resources into live handles in two steps: session parsers decode the
// raw bytes into vectors of plain entries, then the entries become a real menu or table. Both
// by-name loaders go through with_resource, which finds, locks and releases the resource around
// the parse, while LoadMenuIndirect parses the caller's memory directly. Menus are then built by
// build_menu, which recurses through append_items for nested popups. A missing resource or a
// failed parse gives the caller 0, and nothing is built before the parse has succeeded.
constexpr UINT kTemplateFlagBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK |
                                   MF_MENUBREAK | MF_HELP | MF_BITMAP | MF_OWNERDRAW;

bool append_items(HMENU menu, const std::vector<MenuTemplateItem>& items) {
    for (const MenuTemplateItem& item : items) {
        // The mask drops MF_POPUP and bits that only mean something inside a template, so
        // AppendMenu sees just the look and state flags.
        UINT flags = item.flags & kTemplateFlagBits;
        if (item.flags & MF_POPUP) {
            // The submenu is filled before it is attached, so nested popups are built from the
            // innermost outwards.
            HMENU sub = CreatePopupMenu();
            if (sub == 0 || !append_items(sub, item.items) ||
                !AppendMenu(menu, flags | MF_POPUP, sub, item.text.c_str())) {
                return false;
            }
        } else if (item.id == 0 && item.text.empty() && item.flags == 0) {
            // An entry with no id, no text and no flags stands for a separator; one with an id but
            // no text stays an ordinary item.
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!AppendMenu(menu, flags | MF_STRING, item.id, item.text.c_str())) {
            return false;
        }
    }
    return true;
}

HMENU build_menu(const std::vector<MenuTemplateItem>& items) {
    HMENU menu = CreateMenu();
    if (menu == 0) return 0;
    if (!append_items(menu, items)) {
        DestroyMenu(menu);
        return 0;
    }
    return menu;
}

// Reads a resource's bytes and hands them to `parse`; false when missing or malformed.
template <class Parse>
bool with_resource(HINSTANCE instance, LPCSTR name, LPCSTR type, Parse parse) {
    HRSRC res = FindResource(instance, name, type);
    if (res == 0) return false;
    HGLOBAL h = LoadResource(instance, res);
    const void* p = h != 0 ? LockResource(h) : nullptr;
    // The parser must copy out what it needs, because the pointer is unlocked and released right
    // after this call.
    bool ok = p != nullptr && parse(p, SizeofResource(instance, res));
    if (h != 0) {
        UnlockResource(h);
        FreeResource(h);
    }
    return ok;
}

// A menu template handed over by pointer carries no size; it never exceeds a segment.
constexpr std::size_t kLargestTemplate = 0xFFFF;

}  // namespace

HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName) {
    std::vector<MenuTemplateItem> items;
    bool ok = with_resource(hInstance, lpMenuName, RT_MENU, [&](const void* p, std::size_t n) {
        return session::parse_menu_template(p, n, &items);
    });
    return ok ? build_menu(items) : 0;
}

HMENU LoadMenuIndirect(const void* lpMenuTemplate) {
    std::vector<MenuTemplateItem> items;
    if (lpMenuTemplate == nullptr ||
        !session::parse_menu_template(lpMenuTemplate, kLargestTemplate, &items)) {
        return 0;
    }
    return build_menu(items);
}

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName) {
    std::vector<session::AcceleratorEntry> entries;
    bool ok =
        with_resource(hInstance, lpTableName, RT_ACCELERATOR, [&](const void* p, std::size_t n) {
            return session::parse_accelerator_table(p, n, &entries);
        });
    if (!ok) return 0;
    std::vector<ACCEL> table;
    // The parsed order is kept, entry for entry.
    for (const auto& e : entries) table.push_back(ACCEL{e.flags, e.key, e.cmd});
    return session::accel::create_table(table.data(), int(table.size()));
}
