// The driver side of the session: boot and shutdown, the clock, input injection, running until
// idle, and the window list for dumps.
#include "user/driver.h"

#include <chrono>

#include "gdi/screen.h"
#include "kernel/clock.h"
#include "kernel/resource.h"
#include "kernel/scheduler.h"
#include "user/controls/listbox.h"
#include "user/desktop.h"
#include "user/extension_points.h"
#include "user/icon_title.h"
#include "user/input.h"
#include "user/task_switch.h"
#include "user/window_state.h"

namespace session::user {

// Starts, drives and ends a session on top of the scheduler, the clock, the screen and the window
// tables. boot resets these, installs the task hooks and spawns the system task, which creates the
// desktop and pumps its messages; after that the driver injects input or moves the clock and lets
// the tasks run until idle. The input functions do not run the session themselves, so a caller
// does that next. The running, end and restart flags live in the single object returned here.
SessionFlags& session_flags() {
    static SessionFlags f;
    return f;
}

namespace {

void on_task_exit(HTASK task) {
    // The windows are destroyed while the task's timers, hooks and queue still exist; the queue
    // goes last.
    destroy_task_windows(task);
    kill_task_timers(task);
    drop_task_hooks(task);
    drop_queue(task);
}

void clear_tables() {
    clear_windows();
    clear_classes();
    clear_queues();
    clear_timers();
    clear_hooks();
    clear_input();
    clear_task_switch();
    clear_saved_bits();
    set_desktop_pattern(nullptr);
    reset_system_metrics();
}

// The system task: owns the desktop and runs its message loop for the whole session.
void system_task() {
    // The desktop comes first because the start functions run by run_session_start are promised
    // that it exists.
    create_desktop(GetCurrentTask());
    register_switch_box_class();
    register_icon_title_class();
    run_session_start();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace
}  // namespace session::user

namespace session::driver {

using namespace session::user;

void boot(const BootOptions& options) {
    // Booting over a live session ends that one first, so its tasks do not outlive the tables
    // cleared below.
    if (session_flags().running) shutdown();
    scheduler::reset();
    clock::reset(options.virtual_clock);
    gdi::reset_gdi();
    gdi::init_screen(options.width, options.height);
    clear_tables();
    // Both hooks are in place before the first task is spawned.
    scheduler::set_task_exit_hook(on_task_exit);
    scheduler::set_idle_check(wake_due_timers);
    // The end and restart flags of the previous session are dropped here, not in shutdown.
    session_flags() = SessionFlags{};
    session_flags().running = true;
    // Programs' own icons and cursors come from their module resources.
    install_resource_image_loader();
    set_system_bitmap_maker(system_bitmap);
    scheduler::spawn("SYSTEM", 0, system_task);
    // Runs the system task up to its first wait, so the desktop and the global classes exist when
    // boot returns.
    scheduler::run_until_idle();
}

void shutdown() {
    // Tasks end before the tables are cleared, since on_task_exit still works on those tables.
    scheduler::shutdown();
    clear_tables();
    // The end and restart flags stay as they are, so restart_requested can still be asked after a
    // shutdown.
    session_flags().running = false;
}

bool is_running() {
    return session_flags().running && !session_flags().end;
}
bool end_requested() {
    return session_flags().end;
}
bool restart_requested() {
    return session_flags().restart;
}

HTASK spawn_task(const std::string& module, HINSTANCE instance, std::function<void()> body) {
    return scheduler::spawn(module, instance, std::move(body));
}

void run_until_idle() {
    scheduler::run_until_idle();
}

bool run_until_idle_within(unsigned max_ms) {
    // The monotonic clock keeps changes of the host's time of day from stretching or cutting the
    // limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
    bool late = false;
    scheduler::run_until_idle_or(
        [&] { return late = std::chrono::steady_clock::now() >= deadline; });
    return !late;
}

// The clock jumps from one timer falling due to the next, settling the session at each, so a
// long wait costs one settle per timer that fires. The session's time is 64-bit; the tick count
// wraps underneath it.
void advance_clock(DWORD ms) {
    const std::uint64_t target = clock::session_ms() + ms;
    for (;;) {
        // From 1000, advancing by 100 with timers due at 1030 and 1100: the clock is set to 1030,
        // then to 1100, since a timer due exactly at the target still fires here. One due at 1150
        // ends the loop, and the clock stops at 1100.
        const long next = ms_to_timer_falling_due();
        const std::uint64_t at = clock::session_ms() + std::uint64_t(next);
        // The test for a negative value must stay: -1 for no timer would otherwise make `at` one
        // millisecond before now.
        if (next < 0 || at > target) break;
        clock::set_virtual_time(at);
        scheduler::run_until_idle();
    }
    clock::set_virtual_time(target);
    scheduler::run_until_idle();
}

DWORD tick_count() {
    return clock::now();
}

long next_timer_due_in() {
    return ms_to_next_timer();
}

void key_event(BYTE vk, bool down) {
    inject_key(vk, down);
}

void mouse_move(int x, int y) {
    inject_mouse_move(x, y);
}

void mouse_button(MouseButton button, bool down, int x, int y) {
    int b = button == MouseButton::Left ? 0 : button == MouseButton::Middle ? 1 : 2;
    inject_mouse_button(b, down, x, y);
}

POINT cursor_pos() {
    return cursor_position();
}

HCURSOR current_cursor() {
    return cursor_image();
}

unsigned beep_count() {
    return beeps();
}

void set_desktop_pattern(const BYTE* rows) {
    // The full name is needed; the bare one would find this function and recurse without end.
    session::user::set_desktop_pattern(rows);
}

void set_icon_spacing(int pixels) {
    session::user::set_icon_spacing(pixels);
}

namespace {

std::optional<ListContents> list_of(HWND hwnd) {
    auto contents = controls::list_contents(hwnd);
    return contents ? contents : controls::combo_contents(hwnd);
}

void visit_tree(HWND parent, const std::function<void(const WindowInfo&)>& visit) {
    Window* p = find_window(parent);
    if (!p) return;
    // Works on a copy, because the visitor may create or destroy windows; each handle is looked up
    // again before use.
    std::vector<HWND> children = p->children;
    int z = 0;
    for (HWND h : children) {
        Window* w = find_window(h);
        if (!w || w->title_of) continue;  // an icon's title is part of the icon
        WindowInfo info{};
        info.hwnd = h;
        // Top-level windows report parent 0, so the desktop does not show up as a parent.
        info.parent = is_top_level(w) ? 0 : w->parent;
        info.owner = w->owner;
        info.class_name = w->cls ? w->cls->name : "";
        info.title = w->text;
        // A top-level window keeps its menu in the id word, so only children have an id to report.
        info.id = (w->style & WS_CHILD) ? w->id : 0;
        info.window_rect = w->window;
        info.client_rect = w->client;
        info.style = w->style;
        info.ex_style = w->ex_style;
        info.visible = is_really_visible(h);
        info.enabled = !(w->style & WS_DISABLED);
        info.minimized = (w->style & WS_MINIMIZE) != 0;
        info.maximized = (w->style & WS_MAXIMIZE) != 0;
        info.focus = focus_state().focus == h;
        info.active = focus_state().active == h;
        const std::string* module = scheduler::module_of(w->task);
        info.module = module ? *module : "";
        // Counted only for reported windows, so skipped icon titles leave no gaps.
        info.z_order = z++;
        info.list = list_of(h);
        visit(info);
        // Goes by handle: if the visitor destroyed the window, the lookup fails and the recursion
        // ends there.
        visit_tree(h, visit);
    }
}

}  // namespace

void for_each_window(const std::function<void(const WindowInfo&)>& visit) {
    visit_tree(desktop(), visit);
}

}  // namespace session::driver
