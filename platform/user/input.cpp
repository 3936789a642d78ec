// Input: the system queue, key state, keyboard messages with Windows' lParam bits, mouse
// messages with hit testing, capture, double clicks, WM_MOUSEACTIVATE and WM_SETCURSOR;
// TranslateMessage; the cursor and MessageBeep.
#include "user/input.h"

#include <cstdlib>
#include <cstring>
#include <deque>

#include "kernel/clock.h"
#include "kernel/scheduler.h"
#include "user/keyboard_layout.h"
#include "user/task_switch.h"
#include "user/window_state.h"
#include "win16/rect.h"

namespace session::user {
namespace {

// The key flag decides which input fields count: vk, down and key_data for a key, mouse and mk for
// the mouse. Target and message are left open at injection, since focus, capture and windows may
// change before the event is read.
struct Event {
    bool key = false;
    BYTE vk = 0;
    bool down = false;
    UINT mouse = 0;  // WM_MOUSEMOVE, WM_LBUTTONDOWN, ...
    POINT pt{};
    DWORD time = 0;
    LPARAM key_data = 0;
    WPARAM mk = 0;
    // Filled when the event reaches the head of the queue.
    bool resolved = false;
    // Set while the hit-test and activation messages of resolve_mouse are out. A window procedure
    // that reads input meanwhile gets nothing from take_input instead of resolving the same event
    // twice.
    bool resolving = false;
    HWND target = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    int hit = HTCLIENT;
};

struct Input {
    std::deque<Event> queue;
    BYTE key_state[256] = {};    // as of the last message read
    BYTE async_state[256] = {};  // as the driver reports it
    POINT cursor{0, 0};
    RECT clip{0, 0, 0, 0};
    bool clipped = false;
    HCURSOR cursor_handle = 0;
    int show_count = 0;
    unsigned beeps = 0;
    // The last button-down message that could start a double click, or 0 once a double click has
    // used it up, so a third quick click counts as a first one.
    UINT last_click = 0;
    HWND last_click_hwnd = 0;
    DWORD last_click_time = 0;
    POINT last_click_pt{};
    // True while Alt went down and neither another key nor a mouse button has gone down since, as
    // seen by the messages read so far.
    bool alt_alone = false;
};

Input& I() {
    static Input i;
    return i;
}

WPARAM mk_flags(const BYTE* ks) {
    WPARAM mk = 0;
    if (ks[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
    if (ks[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
    if (ks[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
    if (ks[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
    if (ks[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
    return mk;
}

bool is_button_down(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

// While a system-modal window is up, input goes to it (and its popups) alone.
bool outside_sys_modal(const Window* top) {
    HWND modal = focus_state().sys_modal;
    return modal && top->hwnd != modal && top->owner != modal;
}

// A guess made without sending messages, good enough to choose whom to wake. The final target
// comes from the resolve functions and may differ, for instance after a transparent hit test.
HTASK likely_task(const Event& e) {
    Focus& f = focus_state();
    HWND h;
    if (e.key)
        h = f.focus ? f.focus : f.active;
    else
        h = f.capture ? f.capture : WindowFromPoint(e.pt);
    Window* w = find_window(h);
    return w ? w->task : 0;
}

void resolve_key(Event& e) {
    Focus& f = focus_state();
    bool alt = (e.key_data >> 29) & 1;
    e.target = f.focus ? f.focus : f.active;
    // With no window active the desktop takes the keys, so the system's keys still work.
    if (!e.target) e.target = desktop();
    if (Window* top = find_window(top_level_of(e.target)); top && outside_sys_modal(top))
        e.target = f.sys_modal;
    // Keys are system keys when no window has the focus, when Alt is held without Ctrl, and for
    // F10 and Alt themselves. Ctrl+Alt combinations therefore arrive as ordinary WM_KEYDOWN.
    bool sys = !f.focus || (alt && !(I().async_state[VK_CONTROL] & 0x80)) || e.vk == VK_F10 ||
               (e.vk == VK_MENU);
    if (e.vk == VK_MENU && f.focus) sys = true;
    e.message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    e.wParam = e.vk;
    e.lParam = e.key_data;
}

// Turns a raw mouse event into a target and message, sending WM_NCHITTEST and WM_SETCURSOR on the
// way unless the mouse is captured. A target of 0 tells take_input to drop the event. Any of these
// messages can destroy windows, hence the repeated IsWindow and find_window checks.
void resolve_mouse(Event& e) {
    Focus& f = focus_state();
    if (f.capture) {
        e.target = f.capture;
        e.hit = HTCLIENT;
    } else {
        HWND h = WindowFromPoint(e.pt);
        Window* top = find_window(top_level_of(h));
        if (top && outside_sys_modal(top)) {
            e.hit = HTERROR;
        } else if (top && (top->style & WS_DISABLED)) {
            // A click on a window disabled by its modal popup brings that popup forward.
            HWND popup = GetLastActivePopup(top->hwnd);
            if (is_button_down(e.mouse) && popup != top->hwnd && IsWindowEnabled(popup))
                activate(popup, WA_CLICKACTIVE);
            e.hit = HTERROR;
        } else {
            // The cast through short restores the sign of the 16-bit answer: 0xFFFF becomes -1,
            // which is HTTRANSPARENT. Without it the comparisons with negative hit codes would
            // fail.
            e.hit = int(short(LOWORD(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(e.pt.x, e.pt.y)))));
            // A transparent window passes the point to the one below it, until some window accepts
            // it or the desktop is reached.
            while (e.hit == HTTRANSPARENT && h != desktop()) {
                h = window_below(h, e.pt);
                e.hit =
                    int(short(LOWORD(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(e.pt.x, e.pt.y)))));
            }
        }
        e.target = h;
        // Sent for HTERROR as well, with the raw mouse message in the high word, so the window
        // still learns of a click that is about to be dropped.
        if (IsWindow(h)) SendMessage(h, WM_SETCURSOR, h, MAKELPARAM(e.hit, e.mouse));
        if (e.hit == HTERROR || !IsWindow(h)) {
            e.target = 0;
            return;
        }
    }
    Window* w = find_window(e.target);
    if (!w) {
        e.target = 0;
        return;
    }
    UINT msg = e.mouse;
    if (is_button_down(msg)) {
        Input& in = I();
        // Outside the client area a double click needs no class style; inside it the class must
        // have CS_DBLCLKS.
        bool dbl_class = e.hit != HTCLIENT || (w->cls->style & CS_DBLCLKS);
        // The metrics give the full width and height of the area, so half counts on each side: a
        // width of 4 allows 2 pixels left or right.
        bool close =
            std::abs(e.pt.x - in.last_click_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
            std::abs(e.pt.y - in.last_click_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The time difference is unsigned, so it stays right when the clock wraps. A pair also
        // needs the same button and the same target window.
        if (in.last_click == msg && in.last_click_hwnd == e.target && close &&
            e.time - in.last_click_time <= double_click_time() && dbl_class) {
            // The three buttons have the same spacing between down and double click: 0x201 + 2 is
            // WM_LBUTTONDBLCLK, and 0x204 + 2 is WM_RBUTTONDBLCLK.
            msg = msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
            in.last_click = 0;
        } else {
            in.last_click = msg;
            in.last_click_hwnd = e.target;
            in.last_click_time = e.time;
            in.last_click_pt = e.pt;
        }
    }
    if (e.hit == HTCLIENT) {
        POINT p = e.pt;
        ScreenToClient(e.target, &p);
        e.message = msg;
        e.wParam = e.mk;
        e.lParam = MAKELPARAM(p.x, p.y);
    } else {
        // Non-client messages run parallel to the client ones: WM_LBUTTONDOWN, 0x201 - 0x200 +
        // 0xA0, gives 0xA1, WM_NCLBUTTONDOWN. They carry the hit code and screen coordinates in
        // place of key flags and client coordinates.
        e.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        e.wParam = WPARAM(e.hit);
        e.lParam = MAKELPARAM(e.pt.x, e.pt.y);
    }
}

// Brings key_state up to the event being taken off the queue, so GetKeyState agrees with the
// message the program is handling even when async_state is already further on.
void update_key_state(const Event& e) {
    Input& in = I();
    // A first press of Alt sets the flag, and an auto-repeat (bit 30 set) can only keep it. After
    // Alt, F, a repeated Alt leaves it false. Key releases do not touch it, so it can still be
    // read when Alt comes up.
    if (e.key && e.down)
        in.alt_alone = e.vk == VK_MENU && (in.alt_alone || !(e.key_data & (1L << 30)));
    if (!e.key && is_button_down(e.mouse)) in.alt_alone = false;
    if (e.key) {
        BYTE& s = in.key_state[e.vk];
        if (e.down) {
            // The toggle bit flips only on the change from up to down; auto-repeat of a held key
            // would otherwise switch it back and forth.
            if (!(s & 0x80)) s ^= 0x01;
            s |= 0x80;
        } else {
            s &= BYTE(~0x80);
        }
        return;
    }
    BYTE vk = 0;
    // The raw mouse message is used, not the resolved one, so double clicks and non-client clicks
    // update the button too. Moves change nothing.
    switch (e.mouse) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            vk = VK_LBUTTON;
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            vk = VK_RBUTTON;
            break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            vk = VK_MBUTTON;
            break;
        default:
            return;
    }
    if (is_button_down(e.mouse))
        in.key_state[vk] |= 0x80;
    else
        in.key_state[vk] &= BYTE(~0x80);
}

// A click in a window whose top-level window is inactive activates it first; answers true when
// the click is to be eaten (MA_ACTIVATEANDEAT, MA_NOACTIVATE... as the window says).
bool mouse_activate(const Event& e) {
    if (!is_button_down(e.mouse)) return false;
    HWND top = top_level_of(e.target);
    if (!top || top == focus_state().active || e.target == desktop()) return false;
    // The window under the pointer is asked, but its top-level window is what gets activated. An
    // answer of 0 counts as MA_ACTIVATE; MA_NOACTIVATE leaves the activation as it is and lets the
    // click through.
    LRESULT r = SendMessage(e.target, WM_MOUSEACTIVATE, top, MAKELPARAM(e.hit, e.mouse));
    if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) activate(top, WA_CLICKACTIVE);
    return r == MA_ACTIVATEANDEAT;
}

// A button going down in a child window tells its parents (WM_PARENTNOTIFY), innermost first,
// with the point in each parent's client coordinates.
void notify_parents_of_click(const Event& e) {
    HWND child = e.target;
    // Each round looks the window up afresh, since the parent just notified may have destroyed it.
    // The walk ends at the first window that is not a child or has WS_EX_NOPARENTNOTIFY.
    for (;;) {
        Window* c = find_window(child);
        if (!c || !(c->style & WS_CHILD) || (c->ex_style & WS_EX_NOPARENTNOTIFY)) return;
        HWND parent = c->parent;
        POINT p = e.pt;
        ScreenToClient(parent, &p);
        SendMessage(parent, WM_PARENTNOTIFY, e.mouse, MAKELPARAM(p.x, p.y));
        child = parent;
    }
}

void push(Event e) {
    e.time = clock::now();
    Input& in = I();
    // A run of moves collapses into its latest position, so a slow reader does not fall behind. A
    // move already resolved stays, because its target and coordinates are settled.
    if (!e.key && e.mouse == WM_MOUSEMOVE && !in.queue.empty()) {
        Event& last = in.queue.back();
        if (!last.key && last.mouse == WM_MOUSEMOVE && !last.resolved) {
            last = e;
            return;
        }
    }
    in.queue.push_back(e);
    // The task woken is that of the front event, not of the new one, since events are delivered
    // strictly from the front. If no window can be found for it, every task is woken and the one
    // that reads will resolve it.
    if (HTASK t = likely_task(in.queue.front()))
        scheduler::wake(t);
    else
        scheduler::for_each_task([](HTASK t) { scheduler::wake(t); });
}

}  // namespace

void inject_key(BYTE vk, bool down) {
    Input& in = I();
    bool extended = false;
    BYTE scan = scan_code_of(vk, &extended);
    bool was_down = (in.async_state[vk] & 0x80) != 0;
    // A release without a recorded press is dropped, so no key-up is queued for a key that was not
    // down.
    if (!down && !was_down) return;
    if (down)
        in.async_state[vk] |= 0x80;
    else
        in.async_state[vk] &= BYTE(~0x80);
    // Read after the state update, so pressing Alt sets bit 29 on its own message and releasing it
    // does not.
    bool alt = (in.async_state[VK_MENU] & 0x80) != 0;
    // The low word is the repeat count, 1 here, and the scan code fills bits 16 to 23. Releasing a
    // plain key with scan code 0x1E gives 0xC01E0001: bit 30 for previously down, bit 31 for going
    // up.
    DWORD data = 1u | (DWORD(scan) << 16);
    if (extended) data |= 1u << 24;
    if (alt && vk != VK_MENU) data |= 1u << 29;
    if (alt && vk == VK_MENU && down) data |= 1u << 29;
    if (was_down) data |= 1u << 30;
    if (!down) data |= 1u << 31;
    Event e;
    e.key = true;
    e.vk = vk;
    e.down = down;
    e.key_data = LPARAM(data);
    e.pt = in.cursor;
    push(e);
}

void inject_mouse_move(int x, int y) {
    Input& in = I();
    // The right and bottom edges are exclusive: a clip from 0 to 640 lets x reach 639.
    if (in.clipped) {
        x = std::clamp(x, int(in.clip.left), int(in.clip.right) - 1);
        y = std::clamp(y, int(in.clip.top), int(in.clip.bottom) - 1);
    }
    in.cursor = POINT{x, y};
    Event e;
    e.mouse = WM_MOUSEMOVE;
    e.pt = in.cursor;
    e.mk = mk_flags(in.async_state);
    push(e);
}

void inject_mouse_button(int button, bool down, int x, int y) {
    static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static constexpr BYTE kVk[] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};
    if (button < 0 || button > 2) return;
    Input& in = I();
    // The pointer gets there before the button does, so programs see a move ahead of the click.
    // The button event then takes in.cursor, which may have been held back by the clip rectangle.
    if (x != in.cursor.x || y != in.cursor.y) inject_mouse_move(x, y);
    if (down)
        in.async_state[kVk[button]] |= 0x80;
    else
        in.async_state[kVk[button]] &= BYTE(~0x80);
    Event e;
    // Each button's up message follows its down message directly, as 0x202 follows 0x201.
    e.mouse = down ? kDown[button] : kDown[button] + 1;
    e.pt = in.cursor;
    e.mk = mk_flags(in.async_state);
    push(e);
}

unsigned beeps() {
    return I().beeps;
}
HCURSOR cursor_image() {
    return I().cursor_handle;
}

POINT cursor_position() {
    return I().cursor;
}

bool menu_key_alone() {
    return I().alt_alone;
}

void clear_input() {
    I() = Input{};
}

// Looks at the front event only; input further back does not count for its task until it gets
// there.
bool input_waiting_for(HTASK task) {
    Input& in = I();
    if (in.queue.empty()) return false;
    Event& e = in.queue.front();
    if (!e.resolved) return likely_task(e) == task;
    Window* w = find_window(e.target);
    return w && w->task == task;
}

// Delivers only the front event. One that belongs to another task, or that the filter rejects,
// stays in place and holds back everything behind it, which keeps input in order across tasks.
// Dropped events lead to another round of the loop.
bool take_input(HTASK task, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    Input& in = I();
    while (!in.queue.empty()) {
        Event* e = &in.queue.front();
        if (e->resolving) return false;
        if (!e->resolved) {
            e->resolving = true;
            // Resolving works on a copy, because the messages it sends can run code that empties
            // the queue through clear_input. The front is fetched again afterwards for the same
            // reason.
            Event copy = *e;
            if (copy.key)
                resolve_key(copy);
            else
                resolve_mouse(copy);
            if (in.queue.empty()) return false;
            e = &in.queue.front();
            copy.resolving = false;
            copy.resolved = true;
            *e = copy;
        }
        Window* w = find_window(e->target);
        if (!w) {
            // Without a target nobody gets the message, but the key or button state still has to
            // follow, or a release lost here would leave it down.
            update_key_state(*e);
            in.queue.pop_front();
            continue;
        }
        if (w->task != task) {
            scheduler::wake(w->task);
            return false;
        }
        if ((filter && e->target != filter) || !in_range(e->message, min, max)) return false;
        // The hooks also run when the message is only looked at, with HC_NOREMOVE; their wish to
        // eat the key is honoured only on removal.
        if (e->key && has_hooks(WH_KEYBOARD)) {
            LRESULT eat =
                call_hooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, e->wParam, e->lParam);
            if (in.queue.empty()) return false;
            e = &in.queue.front();
            if (eat && remove) {
                update_key_state(*e);
                in.queue.pop_front();
                continue;
            }
        }
        MSG m{e->target, e->message, e->wParam, e->lParam, e->time, e->pt};
        if (!remove) {
            *out = m;
            return true;
        }
        // The event leaves the queue before activation and parent messages go out, so a nested
        // read in their handlers sees the next event. The key state is updated first because
        // switch_key is given the modifiers from it.
        Event taken = *e;
        in.queue.pop_front();
        update_key_state(taken);
        if (!taken.key && mouse_activate(taken)) continue;
        if (!taken.key && is_button_down(taken.mouse)) notify_parents_of_click(taken);
        if (taken.key &&
            switch_key(taken.vk, taken.down ? KeyMove::Down : KeyMove::Up,
                       (in.key_state[VK_MENU] & 0x80) != 0, (in.key_state[VK_CONTROL] & 0x80) != 0,
                       (in.key_state[VK_SHIFT] & 0x80) != 0))
            continue;
        // Activation or a parent's handler may have destroyed the target in the meantime.
        if (!IsWindow(m.hwnd)) continue;
        *out = m;
        return true;
    }
    return false;
}

}  // namespace session::user

using namespace session;
using namespace session::user;

int GetKeyState(int vk) {
    BYTE s = I().key_state[BYTE(vk)];
    // A pressed key gives a negative number: state 0x81, down and toggled, becomes 0xFF81, or
    // -127. Bit 0 is the toggle.
    return int(short((s & 0x80 ? 0xFF80 : 0) | (s & 0x01)));
}

// Reports the injected state at once, without waiting for messages to be read, and carries no
// toggle bit.
int GetAsyncKeyState(int vk) {
    BYTE s = I().async_state[BYTE(vk)];
    return (s & 0x80) ? int(short(0x8000)) : 0;
}

void GetKeyboardState(LPBYTE state) {
    if (state) std::memcpy(state, I().key_state, 256);
}

void SetKeyboardState(LPBYTE state) {
    if (state) std::memcpy(I().key_state, state, 256);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
    // The state as of the last message read is used, so Shift counts as it was for this key and
    // not as it is now.
    int ch = char_of(BYTE(msg->wParam), I().key_state);
    if (ch < 0) return FALSE;
    Window* w = find_window(msg->hwnd);
    if (!w) return FALSE;
    UINT char_msg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character message keeps the window, lParam, time and point of its key-down.
    MSG m = *msg;
    m.message = char_msg;
    m.wParam = WPARAM(ch);
    // The character goes ahead of anything posted later, whatever the queue's size.
    TaskQueue* q = queue_of(w->task);
    q->posted.push_front(m);
    scheduler::wake(w->task);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = I().cursor_handle;
    I().cursor_handle = cursor;
    return old;
}

HCURSOR GetCursor() {
    return I().cursor_handle;
}

// A counter, not a switch: two hides need two shows to get back to the same value. The new count
// is returned.
int ShowCursor(BOOL show) {
    return show ? ++I().show_count : --I().show_count;
}

void GetCursorPos(LPPOINT pt) {
    if (pt) *pt = I().cursor;
}

// Goes through the input path, so the clip rectangle applies and a WM_MOUSEMOVE is queued.
void SetCursorPos(int x, int y) {
    inject_mouse_move(x, y);
}

void ClipCursor(LPCRECT rect) {
    Input& in = I();
    // A null rectangle lifts the clip. Otherwise the pointer is pulled inside straight away,
    // without a move message being queued.
    in.clipped = rect != nullptr;
    if (rect) {
        in.clip = *rect;
        in.cursor.x = std::clamp(int(in.cursor.x), int(rect->left), int(rect->right) - 1);
        in.cursor.y = std::clamp(int(in.cursor.y), int(rect->top), int(rect->bottom) - 1);
    }
}

void GetClipCursor(LPRECT rect) {
    if (!rect) return;
    Input& in = I();
    *rect = in.clipped ? in.clip
                       : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void MessageBeep(UINT) {
    ++I().beeps;
}
