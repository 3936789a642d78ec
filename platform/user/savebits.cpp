// CS_SAVEBITS: the screen under a popup of such a class is kept when it shows and put back when
// it hides, so the windows below need not repaint. A save is dropped as soon as anything below
// may have changed (another window moved or was invalidated in that area).
#include <cstring>

#include "user/window_state.h"

namespace session::user {
namespace {

std::vector<HWND>& savers() {
    static std::vector<HWND> list;
    return list;
}

void drop(Window* w) {
    w->saved_bits.clear();
    w->saved_bits.shrink_to_fit();
    auto& list = savers();
    list.erase(std::remove(list.begin(), list.end(), w->hwnd), list.end());
}

bool in_tree(HWND hwnd, HWND root) {
    return hwnd == root || IsChild(root, hwnd);
}

}  // namespace

void save_bits_under(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !is_top_level(w) || !(w->cls->style & CS_SAVEBITS)) return;
    const gdi::Surface& s = gdi::screen();
    RECT r = w->window;
    RECT screen{0, 0, s.width, s.height};
    if (!IntersectRect(&r, &r, &screen)) return;
    w->saved_rect = r;
    int width = r.right - r.left;
    w->saved_bits.resize(size_t(width) * size_t(r.bottom - r.top));
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&w->saved_bits[size_t(y - r.top) * size_t(width)],
                    &s.pixels[size_t(y) * size_t(s.width) + size_t(r.left)], size_t(width) * 4);
    savers().push_back(hwnd);
}

bool restore_saved_bits(HWND hwnd, const gdi::Region& area) {
    Window* w = find_window(hwnd);
    if (!w || w->saved_bits.empty()) return false;
    gdi::Surface& s = gdi::screen();
    RECT r = w->saved_rect;
    int width = r.right - r.left;
    gdi::Region outside(area);
    outside.subtract_rect(r);
    if (!outside.empty()) {
        drop(w);
        return false;
    }
    int n = 0;
    const pixman_box32_t* boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t*>(area.get()), &n);
    for (int i = 0; i < n; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            std::memcpy(
                &s.pixels[size_t(y) * size_t(s.width) + size_t(boxes[i].x1)],
                &w->saved_bits[size_t(y - r.top) * size_t(width) + size_t(boxes[i].x1 - r.left)],
                size_t(boxes[i].x2 - boxes[i].x1) * 4);
    drop(w);
    return true;
}

void discard_saved_bits(HWND changed, const RECT* area) {
    std::vector<HWND> list = savers();
    for (HWND h : list) {
        Window* w = find_window(h);
        if (!w) continue;
        if (changed && in_tree(changed, h)) {
            if (!area) drop(w);  // the saver itself moved or changed shape
            continue;
        }
        RECT overlap;
        if (!area || IntersectRect(&overlap, area, &w->saved_rect)) drop(w);
    }
}

void forget_saved_bits(HWND hwnd) {
    auto& list = savers();
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

void clear_saved_bits() {
    savers().clear();
}

}  // namespace session::user
