// Visible regions: what part of a window shows on the one framebuffer, with ancestors' client
// areas, siblings above (WS_CLIPSIBLINGS; always for top-level windows) and children
// (WS_CLIPCHILDREN) cut away. Exposing an area marks it for repainting in the windows it touches.
#include "gdi/screen.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Stops as soon as nothing is left: of many windows stacked in one place, each lower one is
// covered by the first above it.
void subtract_siblings_above(gdi::Region& r, const Window* w) {
    for (const Window* c = w; c && c->parent; c = find_window(c->parent)) {
        Window* p = find_window(c->parent);
        if (!p) break;
        if (is_top_level(c) || (c->style & WS_CLIPSIBLINGS)) {
            for (HWND s : p->children) {
                if (s == c->hwnd) break;
                Window* sw = find_window(s);
                if (sw && (sw->style & WS_VISIBLE)) r.subtract_rect(sw->window);
                if (r.empty()) return;
            }
        }
        if (!is_top_level(c)) r.intersect_rect(p->client);
    }
}

template <class Visit>
void walk(HWND hwnd, const Visit& visit) {
    Window* w = find_window(hwnd);
    if (!w) return;
    visit(w);
    std::vector<HWND> children = w->children;
    for (HWND c : children) walk(c, visit);
}

void expose_in(const gdi::Region& area, HWND root, HWND skip) {
    walk(root, [&](Window* w) {
        if (skip && (w->hwnd == skip || IsChild(skip, w->hwnd))) return;
        if (!is_really_visible(w->hwnd)) return;
        gdi::Region part = visible_region(w->hwnd, Area::Window, ClipChildren::ByStyle);
        part.intersect(area);
        if (!part.empty()) invalidate_window(w->hwnd, &part);
    });
}

}  // namespace

gdi::Region visible_region(HWND hwnd, Area area, ClipChildren clip) {
    gdi::Region r;
    Window* w = find_window(hwnd);
    if (!w || !is_really_visible(hwnd)) return r;
    const gdi::Surface& screen = gdi::screen();
    r.set_rect(area == Area::Window || (w->style & WS_MINIMIZE) ? w->window : w->client);
    r.intersect_rect(RECT{0, 0, screen.width, screen.height});
    subtract_siblings_above(r, w);
    bool kids = clip == ClipChildren::Yes ||
                (clip == ClipChildren::ByStyle && (w->style & WS_CLIPCHILDREN));
    if (kids && !(w->style & WS_MINIMIZE)) {
        for (HWND c : w->children) {
            Window* cw = find_window(c);
            if (!cw || !(cw->style & WS_VISIBLE)) continue;
            // A child shows only inside its parent's client area; the part of it that sticks out
            // over the frame is not there, and the frame under it still belongs to the parent.
            RECT shown;
            if (IntersectRect(&shown, &cw->window, &w->client)) r.subtract_rect(shown);
        }
    }
    return r;
}

void expose(const gdi::Region& area, HWND skip) {
    if (area.empty()) return;
    expose_in(area, desktop(), skip);
}

void expose_subtree(const gdi::Region& area, HWND root) {
    if (area.empty()) return;
    expose_in(area, root, 0);
}

}  // namespace session::user
