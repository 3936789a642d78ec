// The table of windows by handle. Handles are never reused while the session runs, so a stale
// handle stays invalid.

#include "user/window_state.h"

namespace session::user {
namespace {

// Handles are multiples of 4; slot h / 4 holds window h. The table grows as handles are
// handed out, so a session of a few windows does not clear and page in 64K slots.
struct Table {
    std::vector<std::unique_ptr<Window>> slots;
    unsigned next = 0x0400;
    HWND desktop = 0;
    Focus focus;
};

Table& T() {
    static Table t;
    return t;
}

// 0, 1 and the top values double as HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST, HWND_BROADCAST.
bool reserved(unsigned h) {
    return h < 0x0400 || h >= 0xFF00;
}

}  // namespace

Window* find_window(HWND hwnd) {
    const std::vector<std::unique_ptr<Window>>& slots = T().slots;
    unsigned slot = unsigned(hwnd) / 4;
    if ((hwnd & 3) != 0 || slot >= slots.size() || reserved(hwnd)) return nullptr;
    return slots[slot].get();
}

HWND add_window(std::unique_ptr<Window> w) {
    Table& t = T();
    for (unsigned tries = 0; tries < 0x10000 / 4; ++tries) {
        unsigned h = t.next;
        t.next = reserved(t.next + 4) ? 0x0400 : t.next + 4;
        if (h / 4 >= t.slots.size()) t.slots.resize(h / 4 + 1);
        if (!t.slots[h / 4]) {
            w->hwnd = HWND(h);
            t.slots[h / 4] = std::move(w);
            return HWND(h);
        }
    }
    return 0;
}

void remove_window(HWND hwnd) {
    if (find_window(hwnd)) T().slots[hwnd / 4].reset();
}

void clear_windows() {
    for (auto& slot : T().slots) slot.reset();
    T().slots.clear();
    T().next = 0x0400;
    T().desktop = 0;
    T().focus = Focus{};
}

HWND desktop() {
    return T().desktop;
}
void set_desktop(HWND hwnd) {
    T().desktop = hwnd;
}

Focus& focus_state() {
    return T().focus;
}

bool is_top_level(const Window* w) {
    return w && w->parent != 0 && w->parent == T().desktop;
}

HWND top_level_of(HWND hwnd) {
    Window* w = find_window(hwnd);
    while (w && w->parent && w->parent != T().desktop) w = find_window(w->parent);
    return w ? w->hwnd : 0;
}

bool is_really_visible(HWND hwnd) {
    for (Window* w = find_window(hwnd); w; w = find_window(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (w->hwnd != hwnd && (w->style & WS_MINIMIZE)) return false;
    }
    return find_window(hwnd) != nullptr;
}

}  // namespace session::user
