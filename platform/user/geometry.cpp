// Window geometry and z-order: SetWindowPos with its messages and repainting, ShowWindow with
// every SW_ code (minimized windows become icons on their parent), rectangles and mapping.
#include <algorithm>

#include "gdi/screen.h"
#include "user/window_state.h"
#include "win16/rect.h"

namespace session::user {
namespace {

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
    for (HWND h : owned) {
        list.erase(std::find(list.begin(), list.end(), h));
        auto at = std::find(list.begin(), list.end(), owner);
        list.insert(at, h);
    }
    for (HWND h : owned) raise_owned(parent, h);
}

void offset_tree(HWND hwnd, int dx, int dy) {
    Window* w = find_window(hwnd);
    if (!w) return;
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
    return p ? p->client : RECT{0, 0, 0, 0};
}

// Free icon slots run along the bottom of the parent's client area, left to right.
POINT icon_slot(const Window* w) {
    RECT pc = parent_origin_rect(w);
    int spacing = GetSystemMetrics(SM_CXICONSPACING);
    int cy = GetSystemMetrics(SM_CYICON);
    int top = (pc.bottom - pc.top) - cy - 30;
    Window* p = find_window(w->parent);
    for (int slot = 0;; ++slot) {
        int x = slot * spacing + (spacing - GetSystemMetrics(SM_CXICON)) / 2;
        bool taken = false;
        for (HWND h : p ? p->children : std::vector<HWND>{}) {
            Window* o = find_window(h);
            if (!o || o == w || !(o->style & WS_MINIMIZE)) continue;
            RECT r = rect_in_parent(o);
            if (r.left == x && r.top == top) taken = true;
        }
        if (!taken || slot > 64) return POINT{x, top};
    }
}

void invalidate_icon_title(const Window* w) {
    if (!is_top_level(w) || !(w->style & WS_MINIMIZE)) return;
    RECT r = icon_title_rect(w);
    gdi::Region area(r);
    invalidate_window(desktop(), &area, true, false);
}

// An owner's popups hide while it is an icon and come back when it opens (SW_PARENTCLOSING,
// SW_PARENTOPENING).
void show_owned_popups(HWND owner, bool show) {
    Window* d = find_window(desktop());
    if (!d) return;
    std::vector<HWND> tops = d->children;
    for (HWND h : tops) {
        Window* o = find_window(h);
        if (!o || o->owner != owner) continue;
        if (!show && (o->style & WS_VISIBLE)) {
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

void minimize(HWND hwnd, bool show, bool activate_it) {
    Window* w = find_window(hwnd);
    if (!w) return;
    UINT show_flag = show ? SWP_SHOWWINDOW : 0;
    UINT act = activate_it ? 0 : SWP_NOACTIVATE;
    if (w->style & WS_MINIMIZE) {
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | show_flag | act);
        return;
    }
    w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
    if (!w->restore_maximized) w->normal = rect_in_parent(w);
    w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    POINT at = icon_slot(w);
    SetWindowPos(hwnd, 0, at.x, at.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOZORDER | SWP_FRAMECHANGED | show_flag | act);
    if (Window* again = find_window(hwnd)) invalidate_icon_title(again);
    show_owned_popups(hwnd, false);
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
    if (was_icon) invalidate_icon_title(w);
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = rect_in_parent(w);
    MINMAXINFO mmi = min_max_info(hwnd);
    w = find_window(hwnd);
    if (!w) return;
    w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    SetWindowPos(hwnd, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
                 mmi.ptMaxSize.y, SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    if (was_icon) show_owned_popups(hwnd, true);
    if (was_icon) focus_opened_icon(hwnd);
}

void restore(HWND hwnd, bool activate_it) {
    Window* w = find_window(hwnd);
    if (!w) return;
    if ((w->style & WS_MINIMIZE) && w->restore_maximized) {
        w->restore_maximized = false;
        maximize(hwnd);
        return;
    }
    bool was_icon = (w->style & WS_MINIMIZE) != 0;
    if (was_icon) invalidate_icon_title(w);
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    RECT r = w->normal;
    SetWindowPos(
        hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
        SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | (activate_it ? 0 : SWP_NOACTIVATE));
    if (was_icon) show_owned_popups(hwnd, true);
    if (was_icon && activate_it) focus_opened_icon(hwnd);
}

void show(HWND hwnd, bool activate_it) {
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

}  // namespace

MINMAXINFO min_max_info(HWND hwnd) {
    MINMAXINFO mmi{};
    Window* w = find_window(hwnd);
    RECT pc = w ? parent_origin_rect(w) : RECT{0, 0, 0, 0};
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    if (w && !(w->style & WS_THICKFRAME)) fx = fy = 0;
    mmi.ptMaxSize = POINT{(pc.right - pc.left) + 2 * fx, (pc.bottom - pc.top) + 2 * fy};
    mmi.ptMaxPosition = POINT{-fx, -fy};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, LPARAM(&mmi));
    return mmi;
}

void link_child(Window* parent, HWND child, HWND after) {
    if (!parent) return;
    auto& list = parent->children;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    if (after == HWND_BOTTOM) {
        list.push_back(child);
        return;
    }
    if (after == HWND_TOP) {
        auto it = list.begin();
        if (!topmost(child))
            while (it != list.end() && topmost(*it)) ++it;
        list.insert(it, child);
        return;
    }
    auto it = std::find(list.begin(), list.end(), after);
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
    for (RECT& r : params.rgrc) OffsetRect(&r, -pc.left, -pc.top);
    params.lppos = pos;
    SendMessage(hwnd, WM_NCCALCSIZE, pos ? TRUE : FALSE, LPARAM(&params));
    w = find_window(hwnd);
    if (!w) return;
    RECT r = params.rgrc[0];
    OffsetRect(&r, pc.left, pc.top);
    w->client = r;
    offset_tree(hwnd, r.left - old_client.left, r.top - old_client.top);
}

RECT icon_title_rect(const Window* w) {
    // Room for a title twice the icon spacing wide, kept on the screen.
    int cx = (w->window.left + w->window.right) / 2;
    int half = GetSystemMetrics(SM_CXICONSPACING);
    int left = std::clamp(cx - half, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - 2 * half));
    return RECT{left, w->window.bottom + 1, left + 2 * half, w->window.bottom + 1 + 30};
}

}  // namespace session::user

using namespace session;
using namespace session::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop()) return FALSE;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
    w = find_window(hwnd);
    if (!w) return FALSE;
    flags = wp.flags;
    RECT cur = rect_in_parent(w);
    RECT target = cur;
    if (!(flags & SWP_NOMOVE)) OffsetRect(&target, wp.x - cur.left, wp.y - cur.top);
    if (!(flags & SWP_NOSIZE)) {
        target.right = target.left + std::max(0, wp.cx);
        target.bottom = target.top + std::max(0, wp.cy);
    }
    bool moved = target.left != cur.left || target.top != cur.top;
    bool sized = (target.right - target.left) != (cur.right - cur.left) ||
                 (target.bottom - target.top) != (cur.bottom - cur.top);
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized) wp.flags |= SWP_NOSIZE;
    bool show_it = (flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE);
    bool hide_it = (flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE);
    bool frame = (flags & SWP_FRAMECHANGED) != 0;

    bool was_visible = is_really_visible(hwnd);
    gdi::Region old_vis;
    if (was_visible) old_vis = visible_region(hwnd, Area::Window, ClipChildren::No);
    RECT old_window = w->window;
    RECT old_client = w->client;

    Window* parent = find_window(w->parent);
    if (!(flags & SWP_NOZORDER) && parent) {
        HWND place = wp.hwndInsertAfter;
        if (place == HWND_TOPMOST) {
            w->ex_style |= WS_EX_TOPMOST;
            place = HWND_TOP;
        } else if (place == HWND_NOTOPMOST) {
            w->ex_style &= ~WS_EX_TOPMOST;
            place = HWND_TOP;
        }
        if (place != hwnd) link_child(parent, hwnd, place);
        if (is_top_level(w) && !(flags & SWP_NOOWNERZORDER)) raise_owned(parent, hwnd);
    }
    if (sized || frame) {
        RECT pc = parent_origin_rect(w);
        OffsetRect(&target, pc.left, pc.top);
        place_window(hwnd, target, &wp);
        w = find_window(hwnd);
        if (!w) return FALSE;
    } else if (moved) {
        // A plain move keeps the client's place in the window: no WM_NCCALCSIZE.
        int dx = target.left - cur.left, dy = target.top - cur.top;
        OffsetRect(&w->window, dx, dy);
        OffsetRect(&w->client, dx, dy);
        offset_tree(hwnd, dx, dy);
    }
    if (show_it) w->style |= WS_VISIBLE;
    if (hide_it) w->style &= ~WS_VISIBLE;
    bool restored = false;
    if (hide_it && !moved && !sized && !(flags & SWP_NOREDRAW))
        restored = restore_saved_bits(hwnd, old_vis);
    if (moved || sized || frame)
        discard_saved_bits(hwnd, nullptr);
    else if (show_it || hide_it || !(flags & SWP_NOZORDER))
        discard_saved_bits(hwnd, &w->window);
    if (show_it) save_bits_under(hwnd);

    bool now_visible = is_really_visible(hwnd);
    gdi::Region new_vis;
    if (now_visible) new_vis = visible_region(hwnd, Area::Window, ClipChildren::No);
    if (!(flags & SWP_NOREDRAW)) {
        gdi::Region exposed(old_vis);
        pixman_region32_subtract(exposed.get(), exposed.get(), new_vis.get());
        if (!restored) expose(exposed, hwnd);
        if (now_visible) {
            UINT cls_style = w->cls ? w->cls->style : 0;
            bool redraw_all = ((cls_style & CS_HREDRAW) &&
                               (target.right - target.left) != (cur.right - cur.left)) ||
                              ((cls_style & CS_VREDRAW) &&
                               (target.bottom - target.top) != (cur.bottom - cur.top));
            if (sized && !moved && !frame && !show_it && was_visible && !redraw_all) {
                // Sized in place: the client keeps its bits; the frame and the new strips repaint.
                gdi::Region fresh(new_vis);
                fresh.subtract_rect(old_client);
                expose_subtree(fresh, hwnd);
            } else if (sized || frame || show_it || !was_visible ||
                       (moved && (flags & SWP_NOCOPYBITS))) {
                expose_subtree(new_vis, hwnd);
                invalidate_window(hwnd, nullptr, true, true);
            } else if (moved) {
                gdi::Region kept(old_vis);
                kept.translate(w->window.left - old_window.left, w->window.top - old_window.top);
                kept.intersect(new_vis);
                gdi::screen_copy(old_window, POINT{w->window.left, w->window.top}, kept.get());
                gdi::Region fresh(new_vis);
                pixman_region32_subtract(fresh.get(), fresh.get(), kept.get());
                expose_subtree(fresh, hwnd);
            } else {
                gdi::Region fresh(new_vis);
                pixman_region32_subtract(fresh.get(), fresh.get(), old_vis.get());
                expose_subtree(fresh, hwnd);
            }
        }
    }
    RECT fin = rect_in_parent(w);
    wp.x = fin.left;
    wp.y = fin.top;
    wp.cx = fin.right - fin.left;
    wp.cy = fin.bottom - fin.top;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&wp));
    w = find_window(hwnd);
    if (!w) return TRUE;
    if (hide_it && focus_state().active == hwnd) activate_other(hwnd);
    if (!(flags & SWP_NOACTIVATE) && is_top_level(w) && now_visible && !(w->style & WS_DISABLED))
        activate(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop()) return FALSE;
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
            minimize(hwnd, true, true);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            minimize(hwnd, true, false);
            if (cmd == SW_MINIMIZE && focus_state().active == hwnd) activate_other(hwnd);
            break;
        case SW_SHOWMAXIMIZED:
            if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
            maximize(hwnd);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE:
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
                if (!was) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
                restore(hwnd, cmd != SW_SHOWNOACTIVATE);
            } else {
                show(hwnd, cmd != SW_SHOWNOACTIVATE);
            }
            break;
        case SW_SHOW:
            show(hwnd, true);
            break;
        case SW_SHOWNA:
            show(hwnd, false);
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
    int spacing = GetSystemMetrics(SM_CXICONSPACING);
    int top = (p->client.bottom - p->client.top) - GetSystemMetrics(SM_CYICON) - 30;
    int left = (spacing - GetSystemMetrics(SM_CXICON)) / 2;
    // In the order they were made, which is the order their slots were taken.
    std::sort(icons.begin(), icons.end());
    for (size_t i = 0; i < icons.size(); ++i)
        SetWindowPos(icons[i], 0, left + int(i) * spacing, top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return icons.empty() ? 0 : UINT(GetSystemMetrics(SM_CYICON) + 30);
}

BOOL CloseWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !is_top_level(w)) return FALSE;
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
        if (c->style & WS_DISABLED) return parent;
        if (c->style & WS_MINIMIZE) return h;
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
    for (++it; it != siblings.end(); ++it) {
        Window* c = find_window(*it);
        if (!c || !(c->style & WS_VISIBLE) || !PtInRect(&c->window, pt)) continue;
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
        if ((w->style & WS_MINIMIZE) || !PtInRect(&w->client, pt)) return h;
        return child_at(h, pt);
    }
    return desktop();
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* p = find_window(parent);
    if (!p) return 0;
    POINT s{pt.x + p->client.left, pt.y + p->client.top};
    if (!PtInRect(&p->window, s)) return 0;
    for (HWND h : p->children)
        if (Window* c = find_window(h); c && PtInRect(&c->window, s)) return h;
    return parent;
}
