// Update regions and painting: invalidation and validation, WM_PAINT with BeginPaint/EndPaint
// (WM_NCPAINT and WM_ERASEBKGND on the way), window DCs on the framebuffer, ScrollWindow and
// LockWindowUpdate.
#include <set>

#include "gdi/objects.h"
#include "gdi/screen.h"
#include "kernel/scheduler.h"
#include "user/window_state.h"
#include "win16/gdi.h"
#include "win16/rect.h"

namespace session::user {
namespace {

// Shared by the whole session, not kept per task: a DC taken by one task and a lock set by one
// window sit in the same record for all.
struct PaintState {
    std::set<HDC> common_dcs;  // DCs handed out by GetDC and friends, freed by ReleaseDC
    // Zero means no lock. While set, window_dc hands this window and its descendants DCs with an
    // empty visible region.
    HWND locked = 0;
};

// Built on first call, so no other static object depends on when it is constructed.
PaintState& PS() {
    static PaintState p;
    return p;
}

// Three independent reasons to paint: damaged area, a paint asked for without damage, and a frame
// still to be drawn. Each has to be cleared by BeginPaint, validation or DispatchMessage, or
// find_paint_window keeps returning the same window.
bool needs_paint(const Window* w) {
    return !w->update.empty() || w->internal_paint || w->ncpaint_pending;
}

bool locked_out(HWND hwnd) {
    HWND l = PS().locked;
    return l && (hwnd == l || IsChild(l, hwnd));
}

// A screen DC for a window area; reuses the class or own DC when the class asks for one.
HDC window_dc(Window* w, POINT origin, const gdi::Region& visible, bool cacheable) {
    // Work on a copy, so that a locked window still gets a valid DC whose drawing is clipped to
    // nothing; callers need no special case for the lock.
    gdi::Region vis = visible;
    if (locked_out(w->hwnd)) vis.set_rect(RECT{0, 0, 0, 0});
    // A CS_OWNDC window keeps one handle for all client DCs. Later calls move its origin and
    // replace its clip, so a second GetDC also changes the DC the first one returned.
    if (cacheable && (w->cls->style & CS_OWNDC)) {
        if (!w->own_dc)
            w->own_dc = gdi::create_screen_dc(origin, vis.get());
        else
            gdi::set_screen_dc_geometry(w->own_dc, origin, vis.get());
        return w->own_dc;
    }
    // The same scheme, with the handle stored in the class: windows of that class share it, and
    // the latest caller's geometry wins.
    if (cacheable && (w->cls->style & CS_CLASSDC)) {
        if (!w->cls->class_dc)
            w->cls->class_dc = gdi::create_screen_dc(origin, vis.get());
        else
            gdi::set_screen_dc_geometry(w->cls->class_dc, origin, vis.get());
        return w->cls->class_dc;
    }
    HDC dc = gdi::create_screen_dc(origin, vis.get());
    // ReleaseDC frees just the handles found in this set, so a DC that is not entered here could
    // not be given back.
    if (dc) PS().common_dcs.insert(dc);
    return dc;
}

// With CS_PARENTDC the clip is the parent's client area with siblings not cut out, so a child may
// draw past its own edges. Without a parent the window falls back to its own client area.
gdi::Region client_visible(Window* w) {
    if (w->cls->style & CS_PARENTDC) {
        Window* p = find_window(w->parent);
        if (p) return visible_region(p->hwnd, Area::Client, ClipChildren::No);
    }
    return visible_region(w->hwnd, Area::Client, ClipChildren::ByStyle);
}

// Takes damage in screen coordinates and stores it relative to the window's top left corner, so
// the stored region stays right when the window moves. For a window at (100,50), damage
// (110,60)-(120,70) is kept as (10,10)-(20,20). Readers must add the window origin back before
// comparing it with screen areas.
void add_update(Window* w, const gdi::Region& screen_area, bool erase, bool frame) {
    gdi::Region part(screen_area);
    part.intersect_rect(w->window);
    if (part.empty()) return;
    // What lies in the window but not in the client area is frame. It sets a flag for WM_NCPAINT
    // if the caller wants frames redrawn; otherwise the damage is cut down to the client area.
    gdi::Region outside(part);
    outside.subtract_rect(w->client);
    if (frame && !outside.empty()) w->ncpaint_pending = true;
    if (!frame) part.intersect_rect(w->client);
    if (part.empty() && !w->ncpaint_pending) return;
    RECT box = part.box();
    discard_saved_bits(w->hwnd, &box);
    part.translate(-w->window.left, -w->window.top);
    pixman_region32_union(w->update.get(), w->update.get(), part.get());
    if (erase) w->erase_pending = true;
    // The task may be blocked in GetMessage, where the new update is found when it searches again.
    scheduler::wake(w->task);
}

// Applies `screen_area` to a window and, unless it clips its children (or `children` says
// otherwise), to the children it covers. A window that does not show has nothing to repaint:
// showing it exposes all it then shows.
enum class Children { ByStyle, All, None };

// Each window clips the same screen area to itself in add_update, so the area goes down the tree
// unchanged. ByStyle is passed on as it is, and each level then decides by its own
// WS_CLIPCHILDREN.
void invalidate_tree(HWND hwnd, const gdi::Region& screen_area, bool erase, bool frame,
                     Children children) {
    Window* w = find_window(hwnd);
    if (!w || !is_really_visible(hwnd)) return;
    add_update(w, screen_area, erase, frame);
    bool down = children == Children::All ||
                (children == Children::ByStyle && !(w->style & WS_CLIPCHILDREN));
    if (!down) return;
    // Walk a copy of the list and look each handle up again, so a change to the children during
    // the recursion cannot upset the loop.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        Window* cw = find_window(c);
        // Children get frame as true even if the parent did not: their borders and captions lie
        // inside the parent's client area and are damaged along with it.
        if (cw && (cw->style & WS_VISIBLE)) invalidate_tree(c, screen_area, erase, true, children);
    }
}

// A null area drops the whole update state, flags included. An area is subtracted from the region
// alone and leaves the pending erase, frame and internal paint flags as they were.
void validate_tree(HWND hwnd, const gdi::Region* screen_area, bool children) {
    Window* w = find_window(hwnd);
    if (!w) return;
    if (!screen_area) {
        w->update.set_rect(RECT{0, 0, 0, 0});
        w->erase_pending = w->internal_paint = w->ncpaint_pending = false;
    } else {
        // Every window has its own origin, so each level shifts its own copy and hands the screen
        // version on to the children.
        gdi::Region rel(*screen_area);
        rel.translate(-w->window.left, -w->window.top);
        pixman_region32_subtract(w->update.get(), w->update.get(), rel.get());
    }
    if (!children) return;
    for (HWND c : w->children) validate_tree(c, screen_area, true);
}

// The client-coordinate rectangle or region argument of the invalidation calls, in screen
// coordinates; the whole client area when both are absent.
gdi::Region screen_area_of(Window* w, LPCRECT rect, HRGN rgn, bool whole_window) {
    // The rectangle takes precedence over the region. A region handle that cannot be looked up
    // leaves the result empty, which is not the same as giving no region at all.
    gdi::Region r;
    if (rect) {
        r.set_rect(*rect);
        r.translate(w->client.left, w->client.top);
    } else if (rgn) {
        if (auto* obj = gdi::lookup<gdi::RegionObject>(rgn)) {
            r = obj->region;
            r.translate(w->client.left, w->client.top);
        }
    } else {
        r.set_rect(whole_window ? w->window : w->client);
    }
    return r;
}

// Sends the paint message directly, parent before children, so painting is finished when the call
// returns, without passing through the message queue.
void paint_now(HWND hwnd, bool children) {
    Window* w = find_window(hwnd);
    if (!w) return;
    if (needs_paint(w) && is_really_visible(hwnd)) SendMessage(hwnd, paint_message(hwnd), 0, 0);
    if (!children) return;
    // The paint handler may have destroyed the window or changed its children: look it up again
    // before reading the list.
    w = find_window(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) paint_now(c, true);
}

}  // namespace

void invalidate_window(HWND hwnd, const gdi::Region* screen_area) {
    Window* w = find_window(hwnd);
    if (!w) return;
    gdi::Region all(w->window);
    add_update(w, screen_area ? *screen_area : all, true, true);
    // A whole-window repaint redraws the frame even where the window has no non-client area.
    if (!screen_area && is_really_visible(hwnd)) w->ncpaint_pending = true;
}

// An icon drawn from its class icon is painted by the system (WM_PAINTICON, which
// DefWindowProc answers); every other window gets WM_PAINT, an icon without one included.
UINT paint_message(HWND hwnd) {
    Window* w = find_window(hwnd);
    // A handle without a window gives WM_PAINT, since the whole && chain is the condition of the
    // choice.
    return w && (w->style & WS_MINIMIZE) && w->cls->icon ? WM_PAINTICON : WM_PAINT;
}

// Walks the tree from the desktop, depth first, and returns the first match, so a parent is
// painted before its children. A hidden window ends its branch. The filter matches that one window
// and not its descendants.
HWND find_paint_window(HTASK task, HWND filter) {
    HWND found = 0;
    auto visit = [&](auto&& self, HWND h) -> void {
        Window* w = find_window(h);
        if (!w || found || !(w->style & WS_VISIBLE)) return;
        // The task is tested per window and does not prune the walk: a window of this task may sit
        // under one that belongs to another.
        if (w->task == task && needs_paint(w) && (!filter || filter == h)) {
            found = h;
            return;
        }
        // A minimized window can itself need painting, but its children are not shown and are
        // passed over.
        if (w->style & WS_MINIMIZE) return;
        for (HWND c : w->children) self(self, c);
    };
    visit(visit, desktop());
    return found;
}

}  // namespace session::user

using namespace session;
using namespace session::user;

void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    // A null window means the entire screen, handed to expose as one rectangle.
    if (!hwnd) {
        const gdi::Surface& s = gdi::screen();
        expose(gdi::Region(RECT{0, 0, s.width, s.height}), 0);
        return;
    }
    Window* w = find_window(hwnd);
    if (!w) return;
    gdi::Region area = screen_area_of(w, rect, 0, false);
    // The caller's rectangle may reach past the client area; cut it here so that it does not
    // damage children beyond that area.
    area.intersect_rect(w->client);
    invalidate_tree(hwnd, area, erase != 0, false, Children::ByStyle);
}

void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    Window* w = find_window(hwnd);
    if (!w) return;
    gdi::Region area = screen_area_of(w, nullptr, rgn, false);
    area.intersect_rect(w->client);
    invalidate_tree(hwnd, area, erase != 0, false, Children::ByStyle);
}

void ValidateRect(HWND hwnd, LPCRECT rect) {
    Window* w = find_window(hwnd);
    if (!w) return;
    // No rectangle clears the flags as well as the region, which validating a rectangle the size
    // of the client area would not do.
    if (!rect) {
        validate_tree(hwnd, nullptr, false);
        return;
    }
    gdi::Region area = screen_area_of(w, rect, 0, false);
    validate_tree(hwnd, &area, false);
}

void ValidateRgn(HWND hwnd, HRGN rgn) {
    Window* w = find_window(hwnd);
    if (!w) return;
    if (!rgn) {
        validate_tree(hwnd, nullptr, false);
        return;
    }
    gdi::Region area = screen_area_of(w, nullptr, rgn, false);
    validate_tree(hwnd, &area, false);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    // The stored region goes from window to screen coordinates, is cut to the client area, and its
    // box is then shifted to client coordinates. A frame-only update therefore reports an empty
    // rectangle and FALSE.
    gdi::Region r(w->update);
    r.translate(w->window.left, w->window.top);
    r.intersect_rect(w->client);
    RECT box = r.empty() ? RECT{0, 0, 0, 0} : r.box();
    if (!r.empty()) OffsetRect(&box, -w->client.left, -w->client.top);
    if (rect) *rect = box;
    if (erase && w->erase_pending && !r.empty()) {
        HDC dc = GetDC(hwnd);
        // The pending erase is dropped only when the procedure answers nonzero; otherwise
        // BeginPaint still asks for it. The window is looked up again because the handler may
        // destroy it.
        if (SendMessage(hwnd, WM_ERASEBKGND, dc, 0))
            if (Window* again = find_window(hwnd)) again->erase_pending = false;
        ReleaseDC(hwnd, dc);
    }
    return r.empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
    Window* w = find_window(hwnd);
    auto* obj = gdi::lookup<gdi::RegionObject>(rgn);
    if (!w || !obj) return 0;  // ERROR
    gdi::Region r(w->update);
    // Window to client coordinates in one shift: with the window at x 100 and its client area at
    // 104, a stored x of 10 becomes 6.
    r.translate(w->window.left - w->client.left, w->window.top - w->client.top);
    r.intersect_rect(
        RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
    obj->region = r;
    return r.complexity();
}

void UpdateWindow(HWND hwnd) {
    paint_now(hwnd, false);
}

// The steps run in a fixed order: invalidate, validate, then paint, so an immediate paint sees the
// result of the other flags. RDW_ALLCHILDREN wins if RDW_NOCHILDREN is given too.
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN rgn, UINT flags) {
    if (!hwnd) hwnd = desktop();
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    Children children = (flags & RDW_ALLCHILDREN)  ? Children::All
                        : (flags & RDW_NOCHILDREN) ? Children::None
                                                   : Children::ByStyle;
    bool frame = (flags & RDW_FRAME) != 0;
    // The frame is covered just when no rectangle or region narrows the call; then the area is the
    // whole window in place of the client area.
    gdi::Region area = screen_area_of(w, rect, rgn, frame && !rect && !rgn);
    if (flags & RDW_INVALIDATE) {
        invalidate_tree(hwnd, area, (flags & RDW_ERASE) != 0, frame, children);
        if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
    }
    if (flags & RDW_VALIDATE) {
        validate_tree(hwnd, (rect || rgn) ? &area : nullptr, children == Children::All);
        if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) paint_now(hwnd, children != Children::None);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = find_window(hwnd);
    if (!w || !ps) return 0;
    HideCaret(hwnd);
    // The frame goes first. Its flag is cleared before the send so that a new request made by the
    // handler is kept, and the window is looked up again because the handler may destroy it.
    if (w->ncpaint_pending) {
        w->ncpaint_pending = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        w = find_window(hwnd);
        if (!w) return 0;
    }
    // Take the damage after WM_NCPAINT, so anything invalidated by that handler is part of this
    // paint.
    gdi::Region update(w->update);
    update.translate(w->window.left, w->window.top);
    update.intersect_rect(w->client);
    bool erase = w->erase_pending;
    // Clear the state before any drawing or erasing. What the program invalidates from here on
    // forms a new update and brings another paint message.
    w->update.set_rect(RECT{0, 0, 0, 0});
    w->erase_pending = w->internal_paint = false;
    // DispatchMessage resets this before the call and checks it afterwards; left unset, it would
    // throw the window's pending updates away.
    w->painted = true;
    gdi::Region vis = client_visible(w);
    // The DC is limited to what is both visible and damaged, while rcPaint is the box of the
    // damage alone and may be larger than what can be drawn.
    vis.intersect(update);
    HDC dc = window_dc(w, POINT{w->client.left, w->client.top}, vis, true);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    if (!update.empty()) {
        ps->rcPaint = update.box();
        OffsetRect(&ps->rcPaint, -w->client.left, -w->client.top);
    }
    ps->fErase = TRUE;
    if (erase && !vis.empty()) {
        // The erase message receives the clipped DC made above, so the background is filled within
        // the damaged part only.
        UINT msg = paint_message(hwnd) == WM_PAINTICON ? WM_ICONERASEBKGND : WM_ERASEBKGND;
        ps->fErase = SendMessage(hwnd, msg, dc, 0) ? FALSE : TRUE;
    }
    return dc;
}

// Undoes BeginPaint: gives the DC back, then shows the caret hidden there. An own or class DC
// survives, because ReleaseDC leaves those alone.
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps) ReleaseDC(hwnd, ps->hdc);
    ShowCaret(hwnd);
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        const gdi::Surface& s = gdi::screen();
        gdi::Region all(RECT{0, 0, s.width, s.height});
        HDC dc = gdi::create_screen_dc(POINT{0, 0}, all.get());
        if (dc) PS().common_dcs.insert(dc);
        return dc;
    }
    Window* w = find_window(hwnd);
    if (!w) return 0;
    return window_dc(w, POINT{w->client.left, w->client.top}, client_visible(w), true);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(0);
    Window* w = find_window(hwnd);
    if (!w) return 0;
    gdi::Region vis = visible_region(hwnd, Area::Window, ClipChildren::ByStyle);
    // Not cacheable: an own or class DC carries client geometry, and moving it to the window's
    // corner would disturb its holder. The DC is a fresh one that ReleaseDC must free.
    return window_dc(w, POINT{w->window.left, w->window.top}, vis, false);
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    if (!hwnd) return GetDC(0);
    Window* w = find_window(hwnd);
    if (!w) return 0;
    bool whole = (flags & DCX_WINDOW) != 0;
    ClipChildren kids = (flags & DCX_CLIPCHILDREN) ? ClipChildren::Yes : ClipChildren::ByStyle;
    gdi::Region vis;
    // DCX_PARENTCLIP replaces the window's own visible region with the parent's, though the origin
    // below still comes from this window.
    if ((flags & DCX_PARENTCLIP) && find_window(w->parent))
        vis = visible_region(w->parent, Area::Client, ClipChildren::No);
    else
        vis = visible_region(hwnd, whole ? Area::Window : Area::Client, kids);
    // The clip region is combined without a shift, so it is taken in the same screen coordinates
    // as the visible region.
    if (auto* obj = gdi::lookup<gdi::RegionObject>(clip)) {
        if (flags & DCX_INTERSECTRGN) vis.intersect(obj->region);
        if (flags & DCX_EXCLUDERGN)
            pixman_region32_subtract(vis.get(), vis.get(), obj->region.get());
    }
    POINT origin =
        whole ? POINT{w->window.left, w->window.top} : POINT{w->client.left, w->client.top};
    return window_dc(w, origin, vis, !(flags & DCX_CACHE) && !whole);
}

int ReleaseDC(HWND hwnd, HDC dc) {
    Window* w = find_window(hwnd);
    // Own and class DCs last beyond a single use: report success and keep them.
    if (w && (dc == w->own_dc || (w->cls && dc == w->cls->class_dc))) return 1;
    auto& dcs = PS().common_dcs;
    auto it = dcs.find(dc);
    if (it == dcs.end()) return 0;
    dcs.erase(it);
    gdi::delete_screen_dc(dc);
    return 1;
}

void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip) {
    Window* w = find_window(hwnd);
    if (!w || (dx == 0 && dy == 0)) return;
    HideCaret(hwnd);
    RECT area{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    if (scroll) IntersectRect(&area, &area, scroll);
    if (clip) IntersectRect(&area, &area, clip);
    // Both optional rectangles are in client coordinates, so clipping is done first and the shift
    // to the screen comes after.
    OffsetRect(&area, w->client.left, w->client.top);
    gdi::Region vis = client_visible(w);
    vis.intersect_rect(area);
    // Copy just the pixels whose source and target are both visible. With an area from x 0 to 100
    // and dx 10, the visible part shifted is 10 to 110, cut to 10 to 100; the strip from 0 to 10
    // is left to repaint.
    gdi::Region dest(vis);
    dest.translate(dx, dy);
    dest.intersect(vis);
    gdi::screen_copy(area, POINT{area.left + dx, area.top + dy}, dest.get());
    // Pending updates inside the area move with the bits.
    gdi::Region moving(w->update);
    moving.translate(w->window.left, w->window.top);
    moving.intersect_rect(area);
    // Damage at 20 to 30 is removed from its old place and, with dx 10, added again at 30 to 40,
    // since the stale pixels were copied there.
    validate_tree(hwnd, &moving, false);
    moving.translate(dx, dy);
    moving.intersect_rect(area);
    // To repaint: whatever the copy could not fill, plus the damage that moved.
    gdi::Region fresh(area);
    pixman_region32_subtract(fresh.get(), fresh.get(), dest.get());
    pixman_region32_union(fresh.get(), fresh.get(), moving.get());
    invalidate_tree(hwnd, fresh, true, false, Children::None);
    // Children move only when the whole client area scrolls. Positions are relative to the parent:
    // a child at (10,40) scrolled by dy -16 goes to (10,24).
    if (!scroll) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids) {
            Window* cw = find_window(c);
            if (!cw) continue;
            RECT r = rect_in_parent(cw);
            SetWindowPos(c, 0, r.left + dx, r.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        }
    }
    ShowCaret(hwnd);
}

BOOL LockWindowUpdate(HWND hwnd) {
    PaintState& p = PS();
    // One lock at a time: a second window is refused until a call with zero releases the first.
    if (hwnd && p.locked) return FALSE;
    if (hwnd && !find_window(hwnd)) return FALSE;
    HWND was = p.locked;
    // Release the lock before asking for the redraw, so that DCs obtained for it are no longer
    // empty. The full redraw makes up for drawing that was clipped away meanwhile.
    p.locked = hwnd;
    if (!hwnd && was)
        RedrawWindow(was, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}
