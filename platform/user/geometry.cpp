// Window geometry and z-order: SetWindowPos with its messages and repainting, ShowWindow with
// every SW_ code (minimized windows become icons on their parent), rectangles and mapping.
#include <algorithm>

#include "gdi/screen.h"
#include "user/icon_title.h"
#include "user/window_state.h"
#include "win16/rect.h"

namespace session::user {
namespace {

// Moves, sizes, shows, hides and stacks windows, and answers where they are. SetWindowPos is the
// centre: it carries one PositionChange through planning, z-order, new rectangles, visibility,
// repainting and the closing messages, and the ShowWindow helpers set style bits and call it.
// Window and client rectangles are kept in screen coordinates, while SetWindowPos takes positions
// relative to the parent's client area. A parent's list of children is the z-order, topmost first.
// Messages sent on the way can destroy a window, so the steps pass handles and look the Window up
// again.
bool topmost(HWND h) {
    Window* w = find_window(h);
    return w && (w->ex_style & WS_EX_TOPMOST);
}

// Keeps the windows owned by `owner` just above it, in their present order.
void raise_owned(Window* parent, HWND owner) {
    auto& list = parent->children;
    std::vector<HWND> owned;
    for (HWND h : list)
        if (Window* w = find_window(h); w && w->owner == owner) owned.push_back(h);
    // With A, X, O, B in the list and A and B owned by O, A is taken out and put before O, then B
    // likewise, giving X, A, B, O: the owned windows keep their order, and each lands directly
    // above the owner.
    for (HWND h : owned) {
        list.erase(std::find(list.begin(), list.end(), h));
        auto at = std::find(list.begin(), list.end(), owner);
        list.insert(at, h);
    }
    // Windows owned by the owned ones follow in turn, after their owners have settled. The chain
    // of owners must not form a loop, or this would not end.
    for (HWND h : owned) raise_owned(parent, h);
}

void offset_tree(HWND hwnd, int dx, int dy) {
    Window* w = find_window(hwnd);
    if (!w) return;
    // Rectangles are in screen coordinates, so all descendants shift along with an ancestor. The
    // window itself is left to the caller.
    for (HWND c : w->children) {
        Window* cw = find_window(c);
        if (!cw) continue;
        OffsetRect(&cw->window, dx, dy);
        OffsetRect(&cw->client, dx, dy);
        offset_tree(c, dx, dy);
    }
}

RECT parent_origin_rect(const Window* w) {
    Window* p = find_window(w->parent);
    // Without a parent the origin is 0,0, which makes parent coordinates the same as screen
    // coordinates.
    return p ? p->client : RECT{0, 0, 0, 0};
}

// Whether ShowWindow's change also activates the window.
enum class Activation { Activate, NoActivate };

// Icon slots fill rows along the bottom of the parent's client area, left to right, a row as
// wide as the client area holds; further rows go above.
struct IconSlots {
    // Members are initialised in this order, and spacing must stay ahead of per_row and inset,
    // which are computed from it.
    int spacing, per_row, bottom_row, row_spacing, inset;

    // Take a client area of 640 by 480, 32-pixel icons, a spacing of 75 and a row spacing of 72: a
    // row holds 640 / 75 = 8 icons, the inset is (75 - 32) / 2 = 21 and the bottom row lies at 480
    // - 32 - 30 = 418. The minimum of 1 keeps a parent narrower than one cell from making per_row
    // zero, which position divides by.
    explicit IconSlots(const RECT& parent_client)
        : spacing(GetSystemMetrics(SM_CXICONSPACING)),
          per_row(std::max(1, int(parent_client.right - parent_client.left) / spacing)),
          bottom_row(int(parent_client.bottom - parent_client.top) - GetSystemMetrics(SM_CYICON) -
                     30),
          row_spacing(GetSystemMetrics(SM_CYICONSPACING)),
          inset((spacing - GetSystemMetrics(SM_CXICON)) / 2) {}

    POINT position(int slot) const {
        // With those numbers slot 9 is column 1 of the second row from the bottom: x is 75 + 21 =
        // 96 and y is 418 - 72 = 346.
        return POINT{(slot % per_row) * spacing + inset,
                     bottom_row - (slot / per_row) * row_spacing};
    }
    // The slot whose place is exactly `at`, or -1.
    int slot_at(POINT at) const {
        const int dx = at.x - inset, dy = bottom_row - at.y;
        // An icon that was dragged off the grid leaves a remainder and occupies no slot. The
        // column test matters too: with 8 to a row, column 8 would otherwise pass for slot 8, the
        // first of the row above.
        if (dx < 0 || dy < 0 || dx % spacing || dy % row_spacing || dx / spacing >= per_row)
            return -1;
        return dy / row_spacing * per_row + dx / spacing;
    }
};

POINT icon_slot_position(int slot, const RECT& parent_client) {
    return IconSlots(parent_client).position(slot);
}

// The first free icon slot for `w`, found in one pass over its siblings; past 256 slots the
// 257th is taken whether free or not.
POINT icon_slot(const Window* w) {
    constexpr int kLastSlot = 256;
    const RECT parent_client = parent_origin_rect(w);
    const IconSlots slots(parent_client);
    std::vector<bool> taken(kLastSlot, false);
    if (Window* p = find_window(w->parent))
        for (HWND h : p->children) {
            Window* o = find_window(h);
            // The window being placed is skipped, since minimize has already marked it as an icon
            // while its rectangle is still the old one.
            if (!o || o == w || !(o->style & WS_MINIMIZE)) continue;
            const POINT at{o->window.left - parent_client.left, o->window.top - parent_client.top};
            const int slot = slots.slot_at(at);
            if (slot >= 0 && slot < kLastSlot) taken[size_t(slot)] = true;
        }
    // With slots 0, 1 and 3 taken this stops at 2, so gaps are filled before the rows grow.
    int slot = 0;
    while (slot < kLastSlot && taken[size_t(slot)]) ++slot;
    return slots.position(slot);
}

// An owner's popups hide while it is an icon and come back when it opens (SW_PARENTCLOSING,
// SW_PARENTOPENING).
enum class Popups { Hide, Show };

void show_owned_popups(HWND owner, Popups what) {
    bool show = what == Popups::Show;
    Window* d = find_window(desktop());
    if (!d) return;
    // A copy, since the messages sent below can change the desktop's list.
    std::vector<HWND> tops = d->children;
    for (HWND h : tops) {
        Window* o = find_window(h);
        if (!o || o->owner != owner || o->title_of) continue;
        if (!show && (o->style & WS_VISIBLE)) {
            // Marks only the popups hidden here, so that one the program had hidden itself stays
            // hidden when the owner opens. The mark is set before the message, after which the
            // popup may no longer exist.
            o->hidden_by_owner = true;
            SendMessage(h, WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
            SetWindowPos(h, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else if (show && o->hidden_by_owner) {
            o->hidden_by_owner = false;
            SendMessage(h, WM_SHOWWINDOW, TRUE, SW_PARENTOPENING);
            SetWindowPos(h, 0, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void minimize(HWND hwnd, Activation activation) {
    Window* w = find_window(hwnd);
    if (!w) return;
    UINT show_flag = SWP_SHOWWINDOW;
    UINT act = activation == Activation::Activate ? 0 : SWP_NOACTIVATE;
    // Already an icon: it is shown where it stands, and the saved normal rectangle is not
    // overwritten with the icon's place.
    if (w->style & WS_MINIMIZE) {
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | show_flag | act);
        return;
    }
    w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
    // A maximized window keeps the rectangle saved when it was maximized; saving now would lose
    // the size to restore to.
    if (!w->restore_maximized) w->normal = rect_in_parent(w);
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    POINT at = icon_slot(w);
    // SWP_FRAMECHANGED makes move_and_size ask for a new client area even if the icon's size
    // happens to match the window's.
    SetWindowPos(hwnd, 0, at.x, at.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOZORDER | SWP_FRAMECHANGED | show_flag | act);
    show_owned_popups(hwnd, Popups::Hide);
}

// An active icon has no focus; once it is opened the window takes the focus back (activation,
// already done, does not come again to give it).
void focus_opened_icon(HWND hwnd) {
    Focus& f = focus_state();
    if (f.active == hwnd && IsWindow(hwnd) && (!f.focus || top_level_of(f.focus) != hwnd))
        SetFocus(hwnd);
}

void maximize(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return;
    bool was_icon = (w->style & WS_MINIMIZE) != 0;
    // Saved only from the normal state; from an icon, the rectangle saved earlier still holds.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = rect_in_parent(w);
    MINMAXINFO mmi = min_max_info(hwnd);
    // min_max_info sends WM_GETMINMAXINFO, whose handler may destroy the window, so the old
    // pointer cannot be trusted after it.
    w = find_window(hwnd);
    if (!w) return;
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    SetWindowPos(hwnd, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                 mmi.ptMaxSize.y, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    if (was_icon) show_owned_popups(hwnd, Popups::Show);
    if (was_icon) focus_opened_icon(hwnd);
}

void restore(HWND hwnd, Activation activation) {
    bool activate_it = activation == Activation::Activate;
    Window* w = find_window(hwnd);
    if (!w) return;
    // An icon made from a maximized window goes back to maximized. The flag is cleared, so a later
    // restore leads to the normal rectangle.
    if ((w->style & WS_MINIMIZE) && w->restore_maximized) {
        w->restore_maximized = false;
        maximize(hwnd);
        return;
    }
    bool was_icon = (w->style & WS_MINIMIZE) != 0;
    // Cleared before SetWindowPos, so that handlers of the messages it sends already see a normal
    // window.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    RECT r = w->normal;
    SetWindowPos(
        hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
        SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | (activate_it ? 0 : SWP_NOACTIVATE));
    if (was_icon) show_owned_popups(hwnd, Popups::Show);
    if (was_icon && activate_it) focus_opened_icon(hwnd);
}

void show(HWND hwnd, Activation activation) {
    bool activate_it = activation == Activation::Activate;
    Window* w = find_window(hwnd);
    if (!w) return;
    if (!(w->style & WS_VISIBLE)) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (activate_it ? 0 : SWP_NOACTIVATE));
    } else if (activate_it && is_top_level(w)) {
        activate(hwnd, WA_ACTIVE);
    }
}

// ---- SetWindowPos, step by step ----

// One SetWindowPos call: what was asked (after WM_WINDOWPOSCHANGING had its say), what that
// changes, and the screen as it was, for repainting what the change uncovered.
struct PositionChange {
    HWND hwnd = 0;
    WINDOWPOS wp{};
    // The flags as the WM_WINDOWPOSCHANGING handler left them. The steps decide by this copy,
    // while wp.flags also gains what turned out not to change.
    UINT flags = 0;
    RECT cur{};     // the window rectangle before, parent client coordinates
    RECT target{};  // the one asked for
    bool moved = false, sized = false, frame = false;
    bool show_it = false, hide_it = false;
    bool was_visible = false, now_visible = false;
    // Set when the saved screen bits were put back, in which case the uncovered area needs no
    // repainting.
    bool restored_bits = false;
    // Each is filled in only if the window is really visible at that moment, before and after the
    // change.
    gdi::Region old_vis, new_vis;
    RECT old_window{}, old_client{};
};

// Works out what the call changes and remembers what the window covered before.
void plan_change(PositionChange& c) {
    Window* w = find_window(c.hwnd);
    c.flags = c.wp.flags;
    c.cur = rect_in_parent(w);
    c.target = c.cur;
    // The move comes first because the size is measured from the new corner. From 10,10,110,60, a
    // move to 30,10 gives 30,10,130,60, and a size of 50 by -5 then gives 30,10,80,10: a negative
    // size becomes zero.
    if (!(c.flags & SWP_NOMOVE)) OffsetRect(&c.target, c.wp.x - c.cur.left, c.wp.y - c.cur.top);
    if (!(c.flags & SWP_NOSIZE)) {
        c.target.right = c.target.left + std::max(0, c.wp.cx);
        c.target.bottom = c.target.top + std::max(0, c.wp.cy);
    }
    c.moved = c.target.left != c.cur.left || c.target.top != c.cur.top;
    c.sized = (c.target.right - c.target.left) != (c.cur.right - c.cur.left) ||
              (c.target.bottom - c.target.top) != (c.cur.bottom - c.cur.top);
    // Tells the receiver of WM_WINDOWPOSCHANGED that nothing moved or was resized, even if the
    // caller asked for it with the present values.
    if (!c.moved) c.wp.flags |= SWP_NOMOVE;
    if (!c.sized) c.wp.flags |= SWP_NOSIZE;
    c.show_it = (c.flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    c.hide_it = (c.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    c.frame = (c.flags & SWP_FRAMECHANGED) != 0;
    c.was_visible = is_really_visible(c.hwnd);
    // Must be taken before the z-order, rectangles or style change, as repaint_after compares it
    // with the region afterwards.
    if (c.was_visible) c.old_vis = visible_region(c.hwnd, Area::Window, ClipChildren::No);
    c.old_window = w->window;
    c.old_client = w->client;
}

// The new place in the z-order (topmost or not), with owned windows kept above their owner.
void reorder(const PositionChange& c) {
    Window* w = find_window(c.hwnd);
    Window* parent = find_window(w->parent);
    if ((c.flags & SWP_NOZORDER) || !parent) return;
    HWND place = c.wp.hwndInsertAfter;
    if (place == HWND_TOPMOST) {
        // Set before link_child, which reads this bit to decide whether the window goes above or
        // below its topmost siblings.
        w->ex_style |= WS_EX_TOPMOST;
        place = HWND_TOP;
    } else if (place == HWND_NOTOPMOST) {
        w->ex_style &= ~WS_EX_TOPMOST;
        place = HWND_TOP;
    }
    // A window cannot follow itself: link_child would remove it, fail to find it and put it at the
    // front.
    if (place != c.hwnd) link_child(parent, c.hwnd, place);
    if (is_top_level(w) && !(c.flags & SWP_NOOWNERZORDER)) raise_owned(parent, c.hwnd);
}

// The new rectangles; false when the window went away meanwhile (WM_NCCALCSIZE).
bool move_and_size(PositionChange& c) {
    Window* w = find_window(c.hwnd);
    // A new size or frame means asking the window for its client area through WM_NCCALCSIZE, and
    // only this path can lose the window.
    if (c.sized || c.frame) {
        RECT pc = parent_origin_rect(w);
        RECT target = c.target;
        // The target is in parent coordinates, but place_window takes screen coordinates.
        OffsetRect(&target, pc.left, pc.top);
        place_window(c.hwnd, target, &c.wp);
        return find_window(c.hwnd) != nullptr;
    }
    if (c.moved) {
        // A plain move keeps the client's place in the window: no WM_NCCALCSIZE.
        int dx = c.target.left - c.cur.left, dy = c.target.top - c.cur.top;
        OffsetRect(&w->window, dx, dy);
        OffsetRect(&w->client, dx, dy);
        offset_tree(c.hwnd, dx, dy);
    }
    return true;
}

// WS_VISIBLE, and the saved screen bits the change puts back, makes stale or takes.
void show_or_hide(PositionChange& c) {
    Window* w = find_window(c.hwnd);
    if (c.show_it) w->style |= WS_VISIBLE;
    if (c.hide_it) w->style &= ~WS_VISIBLE;
    // The saved bits fit only a pure hide: after a move or resize in the same call they would no
    // longer match the place on the screen.
    if (c.hide_it && !c.moved && !c.sized && !(c.flags & SWP_NOREDRAW))
        c.restored_bits = restore_saved_bits(c.hwnd, c.old_vis);
    if (c.moved || c.sized || c.frame)
        discard_saved_bits(c.hwnd, nullptr);
    else if (c.show_it || c.hide_it || !(c.flags & SWP_NOZORDER))
        discard_saved_bits(c.hwnd, &w->window);
    // Comes after the discarding above, which could drop the new copy, and before repaint_after
    // draws the window over what is being saved.
    if (c.show_it) save_bits_under(c.hwnd);
    c.now_visible = is_really_visible(c.hwnd);
    if (c.now_visible) c.new_vis = visible_region(c.hwnd, Area::Window, ClipChildren::No);
}

// What the window now shows: kept bits are copied where a plain move allows it, the rest is
// invalidated; what it no longer covers is exposed to the windows below.
void repaint_after(const PositionChange& c) {
    if (c.flags & SWP_NOREDRAW) return;
    Window* w = find_window(c.hwnd);
    gdi::Region exposed(c.old_vis);
    // Old region minus new: the part other windows must now fill. For a window being hidden that
    // is everything it showed.
    pixman_region32_subtract(exposed.get(), exposed.get(), c.new_vis.get());
    if (!c.restored_bits) expose(exposed, c.hwnd);
    // The exposed area is dealt with first, since a hidden window still leaves something to
    // repaint below.
    if (!c.now_visible) return;
    UINT cls_style = w->cls ? w->cls->style : 0;
    int new_w = c.target.right - c.target.left, old_w = c.cur.right - c.cur.left;
    int new_h = c.target.bottom - c.target.top, old_h = c.cur.bottom - c.cur.top;
    // A class with CS_HREDRAW or CS_VREDRAW wants its whole client repainted when the width or the
    // height changes, which rules out keeping bits.
    bool redraw_all = ((cls_style & CS_HREDRAW) && new_w != old_w) ||
                      ((cls_style & CS_VREDRAW) && new_h != old_h);
    if (c.sized && !c.moved && !c.frame && !c.show_it && c.was_visible && !redraw_all) {
        // Sized in place: the client keeps its bits; the frame and the new strips repaint.
        gdi::Region fresh(c.new_vis);
        // The top left corner has not moved, so the old client pixels are still in the right
        // place. If the client grows from 100 to 150 pixels wide, the 50 new columns repaint along
        // with the frame.
        fresh.subtract_rect(c.old_client);
        expose_subtree(fresh, c.hwnd);
    } else if (c.sized || c.frame || c.show_it || !c.was_visible ||
               (c.moved && (c.flags & SWP_NOCOPYBITS))) {
        expose_subtree(c.new_vis, c.hwnd);
        invalidate_window(c.hwnd, nullptr);
    } else if (c.moved) {
        // Pixels can be copied only where the window showed before and shows now. A window from
        // -30 to 70 across, visible from 0, moves right by 50: its old region shifts to 50 to 120,
        // which is copied, and 20 to 50, which was off the screen, is repainted.
        gdi::Region kept(c.old_vis);
        kept.translate(w->window.left - c.old_window.left, w->window.top - c.old_window.top);
        kept.intersect(c.new_vis);
        gdi::screen_copy(c.old_window, POINT{w->window.left, w->window.top}, kept.get());
        gdi::Region fresh(c.new_vis);
        pixman_region32_subtract(fresh.get(), fresh.get(), kept.get());
        expose_subtree(fresh, c.hwnd);
    } else {
        // Neither moved nor resized, as when only the z-order changed: just the parts that were
        // covered before are repainted.
        gdi::Region fresh(c.new_vis);
        pixman_region32_subtract(fresh.get(), fresh.get(), c.old_vis.get());
        expose_subtree(fresh, c.hwnd);
    }
}

// WM_WINDOWPOSCHANGED with the final place, then the activation the change calls for, then the
// icon's title.
BOOL finish_change(PositionChange& c) {
    Window* w = find_window(c.hwnd);
    // Read back from the window, so the message carries the real place and size even when the
    // caller passed zeros with SWP_NOMOVE or SWP_NOSIZE.
    RECT fin = rect_in_parent(w);
    c.wp.x = fin.left;
    c.wp.y = fin.top;
    c.wp.cx = fin.right - fin.left;
    c.wp.cy = fin.bottom - fin.top;
    SendMessage(c.hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&c.wp));
    // The handler may have destroyed the window; the change itself was made, so the call still
    // succeeds.
    w = find_window(c.hwnd);
    if (!w) return TRUE;
    // A hidden window must not stay active, so activation passes on, even if the caller gave
    // SWP_NOACTIVATE.
    if (c.hide_it && focus_state().active == c.hwnd) activate_other(c.hwnd);
    if (!(c.flags & SWP_NOACTIVATE) && is_top_level(w) && c.now_visible &&
        !(w->style & WS_DISABLED))
        activate(c.hwnd, WA_ACTIVE);
    update_icon_title(c.hwnd);
    return TRUE;
}

}  // namespace

MINMAXINFO min_max_info(HWND hwnd) {
    MINMAXINFO mmi{};
    Window* w = find_window(hwnd);
    RECT pc = w ? parent_origin_rect(w) : RECT{0, 0, 0, 0};
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    if (w && !(w->style & WS_THICKFRAME)) fx = fy = 0;
    // The frame is pushed outside the parent: with a client area of 640 by 480 and a frame of 4,
    // the size is 648 by 488 at -4,-4. Without WS_THICKFRAME the window fills the parent's client
    // area exactly.
    mmi.ptMaxSize = POINT{(pc.right - pc.left) + 2 * fx, (pc.bottom - pc.top) + 2 * fy};
    mmi.ptMaxPosition = POINT{-fx, -fy};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    // Sent last, so the values above are only suggestions and the handler's changes are what the
    // caller gets.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    return mmi;
}

void link_child(Window* parent, HWND child, HWND after) {
    if (!parent) return;
    auto& list = parent->children;
    // Removed first, so a child is in the list once however often it is linked.
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    if (after == HWND_BOTTOM) {
        list.push_back(child);
        return;
    }
    if (after == HWND_TOP) {
        auto it = list.begin();
        // An ordinary window goes below the topmost ones: B put on top of T1, T2, A gives T1, T2,
        // B, A. A topmost window goes to the very front.
        if (!topmost(child))
            while (it != list.end() && topmost(*it)) ++it;
        list.insert(it, child);
        return;
    }
    auto it = std::find(list.begin(), list.end(), after);
    // An `after` that is not among the siblings puts the child at the front.
    list.insert(it == list.end() ? list.begin() : it + 1, child);
}

void unlink_child(Window* w) {
    Window* p = find_window(w->parent);
    if (!p) return;
    auto& list = p->children;
    list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
}

RECT rect_in_parent(const Window* w) {
    RECT pc = parent_origin_rect(w);
    RECT r = w->window;
    // With the parent's client area at 100,50, a window at 130,70 on the screen comes out at
    // 30,20.
    OffsetRect(&r, -pc.left, -pc.top);
    return r;
}

void place_window(HWND hwnd, const RECT& rect, WINDOWPOS* pos) {
    Window* w = find_window(hwnd);
    if (!w) return;
    RECT old_client = w->client;
    RECT old_window = w->window;
    w->window = rect;
    RECT pc = parent_origin_rect(w);
    // SetWindowPos asks with the new and old rectangles (parent client coordinates); creation
    // asks with the window rectangle alone. Either way the answer comes back in the first RECT.
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = rect;
    params.rgrc[1] = old_window;
    params.rgrc[2] = old_client;
    // Handlers work in parent coordinates, so all three rectangles are converted here and the
    // answer is converted back below.
    for (RECT& r : params.rgrc) OffsetRect(&r, -pc.left, -pc.top);
    params.lppos = pos;
    // A null `pos` marks creation, and wParam is then FALSE; the first RECT lies at the start of
    // the structure, so lParam serves both forms.
    SendMessage(hwnd, WM_NCCALCSIZE, pos ? TRUE : FALSE, LPARAM(&params));
    w = find_window(hwnd);
    if (!w) return;
    RECT r = params.rgrc[0];
    OffsetRect(&r, pc.left, pc.top);
    w->client = r;
    // Children are placed relative to the client origin and follow it. When only the right or
    // bottom edge changes, both offsets are zero and the children stay.
    offset_tree(hwnd, r.left - old_client.left, r.top - old_client.top);
}

}  // namespace session::user

using namespace session;
using namespace session::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop()) return FALSE;
    PositionChange c;
    c.hwnd = hwnd;
    c.wp = WINDOWPOS{hwnd, after, x, y, cx, cy, flags};
    // The handler may edit c.wp, so the plan is made only afterwards, from what it left there.
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&c.wp));
    if (!find_window(hwnd)) return FALSE;
    plan_change(c);
    reorder(c);
    if (!move_and_size(c)) return FALSE;
    show_or_hide(c);
    repaint_after(c);
    return finish_change(c);
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop()) return FALSE;
    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (cmd) {
        case SW_HIDE:
            if (!was) return FALSE;
            SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case SW_SHOWMINIMIZED:
            if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            minimize(hwnd, Activation::Activate);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            minimize(hwnd, Activation::NoActivate);
            // SW_MINIMIZE passes activation on to another window; SW_SHOWMINNOACTIVE leaves it
            // where it is.
            if (cmd == SW_MINIMIZE && focus_state().active == hwnd) activate_other(hwnd);
            break;
        case SW_SHOWMAXIMIZED:
            if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            maximize(hwnd);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE:
            // An icon or a maximized window returns to its saved rectangle; any other is only
            // shown where it is.
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
                if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
                restore(hwnd,
                        cmd == SW_SHOWNOACTIVATE ? Activation::NoActivate : Activation::Activate);
            } else {
                show(hwnd,
                     cmd == SW_SHOWNOACTIVATE ? Activation::NoActivate : Activation::Activate);
            }
            break;
        case SW_SHOW:
            show(hwnd, Activation::Activate);
            break;
        case SW_SHOWNA:
            show(hwnd, Activation::NoActivate);
            break;
        default:
            return was;
    }
    return was;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // Without SWP_NOACTIVATE this also activates a visible, enabled top-level window.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL OpenIcon(HWND hwnd) {
    if (!IsIconic(hwnd)) return FALSE;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

UINT ArrangeIconicWindows(HWND hwnd) {
    Window* p = find_window(hwnd);
    if (!p) return 0;
    std::vector<HWND> icons;
    for (HWND h : p->children)
        if (Window* c = find_window(h); c && (c->style & WS_VISIBLE) && (c->style & WS_MINIMIZE))
            icons.push_back(h);
    // In the order they were made, which is the order their slots were taken.
    std::sort(icons.begin(), icons.end());
    for (size_t i = 0; i < icons.size(); ++i) {
        POINT at = icon_slot_position(int(i), p->client);
        SetWindowPos(icons[i], 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The height of one row of icons, with the same 30 pixels below the icon that IconSlots leaves
    // at the bottom.
    return icons.empty() ? 0 : UINT(GetSystemMetrics(SM_CYICON) + 30);
}

BOOL CloseWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !is_top_level(w)) return FALSE;
    // Turns the window into an icon and does not destroy it, despite the name.
    ShowWindow(hwnd, SW_MINIMIZE);
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
    return is_really_visible(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = find_window(hwnd);
    return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = find_window(hwnd);
    return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

void GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = find_window(hwnd);
    if (rect) *rect = w ? w->window : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = find_window(hwnd);
    if (!rect) return;
    *rect = w ? RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}
              : RECT{0, 0, 0, 0};
}

void ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = find_window(hwnd);
    if (!w || !pt) return;
    pt->x += w->client.left;
    pt->y += w->client.top;
}

void ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = find_window(hwnd);
    if (!w || !pt) return;
    pt->x -= w->client.left;
    pt->y -= w->client.top;
}

void MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) ClientToScreen(from, &a);
    if (to) ClientToScreen(to, &b);
    // Each point moves by the difference of the two client origins; a handle of 0 stands for the
    // screen. From an origin of 100,50 to one of 30,20, the point 5,5 becomes 75,35.
    for (UINT i = 0; pts && i < count; ++i) {
        pts[i].x += a.x - b.x;
        pts[i].y += a.y - b.y;
    }
}

namespace {

HWND child_at(HWND parent, POINT pt) {
    Window* p = find_window(parent);
    if (!p) return 0;
    for (HWND h : p->children) {
        Window* c = find_window(h);
        if (!c || !(c->style & WS_VISIBLE) || !PtInRect(&c->window, pt)) continue;
        // A disabled child gives the point to its parent, and siblings beneath it are not tried.
        if (c->style & WS_DISABLED) return parent;
        if (c->style & WS_MINIMIZE) return h;
        // Inside the window but outside its client area is the frame, which belongs to the child
        // itself.
        if (!PtInRect(&c->client, pt)) return h;
        return child_at(h, pt);
    }
    return parent;
}

}  // namespace

namespace session::user {

HWND window_below(HWND hwnd, POINT pt) {
    Window* w = find_window(hwnd);
    Window* p = w ? find_window(w->parent) : nullptr;
    if (!p) return desktop();
    auto& siblings = p->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return p->hwnd;
    // Starts just past the window, so only siblings lower in the z-order are tried.
    for (++it; it != siblings.end(); ++it) {
        Window* c = find_window(*it);
        if (!c || !(c->style & WS_VISIBLE) || !PtInRect(&c->window, pt)) continue;
        // Only disabled children yield to the parent; a disabled top-level window is still found
        // itself.
        if ((c->style & WS_DISABLED) && !is_top_level(c)) return p->hwnd;
        if ((c->style & WS_MINIMIZE) || !PtInRect(&c->client, pt)) return *it;
        return child_at(*it, pt);
    }
    return p->hwnd;
}

}  // namespace session::user

HWND WindowFromPoint(POINT pt) {
    Window* d = find_window(desktop());
    if (!d) return 0;
    for (HWND h : d->children) {
        Window* w = find_window(h);
        if (!w || !(w->style & WS_VISIBLE) || !PtInRect(&w->window, pt)) continue;
        // No test for WS_DISABLED here: a disabled top-level window is returned, unlike a disabled
        // child in child_at.
        if ((w->style & WS_MINIMIZE) || !PtInRect(&w->client, pt)) return h;
        return child_at(h, pt);
    }
    return desktop();
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = find_window(parent);
    if (!p) return 0;
    // The point comes in the parent's client coordinates and is converted, since the rectangles
    // are in screen coordinates.
    POINT s{pt.x + p->client.left, pt.y + p->client.top};
    if (!PtInRect(&p->window, s)) return 0;
    for (HWND h : p->children)
        if (Window* c = find_window(h); c && PtInRect(&c->window, s)) return h;
    return parent;
}
