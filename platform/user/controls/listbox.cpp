// The LISTBOX class (and the drop-down list of combo boxes, "ComboLBox"): items drawn or
// owner-drawn, single, multiple and extended selection by mouse and keyboard, multiple columns,
// scrolling, and every LB_ message.
//
// Sections: state and geometry; owner messages; painting; selection changes; keyboard; mouse;
// LB_ messages; window procedure.
#include "user/controls/listbox.h"

#include <algorithm>
#include <cstring>

#include "user/controls/listbox_items.h"
#include "user/controls/scrollbar.h"

namespace session::controls {
namespace {

// ---- State and geometry ----

struct ListBox {
    // Only a starting value: on_create() replaces the whole list once the style bits are known.
    ListItems items{SelectionMode::Single, StoresStrings::Yes};
    DWORD style = 0;
    HFONT font = 0;
    // The row height in pixels of a list without LBS_OWNERDRAWVARIABLE. With variable heights it
    // is the height offered to the owner before it measures an item, and the fallback for an index
    // that is not valid.
    int item_height = 16;
    // 0 until LB_SETCOLUMNWIDTH; column_width() then takes half the client width.
    int column_width = 0;
    int horizontal_extent = 0;
    std::vector<int> tab_stops;  // pixels
    // The WM_SETREDRAW state. While it is off, painting, invalidation and scroll bar updates are
    // skipped; turning it on does the last two once for everything that changed meanwhile.
    bool redraw = true;
    bool focused = false;
    // True from a button press until its release or WM_CANCELMODE. Without it only a combo box's
    // list reacts to mouse moves.
    bool tracking = false;
    // Cleared at each press and set once an item of an extended-selection list is hit, so a drag
    // that began below the last item extends nothing.
    bool extend_from_anchor = false;
    HWND combo = 0;  // the combo box this list belongs to
};

// State is keyed by window: it is created at WM_NCCREATE, looked up for each message and destroyed
// at WM_NCDESTROY.
StateTable<ListBox>& lists() {
    static StateTable<ListBox> t;
    return t;
}

bool owner_drawn(const ListBox& lb) {
    return (lb.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
}
bool variable(const ListBox& lb) {
    return (lb.style & LBS_OWNERDRAWVARIABLE) != 0;
}
bool multicolumn(const ListBox& lb) {
    return (lb.style & LBS_MULTICOLUMN) != 0;
}
// A combo box's list reports changes whatever its style says; a list of its own needs LBS_NOTIFY.
bool notifies(const ListBox& lb) {
    return lb.combo != 0 || (lb.style & LBS_NOTIFY) != 0;
}

RECT client_of(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc;
}

// The minimum of 1 gives each row some extent, so the loops that add up heights always move on.
int height_of(const ListBox& lb, int index) {
    if (variable(lb) && lb.items.valid(index)) return std::max(lb.items.height(index), 1);
    return std::max(lb.item_height, 1);
}

// Whole rows that fit (at least one).
int rows_per_page(HWND hwnd, const ListBox& lb) {
    // A client area of 100 with rows of 16 gives 6. The minimum of 1 also matters to callers,
    // which divide by this.
    RECT rc = client_of(hwnd);
    return std::max(1, (rc.bottom - rc.top) / std::max(lb.item_height, 1));
}

int column_width(HWND hwnd, const ListBox& lb) {
    if (lb.column_width > 0) return lb.column_width;
    RECT rc = client_of(hwnd);
    return std::max(1, (rc.right - rc.left) / 2);
}

// Items visible from the top index on, for variable heights counting what fits.
int visible_count(HWND hwnd, const ListBox& lb) {
    if (multicolumn(lb)) {
        RECT rc = client_of(hwnd);
        // Rounds up, so a column cut off at the right edge counts: a width of 250 with columns of
        // 100 gives (250 + 99) / 100 = 3. max_top() and scroll_into_view() round down instead,
        // because they want whole columns.
        int cols =
            std::max(1, (rc.right - rc.left + column_width(hwnd, lb) - 1) / column_width(hwnd, lb));
        return cols * rows_per_page(hwnd, lb);
    }
    if (!variable(lb)) return rows_per_page(hwnd, lb);
    RECT rc = client_of(hwnd);
    int y = 0;
    int n = 0;
    // The item that crosses the bottom edge is counted too: with a client height of 100 and items
    // of 40, y runs 40, 80, 120 and n ends at 3.
    for (int i = lb.items.top(); i < lb.items.count() && y < rc.bottom; ++i, ++n) {
        y += height_of(lb, i);
    }
    return std::max(n, 1);
}

// The rectangle of an item in client coordinates; false when it is not on the page.
bool item_rect(HWND hwnd, const ListBox& lb, int index, RECT& out) {
    // out is filled in even when the result is false. scroll_into_view() and item_rect_message()
    // depend on that and read the rectangle of items off the page.
    RECT rc = client_of(hwnd);
    int top = lb.items.top();
    if (multicolumn(lb)) {
        int rows = rows_per_page(hwnd, lb);
        int rel = index - top;
        // Rounds towards minus infinity, so items before the top land in columns left of the page.
        // With 5 rows, rel -1 gives column -1, row 4, and rel -6 gives column -2, row 4; plain
        // division would put rel -1 in column 0.
        int col = rel >= 0 ? rel / rows : -1 - (-rel - 1) / rows;
        int row = rel - col * rows;
        int w = column_width(hwnd, lb);
        out = RECT{col * w, row * lb.item_height, col * w + w, (row + 1) * lb.item_height};
        return out.right > rc.left && out.left < rc.right;
    }
    // The top item starts at y 0. Items below it add the heights in between, items above it
    // subtract them and get a negative y.
    int y = 0;
    if (index >= top) {
        for (int i = top; i < index; ++i) y += height_of(lb, i);
    } else {
        for (int i = index; i < top; ++i) y -= height_of(lb, i);
    }
    // Sideways scrolling moves the left edge out of view, while the right edge never falls short
    // of the client area, so a highlight fills the row. With a client width of 100, an extent of
    // 300 and position 50, the item runs from -50 to 250.
    int extent_left = -GetScrollPos(hwnd, SB_HORZ);
    int right = std::max<int>(rc.right, extent_left + lb.horizontal_extent);
    out = RECT{extent_left, y, right, y + height_of(lb, index)};
    return out.bottom > rc.top && out.top < rc.bottom;
}

// The item under a client point, or -1 below the last item.
int item_at(HWND hwnd, const ListBox& lb, POINT p) {
    int n = lb.items.count();
    for (int i = lb.items.top(); i < n; ++i) {
        RECT r;
        // In a single column later items lie lower still, so the first one off the page ends the
        // search.
        if (!item_rect(hwnd, lb, i, r)) {
            if (!multicolumn(lb)) break;
            continue;
        }
        // x counts only with several columns. In a single column a drag past the left or right
        // edge still hits the item beside the pointer.
        if (p.y >= r.top && p.y < r.bottom &&
            (!multicolumn(lb) || (p.x >= r.left && p.x < r.right))) {
            return i;
        }
    }
    return -1;
}

// The largest top index that still fills the page, which set_top() clamps to and the scroll bars
// use as their range. With columns it is the first item of a column: 23 items in 5 rows make 5
// columns, and with 2 shown the result is 3 * 5 = 15.
int max_top(HWND hwnd, const ListBox& lb) {
    int n = lb.items.count();
    if (multicolumn(lb)) {
        int rows = rows_per_page(hwnd, lb);
        int cols = (n + rows - 1) / rows;
        RECT rc = client_of(hwnd);
        int shown = std::max(1, (rc.right - rc.left) / column_width(hwnd, lb));
        return std::max(0, cols - shown) * rows;
    }
    if (!variable(lb)) return std::max(0, n - rows_per_page(hwnd, lb));
    RECT rc = client_of(hwnd);
    int y = 0;
    // Walks up from the end while whole items fit. With heights 40, 60, 30, 50 and a client height
    // of 100, the last two take 80, a third would make 140, and the result is 2.
    int i = n;
    while (i > 0 && y + height_of(lb, i - 1) <= rc.bottom) y += height_of(lb, --i);
    // When even the last item is taller than the window, i is still n; the cap makes that item the
    // top.
    return std::min(i, std::max(n - 1, 0));
}

// The units differ: columns for a multicolumn list, items for the vertical bar, pixels for
// sideways scrolling. on_scroll() converts thumb positions back by the same units, so the two must
// change together.
void update_scroll_bars(HWND hwnd, const ListBox& lb) {
    if (!lb.redraw) return;
    if (multicolumn(lb)) {
        if (!(lb.style & WS_HSCROLL)) return;
        int rows = rows_per_page(hwnd, lb);
        // The range is set without redrawing because SetScrollPos() redraws the bar right after.
        SetScrollRange(hwnd, SB_HORZ, 0, max_top(hwnd, lb) / rows, FALSE);
        SetScrollPos(hwnd, SB_HORZ, lb.items.top() / rows, TRUE);
        return;
    }
    if (lb.style & WS_VSCROLL) {
        SetScrollRange(hwnd, SB_VERT, 0, max_top(hwnd, lb), FALSE);
        SetScrollPos(hwnd, SB_VERT, lb.items.top(), TRUE);
    }
    if (lb.style & WS_HSCROLL) {
        RECT rc = client_of(hwnd);
        // At the end of this range the right edge of the extent meets the right edge of the client
        // area: extent 300 in a width of 100 gives 200. The position is left alone here;
        // on_scroll() sets it.
        int range = std::max(0, lb.horizontal_extent - (rc.right - rc.left));
        SetScrollRange(hwnd, SB_HORZ, 0, range, FALSE);
    }
}

void invalidate(HWND hwnd, const ListBox& lb) {
    if (lb.redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// Callers pass -1 when there was no old selection or focus item, so the index is checked here. The
// background need not be erased, since painting starts by filling the client area.
void invalidate_item(HWND hwnd, const ListBox& lb, int index) {
    RECT r;
    if (lb.redraw && lb.items.valid(index) && item_rect(hwnd, lb, index, r)) {
        InvalidateRect(hwnd, &r, FALSE);
    }
}

// The one place that moves the page: it accepts an index out of range, clamps it and, with
// columns, rounds down to the start of a column (13 with 5 rows becomes 10).
void set_top(HWND hwnd, ListBox& lb, int top) {
    top = std::clamp(top, 0, max_top(hwnd, lb));
    if (multicolumn(lb)) top -= top % rows_per_page(hwnd, lb);
    // An unchanged top skips the scroll bars as well, so code that changes the count, a height or
    // the window size calls update_scroll_bars() itself.
    if (top == lb.items.top()) return;
    lb.items.set_top(top);
    update_scroll_bars(hwnd, lb);
    invalidate(hwnd, lb);
}

void scroll_into_view(HWND hwnd, ListBox& lb, int index) {
    if (!lb.items.valid(index)) return;
    int top = lb.items.top();
    if (index < top) {
        set_top(hwnd, lb, index);
        return;
    }
    if (multicolumn(lb)) {
        RECT rc = client_of(hwnd);
        int whole =
            std::max(1, (rc.right - rc.left) / column_width(hwnd, lb)) * rows_per_page(hwnd, lb);
        // Adding one column before set_top() rounds down brings the target's column in as the last
        // whole one. With 5 rows, 2 whole columns and top 0, index 12 gives 12 - 10 + 5 = 7,
        // rounded to 5, and items 5 to 14 show. Without it, 2 would round to 0 and nothing would
        // move.
        if (index >= top + whole) set_top(hwnd, lb, index - whole + rows_per_page(hwnd, lb));
        return;
    }
    RECT rc = client_of(hwnd);
    RECT r;
    item_rect(hwnd, lb, index, r);
    // Goes item by item because heights may differ. Reaching index itself ends the loop, which
    // matters for an item taller than the window.
    while (r.bottom > rc.bottom && lb.items.top() < index) {
        set_top(hwnd, lb, lb.items.top() + 1);
        item_rect(hwnd, lb, index, r);
    }
}

// ---- Owner messages ----

// Where owner-draw messages go and what they say about the control: a combo box's list speaks
// for the combo box.
struct OwnerInfo {
    HWND owner;
    UINT type;
    UINT id;
    HWND item_window;
};

OwnerInfo owner_info(HWND hwnd, const ListBox& lb) {
    if (lb.combo != 0) {
        return OwnerInfo{GetParent(lb.combo), ODT_COMBOBOX, GetWindowWord(lb.combo, GWW_ID),
                         lb.combo};
    }
    return OwnerInfo{GetParent(hwnd), ODT_LISTBOX, GetWindowWord(hwnd, GWW_ID), hwnd};
}

// A combo box hears from its list through WM_COMMAND with kComboListId, an ordinary parent through
// notify_parent(). Callers test notifies() first, except for the focus codes.
void notify(HWND hwnd, const ListBox& lb, int code) {
    if (lb.combo != 0) {
        SendMessage(lb.combo, WM_COMMAND, kComboListId, MAKELPARAM(hwnd, code));
        return;
    }
    notify_parent(hwnd, code);
}

int measure_item(HWND hwnd, const ListBox& lb, int index, DWORD data) {
    OwnerInfo o = owner_info(hwnd, lb);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = o.type;
    mis.CtlID = o.id;
    mis.itemID = UINT(index);
    // Filled in beforehand, so an owner that leaves the structure alone gets the list's current
    // row height.
    mis.itemHeight = UINT(lb.item_height);
    mis.itemData = data;
    SendMessage(o.owner, WM_MEASUREITEM, o.id, LPARAM(&mis));
    return int(mis.itemHeight);
}

// Must run while the item is still in the list, because the item data the owner receives is read
// from there.
void send_delete_item(HWND hwnd, const ListBox& lb, int index) {
    if (!owner_drawn(lb)) return;
    OwnerInfo o = owner_info(hwnd, lb);
    DELETEITEMSTRUCT dis{};
    dis.CtlType = o.type;
    dis.CtlID = o.id;
    dis.itemID = UINT(index);
    dis.hwndItem = o.item_window;
    dis.itemData = lb.items.data(index);
    SendMessage(o.owner, WM_DELETEITEM, o.id, LPARAM(&dis));
}

// Compares an item about to be inserted (a, known only by its data or text) with item b already in
// the list. Lists with strings compare them without regard to case, a null text counting as empty;
// others ask the owner, with -1 as the index of the new item.
int compare_items(HWND hwnd, const ListBox& lb, DWORD a_data, LPCSTR a_text, int b) {
    if (lb.items.has_strings())
        return lstrcmpi(a_text != nullptr ? a_text : "", lb.items.text(b).c_str());
    OwnerInfo o = owner_info(hwnd, lb);
    COMPAREITEMSTRUCT cis{};
    cis.CtlType = o.type;
    cis.CtlID = o.id;
    cis.hwndItem = o.item_window;
    cis.itemID1 = UINT(-1);
    cis.itemData1 = a_data;
    cis.itemID2 = UINT(b);
    cis.itemData2 = lb.items.data(b);
    return int(SendMessage(o.owner, WM_COMPAREITEM, o.id, LPARAM(&cis)));
}

// ---- Painting ----

// The item the focus rectangle marks: the caret, or the first item before there is one.
int focus_item(const ListBox& lb) {
    int caret = lb.items.caret();
    if (lb.items.valid(caret)) return caret;
    return lb.items.count() > 0 ? 0 : -1;
}

UINT item_state(HWND hwnd, const ListBox& lb, int index) {
    UINT state = 0;
    if (lb.items.is_selected(index)) state |= ODS_SELECTED;
    if (lb.focused && index == focus_item(lb)) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
    return state;
}

void draw_owner_item(HWND hwnd, const ListBox& lb, HDC hdc, int index, const RECT& r, UINT action) {
    OwnerInfo o = owner_info(hwnd, lb);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = o.type;
    dis.CtlID = o.id;
    dis.itemID = UINT(index);
    dis.itemAction = action;
    // Index -1 stands for the empty list: there is no item to look up, so only the focus state is
    // reported and the data is 0.
    dis.itemState = index >= 0 ? item_state(hwnd, lb, index) : (lb.focused ? ODS_FOCUS : 0);
    dis.hwndItem = o.item_window;
    dis.hDC = hdc;
    dis.rcItem = r;
    dis.itemData = index >= 0 ? lb.items.data(index) : 0;
    SendMessage(o.owner, WM_DRAWITEM, o.id, LPARAM(&dis));
}

// Unselected items take the WM_CTLCOLOR brush and text colour; selected ones the highlight.
void draw_text_item(HWND hwnd, const ListBox& lb, HDC hdc, int index, const RECT& r,
                    HBRUSH background) {
    bool selected = lb.items.is_selected(index);
    if (selected) {
        fill_solid(hdc, r, sys_color(COLOR_HIGHLIGHT));
    } else {
        FillRect(hdc, &r, background);
    }
    SetBkMode(hdc, TRANSPARENT);
    // The device context is shared by all the items of one paint, and the next item reads its
    // normal colour from it. It is therefore put back at the end, or the highlight colour would
    // carry over.
    COLORREF normal = GetTextColor(hdc);
    COLORREF text = selected ? sys_color(COLOR_HIGHLIGHTTEXT) : normal;
    // Comes last so that it overrides both colours: a selected item in a disabled list keeps its
    // highlight background but has grey text.
    if (!IsWindowEnabled(hwnd)) text = sys_color(COLOR_GRAYTEXT);
    SetTextColor(hdc, text);
    const std::string& s = lb.items.text(index);
    if (lb.style & LBS_USETABSTOPS) {
        // The tab origin is the start of the text, so the columns move along when the list is
        // scrolled sideways.
        TabbedTextOut(hdc, r.left + 2, r.top, s.c_str(), int(s.size()), int(lb.tab_stops.size()),
                      lb.tab_stops.empty() ? nullptr : lb.tab_stops.data(), r.left + 2);
    } else {
        TextOut(hdc, r.left + 2, r.top, s.c_str(), int(s.size()));
    }
    if (lb.focused && index == focus_item(lb)) DrawFocusRect(hdc, &r);
    SetTextColor(hdc, normal);
}

void paint_items(HWND hwnd, const ListBox& lb, HDC hdc, HBRUSH background) {
    RECT rc = client_of(hwnd);
    // This is the only erasing the list gets, because listbox_proc() answers WM_ERASEBKGND without
    // drawing.
    FillRect(hdc, &rc, background);
    // With fixed heights visible_count() counts whole rows only; the extra one covers the row cut
    // off at the bottom. Whatever turns out to be off the page is skipped by item_rect().
    int shown = visible_count(hwnd, lb) + 1;
    for (int i = lb.items.top(); i < lb.items.count() && i < lb.items.top() + shown; ++i) {
        RECT r;
        if (!item_rect(hwnd, lb, i, r)) continue;
        if (owner_drawn(lb)) {
            draw_owner_item(hwnd, lb, hdc, i, r, ODA_DRAWENTIRE);
        } else {
            draw_text_item(hwnd, lb, hdc, i, r, background);
        }
    }
    // An empty owner-drawn list still shows where the focus is.
    if (owner_drawn(lb) && lb.items.count() == 0 && lb.focused) {
        RECT r{rc.left, rc.top, rc.right, rc.top + lb.item_height};
        draw_owner_item(hwnd, lb, hdc, -1, r, ODA_FOCUS);
    }
}

void on_paint(HWND hwnd, const ListBox& lb) {
    PAINTSTRUCT ps;
    // BeginPaint() and EndPaint() run even with redraw off: they validate the update region,
    // without which WM_PAINT would keep coming.
    HDC hdc = BeginPaint(hwnd, &ps);
    if (lb.redraw) {
        HGDIOBJ old = SelectObject(hdc, control_font(lb.font));
        // A combo box's list asks its combo box, which asks its own parent.
        HBRUSH background = control_brush(hwnd, hdc, CTLCOLOR_LISTBOX, lb.combo);
        paint_items(hwnd, lb, hdc, background);
        SelectObject(hdc, old);
    }
    EndPaint(hwnd, &ps);
}

// ---- Selection changes (by the user) ----

void move_caret(HWND hwnd, ListBox& lb, int index) {
    // Read before the caret moves, because focus_item() follows the caret and the old focus
    // rectangle has to be repainted.
    int old = focus_item(lb);
    if (!lb.items.set_caret(index)) return;
    invalidate_item(hwnd, lb, old);
    invalidate_item(hwnd, lb, index);
    scroll_into_view(hwnd, lb, index);
}

// For choices by the user: the parent is told, and only when the selection really changes, so
// moving the mouse within one item sends nothing. set_cur_sel() is the silent counterpart for the
// program.
void select_single(HWND hwnd, ListBox& lb, int index) {
    int old = lb.items.current();
    if (old == index) return;
    // May differ from the old selection: before there is a caret, the focus rectangle sits on item
    // 0, which then needs repainting too.
    int old_focus = focus_item(lb);
    lb.items.select_only(index);
    invalidate_item(hwnd, lb, old);
    invalidate_item(hwnd, lb, old_focus);
    invalidate_item(hwnd, lb, index);
    scroll_into_view(hwnd, lb, index);
    if (notifies(lb)) notify(hwnd, lb, LBN_SELCHANGE);
}

// Extended selection: the range from the anchor to index, alone or added (Ctrl) to the rest.
void select_range_from_anchor(HWND hwnd, ListBox& lb, int index, bool keep_others) {
    // Without a valid anchor the range is index alone. The anchor is stored again at the end, so
    // the next extension starts from the same item: with anchor 3, going to 7 selects 3 to 7, and
    // then going to 5 selects 3 to 5.
    int anchor = lb.items.valid(lb.items.anchor()) ? lb.items.anchor() : index;
    // Index -1 addresses all items, as in LB_SETSEL.
    if (!keep_others) lb.items.set_selected(-1, false);
    lb.items.set_range(anchor, index, true);
    lb.items.set_anchor(anchor);
    move_caret(hwnd, lb, index);
    invalidate(hwnd, lb);
    if (notifies(lb)) notify(hwnd, lb, LBN_SELCHANGE);
}

void toggle_item(HWND hwnd, ListBox& lb, int index) {
    lb.items.set_selected(index, !lb.items.is_selected(index));
    // The toggled item becomes the start of the next Shift range, even when it was just switched
    // off.
    lb.items.set_anchor(index);
    move_caret(hwnd, lb, index);
    // Needed besides move_caret(), which returns early without repainting when set_caret() reports
    // false.
    invalidate_item(hwnd, lb, index);
    if (notifies(lb)) notify(hwnd, lb, LBN_SELCHANGE);
}

// The user chose index by keyboard (or a letter): each selection mode reacts its own way.
void choose_by_key(HWND hwnd, ListBox& lb, int index) {
    // The index can be an owner's answer to WM_VKEYTOITEM or WM_CHARTOITEM, so it may lie outside
    // the list and is then ignored.
    if (!lb.items.valid(index)) return;
    switch (lb.items.mode()) {
        case SelectionMode::Single:
            select_single(hwnd, lb, index);
            break;
        case SelectionMode::Multiple:
            // Keys move only the caret here; the space bar, handled in on_key_down(), does the
            // selecting.
            move_caret(hwnd, lb, index);
            break;
        case SelectionMode::Extended: {
            bool shift = GetKeyState(VK_SHIFT) < 0;
            bool ctrl = GetKeyState(VK_CONTROL) < 0;
            // Ctrl alone moves the caret and leaves the selection as it is. Shift extends from the
            // anchor, and Ctrl with Shift also keeps what was selected before.
            if (ctrl && !shift) {
                move_caret(hwnd, lb, index);
            } else if (shift) {
                select_range_from_anchor(hwnd, lb, index, ctrl);
            } else {
                // Moving the anchor first shrinks the range to this one item.
                lb.items.set_anchor(index);
                select_range_from_anchor(hwnd, lb, index, false);
            }
            break;
        }
    }
}

// ---- Keyboard ----

int key_target(HWND hwnd, const ListBox& lb, WPARAM key) {
    // The result may lie outside the list: Up on item 0 gives -1, and Right in the last column can
    // pass the end. on_key_down() clamps it.
    int caret = std::max(lb.items.current(), 0);
    int n = lb.items.count();
    // In a single column a page keeps one item in common with the last: 6 visible items move by 5.
    // With columns the whole visible count is used.
    int page = std::max(1, visible_count(hwnd, lb) - (multicolumn(lb) ? 0 : 1));
    int rows = rows_per_page(hwnd, lb);
    // With nothing current, the first Up or Down goes to item 0 instead of stepping away from it.
    if (lb.items.current() < 0 && (key == VK_DOWN || key == VK_UP)) return 0;
    switch (key) {
        case VK_UP:
            return caret - 1;
        case VK_DOWN:
            return caret + 1;
        case VK_LEFT:
            return multicolumn(lb) ? caret - rows : caret - 1;
        case VK_RIGHT:
            return multicolumn(lb) ? caret + rows : caret + 1;
        case VK_PRIOR:
            return std::max(0, caret - page);
        case VK_NEXT:
            return std::min(n - 1, caret + page);
        case VK_HOME:
            return 0;
        case VK_END:
            return n - 1;
        default:
            return -1;
    }
}

void on_key_down(HWND hwnd, ListBox& lb, WPARAM key) {
    if (lb.style & LBS_WANTKEYBOARDINPUT) {
        OwnerInfo o = owner_info(hwnd, lb);
        LRESULT r = SendMessage(o.owner, WM_VKEYTOITEM, key,
                                MAKELPARAM(o.item_window, WORD(lb.items.caret())));
        // The owner's answer decides: -2 means it has dealt with the key, an index from 0 up is
        // the item to choose, and another negative value goes on to the normal handling below.
        if (r == -2) return;
        if (r >= 0) {
            choose_by_key(hwnd, lb, int(r));
            return;
        }
    }
    if (lb.items.count() == 0) return;
    if (key == VK_SPACE && lb.items.mode() != SelectionMode::Single) {
        // Before there is a caret the space bar acts on item 0, where the focus rectangle is
        // drawn.
        int caret = std::max(lb.items.caret(), 0);
        if (lb.items.mode() == SelectionMode::Extended && GetKeyState(VK_SHIFT) < 0) {
            select_range_from_anchor(hwnd, lb, caret, GetKeyState(VK_CONTROL) < 0);
        } else {
            toggle_item(hwnd, lb, caret);
        }
        return;
    }
    int target = key_target(hwnd, lb, key);
    // A negative target from Up or Left means the start was passed: item 2 with 5 rows and Left
    // gives -3, which becomes 0. From other keys it means the key does not move the caret.
    if (target < 0 && key != VK_UP && key != VK_LEFT) return;
    choose_by_key(hwnd, lb, std::clamp(target, 0, lb.items.count() - 1));
}

void on_char(HWND hwnd, ListBox& lb, WPARAM ch) {
    // Without strings there is no text to match a letter against, so the owner is asked, provided
    // LBS_WANTKEYBOARDINPUT is set.
    if (!lb.items.has_strings()) {
        if (!(lb.style & LBS_WANTKEYBOARDINPUT)) return;
        OwnerInfo o = owner_info(hwnd, lb);
        LRESULT r = SendMessage(o.owner, WM_CHARTOITEM, ch,
                                MAKELPARAM(o.item_window, WORD(lb.items.caret())));
        if (r >= 0) choose_by_key(hwnd, lb, int(r));
        return;
    }
    // Backspace, Tab, Enter and other control characters also arrive as WM_CHAR and must not start
    // a search.
    if (ch < ' ') return;
    char prefix[2] = {char(ch), '\0'};
    // The typed letter is looked up as a prefix, with the search starting from the current item
    // instead of the top of the list.
    int found = lb.items.find(lb.items.current(), prefix, 0, false);
    if (found >= 0) choose_by_key(hwnd, lb, found);
}

// ---- Mouse ----

void on_button_down(HWND hwnd, ListBox& lb, WPARAM keys, LPARAM lParam) {
    // A press outside a dropped list can arrive here through the mouse capture. The combo box is
    // told with 0; on_button_up() sends 1 for a release inside.
    if (lb.combo != 0 && (lb.style & WS_POPUP)) {
        RECT rc = client_of(hwnd);
        if (!PtInRect(&rc, MAKEPOINT(lParam))) {
            SendMessage(lb.combo, kComboListChosen, 0, 0);
            return;
        }
    }
    // A combo box's list never takes the focus itself.
    if (GetFocus() != hwnd && lb.combo == 0) SetFocus(hwnd);
    int index = item_at(hwnd, lb, MAKEPOINT(lParam));
    // Capture and tracking begin even when no item was hit, so in a single-selection list a drag
    // from the empty area selects items once it reaches them.
    SetCapture(hwnd);
    lb.tracking = true;
    lb.extend_from_anchor = false;
    if (index < 0) return;
    switch (lb.items.mode()) {
        case SelectionMode::Single:
            select_single(hwnd, lb, index);
            break;
        case SelectionMode::Multiple:
            toggle_item(hwnd, lb, index);
            break;
        case SelectionMode::Extended:
            if (keys & MK_SHIFT) {
                select_range_from_anchor(hwnd, lb, index, (keys & MK_CONTROL) != 0);
            } else if (keys & MK_CONTROL) {
                toggle_item(hwnd, lb, index);
            } else {
                lb.items.set_anchor(index);
                select_range_from_anchor(hwnd, lb, index, false);
            }
            lb.extend_from_anchor = true;
            break;
    }
}

void on_mouse_move(HWND hwnd, ListBox& lb, LPARAM lParam) {
    // A combo box's list follows the pointer with no button down; other lists need a press first.
    if (!lb.tracking && lb.combo == 0) return;
    POINT p = MAKEPOINT(lParam);
    RECT rc = client_of(hwnd);
    int index;
    // Dragging past the top or bottom scrolls one item at a time.
    if (p.y < rc.top) {
        // This is the item just off the page; selecting it makes scroll_into_view() move the page.
        // At either end of the list the index is not valid and the move is ignored below.
        index = lb.items.top() - 1;
    } else if (p.y >= rc.bottom) {
        index = lb.items.top() + visible_count(hwnd, lb);
    } else {
        index = item_at(hwnd, lb, p);
    }
    if (!lb.items.valid(index)) return;
    if (lb.items.mode() == SelectionMode::Single) {
        // A dragged selection follows the pointer outside the window too, while mere hovering
        // counts only inside it.
        if (lb.tracking || PtInRect(&rc, p)) select_single(hwnd, lb, index);
    } else if (lb.extend_from_anchor && lb.items.caret() != index) {
        select_range_from_anchor(hwnd, lb, index, false);
    }
}

void on_button_up(HWND hwnd, ListBox& lb, LPARAM lParam) {
    bool was_tracking = lb.tracking;
    lb.tracking = false;
    if (lb.combo != 0) {
        // A release inside the list chooses; outside it the list stays open (the press that
        // opened it may still be ending).
        RECT rc = client_of(hwnd);
        if (PtInRect(&rc, MAKEPOINT(lParam))) SendMessage(lb.combo, kComboListChosen, 1, 0);
        return;
    }
    // The capture is given up only if this window still holds it; another window may have taken it
    // during the drag.
    if (was_tracking && GetCapture() == hwnd) ReleaseCapture();
}

void on_double_click(HWND hwnd, ListBox& lb, WPARAM keys, LPARAM lParam) {
    // With CS_DBLCLKS the second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so
    // it must do a press's work as well. In a multiple-selection list the double click thus
    // toggles the item twice.
    on_button_down(hwnd, lb, keys, lParam);
    if (notifies(lb)) notify(hwnd, lb, LBN_DBLCLK);
}

// ---- LB_ messages ----

int add_item(HWND hwnd, ListBox& lb, int index, LPARAM lParam, bool sorted) {
    // lParam is a string pointer or the item's own data, depending on whether the list keeps
    // strings.
    LPCSTR text = lb.items.has_strings() ? reinterpret_cast<LPCSTR>(lParam) : nullptr;
    DWORD data = lb.items.has_strings() ? 0 : DWORD(lParam);
    if (sorted) {
        auto compare = [&](int, DWORD a_data, LPCSTR a_text, int b) {
            return compare_items(hwnd, lb, a_data, a_text, b);
        };
        // The position is found before the insertion, while the new item is known only by its text
        // or data.
        index = lb.items.sorted_position(compare, text, data);
    }
    int at = lb.items.insert(index, text, data);
    if (at < 0) return LB_ERR;
    // Only variable heights are asked for item by item, and only after the insertion, since the
    // owner is told the item's final index and the height is stored there.
    if (variable(lb)) lb.items.set_height(at, measure_item(hwnd, lb, at, data));
    update_scroll_bars(hwnd, lb);
    invalidate(hwnd, lb);
    return at;
}

int delete_item(HWND hwnd, ListBox& lb, int index) {
    if (!lb.items.valid(index)) return LB_ERR;
    send_delete_item(hwnd, lb, index);
    int left = lb.items.remove(index);
    update_scroll_bars(hwnd, lb);
    invalidate(hwnd, lb);
    return left;
}

void reset_content(HWND hwnd, ListBox& lb) {
    // The owner hears about each item, from last to first, before any is removed.
    for (int i = lb.items.count() - 1; i >= 0; --i) send_delete_item(hwnd, lb, i);
    lb.items.clear();
    update_scroll_bars(hwnd, lb);
    invalidate(hwnd, lb);
}

// Returns the length without the terminator but copies the terminator as well, so a buffer needs
// one byte more than LB_GETTEXTLEN reports. A list without strings hands out the item data
// instead. A null out asks for the length only.
int get_text(const ListBox& lb, int index, LPSTR out) {
    if (!lb.items.valid(index)) return LB_ERR;
    if (!lb.items.has_strings()) {
        DWORD data = lb.items.data(index);
        if (out != nullptr) std::memcpy(out, &data, sizeof data);
        return int(sizeof data);
    }
    const std::string& s = lb.items.text(index);
    if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
    return int(s.size());
}

LRESULT set_cur_sel(HWND hwnd, ListBox& lb, int index) {
    if (lb.items.mode() != SelectionMode::Single) return LB_ERR;
    int old = lb.items.current();
    if (index != -1 && !lb.items.valid(index)) return LB_ERR;
    lb.items.select_only(index);
    invalidate_item(hwnd, lb, old);
    invalidate_item(hwnd, lb, index);
    scroll_into_view(hwnd, lb, index);
    // Clearing the selection with -1 also returns LB_ERR, although it has been carried out.
    return index == -1 ? LB_ERR : index;
}

LRESULT set_sel(HWND hwnd, ListBox& lb, bool on, int index) {
    if (!lb.items.set_selected(index, on)) return LB_ERR;
    // Index -1 changes all items and leaves the caret and the anchor where they were.
    if (index >= 0) lb.items.set_caret(index);
    // An item selected by the program is where Shift with the arrow keys extends from.
    if (index >= 0 && on) lb.items.set_anchor(index);
    invalidate(hwnd, lb);
    return LB_OKAY;
}

LRESULT select_string(HWND hwnd, ListBox& lb, int start, LPARAM lParam) {
    if (lb.items.mode() == SelectionMode::Multiple) return LB_ERR;
    // lParam is passed both as text and as data because its meaning depends on whether the list
    // keeps strings. The selection that follows sends no LBN_SELCHANGE.
    int found = lb.items.find(start, reinterpret_cast<LPCSTR>(lParam), DWORD(lParam), false);
    if (found < 0) return LB_ERR;
    if (lb.items.mode() == SelectionMode::Single) {
        set_cur_sel(hwnd, lb, found);
    } else {
        lb.items.set_selected(-1, false);
        lb.items.set_selected(found, true);
        lb.items.set_anchor(found);
        move_caret(hwnd, lb, found);
        invalidate(hwnd, lb);
    }
    return found;
}

LRESULT find_string(const ListBox& lb, int start, LPARAM lParam, bool exact) {
    return lb.items.find(start, reinterpret_cast<LPCSTR>(lParam), DWORD(lParam), exact);
}

LRESULT set_item_height(HWND hwnd, ListBox& lb, int index, int height) {
    // Heights from 1 to 255 are accepted. With fixed heights the index is ignored and the height
    // applies to all rows.
    if (height <= 0 || height > 255) return LB_ERR;
    if (variable(lb)) {
        if (!lb.items.valid(index)) return LB_ERR;
        lb.items.set_height(index, height);
    } else {
        lb.item_height = height;
    }
    update_scroll_bars(hwnd, lb);
    invalidate(hwnd, lb);
    return LB_OKAY;
}

void set_tab_stops(HWND hwnd, ListBox& lb, int count, const int* stops) {
    lb.tab_stops.clear();
    // Tab stops come in dialog units: a quarter of the dialog font's average width.
    HWND dialog = GetParent(hwnd);
    for (int i = 0; i < count && stops != nullptr; ++i) {
        RECT r{stops[i], 0, 0, 0};
        MapDialogRect(dialog, &r);
        lb.tab_stops.push_back(r.left);
    }
    invalidate(hwnd, lb);
}

LRESULT item_rect_message(HWND hwnd, const ListBox& lb, int index, LPARAM lParam) {
    // An empty list accepts index 0 and reports where its first row would be.
    if (!lb.items.valid(index) && !(index == 0 && lb.items.count() == 0)) return LB_ERR;
    RECT* out = reinterpret_cast<RECT*>(lParam);
    if (out == nullptr) return LB_ERR;
    item_rect(hwnd, lb, index, *out);
    return 1;
}

LRESULT list_message(HWND hwnd, ListBox& lb, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The cast keeps the sign of a 16-bit index, so 0xFFFF arrives as -1. Some messages use wParam
    // for something else: a flag in LB_SETSEL, a buffer size in LB_GETSELITEMS.
    int index = short(wParam);
    switch (msg) {
        case LB_ADDSTRING:
            return add_item(hwnd, lb, -1, lParam, (lb.style & LBS_SORT) != 0);
        case LB_INSERTSTRING:
            // An item inserted at a given index stays there, even in an LBS_SORT list.
            return add_item(hwnd, lb, index, lParam, false);
        case LB_DELETESTRING:
            return delete_item(hwnd, lb, index);
        case LB_RESETCONTENT:
            reset_content(hwnd, lb);
            return LB_OKAY;
        case LB_GETCOUNT:
            return lb.items.count();
        case LB_GETTEXT:
            return get_text(lb, index, reinterpret_cast<LPSTR>(lParam));
        case LB_GETTEXTLEN:
            return get_text(lb, index, nullptr);
        case LB_SETITEMDATA:
            if (!lb.items.valid(index)) return LB_ERR;
            lb.items.set_data(index, DWORD(lParam));
            return LB_OKAY;
        case LB_GETITEMDATA:
            return lb.items.valid(index) ? LRESULT(lb.items.data(index)) : LB_ERR;
        case LB_SETCURSEL:
            return set_cur_sel(hwnd, lb, index);
        case LB_GETCURSEL:
            return lb.items.current() >= 0 ? lb.items.current() : LB_ERR;
        case LB_SETSEL:
            // Here wParam says on or off, and the index is in the low word of lParam.
            return set_sel(hwnd, lb, wParam != 0, short(LOWORD(lParam)));
        case LB_GETSEL:
            return lb.items.valid(index) ? (lb.items.is_selected(index) ? 1 : 0) : LB_ERR;
        case LB_GETSELCOUNT:
            return lb.items.selected_count();
        case LB_GETSELITEMS:
            return lb.items.selected_items(index, reinterpret_cast<LPINT>(lParam));
        case LB_SELITEMRANGE:
            if (!lb.items.set_range(LOWORD(lParam), HIWORD(lParam), wParam != 0)) return LB_ERR;
            invalidate(hwnd, lb);
            return LB_OKAY;
        case LB_SETCARETINDEX:
            if (!lb.items.valid(index)) return LB_ERR;
            move_caret(hwnd, lb, index);
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return lb.items.caret() >= 0 ? lb.items.caret() : 0;
        case LB_SETTOPINDEX:
            if (!lb.items.valid(index)) return LB_ERR;
            set_top(hwnd, lb, index);
            return LB_OKAY;
        case LB_GETTOPINDEX:
            return lb.items.top();
        case LB_GETITEMRECT:
            return item_rect_message(hwnd, lb, index, lParam);
        case LB_SETITEMHEIGHT:
            return set_item_height(hwnd, lb, index, LOWORD(lParam));
        case LB_GETITEMHEIGHT:
            if (variable(lb)) return lb.items.valid(index) ? lb.items.height(index) : LB_ERR;
            return lb.item_height;
        case LB_SETCOLUMNWIDTH:
            lb.column_width = wParam;
            invalidate(hwnd, lb);
            return 0;
        case LB_SETHORIZONTALEXTENT:
            lb.horizontal_extent = wParam;
            update_scroll_bars(hwnd, lb);
            return 0;
        case LB_GETHORIZONTALEXTENT:
            return lb.horizontal_extent;
        case LB_FINDSTRING:
            return find_string(lb, index, lParam, false);
        case LB_FINDSTRINGEXACT:
            return find_string(lb, index, lParam, true);
        case LB_SELECTSTRING:
            return select_string(hwnd, lb, index, lParam);
        case LB_SETTABSTOPS:
            set_tab_stops(hwnd, lb, wParam, reinterpret_cast<const int*>(lParam));
            return TRUE;
        default:
            return LB_ERR;
    }
}

// ---- Window procedure ----

int font_height(HWND hwnd, HFONT font) {
    return std::max(control_font_height(hwnd, font), 1);
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole items only: it shrinks to them whenever its
// size or its font changes (a simple combo box's list too; a dropped list keeps its height).
void fit_whole_items(HWND hwnd, const ListBox& lb) {
    // Read from the window, unlike the other style tests, which use the copy made at creation.
    bool popup = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) == 0;
    if ((lb.style & LBS_NOINTEGRALHEIGHT) || variable(lb) || popup) return;
    RECT rc = client_of(hwnd);
    // With a client height of 100 and rows of 16, 4 pixels are left over and the window becomes 4
    // lower. SetWindowPos() sends WM_SIZE, which calls this again; by then nothing is left over,
    // and that ends the recursion.
    int extra = (rc.bottom - rc.top) % lb.item_height;
    if (extra == 0 || rc.bottom - rc.top <= lb.item_height) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, wr.bottom - wr.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void on_create(HWND hwnd, ListBox& lb, const CREATESTRUCT* cs) {
    // Must come first: owner_drawn(), variable() and the other style tests below read this copy.
    lb.style = DWORD(cs->style);
    // LBS_EXTENDEDSEL wins when both selection styles are set.
    SelectionMode mode = (lb.style & LBS_EXTENDEDSEL)   ? SelectionMode::Extended
                         : (lb.style & LBS_MULTIPLESEL) ? SelectionMode::Multiple
                                                        : SelectionMode::Single;
    bool strings = !owner_drawn(lb) || (lb.style & LBS_HASSTRINGS);
    lb.items = ListItems(mode, strings ? StoresStrings::Yes : StoresStrings::No);
    // A combo box's list learns its combo box from the creation parameter.
    if (lstrcmpi(cs->lpszClass, kComboListClass) == 0 && cs->lpCreateParams != nullptr) {
        // Has to be known before measure_item(), because owner_info() sends a combo box's
        // measuring to the parent of the combo box.
        lb.combo = *static_cast<const HWND*>(cs->lpCreateParams);
    }
    // Set before measuring, so that the owner is offered the font's height. Variable heights are
    // not asked for here but at each insertion.
    lb.item_height = font_height(hwnd, 0);
    if (owner_drawn(lb) && !variable(lb)) lb.item_height = measure_item(hwnd, lb, 0, 0);
    fit_whole_items(hwnd, lb);
    update_scroll_bars(hwnd, lb);
}

void on_scroll(HWND hwnd, ListBox& lb, bool vertical, WPARAM code, LPARAM lParam) {
    if (!vertical && !multicolumn(lb)) {
        // A single-column list scrolls sideways by pixels over its horizontal extent.
        int pos = GetScrollPos(hwnd, SB_HORZ);
        int min, max;
        GetScrollRange(hwnd, SB_HORZ, &min, &max);
        RECT rc = client_of(hwnd);
        int step = code == SB_LINEUP     ? -8
                   : code == SB_LINEDOWN ? 8
                   : code == SB_PAGEUP   ? -(rc.right - rc.left)
                   : code == SB_PAGEDOWN ? (rc.right - rc.left)
                                         : 0;
        // The thumb position comes in the low word of lParam, already in pixels because
        // update_scroll_bars() set the range in pixels.
        int next = code == SB_THUMBPOSITION || code == SB_THUMBTRACK ? LOWORD(lParam)
                   : code == SB_TOP                                  ? min
                   : code == SB_BOTTOM                               ? max
                                                                     : pos + step;
        SetScrollPos(hwnd, SB_HORZ, std::clamp(next, min, max), TRUE);
        invalidate(hwnd, lb);
        return;
    }
    // A multicolumn list scrolls by whole columns, so one step is a column's worth of items.
    int unit = multicolumn(lb) ? rows_per_page(hwnd, lb) : 1;
    // A page leaves one column or item in common with the previous one: 3 columns of 5 move by 10.
    // With a single column that would be 0, so the paging below moves by at least one unit.
    int page =
        multicolumn(lb) ? visible_count(hwnd, lb) - unit : std::max(1, visible_count(hwnd, lb) - 1);
    int top = lb.items.top();
    switch (code) {
        case SB_LINEUP:
            top -= unit;
            break;
        case SB_LINEDOWN:
            top += unit;
            break;
        case SB_PAGEUP:
            top -= std::max(page, unit);
            break;
        case SB_PAGEDOWN:
            top += std::max(page, unit);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The bar of a multicolumn list counts columns, and multiplying turns its position
            // back into an item index.
            top = short(LOWORD(lParam)) * unit;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = max_top(hwnd, lb);
            break;
        default:
            return;
    }
    // top may have run past either end; set_top() clamps it.
    set_top(hwnd, lb, top);
}

void on_focus(HWND hwnd, ListBox& lb, bool gained) {
    // Set before drawing, because item_state() reads it to decide on ODS_FOCUS.
    lb.focused = gained;
    if (owner_drawn(lb) && lb.redraw) {
        int item = focus_item(lb);
        HDC hdc = GetDC(hwnd);
        RECT r{0, 0, 0, 0};
        if (item >= 0 && item_rect(hwnd, lb, item, r)) {
            // An owner-drawn item is drawn at once with ODA_FOCUS, which tells the owner that only
            // the focus changed; a text item is merely invalidated and waits for WM_PAINT.
            draw_owner_item(hwnd, lb, hdc, item, r, ODA_FOCUS);
        } else if (lb.items.count() == 0) {
            RECT rc = client_of(hwnd);
            r = RECT{rc.left, rc.top, rc.right, rc.top + lb.item_height};
            draw_owner_item(hwnd, lb, hdc, -1, r, ODA_FOCUS);
        }
        ReleaseDC(hwnd, hdc);
    } else {
        invalidate_item(hwnd, lb, focus_item(lb));
    }
    if (lb.combo == 0) notify(hwnd, lb, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void on_destroy(HWND hwnd, ListBox& lb) {
    for (int i = lb.items.count() - 1; i >= 0; --i) send_delete_item(hwnd, lb, i);
}

LRESULT listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Messages that reach the window before WM_NCCREATE find no state and go to DefWindowProc().
    if (msg == WM_NCCREATE) lists().create(hwnd);
    ListBox* lb = lists().find(hwnd);
    if (lb == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
    LRESULT nc_result = 0;
    if (non_client_scroll_message(hwnd, msg, wParam, lParam, nc_result)) return nc_result;
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) {
        return list_message(hwnd, *lb, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_CREATE:
            on_create(hwnd, *lb, reinterpret_cast<const CREATESTRUCT*>(lParam));
            return 0;
        case WM_DESTROY:
            // The items still exist at this point, so the owner can be told of each; the state
            // itself lasts until WM_NCDESTROY.
            on_destroy(hwnd, *lb);
            return 0;
        case WM_NCDESTROY:
            // lb points at destroyed state from here on, so this case must not use it again.
            lists().destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT:
            on_paint(hwnd, *lb);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            fit_whole_items(hwnd, *lb);
            // A larger window can leave empty space below the last item; setting the same top
            // again clamps it to the new maximum. The scroll bars follow separately because
            // set_top() skips them when the top stays the same.
            set_top(hwnd, *lb, lb->items.top());
            update_scroll_bars(hwnd, *lb);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            on_key_down(hwnd, *lb, wParam);
            return 0;
        case WM_CHAR:
            on_char(hwnd, *lb, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            on_button_down(hwnd, *lb, wParam, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            on_double_click(hwnd, *lb, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
            on_mouse_move(hwnd, *lb, lParam);
            return 0;
        case WM_LBUTTONUP:
            on_button_up(hwnd, *lb, lParam);
            return 0;
        case WM_CANCELMODE:
            lb->tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            on_scroll(hwnd, *lb, msg == WM_VSCROLL, wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            on_focus(hwnd, *lb, true);
            return 0;
        case WM_KILLFOCUS:
            on_focus(hwnd, *lb, false);
            return 0;
        case WM_ENABLE:
            invalidate(hwnd, *lb);
            return 0;
        case WM_SETREDRAW:
            lb->redraw = wParam != 0;
            if (lb->redraw) {
                update_scroll_bars(hwnd, *lb);
                invalidate(hwnd, *lb);
            }
            return 0;
        case WM_SETFONT:
            lb->font = HFONT(wParam);
            // Rows of an owner-drawn list keep the height the owner gave; only text rows follow
            // the font.
            if (!owner_drawn(*lb)) lb->item_height = font_height(hwnd, lb->font);
            fit_whole_items(hwnd, *lb);
            update_scroll_bars(hwnd, *lb);
            if (LOWORD(lParam)) invalidate(hwnd, *lb);
            return 0;
        case WM_GETFONT:
            return lb->font;
        case WM_MOUSEACTIVATE:
            // A click in a dropped list must not activate it, or the window that holds the combo
            // box would lose activation.
            return lb->combo != 0 && (lb->style & WS_POPUP)
                       ? MA_NOACTIVATE
                       : DefWindowProc(hwnd, msg, wParam, lParam);
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

std::optional<ListContents> list_contents(HWND hwnd) {
    ListBox* lb = lists().find(hwnd);
    // A window without list state gives no value, which is different from an empty list.
    if (lb == nullptr) return std::nullopt;
    ListContents out;
    out.count = lb->items.count();
    out.selection = lb->items.valid(lb->items.current()) ? lb->items.current() : -1;
    // A list without strings yields an empty string for each item, so items has count entries
    // either way.
    for (int i = 0; i < out.count; ++i)
        out.items.push_back(lb->items.has_strings() ? lb->items.text(i) : std::string());
    return out;
}

void register_listbox_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = listbox_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "LISTBOX";
    RegisterClass(&wc);
    // The drop-down list of a combo box: a popup that keeps what lies beneath it.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
    // Both classes share one window procedure; on_create() tells them apart by the class name.
    wc.lpszClassName = kComboListClass;
    RegisterClass(&wc);
}

}  // namespace session::controls
