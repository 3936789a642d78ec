// The menu loop: popup menu windows (plain, checked, grayed, owner-drawn, cascading, in columns),
// the menu bar, mouse and keyboard navigation, mnemonics and WM_MENUCHAR, and the messages a
// menu sends its owner (WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE).
//
// Sections: metrics and layout; drawing; the tracker; the loop; popup class; menu bar.
#include "user/menu_track.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gdi/arrow.h"
#include "user/extension_points.h"
#include "user/icon_title.h"
#include "user/menu_store.h"

namespace session::menus {
namespace {

// Runs menus modally: track() sends WM_INITMENU, opens the first level, and run_loop then feeds
// mouse and key messages to handlers until one sets Tracker::done. The open menus form a stack of
// Levels, with the bar or the root popup at index 0 and each cascade above its parent. Popup
// windows find their Level through popup_windows(), and bars are laid out from the rectangle that
// bar_paint last stored. The result is a Choice, which the callers post as WM_COMMAND or
// WM_SYSCOMMAND. The rest connects this to the window code: system menus, hooks, and the public
// menu calls.
constexpr LPCSTR kPopupClass = "#32768";

// ---- Metrics and layout ----

struct Metrics {
    int item_height = 18;
    int separator_height = 8;
    int check_width = 16;
    int arrow_width = 12;
};

// Only the item height follows the font: a system font 16 pixels high gives rows of 18. The other
// sizes keep their defaults.
Metrics metrics() {
    Metrics m;
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    m.item_height = tm.tmHeight + 2;
    return m;
}

// The parts of an item text: left of the tab and right of it (the accelerator).
void split_text(const std::string& text, std::string& left, std::string& right) {
    // With no tab, find gives npos and substr(0, npos) takes the whole text. "&Close\tAlt+F4"
    // splits into "&Close" and "Alt+F4".
    size_t tab = text.find('\t');
    left = text.substr(0, tab);
    right = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int text_width(HDC hdc, const std::string& s) {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures. DT_NOPREFIX is not set, so an "&" that marks a mnemonic adds no
    // width, matching how draw_item later draws the text.
    DrawText(hdc, s.c_str(), int(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

// One open level of the menu: a popup window, or the menu bar (no window).
struct Level {
    // The handle is kept rather than a Menu pointer; users look it up again with find_menu and
    // cope with a null result if the menu has gone.
    HMENU menu = 0;
    HWND window = 0;
    bool bar = false;
    // An index into the menu's items, or -1 for none. It also indexes `items` below, which runs
    // parallel to them.
    int selected = -1;
    std::vector<RECT> items;  // popup: client coordinates; bar: screen coordinates
    int width = 0;
    int height = 0;
    int accel_x = 0;  // where the accelerator column starts
};

// The structure starts zeroed, so an owner that does not answer WM_MEASUREITEM leaves the item
// with zero width and height.
void measure_owner_item(HWND owner, const MenuItem& item, int& w, int& h) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = item.id;
    mis.itemData = item.data;
    SendMessage(owner, WM_MEASUREITEM, 0, LPARAM(&mis));
    w = int(mis.itemWidth);
    h = int(mis.itemHeight);
}

// Works in two passes: the first measures the items and splits them into columns, the second
// places rectangles once each column's widest parts are known. Only the sizes and client
// rectangles in `level` are set; no window needs to exist yet. If the menu is gone, the level
// keeps its zero size.
void layout_popup(HWND owner, Level& level) {
    const Menu* menu = find_menu(level.menu);
    if (menu == nullptr) return;
    Metrics m = metrics();
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    struct Column {
        size_t first, end;
        int text_w = 0, accel_w = 0, owner_w = 0;
    };
    std::vector<Column> columns{{0, 0}};
    std::vector<int> heights;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // A break flag on the very first item is ignored, since it would leave an empty column
        // before it.
        if (i > 0 && (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            columns.back().end = i;
            columns.push_back(Column{i, 0});
        }
        int h = m.item_height;
        if (item.flags & MF_SEPARATOR) {
            h = m.separator_height;
        } else if (item.flags & MF_OWNERDRAW) {
            // The owner's width replaces the whole row's width, so it is gathered apart from the
            // text and accelerator widths.
            int w = 0;
            measure_owner_item(owner, item, w, h);
            columns.back().owner_w = std::max(columns.back().owner_w, w);
        } else if (item.flags & MF_BITMAP) {
            BITMAP bm{};
            GetObject(HBITMAP(item.data), sizeof bm, &bm);
            h = std::max(h, bm.bmHeight);
            columns.back().text_w = std::max(columns.back().text_w, bm.bmWidth);
        } else {
            std::string left, right;
            split_text(item.text, left, right);
            columns.back().text_w = std::max(columns.back().text_w, text_width(hdc, left));
            if (!right.empty()) {
                columns.back().accel_w = std::max(columns.back().accel_w, text_width(hdc, right));
            }
        }
        heights.push_back(h);
    }
    // The last column has no break after it, so its end is set here; for an empty menu this leaves
    // one column from 0 to 0.
    columns.back().end = menu->items.size();
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);

    level.items.assign(menu->items.size(), RECT{});
    int x = 0;
    int tallest = 0;
    for (const Column& c : columns) {
        // With text 60 wide and accelerator 40, the row is 16 + 60 + (40 + 32) + 12 = 160 pixels.
        // With no accelerator in the column it is 16 + 60 + 12 = 88.
        int w = m.check_width + c.text_w + (c.accel_w ? c.accel_w + 2 * m.check_width : 0) +
                m.arrow_width;
        // Items share their column's width, so the highlight bar runs the full width whatever the
        // length of the text.
        w = std::max(w, c.owner_w);
        int y = 0;
        for (size_t i = c.first; i < c.end; ++i) {
            level.items[i] = RECT{x, y, x + w, y + heights[i]};
            y += heights[i];
        }
        level.accel_x = x + m.check_width + c.text_w + m.check_width;
        tallest = std::max(tallest, y);
        x += w;
    }
    level.width = x;
    level.height = tallest;
}

// ---- Drawing ----

void draw_check(HDC hdc, const RECT& r, COLORREF color) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    int cx = r.left + 4;
    int cy = (r.top + r.bottom) / 2;
    // The tick is drawn twice, one pixel lower the second time, which makes its one-pixel strokes
    // two pixels thick.
    for (int d = 0; d < 2; ++d) {
        MoveTo(hdc, cx, cy + d - 1);
        LineTo(hdc, cx + 3, cy + d + 2);
        LineTo(hdc, cx + 9, cy + d - 4);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void draw_submenu_arrow(HDC hdc, const RECT& r, COLORREF color) {
    POINT tip{r.right - 4, (r.top + r.bottom) / 2};
    session::gdi::draw_arrow(hdc, tip, 4, session::gdi::ArrowDirection::Right, color);
}

void fill(HDC hdc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

// Draws in whichever coordinates level.items holds, so the caller must set up the DC to match:
// client coordinates for a popup, screen or window coordinates for a bar. An index outside the
// menu is ignored, which covers a menu that has shrunk since its layout.
void draw_item(HWND owner, HDC hdc, const Level& level, int index, bool entire) {
    const Menu* menu = find_menu(level.menu);
    if (menu == nullptr || index < 0 || index >= int(menu->items.size())) return;
    const MenuItem& item = menu->items[size_t(index)];
    RECT r = level.items[size_t(index)];
    bool selected = index == level.selected;
    bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    // Owner-drawn items are handed over before any background is filled; the owner paints the
    // whole rectangle, highlight included.
    if (item.flags & MF_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = item.id;
        dis.itemAction = entire ? ODA_DRAWENTIRE : ODA_SELECT;
        dis.itemState =
            UINT((selected ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                 ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0) |
                 ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0));
        dis.hwndItem = HWND(level.menu);
        dis.hDC = hdc;
        dis.rcItem = r;
        dis.itemData = item.data;
        SendMessage(owner, WM_DRAWITEM, 0, LPARAM(&dis));
        return;
    }
    if (item.flags & MF_BITMAP) {
        // A bitmap item shows its bitmap, inverted while selected.
        fill(hdc, r, GetSysColor(COLOR_MENU));
        BITMAP bm{};
        // `bm` is zeroed beforehand, so if GetObject fails the copy below has no size and only the
        // background shows.
        GetObject(HBITMAP(item.data), sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(mem, HBITMAP(item.data));
        // In a popup the bitmap starts after the check column, as text does; a bar has no such
        // column.
        int x = level.bar ? r.left : r.left + metrics().check_width;
        // No taller than its row: a bar's line below it stays.
        int height = std::min<int>(bm.bmHeight, r.bottom - r.top);
        BitBlt(hdc, x, r.top, bm.bmWidth, height, mem, 0, 0, selected ? NOTSRCCOPY : SRCCOPY);
        // The item's bitmap must leave the memory DC before the DC is deleted, because the bitmap
        // belongs to the menu item and is used again.
        SelectObject(mem, old);
        DeleteDC(mem);
        return;
    }
    if (item.flags & MF_SEPARATOR) {
        fill(hdc, r, GetSysColor(COLOR_MENU));
        int y = (r.top + r.bottom) / 2;
        fill(hdc, RECT{r.left, y, r.right, y + 1}, GetSysColor(COLOR_MENUTEXT));
        return;
    }
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    // Gray wins over the highlight colour, so a disabled item under the selection has the
    // highlight background but keeps gray text.
    COLORREF text = GetSysColor(grayed     ? COLOR_GRAYTEXT
                                : selected ? COLOR_HIGHLIGHTTEXT
                                           : COLOR_MENUTEXT);
    fill(hdc, r, back);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, text);
    std::string left, right;
    split_text(item.text, left, right);
    Metrics m = metrics();
    if (level.bar) {
        RECT t = r;
        // A bar shows only the part left of the tab and has no check marks or arrows.
        DrawText(hdc, left.c_str(), int(left.size()), &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        return;
    }
    if (item.flags & MF_CHECKED) draw_check(hdc, r, text);
    RECT t{r.left + m.check_width, r.top, r.right, r.bottom};
    DrawText(hdc, left.c_str(), int(left.size()), &t, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    if (!right.empty()) {
        // The accelerators line up at accel_x instead of following each item's own text; max keeps
        // the start from falling left of the item's rectangle.
        RECT a{std::max<int>(level.accel_x, r.left), r.top, r.right, r.bottom};
        DrawText(hdc, right.c_str(), int(right.size()), &a, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    }
    if (item.popup != 0) draw_submenu_arrow(hdc, r, text);
}

// ---- The tracker ----

struct Tracker {
    HWND owner = 0;
    bool system = false;
    UINT tpm_flags = 0;
    // Never empty while run_loop is running. The windows in popup_windows() refer to entries by
    // index, because a push_back can move the Levels in memory.
    std::vector<Level> levels;
    bool done = false;
    Choice choice;
    // Set once the pointer has been over a menu. Until then a button release outside is ignored,
    // so the release that follows an opening click does not close the menu again.
    bool mouse_was_in = false;
    // A system menu opened by a click on an icon or on the system-menu box: a second click
    // there within the double-click time is the double click (restore the icon, close the
    // window) that the first click's menu would otherwise swallow.
    // So is a second click on a document's box in its program's menu bar (a maximized document
    // window), whose command goes to the program as the box's menu's commands do.
    bool from_icon = false;
    // In screen coordinates, as MSG::pt is.
    RECT clicked{};
    // 0 means that no double click is being watched for, and on_mouse then treats a second click
    // as an ordinary one.
    UINT double_click_command = 0;
    bool double_click_is_system = true;  // WM_SYSCOMMAND rather than WM_COMMAND
    DWORD opened_at = 0;
    // A menu bar's walk with the arrow keys passes through the owner's system menu, left of the
    // first item and right of the last; its box shows inverted while the walk is on it.
    HMENU system_menu = 0;  // 0: the walk skips it
    bool on_system = false;
    bool box_lit = false;
};

RECT system_box_rect(HWND hwnd);
void update_system_menu(HWND hwnd, HMENU menu);
HWND system_menu_owner(HMENU menu);

// Whether a window shows a system-menu box: a caption with one, not an icon.
bool has_system_box(HWND hwnd) {
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so it is compared whole; testing
    // for nonzero would also accept a window that merely has a border.
    return (style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && !IsIconic(hwnd);
}

void light_system_box(Tracker& t, bool on) {
    // InvertRect is its own undo, so inverting twice for the same state would turn the box back.
    // This check makes repeated calls with the same value harmless.
    if (t.box_lit == on) return;
    t.box_lit = on;
    RECT box = system_box_rect(t.owner);
    HDC dc = GetDC(0);
    InvertRect(dc, &box);
    ReleaseDC(0, dc);
}

// Links a popup window to its tracker and level index, for popup_proc to paint from. The Tracker
// lives on track()'s stack, so an entry must be erased before its window is destroyed and before
// track() returns.
std::map<HWND, std::pair<Tracker*, size_t>>& popup_windows() {
    static std::map<HWND, std::pair<Tracker*, size_t>> m;
    return m;
}

// Bars last painted, per window, in window coordinates.
std::map<HWND, RECT>& bar_rects() {
    static std::map<HWND, RECT> m;
    return m;
}

// How wide an item of a menu bar is: a bitmap as wide as itself, a text with a margin.
int bar_item_width(HDC hdc, const MenuItem& item) {
    if (item.flags & MF_BITMAP) {
        BITMAP bm{};
        GetObject(HBITMAP(item.data), sizeof bm, &bm);
        return bm.bmWidth;
    }
    std::string text, accel;
    split_text(item.text, text, accel);
    // The text is centred when drawn, so the 16 extra pixels become 8 on each side.
    return text_width(hdc, text) + 16;
}

// An MF_HELP item and those after it on its row stand at the row's right end.
void right_justify_help_items(const Menu& menu, std::vector<RECT>& rects, int right) {
    auto help = std::find_if(menu.items.begin(), menu.items.end(),
                             [](const MenuItem& i) { return (i.flags & MF_HELP) != 0; });
    if (help == menu.items.end()) return;
    size_t first = size_t(help - menu.items.begin());
    size_t end = first;
    while (end < rects.size() && rects[end].top == rects[first].top) ++end;
    // For a bar ending at 600 whose last item on the row ends at 430, the help item and those
    // after it move right by 170. A full row gives no positive shift and stays put.
    int shift = right - rects[end - 1].right;
    if (shift <= 0) return;
    for (size_t i = first; i < end; ++i) OffsetRect(&rects[i], shift, 0);
}

// The items of a menu bar `width` wide from (left, top), in rows, a new row where an item would
// pass the right end (a narrow window's bar wraps).
std::vector<RECT> bar_item_rects(const Menu& menu, int left, int top, int width) {
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // Rows are one pixel less than SM_CYMENU; the missing pixel is the line under the bar, which
    // bar_height adds once for the whole bar.
    int row = GetSystemMetrics(SM_CYMENU) - 1;
    std::vector<RECT> rects;
    int x = left, y = top;
    for (const MenuItem& item : menu.items) {
        int w = bar_item_width(hdc, item);
        // The first item of a row is placed even when it is wider than the bar, so no empty row
        // appears. With a width of 200 and items 80, 70 and 60 wide, the third would end at 210
        // and starts the second row.
        if (x > left && x + w > left + width) {
            x = left;
            y += row;
        }
        rects.push_back(RECT{x, y, x + w, y + row});
        x += w;
    }
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    right_justify_help_items(menu, rects, left + width);
    return rects;
}

// Where the items of a menu bar are, in screen coordinates.
void layout_bar(HWND hwnd, Level& level) {
    const Menu* menu = find_menu(level.menu);
    auto it = bar_rects().find(hwnd);
    // A bar that has not been painted yet has no stored rectangle, so the level is left without
    // items.
    if (menu == nullptr || it == bar_rects().end()) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    RECT bar = it->second;
    // The stored rectangle is relative to the window, so adding the window's present position
    // keeps it right after the window has moved.
    OffsetRect(&bar, wr.left, wr.top);
    level.items = bar_item_rects(*menu, bar.left, bar.top, bar.right - bar.left);
}

void paint_level(Tracker& t, size_t index, HDC hdc) {
    Level& level = t.levels[index];
    for (size_t i = 0; i < level.items.size(); ++i) draw_item(t.owner, hdc, level, int(i), true);
}

void redraw_bar(Tracker& t) {
    if (t.levels.empty() || !t.levels[0].bar) return;
    HDC hdc = GetWindowDC(t.owner);
    RECT wr;
    GetWindowRect(t.owner, &wr);
    // The bar's items are in screen coordinates while the window DC starts at the window's corner.
    // Moving the origin by the window's position lets draw_item use them unchanged.
    SetWindowOrg(hdc, wr.left, wr.top);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    paint_level(t, 0, hdc);
    SelectObject(hdc, old);
    ReleaseDC(t.owner, hdc);
}

void redraw_level(Tracker& t, size_t index) {
    if (t.levels[index].bar) {
        redraw_bar(t);
        return;
    }
    HWND w = t.levels[index].window;
    if (w == 0) return;
    // No erase is asked for, since the items fill their own backgrounds, and UpdateWindow paints
    // at once so that the highlight keeps up with the input.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
}

void send_menu_select(Tracker& t, size_t index, bool mouse) {
    Level& level = t.levels[index];
    const Menu* menu = find_menu(level.menu);
    if (menu == nullptr || level.selected < 0) {
        // With no item selected the owner gets flags 0xFFFF and menu 0, the same message that
        // track() sends when the menu closes.
        SendMessage(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        return;
    }
    const MenuItem& item = menu->items[size_t(level.selected)];
    UINT flags =
        UINT(item.flags | MF_HILITE | (mouse ? MF_MOUSESELECT : 0) | (t.system ? MF_SYSMENU : 0));
    // An item that leads to a popup is reported by its popup's handle, since it has no command of
    // its own to name.
    WPARAM id = item.popup != 0 ? WPARAM(item.popup) : WPARAM(item.id);
    SendMessage(t.owner, WM_MENUSELECT, id, MAKELPARAM(flags, level.menu));
}

void close_levels_after(Tracker& t, size_t keep) {
    // `keep` is an index, not a count: with three levels open, keep 0 leaves just the first.
    // Levels close from the deepest up, so a child goes before its parent.
    while (t.levels.size() > keep + 1) {
        Level& last = t.levels.back();
        if (last.window != 0) {
            // The entry goes first, so that no message sent during DestroyWindow can look up a
            // level that is on its way out.
            popup_windows().erase(last.window);
            DestroyWindow(last.window);
        }
        t.levels.pop_back();
    }
}

// Whether selecting an item also opens the popup it leads to.
enum class Submenu { Closed, Open };

void open_popup(Tracker& t, HMENU menu, int x, int y, int index_in_parent, OpenedBy by);

// Selects an item of an open level; the popup it opens starts on its first item when the
// keyboard opened it.
void leave_system(Tracker& t);

// Moves the selection in level `index`; -1 clears it. Deeper levels close first, because they hang
// from the old selection. The owner hears about the new selection before its popup opens, so
// WM_MENUSELECT comes ahead of WM_INITMENUPOPUP. A non-negative `item` must be a valid index into
// the menu.
void select_item(Tracker& t, size_t index, int item, OpenedBy by, Submenu submenu) {
    bool mouse = by == OpenedBy::Mouse;
    bool open_submenu = submenu == Submenu::Open;
    Level& level = t.levels[index];
    if (level.bar && t.on_system) leave_system(t);
    close_levels_after(t, index);
    // Selecting the same item again neither repaints nor notifies, but it can still open the
    // item's popup below.
    if (level.selected != item) {
        level.selected = item;
        redraw_level(t, index);
        send_menu_select(t, index, mouse);
    }
    const Menu* menu = find_menu(level.menu);
    if (!open_submenu || menu == nullptr || item < 0) return;
    const MenuItem& it = menu->items[size_t(item)];
    // A grayed or disabled item can be selected but does not open its popup.
    if (it.popup == 0 || (it.flags & (MF_GRAYED | MF_DISABLED))) return;
    RECT r = level.items[size_t(item)];
    if (level.bar) {
        open_popup(t, it.popup, r.left, r.bottom + 1, item, by);
        return;
    }
    POINT tl{r.right, r.top};
    ClientToScreen(level.window, &tl);
    // The cascade overlaps its parent by 3 pixels and sits 1 higher, so its border lines up with
    // the item's row. open_popup appends to t.levels, which can move the entries, so `level` must
    // not be used after this call.
    open_popup(t, it.popup, tl.x - 3, tl.y - 1, item, by);
}

void open_popup(Tracker& t, HMENU menu, int x, int y, int index_in_parent, OpenedBy by) {
    bool select_first = by == OpenedBy::Keyboard;
    // A child's system menu in its program's menu bar (a maximized document window) shows the
    // child's state, as its own box would.
    if (HWND of = system_menu_owner(menu); of != 0 && of != t.owner) update_system_menu(of, menu);
    // Sent before the layout, so that items the owner adds, removes or grays in its handler are
    // measured and drawn as changed.
    SendMessage(t.owner, WM_INITMENUPOPUP, menu, MAKELPARAM(WORD(index_in_parent), t.system));
    Level level;
    level.menu = menu;
    layout_popup(t.owner, level);
    // The layout covers the client area only; WS_BORDER takes one more pixel on each side.
    int w = level.width + 2;
    int h = level.height + 2;
    int sw = GetSystemMetrics(SM_CXSCREEN);
    int sh = GetSystemMetrics(SM_CYSCREEN);
    if (t.levels.empty() && t.from_icon) {
        // An icon's system menu opens above the icon, which stays clickable below it.
        y = t.clicked.top - h;
    } else if (t.levels.empty() || (t.levels.size() == 1 && t.levels[0].bar)) {
        // The alignment flags apply to the root popup or the first one below a bar; deeper
        // cascades are placed against their parent instead.
        if (t.tpm_flags & TPM_CENTERALIGN) x -= w / 2;
        if (t.tpm_flags & TPM_RIGHTALIGN) x -= w;
    } else if (x + w > sw && !t.levels.back().bar) {
        RECT pr;
        GetWindowRect(t.levels.back().window, &pr);
        // A cascade that would run off the right edge goes to the left of its parent, with the
        // same 3-pixel overlap.
        x = pr.left - w + 3;
    }
    // On a 640-pixel screen, a popup 200 wide asked for at 500 moves to 440. The inner max keeps
    // the upper bound from going negative when the popup is larger than the screen, and its left
    // or top edge then stays visible.
    x = std::clamp(x, 0, std::max(0, sw - w));
    y = std::clamp(y, 0, std::max(0, sh - h));
    // The level goes on the stack before its window is created, and the window is entered in
    // popup_windows() before it is shown, so that the first WM_PAINT finds something to draw.
    t.levels.push_back(level);
    size_t index = t.levels.size() - 1;
    HWND window = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP | WS_BORDER, x, y, w, h,
                                 t.owner, 0, GetWindowWord(t.owner, GWW_HINSTANCE), nullptr);
    t.levels[index].window = window;
    popup_windows()[window] = {&t, index};
    // SWP_NOACTIVATE leaves the owner active, so its caption does not change while its menu is
    // open.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window);
    if (select_first) {
        const Menu* m = find_menu(menu);
        for (size_t i = 0; m != nullptr && i < m->items.size(); ++i) {
            // Separators are skipped, but a grayed item may get the first selection.
            if (!(m->items[i].flags & MF_SEPARATOR)) {
                select_item(t, index, int(i), OpenedBy::Keyboard, Submenu::Closed);
                break;
            }
        }
    }
}

// ---- The system menu as part of the menu bar ----

void open_system_popup(Tracker& t, OpenedBy by) {
    // A second level means that the system menu is already open, as entering the box closed any
    // other popup.
    if (t.levels.size() > 1) return;
    // open_popup refreshes only the system menus of other windows, so the owner's own is brought
    // up to date here.
    update_system_menu(t.owner, t.system_menu);
    RECT box = system_box_rect(t.owner);
    open_popup(t, t.system_menu, box.left, box.bottom, 0, by);
}

// Moves the bar walk onto the system-menu box. The bar item loses its highlight without a message
// of its own; the WM_MENUSELECT for the system menu below takes its place. Level 0 must be the
// bar.
void enter_system(Tracker& t, OpenedBy by, Submenu submenu) {
    close_levels_after(t, 0);
    Level& bar = t.levels[0];
    if (bar.selected >= 0) {
        bar.selected = -1;
        redraw_bar(t);
    }
    t.on_system = true;
    // From here on, messages carry MF_SYSMENU and a choice counts as a system command, until
    // leave_system clears the flag.
    t.system = true;
    light_system_box(t, true);
    SendMessage(t.owner, WM_MENUSELECT, WPARAM(t.system_menu),
                MAKELPARAM(MF_POPUP | MF_HILITE | MF_SYSMENU, t.system_menu));
    if (submenu == Submenu::Open) open_system_popup(t, by);
}

void leave_system(Tracker& t) {
    // The system popup closes while `system` is still set; the flag belongs to the whole tracker,
    // so it must not change under an open system menu.
    close_levels_after(t, 0);
    light_system_box(t, false);
    t.on_system = false;
    t.system = false;
}

// ---- The loop ----

// Which level and item a screen point is on; level -1 outside every menu.
std::pair<int, int> hit(Tracker& t, POINT screen) {
    // Searches from the deepest level up, because a cascade overlaps its parent and lies on top of
    // it.
    for (int li = int(t.levels.size()) - 1; li >= 0; --li) {
        Level& level = t.levels[size_t(li)];
        POINT p = screen;
        if (!level.bar) {
            RECT wr;
            GetWindowRect(level.window, &wr);
            if (!PtInRect(&wr, screen)) continue;
            ScreenToClient(level.window, &p);
        }
        for (size_t i = 0; i < level.items.size(); ++i) {
            if (PtInRect(&level.items[i], p)) return {li, int(i)};
        }
        // A point on a popup's border, or below a short column, is inside the menu but on no item.
        // Stopping here keeps it from reaching a level underneath.
        if (!level.bar) return {li, -1};
    }
    return {-1, -1};
}

// Acts on an item as a click or Enter would: a popup item opens, a command item ends the loop with
// a choice, and a separator does nothing.
void choose(Tracker& t, size_t index, int item) {
    const Menu* menu = find_menu(t.levels[index].menu);
    if (menu == nullptr || item < 0) return;
    const MenuItem& it = menu->items[size_t(item)];
    if (it.flags & MF_SEPARATOR) return;
    if (it.popup != 0) {
        // A popup that is already open stays as it is (the release of the click that opened it).
        bool open = t.levels.size() > index + 1 && t.levels[index].selected == item;
        // Opened as if from the keyboard, so the first item of the new popup is selected.
        if (!open) select_item(t, index, item, OpenedBy::Keyboard, Submenu::Open);
        return;
    }
    if (it.flags & (MF_GRAYED | MF_DISABLED)) {
        // A grayed item closes the menu without a command, as in Windows 3.1.
        t.done = true;
        return;
    }
    t.choice.chosen = true;
    t.choice.id = it.id;
    // Taken from the tracker as it stands now, so that one bar walk can end in either a system
    // command or an ordinary one.
    t.choice.system = t.system;
    t.done = true;
}

bool is_track_button(const Tracker& t, UINT msg, bool up) {
    if (msg == (up ? WM_LBUTTONUP : WM_LBUTTONDOWN)) return true;
    // The left button works in any menu; the right one counts only when the caller asked for it
    // with TPM_RIGHTBUTTON.
    if (t.tpm_flags & TPM_RIGHTBUTTON) return msg == (up ? WM_RBUTTONUP : WM_RBUTTONDOWN);
    return false;
}

void on_mouse(Tracker& t, const MSG& msg) {
    auto [li, item] = hit(t, msg.pt);
    if (msg.message == WM_MOUSEMOVE) {
        // Leaving the menus keeps the last selection and any open popups.
        if (li < 0) return;
        t.mouse_was_in = true;
        if (item != t.levels[size_t(li)].selected || size_t(li) + 1 < t.levels.size()) {
            // Moving back from a cascade onto the item that opened it leaves the cascade open;
            // moving to any other item goes through select_item, which closes it.
            bool deeper_open =
                size_t(li) + 1 < t.levels.size() && t.levels[size_t(li)].selected == item;
            if (!deeper_open) select_item(t, size_t(li), item, OpenedBy::Mouse, Submenu::Open);
        }
        return;
    }
    bool left = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK;
    bool down = left || msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK;
    // The subtraction is unsigned, so it holds when the millisecond clock wraps. A menu opened at
    // 1000 and clicked again at 1300 is within a double-click time of 500.
    bool double_click = t.double_click_command && left && PtInRect(&t.clicked, msg.pt) &&
                        msg.time - t.opened_at <= GetDoubleClickTime();
    if (down) {
        // On the bar the second click counts as a double click even though it hits an item. Where
        // an open popup covers the clicked area, it is an ordinary click on that popup.
        if (li < 0 || (double_click && t.levels[size_t(li)].bar)) {
            t.done = true;  // a click outside every menu closes it
            if (double_click)
                t.choice = Choice{true, t.double_click_command, t.double_click_is_system};
            return;
        }
        if (is_track_button(t, msg.message, false))
            select_item(t, size_t(li), item, OpenedBy::Mouse, Submenu::Open);
        return;
    }
    // The release is what chooses an item; a press only selects it and opens its popup. That
    // allows both press-drag-release and separate clicks.
    if (!is_track_button(t, msg.message, true)) return;
    if (li < 0) {
        // A drag that ends outside after having been over a menu cancels it.
        if (t.mouse_was_in) t.done = true;
        return;
    }
    t.mouse_was_in = true;
    choose(t, size_t(li), item);
}

// The next item of a level in a direction, skipping separators.
int next_item(const Level& level, int from, int dir) {
    const Menu* menu = find_menu(level.menu);
    int n = menu != nullptr ? int(menu->items.size()) : 0;
    if (n == 0) return -1;
    int i = from;
    for (int step = 0; step < n; ++step) {
        // Wraps at both ends: in a menu of five, stepping down from 4 gives 0. Stepping down from
        // -1, with nothing selected, also gives 0.
        i = (i + dir + n) % n;
        if (i < 0) i = n - 1;
        if (!(menu->items[size_t(i)].flags & MF_SEPARATOR)) return i;
    }
    // Reached only when every item is a separator.
    return from;
}

// One step along the menu bar; past either end lies the system menu when the owner has one.
void on_bar_step(Tracker& t, int dir) {
    Level& bar = t.levels[0];
    // Walking with a popup open opens the next item's popup as well; walking with only the
    // highlight moves the highlight alone.
    Submenu submenu = t.levels.size() > 1 ? Submenu::Open : Submenu::Closed;
    int count = int(bar.items.size());
    if (t.on_system) {
        // Starting from the far end makes next_item wrap: going right from the system menu with
        // four items, it steps from 3 to 0, and going left from 0 to 3.
        select_item(t, 0, next_item(bar, dir > 0 ? count - 1 : 0, dir), OpenedBy::Keyboard,
                    submenu);
        return;
    }
    int from = bar.selected < 0 ? 0 : bar.selected;
    int next = next_item(bar, from, dir);
    // next_item wraps, so a result that has not moved in the asked direction means the end was
    // passed. Right from item 3 of four gives 0, and 0 <= 3. A bar with a single item counts as
    // passed too.
    bool past_end = dir < 0 ? next >= from : next <= from;
    if (t.system_menu != 0 && past_end) {
        enter_system(t, OpenedBy::Keyboard, submenu);
        return;
    }
    select_item(t, 0, next, OpenedBy::Keyboard, submenu);
}

void on_mnemonic(Tracker& t, char ch) {
    size_t index = t.levels.size() - 1;
    Level& level = t.levels[index];
    const Menu* menu = find_menu(level.menu);
    if (menu == nullptr) return;
    char wanted = AnsiUpperChar(ch);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        // The first item with the letter wins if several share it.
        if (mnemonic_of(menu->items[i].text) == wanted) {
            select_item(t, index, int(i), OpenedBy::Keyboard, Submenu::Closed);
            // The item is selected first, so the owner gets its WM_MENUSELECT before the choice
            // takes effect.
            choose(t, index, int(i));
            return;
        }
    }
    // Only characters that match no item reach the owner. The high word of its answer decides: 2
    // chooses the item at the position in the low word, 1 closes the menu, and anything else
    // beeps.
    LRESULT r = SendMessage(t.owner, WM_MENUCHAR, BYTE(ch),
                            MAKELPARAM(level.bar ? 0 : MF_POPUP, level.menu));
    switch (HIWORD(r)) {
        case 2:
            choose(t, index, LOWORD(r));
            break;
        case 1:
            t.done = true;
            break;
        default:
            MessageBeep(0);
            break;
    }
}

void on_key(Tracker& t, const MSG& msg) {
    // Keys act on the deepest open level, whichever level the mouse is over.
    size_t index = t.levels.size() - 1;
    Level& level = t.levels[index];
    bool in_bar = level.bar;
    switch (msg.wParam) {
        case VK_UP:
        case VK_DOWN:
            if (in_bar && t.on_system) {
                open_system_popup(t, OpenedBy::Keyboard);
            } else if (in_bar) {
                // With no item selected yet, Up or Down on the bar opens the first one.
                select_item(t, 0, level.selected < 0 ? 0 : level.selected, OpenedBy::Keyboard,
                            Submenu::Open);
            } else {
                select_item(t, index,
                            next_item(level, level.selected, msg.wParam == VK_UP ? -1 : 1),
                            OpenedBy::Keyboard, Submenu::Closed);
            }
            break;
        case VK_LEFT:
            if (in_bar) {
                on_bar_step(t, -1);
            } else if (index == 1 && t.levels[0].bar) {
                // In the first popup below a bar, Left moves to the neighbouring bar item; deeper
                // down it only closes the current cascade.
                on_bar_step(t, -1);
            } else if (index > 0) {
                close_levels_after(t, index - 1);
            }
            break;
        case VK_RIGHT: {
            const Menu* menu = find_menu(level.menu);
            bool has_sub = !in_bar && menu != nullptr && level.selected >= 0 &&
                           menu->items[size_t(level.selected)].popup != 0;
            if (has_sub) {
                select_item(t, index, level.selected, OpenedBy::Keyboard, Submenu::Open);
            } else if (t.levels[0].bar) {
                // With no popup to enter, Right moves the bar on from any depth, and on_bar_step
                // closes all the open popups on the way.
                on_bar_step(t, 1);
            }
            break;
        }
        case VK_RETURN:
            if (in_bar && t.on_system)
                open_system_popup(t, OpenedBy::Keyboard);
            else if (level.selected >= 0)
                choose(t, index, level.selected);
            break;
        case VK_ESCAPE:
            if (index == 0) {
                t.done = true;
            } else {
                // Escape goes back one level at a time; from the first popup below a bar it
                // returns to the bar with its item still highlighted, and only the next Escape
                // ends the menu.
                close_levels_after(t, index - 1);
            }
            break;
        case VK_MENU:
        case VK_F10:
            t.done = true;
            break;
        default:
            break;
    }
}

// Reads messages until a handler sets `done` or WM_QUIT arrives. The capture brings mouse input
// from outside the menus here too, which is how a click elsewhere can close them.
void run_loop(Tracker& t) {
    HWND capture = t.levels[0].bar ? t.owner : t.levels[0].window;
    SetCapture(capture);
    bool idle_sent = false;
    MSG msg;
    while (!t.done) {
        // Windows still get messages while the menu is open and may take or release the capture,
        // so it is claimed again on each pass.
        if (GetCapture() != capture) SetCapture(capture);
        // WM_ENTERIDLE goes out once each time the queue runs dry. The flag then lets GetMessage
        // wait, and is cleared when the next message arrives.
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && !idle_sent) {
            idle_sent = true;
            HWND top = t.levels.back().window;
            SendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU, MAKELPARAM(top, 0));
            continue;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // GetMessage has consumed the WM_QUIT, so it is posted again for the program's own
            // message loop to end on.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        idle_sent = false;
        // A message that a filter hook claims goes no further.
        if (CallMsgFilter(&msg, MSGF_MENU)) continue;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            on_mouse(t, msg);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            on_key(t, msg);
            // Letters reach on_mnemonic only as the WM_CHAR or WM_SYSCHAR that this produces.
            TranslateMessage(&msg);
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            // Enter, Escape, Tab and Space also produce characters, and on_key has had its turn at
            // those keys; without this test they would be tried as mnemonics and beep.
            if (msg.wParam > ' ') on_mnemonic(t, char(msg.wParam));
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            // Key releases stay inside the menu.
        } else {
            // The remaining messages go to their windows, so painting and timers carry on behind
            // the menu.
            DispatchMessage(&msg);
        }
    }
    // Another window may have taken the capture meanwhile, and it should keep it.
    if (GetCapture() == capture) ReleaseCapture();
}

// ---- Popup class ----

LRESULT popup_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            auto it = popup_windows().find(hwnd);
            // A window that is not registered has no level to draw; BeginPaint and EndPaint still
            // run, so that its update region is cleared.
            if (it != popup_windows().end()) {
                HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
                paint_level(*it->second.first, it->second.second, hdc);
                SelectObject(hdc, old);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            // Reports the background as erased; the items paint it themselves, which avoids a
            // flicker on each selection change.
            return 1;
        case WM_MOUSEACTIVATE:
            // A click on the popup must not take the activation away from the owner.
            return MA_NOACTIVATE;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- Menu bar ----

// One row of SM_CYMENU, and each further row of a bar that wraps one line less (the rows share
// the bar's bottom line).
int bar_height(HWND, HMENU menu, int width) {
    const Menu* m = find_menu(menu);
    std::vector<RECT> rects = m != nullptr ? bar_item_rects(*m, 0, 0, width) : std::vector<RECT>{};
    // With SM_CYMENU at 19 a row is 18 high, so a second row starts at 18 and rows_below is 1. The
    // bar is then 19 * 2 - 1 = 37 high: two rows and one line.
    int rows_below = rects.empty() ? 0 : rects.back().top / (GetSystemMetrics(SM_CYMENU) - 1);
    return GetSystemMetrics(SM_CYMENU) * (rows_below + 1) - rows_below;
}

void bar_paint(HWND hwnd, HMENU menu, HDC window_dc, const RECT& bar) {
    // Stored before layout_bar below, which reads it back. Later tracking and clicks find the
    // bar's items through this same entry.
    bar_rects()[hwnd] = bar;
    fill(window_dc, bar, GetSysColor(COLOR_MENU));
    fill(window_dc, RECT{bar.left, bar.bottom - 1, bar.right, bar.bottom},
         GetSysColor(COLOR_WINDOWFRAME));
    Level level;
    level.menu = menu;
    level.bar = true;
    layout_bar(hwnd, level);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    HGDIOBJ old = SelectObject(window_dc, GetStockObject(SYSTEM_FONT));
    for (size_t i = 0; i < level.items.size(); ++i) {
        // layout_bar works in screen coordinates, but this DC starts at the window's corner, so
        // the items are moved back.
        OffsetRect(&level.items[i], -wr.left, -wr.top);
        const Menu* m = find_menu(menu);
        // Items marked by HiliteMenuItem are drawn as selected. The flag lives on the item, so
        // several can be highlighted at once, which is why `selected` is reset after each one.
        if (m != nullptr && (m->items[i].flags & MF_HILITE)) level.selected = int(i);
        draw_item(hwnd, window_dc, level, int(i), true);
        level.selected = -1;
    }
    SelectObject(window_dc, old);
}

void bar_destroy(HMENU menu) {
    DestroyMenu(menu);
}

HMENU bar_load(HINSTANCE instance, LPCSTR name) {
    return LoadMenu(instance, name);
}

// ---- The system menu ----

std::map<HWND, HMENU>& system_menus() {
    static std::map<HWND, HMENU> m;
    return m;
}

HWND system_menu_owner(HMENU menu) {
    for (const auto& [hwnd, system_menu] : system_menus())
        if (system_menu == menu && IsWindow(hwnd)) return hwnd;
    return 0;
}

bool is_child(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) != 0;
}

// A top-level window's menu closes with Alt+F4 and reaches the Task List; a child window's
// (a document window inside its program's window) closes with Ctrl+F4 and steps to the next
// document window with Ctrl+F6.
HMENU build_system_menu(HWND hwnd) {
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    // Any one of these styles brings in all the sizing items; update_system_menu then grays those
    // the style does not allow.
    bool sizable = (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    bool child = is_child(hwnd);
    HMENU menu = CreatePopupMenu();
    if (sizable) AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    if (sizable) {
        AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    }
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    if (child)
        AppendMenu(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    else
        AppendMenu(menu, MF_STRING, SC_TASKLIST, "S&witch To...\tCtrl+Esc");
    return menu;
}

// The items that make no sense in the window's present state are grayed.
void update_system_menu(HWND hwnd, HMENU menu) {
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    bool iconic = IsIconic(hwnd) != 0;
    bool zoomed = IsZoomed(hwnd) != 0;
    // A minimized window with a sizing frame and both boxes gets Restore, Move and Maximize, with
    // Size and Minimize grayed. Once maximized, it gets Restore and Minimize only.
    auto set = [menu](UINT id, bool on) { EnableMenuItem(menu, id, on ? MF_ENABLED : MF_GRAYED); };
    set(SC_RESTORE, iconic || zoomed);
    set(SC_MOVE, !zoomed);
    set(SC_SIZE, !iconic && !zoomed && (style & WS_THICKFRAME));
    set(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX));
}

// The system-menu box of a window with a caption, in screen coordinates.
RECT system_box_rect(HWND hwnd) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    // The frame's width is taken from the left side and used for the top as well, because the
    // client area's top lies below the caption and menu. A window at x 100 whose client area
    // begins at 104 has a frame of 4.
    int frame = client.x - wr.left;
    int left = wr.left + frame, top = wr.top + frame;
    return RECT{left, top, left + GetSystemMetrics(SM_CXSIZE),
                top + GetSystemMetrics(SM_CYCAPTION) - 1};
}

POINT system_menu_point(HWND hwnd) {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // For an icon only x matters in the end, as open_popup works out y from the popup's height.
    if (IsIconic(hwnd)) return POINT{wr.left, wr.top - 4};
    RECT box = system_box_rect(hwnd);
    return POINT{box.left, box.bottom};
}

void track_bar(HWND hwnd, int item, OpenedBy by, BarStart start = BarStart::OpenItem) {
    HMENU bar = GetMenu(hwnd);
    if (find_menu(bar) == nullptr) return;
    // Passed as an ordinary popup menu even when it starts on the system menu; enter_system and
    // leave_system switch the tracker's `system` flag as the walk goes on.
    Choice c = track(hwnd, bar, 0, 0, 0, MenuKind::Popup, item, by, start);
    // Posted, not sent, so the command runs only after the tracking has unwound and the menu is
    // off the screen.
    if (c.chosen) PostMessage(hwnd, c.system ? WM_SYSCOMMAND : WM_COMMAND, c.id, 0);
}

void track_system_menu(HWND hwnd, OpenedBy by) {
    // A window with a menu bar opens its system menu as the bar's first stop, so that the
    // arrow keys walk on into the bar.
    if (!is_child(hwnd) && find_menu(GetMenu(hwnd)) != nullptr && has_system_box(hwnd)) {
        // The item number only has to be non-negative here, to mark this as a bar; with this start
        // track() does not select it.
        track_bar(hwnd, 0, by, BarStart::SystemMenu);
        return;
    }
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (menu == 0) return;
    // The stored menu still has the graying of its last opening, so it is brought up to date
    // first.
    update_system_menu(hwnd, menu);
    POINT at = system_menu_point(hwnd);
    Choice c = track(hwnd, menu, at.x, at.y, TPM_LEFTALIGN, MenuKind::System, -1, by);
    if (c.chosen) PostMessage(hwnd, WM_SYSCOMMAND, c.id, 0);
}

// Alt alone in a window without a menu bar highlights its system-menu box; Enter, Space or
// Down then open the system menu, anything else lets go.
void highlight_system_box(HWND hwnd) {
    RECT box = system_box_rect(hwnd);
    HDC dc = GetDC(0);
    InvertRect(dc, &box);
    bool open = false;
    MSG msg;
    SetCapture(hwnd);
    for (;;) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (CallMsgFilter(&msg, MSGF_MENU)) continue;
        // Key releases do not end the highlight, nor do mouse moves further down; a key press or a
        // mouse button does, and that message is used up.
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) continue;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            open = msg.wParam == VK_RETURN || msg.wParam == VK_DOWN || msg.wParam == VK_SPACE;
            break;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            if (msg.message == WM_MOUSEMOVE) continue;
            break;
        }
        if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK) {
            if (msg.message == WM_NCMOUSEMOVE) continue;
            break;
        }
        // Anything that is neither key nor mouse input goes on to its window while the highlight
        // waits.
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    // The second inversion restores the box. It must come before the menu opens, as track()
    // inverts the same box itself.
    InvertRect(dc, &box);
    ReleaseDC(0, dc);
    if (open) track_system_menu(hwnd, OpenedBy::Keyboard);
}

// Climbs through the parents until it meets a window that is not a child; a top-level window is
// its own result.
HWND top_level(HWND hwnd) {
    while (hwnd != 0 && is_child(hwnd)) hwnd = GetParent(hwnd);
    return hwnd;
}

bool has_system_menu(HWND hwnd) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_SYSMENU) != 0;
}

// The child window with a system menu that holds the focus inside `top` (Alt+Hyphen opens its
// menu), or 0.
HWND focused_child_with_system_menu(HWND top) {
    // The search goes up from the focus, since the focus may be in a control inside the document
    // window.
    for (HWND h = GetFocus(); h != 0 && h != top; h = GetParent(h))
        if (is_child(h) && has_system_menu(h)) return h;
    return 0;
}

void mouse_menu(HWND hwnd, POINT p) {
    // A child window's own system-menu box opens the child's menu, not its program's.
    if (is_child(hwnd)) {
        if (has_system_menu(hwnd) || IsIconic(hwnd)) track_system_menu(hwnd, OpenedBy::Mouse);
        return;
    }
    if (find_menu(GetMenu(hwnd)) != nullptr && !IsIconic(hwnd)) {
        Level bar;
        bar.menu = GetMenu(hwnd);
        bar.bar = true;
        // This gives screen rectangles, so `p` must be a screen point too.
        layout_bar(hwnd, bar);
        for (size_t i = 0; i < bar.items.size(); ++i) {
            if (PtInRect(&bar.items[i], p)) {
                track_bar(hwnd, int(i), OpenedBy::Mouse);
                return;
            }
        }
    }
    // Reached when the click hit no bar item; the system menu opens if there is one, and an icon
    // gets its menu even without WS_SYSMENU.
    if (!has_system_menu(hwnd) && !IsIconic(hwnd)) return;
    track_system_menu(hwnd, OpenedBy::Mouse);
}

// The menu-bar item of `hwnd` that opens `popup` (a maximized child's system menu, which its
// program's bar carries), or -1.
int bar_item_of_popup(HWND hwnd, HMENU popup) {
    const Menu* bar = find_menu(GetMenu(hwnd));
    // Ordinary command items have popup 0, so a search for 0 would match them; the test on `popup`
    // rules that out.
    for (size_t i = 0; bar != nullptr && popup != 0 && i < bar->items.size(); ++i)
        if (bar->items[i].popup == popup) return int(i);
    return -1;
}

// `ch` selects the case: a space opens the system menu, a hyphen the focused document's, 0
// highlights without opening, and any other character is looked up as a bar mnemonic. Keyboard
// menus belong to the top-level window, even when a child received the key.
void key_menu(HWND hwnd, char ch) {
    hwnd = top_level(hwnd);
    bool has_bar = find_menu(GetMenu(hwnd)) != nullptr && !IsIconic(hwnd);
    if (ch == ' ') {
        if (has_system_menu(hwnd) || IsIconic(hwnd)) track_system_menu(hwnd, OpenedBy::Keyboard);
        return;
    }
    if (ch == '-') {
        // The child's menu opens from the program's bar when the bar carries it, so the arrow keys
        // can walk on; otherwise it opens at the child's own box.
        HWND child = focused_child_with_system_menu(hwnd);
        int in_bar =
            child != 0 && has_bar ? bar_item_of_popup(hwnd, GetSystemMenu(child, FALSE)) : -1;
        if (in_bar >= 0)
            track_bar(hwnd, in_bar, OpenedBy::Keyboard);
        else if (child != 0)
            track_system_menu(child, OpenedBy::Keyboard);
        else
            MessageBeep(0);
        return;
    }
    if (ch == 0) {
        // Alt or F10 alone only highlights: the first menu-bar item, or the system-menu box.
        if (has_bar)
            track_bar(hwnd, 0, OpenedBy::Keyboard, BarStart::HighlightItem);
        else if (has_system_menu(hwnd) && !IsIconic(hwnd))
            highlight_system_box(hwnd);
        return;
    }
    if (!has_bar) return;
    // Cannot be null here, since has_bar has just been checked.
    const Menu* bar = find_menu(GetMenu(hwnd));
    for (size_t i = 0; i < bar->items.size(); ++i) {
        if (mnemonic_of(bar->items[i].text) == AnsiUpperChar(ch)) {
            track_bar(hwnd, int(i), OpenedBy::Keyboard);
            return;
        }
    }
    MessageBeep(0);
}

void menu_command(HWND hwnd, WPARAM command, LPARAM lParam) {
    // The low four bits of a system command are used by the system itself, so they are masked off
    // before comparing.
    if ((command & 0xFFF0) == SC_MOUSEMENU)
        mouse_menu(hwnd, MAKEPOINT(lParam));
    else
        key_menu(hwnd, char(LOWORD(lParam)));
}

bool can_close(HMENU system_menu) {
    const Menu* m = find_menu(system_menu);
    // A program may have removed Close from the menu or grayed it; a double click must then not
    // close the window either.
    return m != nullptr && std::any_of(m->items.begin(), m->items.end(), [](const MenuItem& i) {
               return i.id == SC_CLOSE && !(i.flags & MF_GRAYED);
           });
}

// A click on a bar item that opens another window's system menu (a maximized document's box):
// a second click there closes that window through the bar's owner.
void watch_document_box(Tracker& t, int bar_item) {
    const Menu* bar = find_menu(t.levels[0].menu);
    if (bar == nullptr || bar_item >= int(bar->items.size())) return;
    HMENU popup = bar->items[size_t(bar_item)].popup;
    HWND of = popup != 0 ? system_menu_owner(popup) : 0;
    // The owner's own system menu is left out, because track() watches its box separately.
    if (of == 0 || of == t.owner || !can_close(popup)) return;
    // Needs the bar to be laid out and pushed as level 0 already; the rectangle is in screen
    // coordinates.
    t.clicked = t.levels[0].items[size_t(bar_item)];
    t.double_click_command = SC_CLOSE;
    t.double_click_is_system = false;
    t.opened_at = DWORD(GetMessageTime());
}

}  // namespace

// Runs one menu from WM_INITMENU to the closing WM_MENUSELECT and returns what was chosen, without
// sending the command itself. A bar_item of 0 or more means that `menu` is the owner's bar, and x
// and y are then unused; -1 opens `menu` as a popup at (x, y). It returns only when the menu has
// closed.
Choice track(HWND owner, HMENU menu, int x, int y, UINT tpm_flags, MenuKind kind, int bar_item,
             OpenedBy by, BarStart bar_start) {
    Tracker t;
    t.owner = owner;
    t.system = kind == MenuKind::System;
    t.tpm_flags = tpm_flags;
    bool start_on_system = bar_item >= 0 && bar_start == BarStart::SystemMenu;
    // Only a bar walk gets the system menu as an extra stop, and only when its box is on view to
    // be highlighted.
    if (bar_item >= 0 && has_system_box(owner)) t.system_menu = GetSystemMenu(owner, FALSE);
    HMENU system_menu = t.system ? menu : start_on_system ? t.system_menu : 0;
    if (system_menu != 0) {
        // An icon's menu opens above it, from the mouse or the keyboard.
        t.from_icon = IsIconic(owner) != 0;
        if (t.from_icon) {
            // The icon and its title both take the second click.
            GetWindowRect(owner, &t.clicked);
            RECT title;
            if (HWND h = session::user::icon_title_of(owner)) {
                GetWindowRect(h, &title);
                UnionRect(&t.clicked, &t.clicked, &title);
            }
        } else
            t.clicked = system_box_rect(owner);
    }
    // Only a click can be the first half of a double click, so a menu opened from the keyboard has
    // no second click to watch for.
    if (system_menu != 0 && by == OpenedBy::Mouse) {
        // For an icon the second click restores the window; for a box it closes it, or does
        // nothing special when Close is unavailable.
        t.double_click_command = t.from_icon ? SC_RESTORE : can_close(system_menu) ? SC_CLOSE : 0;
        t.opened_at = DWORD(GetMessageTime());
    }
    SendMessage(owner, WM_INITMENU, start_on_system ? t.system_menu : menu, 0);
    // Checked after WM_INITMENU, because the owner's handler may change its menus, even destroy
    // this one.
    if (find_menu(menu) == nullptr) return {};
    if (bar_item >= 0) {
        Level bar;
        bar.menu = menu;
        bar.bar = true;
        layout_bar(owner, bar);
        t.levels.push_back(bar);
        if (!start_on_system && by == OpenedBy::Mouse) watch_document_box(t, bar_item);
        // The release of the click on the system-menu box that opened it keeps it open.
        t.mouse_was_in = !(start_on_system && by == OpenedBy::Mouse);
        // For the bar's other starts the pointer counts as having been inside, so releasing the
        // button away from the menus closes them.
        if (start_on_system)
            enter_system(t, by, Submenu::Open);
        else
            select_item(t, 0, bar_item, by,
                        bar_start == BarStart::OpenItem ? Submenu::Open : Submenu::Closed);
    } else {
        if (t.system && has_system_box(owner)) light_system_box(t, true);
        open_popup(t, menu, x, y, 0, by);
    }
    run_loop(t);
    // Does nothing if the box is not lit, so it serves each way out of the loop.
    light_system_box(t, false);
    // This leaves level 0, which is either a popup window to destroy or a bar to repaint without
    // its highlight.
    close_levels_after(t, 0);
    if (!t.levels.empty() && t.levels[0].window != 0) {
        popup_windows().erase(t.levels[0].window);
        DestroyWindow(t.levels[0].window);
    }
    if (!t.levels.empty() && t.levels[0].bar) {
        t.levels[0].selected = -1;
        redraw_bar(t);
    }
    SendMessage(owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    return t.choice;
}

// Drops the window and menu handles of the previous session, so that a handle value that comes up
// again does not meet an old entry, and then registers the popup class, which must exist before
// the first popup opens.
void start_session() {
    popup_windows().clear();
    bar_rects().clear();
    system_menus().clear();
    reset_menus();
    WNDCLASS wc{};
    // CS_SAVEBITS keeps the screen under a popup so that closing it needs little repainting, and
    // CS_DBLCLKS makes a fast second click arrive as a double-click message.
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = popup_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
}

// Gives the window code its way into the menu code: bar height, painting, loading and destruction
// through the hooks, and menu system commands through menu_command.
void install_menu_hooks() {
    session::user::MenuBarHooks hooks;
    hooks.height = bar_height;
    hooks.paint = bar_paint;
    hooks.destroy = bar_destroy;
    hooks.load = bar_load;
    session::user::set_menu_bar_hooks(hooks);
    session::user::set_menu_command_handler(menu_command);
}

}  // namespace session::menus

using session::menus::find_menu;

HMENU GetSystemMenu(HWND hwnd, BOOL bRevert) {
    if (!IsWindow(hwnd)) return 0;
    auto& menus = session::menus::system_menus();
    auto it = menus.find(hwnd);
    // Reverting only throws the window's copy away and returns 0; the next call without bRevert
    // builds a standard menu.
    if (bRevert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return 0;
    }
    // The handle is checked as well as the entry, because a program may have destroyed the menu; a
    // new one then replaces it.
    if (it != menus.end() && find_menu(it->second) != nullptr) return it->second;
    HMENU menu = session::menus::build_system_menu(hwnd);
    menus[hwnd] = menu;
    return menu;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT fuFlags, int x, int y, int, HWND hwnd, const RECT*) {
    // FALSE means the menu could not be shown; closing it without a choice still returns TRUE,
    // with no WM_COMMAND posted.
    if (find_menu(hMenu) == nullptr || !IsWindow(hwnd)) return FALSE;
    session::menus::Choice c =
        session::menus::track(hwnd, hMenu, x, y, fuFlags, session::menus::MenuKind::Popup, -1,
                              session::menus::OpenedBy::Mouse);
    if (c.chosen) PostMessage(hwnd, WM_COMMAND, c.id, 0);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    // GWW_ID holds the menu handle for a top-level window but the control id for a child, so a
    // child must not get that far.
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return 0;
    return GetWindowWord(hwnd, GWW_ID);
}

BOOL SetMenu(HWND hwnd, HMENU hMenu) {
    if (!IsWindow(hwnd) || (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) return FALSE;
    // 0 is allowed and removes the bar; any other value must be a live menu.
    if (hMenu != 0 && find_menu(hMenu) == nullptr) return FALSE;
    SetWindowWord(hwnd, GWW_ID, hMenu);
    // SWP_FRAMECHANGED has the frame worked out again, since adding or removing a bar changes the
    // client area. The previous menu is not destroyed and stays with the caller.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    // A window without a menu, or a child, has no bar to redraw.
    if (GetMenu(hwnd) == 0) return;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU hMenu, UINT idItem, UINT fuHilite) {
    session::menus::ItemRef ref = session::menus::find_item(hMenu, idItem, fuHilite);
    if (ref.menu == nullptr) return FALSE;
    UINT& flags = ref.item()->flags;
    // Only the flag changes here; the highlight appears when the redraw below reaches bar_paint,
    // which reads it.
    flags = (fuHilite & MF_HILITE) ? UINT(flags | MF_HILITE) : UINT(flags & ~UINT(MF_HILITE));
    DrawMenuBar(hwnd);
    return TRUE;
}
