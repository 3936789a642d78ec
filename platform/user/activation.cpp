// Activation, focus, capture and enabling: which top-level window is active (WM_NCACTIVATE,
// WM_ACTIVATE, WM_ACTIVATEAPP in Windows' order), which window gets keys, which gets the mouse.
#include "kernel/scheduler.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Moves activation, focus, capture and the system-modal role between windows, all held in one
// shared Focus record. SetActiveWindow, SetFocus and SetSysModalWindow go through activate(),
// while activate_other() finds a successor for a window that is leaving. Message handlers may call
// back into this code or destroy windows, so activate() and SetFocus() record the new state before
// announcing it and check it again between messages. For the same reason send_activate_app walks a
// copy of the desktop's children and looks each one up anew.
void send_activate_app(HTASK task, BOOL active, HTASK other) {
    Window* d = find_window(desktop());
    if (!d || !task) return;
    std::vector<HWND> tops = d->children;
    for (HWND h : tops)
        if (Window* w = find_window(h); w && w->task == task)
            SendMessage(h, WM_ACTIVATEAPP, WPARAM(active), LPARAM(other));
}

// The focus leaves the windows of `top`.
void drop_focus_of(HWND top) {
    // The focus is cleared before the message goes out, so a handler that calls GetFocus already
    // gets 0.
    Focus& f = focus_state();
    if (f.focus && top_level_of(f.focus) == top) {
        HWND lost = f.focus;
        f.focus = 0;
        SendMessage(lost, WM_KILLFOCUS, 0, 0);
    }
}

// The focus goes last, after the window has been told that it is inactive. A window that no longer
// exists gets no messages.
void deactivate(HWND old, HWND next) {
    if (!IsWindow(old)) return;
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, IsIconic(old)));
    drop_focus_of(old);
}

bool can_activate(const Window* w) {
    return w && is_top_level(w) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !w->title_of;
}

// The window that takes over when the active one goes: an icon is passed over, so that closing
// a program lands on the next real window (or on the desktop) rather than on some icon.
bool takes_over_activation(const Window* w) {
    return can_activate(w) && !(w->style & WS_MINIMIZE);
}

}  // namespace

// Makes the top-level window of `hwnd` active and raises it. Nothing happens when it is already
// active, is the desktop or has title_of set.
void activate(HWND hwnd, WORD how) {
    Focus& f = focus_state();
    hwnd = top_level_of(hwnd);
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop() || w->title_of) return;
    // While a system-modal window is set, only that window and those it owns directly can be
    // activated.
    if (f.sys_modal && hwnd != f.sys_modal && w->owner != f.sys_modal) return;
    if (f.active == hwnd) return;
    HWND old = f.active;
    HTASK old_task = f.active_task;
    HTASK new_task = w->task;
    // SWP_NOACTIVATE keeps this raise from asking for an activation of its own.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // From here on GetActiveWindow names the new window, even in the handlers that tell the old
    // one it lost activation.
    f.active = hwnd;
    f.active_task = new_task;
    if (old) deactivate(old, hwnd);
    if (old_task != new_task) {
        send_activate_app(old_task, FALSE, new_task);
        send_activate_app(new_task, TRUE, old_task);
    }
    // A handler may have activated another window or destroyed this one. The pointer is fetched
    // again because the old one may be stale.
    if (f.active != hwnd || !(w = find_window(hwnd))) return;
    w->last_active_popup = hwnd;
    if (Window* owner = find_window(w->owner)) owner->last_active_popup = hwnd;
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    // The old window may have gone during the messages above, in which case 0 is passed for it.
    SendMessage(hwnd, WM_ACTIVATE, how, MAKELPARAM(IsWindow(old) ? old : 0, IsIconic(hwnd)));
}

// Tries in turn the window that was active before the system-modal one, the owner of `leaving`,
// and the desktop's children in list order. The owner may be an icon; the other candidates may
// not.
void activate_other(HWND leaving) {
    Focus& f = focus_state();
    Window* l = find_window(leaving);
    HWND next = 0;
    if (leaving == f.sys_modal) {
        // The system-modal window gives the system back to the window it took it from.
        f.sys_modal = 0;
        if (takes_over_activation(find_window(f.active_before_sys_modal)))
            next = f.active_before_sys_modal;
    }
    if (!next && l && can_activate(find_window(l->owner))) next = l->owner;
    if (!next) {
        if (Window* d = find_window(desktop())) {
            for (HWND h : d->children) {
                Window* c = find_window(h);
                // Windows owned by the leaving one are passed over as well.
                if (h != leaving && takes_over_activation(c) && c->owner != leaving) {
                    next = h;
                    break;
                }
            }
        }
    }
    if (next) {
        activate(next, WA_ACTIVE);
        return;
    }
    // The active window made an icon, with no window left to take over, stays active without the
    // focus: its title shows so, and its keys come to it as system keys (Alt+Space, Enter), as in
    // Windows.
    if (l && !l->destroying && (l->style & WS_MINIMIZE) && can_activate(l)) {
        drop_focus_of(leaving);
        return;
    }
    // With no successor, activation is cleared only if `leaving` still holds it.
    if (f.active != leaving) return;
    f.active = 0;
    // The task is saved before it is cleared, because WM_ACTIVATEAPP goes to its windows
    // afterwards.
    HTASK old_task = f.active_task;
    f.active_task = 0;
    deactivate(leaving, 0);
    send_activate_app(old_task, FALSE, 0);
}

// Sends no messages, it only drops the handle. active_task stays, so activating another window of
// the same task next sends no WM_ACTIVATEAPP.
void forget_window(HWND hwnd) {
    Focus& f = focus_state();
    if (f.active == hwnd) f.active = 0;
    if (f.focus == hwnd) f.focus = 0;
    if (f.capture == hwnd) f.capture = 0;
    if (f.sys_modal == hwnd) f.sys_modal = 0;
}

}  // namespace session::user

using namespace session;
using namespace session::user;

HWND SetActiveWindow(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w || !is_top_level(w)) return 0;
    // The previous window is returned even when activate() declines the request.
    HWND old = focus_state().active;
    activate(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return focus_state().active;
}

HWND GetLastActivePopup(HWND hwnd) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    Window* p = find_window(w->last_active_popup);
    // The recorded popup counts only while it exists, is visible and is still owned by `hwnd`;
    // otherwise the window itself is the answer.
    if (p && p->owner == hwnd && (p->style & WS_VISIBLE)) return p->hwnd;
    return hwnd;
}

HWND SetFocus(HWND hwnd) {
    Focus& f = focus_state();
    HWND old = f.focus;
    if (!hwnd) {
        if (old) {
            f.focus = 0;
            SendMessage(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    Window* w = find_window(hwnd);
    if (!w || hwnd == desktop()) return 0;
    // A disabled window anywhere up the parent chain refuses the focus, as does a minimized
    // ancestor. The window itself may be an icon.
    for (Window* a = w; a && a->hwnd != desktop(); a = find_window(a->parent))
        if ((a->style & WS_DISABLED) || (a != w && (a->style & WS_MINIMIZE))) return 0;
    if (old == hwnd) return old;
    HWND top = top_level_of(hwnd);
    if (f.active != top) activate(top, WA_ACTIVE);
    // Activation sends messages, whose handlers may have destroyed the window or already given it
    // the focus.
    if (!IsWindow(hwnd) || f.focus == hwnd) return old;
    // Read again, since activation may have moved the focus: `prev` is the window to notify, `old`
    // the one to return.
    HWND prev = f.focus;
    f.focus = hwnd;
    if (prev && IsWindow(prev)) SendMessage(prev, WM_KILLFOCUS, hwnd, 0);
    // If the WM_KILLFOCUS handler moved the focus elsewhere, WM_SETFOCUS would be untrue and is
    // not sent.
    if (f.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, prev, 0);
    return old;
}

HWND GetFocus() {
    return focus_state().focus;
}

HWND SetCapture(HWND hwnd) {
    Focus& f = focus_state();
    HWND old = f.capture;
    // A handle that finds no window leaves the capture as it was.
    if (find_window(hwnd)) f.capture = hwnd;
    return old;
}

void ReleaseCapture() {
    focus_state().capture = 0;
}

HWND GetCapture() {
    return focus_state().capture;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing changes, and no WM_ENABLE is sent, when the window is already in the wanted state.
    if (bool(enable) == !was_disabled) return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        Focus& f = focus_state();
        // A disabled window must not keep the keys, neither itself nor through a child.
        if (f.focus == hwnd || (f.focus && IsChild(hwnd, f.focus))) SetFocus(0);
        if (f.capture == hwnd) f.capture = 0;
    }
    SendMessage(hwnd, WM_ENABLE, WPARAM(enable ? TRUE : FALSE), 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find_window(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

HWND GetSysModalWindow() {
    return focus_state().sys_modal;
}

HWND SetSysModalWindow(HWND hwnd) {
    Focus& f = focus_state();
    HWND old = f.sys_modal;
    if (hwnd && !find_window(hwnd)) return old;
    // Cleared first, or activate() would refuse the new window on behalf of the old system-modal
    // one.
    f.sys_modal = 0;
    // Remembered so that activate_other() can return to it when the system-modal window leaves.
    if (hwnd && f.active != hwnd) f.active_before_sys_modal = f.active;
    if (hwnd) activate(hwnd, WA_ACTIVE);
    f.sys_modal = hwnd;
    return old;
}
