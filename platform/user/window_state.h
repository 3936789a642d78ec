// The window system's own records: classes, windows, per-task queues, timers and hooks, and the
// session-wide state (active, focus, capture). Internal to platform/user.
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "gdi/region_value.h"
#include "gdi/screen.h"
#include "win16/procs.h"
#include "win16/rect.h"
#include "win16/user.h"

namespace session::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    FARPROC proc = 0;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance = 0;
    HMODULE module = 0;  // the registering instance's module, which owns the class
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menu_name;
    bool global = false;
    std::vector<BYTE> extra;
    int windows = 0;  // windows of the class alive
    HDC class_dc = 0;
};

struct Property {
    std::string name;  // "#n" for an atom
    ATOM atom = 0;
    HANDLE data = 0;
};

struct Window {
    HWND hwnd = 0;
    WindowClass* cls = nullptr;
    HTASK task = 0;
    HINSTANCE instance = 0;
    HWND parent = 0;  // the desktop for top-level windows; 0 only for the desktop itself
    HWND owner = 0;
    std::vector<HWND> children;  // z-order, topmost first
    RECT window{};               // screen coordinates
    RECT client{};               // screen coordinates
    DWORD style = 0;
    DWORD ex_style = 0;
    WORD id = 0;  // control id, or the menu of a top-level window
    std::string text;
    FARPROC proc = 0;
    std::vector<BYTE> extra;
    std::vector<Property> props;
    gdi::Region update;  // window-relative coordinates (origin at window.left/top)
    bool erase_pending = false;
    bool ncpaint_pending = false;
    bool internal_paint = false;
    bool painted = false;  // BeginPaint was called during the current WM_PAINT
    RECT normal{};         // restored rectangle, parent client coordinates
    bool restore_maximized = false;
    bool hidden_by_owner = false;  // hidden while its owner is an icon
    bool nc_active = false;
    std::vector<std::uint32_t> saved_bits;  // CS_SAVEBITS: the screen under the window
    RECT saved_rect{};                      // the screen rectangle saved_bits were taken from
    HWND last_active_popup = 0;
    HWND title_window = 0;  // an icon's title window
    HWND title_of = 0;      // for a title window: its icon
    HDC own_dc = 0;
    bool destroying = false;
};

// A message sent by one task to another's window, waiting for its result.
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    HTASK sender;
    HTASK receiver;
    LRESULT result = 0;
    bool replied = false;
    bool done = false;
};

struct TaskQueue {
    HTASK task = 0;
    std::deque<MSG> posted;
    std::deque<SentMessage*> incoming;   // sends waiting to be handled
    std::vector<SentMessage*> handling;  // sends being handled now, innermost last
    bool quit = false;
    int quit_code = 0;
    DWORD last_time = 0;
    DWORD last_pos = 0;
};

struct Timer {
    HWND hwnd = 0;
    UINT id = 0;
    HTASK task = 0;
    UINT elapse = 0;
    DWORD due = 0;
    FARPROC proc = 0;
    bool caret = false;      // the caret's blink, handled inside the queue
    bool signalled = false;  // its task was woken for the current period
};

struct Hook {
    HHOOK handle = 0;
    int id = 0;
    FARPROC proc = 0;
    HTASK task = 0;  // 0: system-wide
};

// ---- Window table ----
Window* find_window(HWND hwnd);
HWND add_window(std::unique_ptr<Window> w);
void remove_window(HWND hwnd);
void clear_windows();
HWND desktop();
void set_desktop(HWND hwnd);

// ---- Classes ----
WindowClass* find_class(LPCSTR name, HINSTANCE instance);
void clear_classes();

// ---- Queues ----
TaskQueue* queue_of(HTASK task);  // created on first use
void drop_queue(HTASK task);
void clear_queues();
// Handles every send waiting for the current task; true when one was handled.
bool handle_incoming_sends();
// Calls the window procedure of a window (no hooks): the result, or 0 for a window gone.
LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Posts to a task's queue (wakes it); false when the queue is full or the task is gone.
bool post_to_task(HTASK task, const MSG& msg);
// SendMessage's delivery inside the receiving task: WH_CALLWNDPROC hooks, then the procedure.
LRESULT deliver_sent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Input (input.cpp) ----
// The next input message of the system queue if it belongs to `task` and matches the filter.
bool take_input(HTASK task, MSG* out, HWND filter, UINT min, UINT max, bool remove);
// True when the head of the system queue is for `task`.
bool input_waiting_for(HTASK task);
POINT cursor_position();
// Alt went down and up with no other key or button between (it then opens the menu bar).
bool menu_key_alone();
void clear_input();

// ---- Painting (paint.cpp) ----
// A window of `task` (or `filter`) with something to paint, parents before children; 0 if none.
HWND find_paint_window(HTASK task, HWND filter);
// WM_PAINTICON for an icon drawn from its class icon, WM_PAINT otherwise.
UINT paint_message(HWND hwnd);

// ---- Geometry (geometry.cpp) ----
// Puts `child` into its parent's z-order after `after` (HWND_TOP / HWND_BOTTOM or a sibling).
void link_child(Window* parent, HWND child, HWND after);
void unlink_child(Window* w);
// Moves a window (and its descendants) to `rect` (screen), with WM_NCCALCSIZE for the client
// (wParam TRUE with `pos` when SetWindowPos places it).
void place_window(HWND hwnd, const RECT& rect, WINDOWPOS* pos = nullptr);
// The window rectangle relative to its parent's client area.
RECT rect_in_parent(const Window* w);
// WM_GETMINMAXINFO with the defaults filled in (maximized over the parent's client area with the
// frame outside it; the minimum tracking size of the system metrics).
MINMAXINFO min_max_info(HWND hwnd);
// The window under `pt` beneath `hwnd`, for a hit test that answered HTTRANSPARENT: a sibling
// further down the z-order (or its child there), else the parent.
HWND window_below(HWND hwnd, POINT pt);
// The client rectangle DefWindowProc computes for a window rectangle (non-client metrics).
RECT default_client_rect(const Window* w, const RECT& window);

// ---- Visible regions and invalidation (visible.cpp, paint.cpp) ----
enum class Area { Window, Client };
enum class ClipChildren { No, Yes, ByStyle };
// The part of a window's area that shows on the screen, in screen coordinates.
gdi::Region visible_region(HWND hwnd, Area area, ClipChildren clip);
// Marks `screen_area` for repainting in every window it touches (except the subtree `skip`).
void expose(const gdi::Region& screen_area, HWND skip);
// The same for the windows of the subtree `root` only.
void expose_subtree(const gdi::Region& screen_area, HWND root);
// Adds `screen_area` (or the whole window) to a window's update region, to be erased and with
// the frame repainted.
void invalidate_window(HWND hwnd, const gdi::Region* screen_area);

// ---- Saved screen bits (savebits.cpp) ----
void save_bits_under(HWND hwnd);
// Puts the saved screen back over `area` (screen coordinates); false when there is no valid
// save covering it (the caller then exposes the area).
bool restore_saved_bits(HWND hwnd, const gdi::Region& area);
// Something changed: `changed` (0 for any) moved or was invalidated over `area` (nullptr: its
// whole extent). Saves that may now be stale are dropped.
void discard_saved_bits(HWND changed, const RECT* area);
void forget_saved_bits(HWND hwnd);
void clear_saved_bits();

// ---- Activation (activation.cpp) ----
void activate(HWND hwnd, WORD how);
// Activates another window when `leaving` (active) goes away or hides.
void activate_other(HWND leaving);
void forget_window(HWND hwnd);

// ---- Windows (window.cpp) ----
void destroy_task_windows(HTASK task);

// ---- Backgrounds (defwnd.cpp) ----
// The class brush of a window; COLOR_x + 1 values stand for the system colours.
HBRUSH class_brush(const Window* w);
// What an icon drawn from its class icon (and its title) stands on: the desktop's colour, or
// for the icon of a child window the background of the window it lies in.
HBRUSH icon_ground(const Window* w);

// ---- System metrics (system_metrics.cpp) ----
void reset_system_metrics();
// A solid brush of a system colour, owned by the window system (callers never delete it).
HBRUSH sys_color_brush(int index);
UINT double_click_time();
// SM_CXICONSPACING, as WIN.INI sets it at start.
void set_icon_spacing(int pixels);

// ---- Non-client area (nonclient.cpp) ----
LRESULT nc_hit_test(HWND hwnd, POINT screen_pt);
void nc_paint(HWND hwnd, bool active);
// Draws the window's minimize or maximize box (HTMINBUTTON, HTMAXBUTTON) up or pressed.
void nc_paint_caption_box(HWND hwnd, LRESULT hit, bool pressed);
// Whether the window's caption is drawn as active (WM_NCACTIVATE).
bool caption_active(HWND hwnd);
void set_caption_active(HWND hwnd, bool active);
// The system's own bitmaps (LoadBitmap without an instance) in the look of the caption's boxes;
// 0 for an OBM_ code that is not offered. LoadBitmap reaches it through the maker set at boot.
HBITMAP system_bitmap(UINT id);
void set_system_bitmap_maker(HBITMAP (*maker)(UINT id));

// ---- The session (driver.cpp) ----
struct SessionFlags {
    bool running = false;
    bool end = false;
    bool restart = false;
};
SessionFlags& session_flags();

// ---- Timers ----
void clear_timers();
void kill_window_timers(HWND hwnd);
void kill_task_timers(HTASK task);
// Answers the due timer of the current task matching the filter (0/0 all), or nullptr.
Timer* due_timer(HTASK task, HWND filter, UINT min, UINT max);
bool wake_due_timers();
// Starts the timer's next period from now (its message was read).
void restart_timer(Timer& t);
long ms_to_next_timer();
// Likewise, leaving out timers already due (after a settle, those nobody reads): how far the
// driver's virtual clock jumps next.
long ms_to_timer_falling_due();
// Caret blink timers of `task` that are due: blinks them; true when one blinked.
bool blink_due_carets(HTASK task);
// Adds or removes the caret's blink timer; caret.cpp toggles the caret when it falls due.
void set_caret_timer(HWND hwnd, UINT elapse);
void caret_blink();
// The caret's window is going: the caret goes with it (its pixels with the window).
void forget_caret(HWND hwnd);

// ---- Hooks ----
void clear_hooks();
void drop_task_hooks(HTASK task);
bool has_hooks(int id);
LRESULT call_hooks(int id, int code, WPARAM wParam, LPARAM lParam);

// ---- Session-wide state ----
struct Focus {
    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    HWND sys_modal = 0;
    HWND active_before_sys_modal = 0;  // takes the activation back when the system-modal goes
    HTASK active_task = 0;
};
Focus& focus_state();

// Whether filter values select a message: 0/0 passes all.
inline bool in_range(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    return msg >= min && msg <= max;
}

bool is_top_level(const Window* w);
HWND top_level_of(HWND hwnd);
// Visible together with all its ancestors (and no ancestor minimized).
bool is_really_visible(HWND hwnd);

}  // namespace session::user
