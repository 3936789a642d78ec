// The contract between the session and whoever drives it (the headless driver, the SDL
// front-end, the test harness): boot, clock, input, running until idle, and looking at windows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win16/types.h"

namespace session::driver {

struct BootOptions {
    int width = 640;
    int height = 480;
    // Virtual clock: time moves only through advance_clock. Otherwise it follows the host's
    // monotonic clock.
    bool virtual_clock = true;
};

// Starts an empty session: screen, system task with the desktop window, no programs.
void boot(const BootOptions& options);
// Ends every task and frees every table; boot may be called again afterwards.
void shutdown();
bool is_running();
// Set when a program ended the session with ExitWindows (every window agreed); the front-end
// then calls shutdown, and boots again when a restart was asked for (EW_RESTARTWINDOWS).
bool end_requested();
bool restart_requested();

// Starts a task running `body` on its own thread under the baton. `module` names it (the
// owning module name shown in window dumps and returned by GetModuleFileName later).
HTASK spawn_task(const std::string& module, HINSTANCE instance, std::function<void()> body);

// Runs ready tasks until every task waits for a message and no timer is due.
void run_until_idle();
// Likewise, for at most `max_ms` milliseconds of host time (the interactive front-end, so that
// a busy program cannot hold input back); false when the session was not idle by then.
bool run_until_idle_within(unsigned max_ms);
// Advances the virtual clock by `ms`, firing what becomes due in time order and running until
// idle at each step.
void advance_clock(DWORD ms);
DWORD tick_count();
// Milliseconds until the next timer is due, or -1 when none is pending (interactive loop).
long next_timer_due_in();

// Input, as a keyboard and mouse driver report it; virtual keys of a US keyboard.
void key_event(BYTE vk, bool down);
void mouse_move(int x, int y);
enum class MouseButton { Left, Middle, Right };
void mouse_button(MouseButton button, bool down, int x, int y);
POINT cursor_pos();
// The image of the current cursor (SetCursor) and its hot spot, for the front-end to draw.
HCURSOR current_cursor();

unsigned beep_count();

// The desktop pattern of WIN.INI ([Desktop] Pattern=): eight rows of 8 pixels, set bits drawn
// in the window-text colour over COLOR_BACKGROUND; nullptr for none. Repaints the desktop.
void set_desktop_pattern(const BYTE* rows);
// The width of an icon's cell (WIN.INI [desktop] IconSpacing=; SM_CXICONSPACING), at least an
// icon's width.
void set_icon_spacing(int pixels);

// What a list box, or a combo box's list, holds: the item count, the selected item (the caret
// item of a multiple-selection list; -1 for none) and the items' texts (empty texts for a list
// without strings).
struct ListContents {
    int count = 0;
    int selection = -1;
    std::vector<std::string> items;
};

struct WindowInfo {
    HWND hwnd;
    HWND parent;
    HWND owner;
    std::string class_name;
    std::string title;
    int id;
    RECT window_rect;
    RECT client_rect;  // screen coordinates
    DWORD style;
    DWORD ex_style;
    bool visible, enabled, minimized, maximized, focus, active;
    std::string module;
    int z_order;                       // 0 = topmost among its siblings
    std::optional<ListContents> list;  // a list box's or combo box's items
};
// Visits every window, top-level windows and then their children depth first, in z-order.
void for_each_window(const std::function<void(const WindowInfo&)>& visit);

}  // namespace session::driver
