// The behaviour other parts of USER plug into the window system.
#include "user/extension_points.h"

#include <vector>

namespace session::user {
namespace {

// Holds the handlers that menu, control and dialog code installs for the window system, in one
// static object that nothing here clears, so they carry over from one session to the next. A
// setter replaces the whole previous set, while start functions add up and run in the order added.
struct Points {
    MenuCommandFn menu_command = nullptr;
    MenuBarHooks menu_bar;
    ScrollBarHooks scroll_bars;
    std::vector<SessionStartFn> starts;
};

Points& P() {
    // Built on first use, so handlers can be installed during static initialisation in another
    // file.
    static Points p;
    return p;
}

}  // namespace

void set_menu_command_handler(MenuCommandFn fn) {
    P().menu_command = fn;
}
void set_scroll_bar_hooks(const ScrollBarHooks& hooks) {
    P().scroll_bars = hooks;
}

const ScrollBarHooks& scroll_bar_hooks() {
    return P().scroll_bars;
}

void set_menu_bar_hooks(const MenuBarHooks& hooks) {
    P().menu_bar = hooks;
}

void add_session_start(SessionStartFn fn) {
    for (SessionStartFn f : P().starts)
        if (f == fn) return;
    P().starts.push_back(fn);
}

MenuCommandFn menu_command_handler() {
    return P().menu_command;
}
const MenuBarHooks& menu_bar_hooks() {
    return P().menu_bar;
}

void run_session_start() {
    // A start function must not add a new one, as growing the vector would invalidate this loop.
    for (SessionStartFn f : P().starts) f();
}

}  // namespace session::user
