// Timers on the session clock. WM_TIMER is made when the queue is read, so a timer has at most
// one message pending however long its task was busy (Windows coalesces them the same way).
#include "kernel/clock.h"
#include "kernel/scheduler.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Windows 3.1 keeps at most 32 timers for the whole session.
constexpr size_t kMaxTimers = 32;

struct Timers {
    std::vector<Timer> list;
    UINT next_id = 0x7F00;
};

Timers& TM() {
    static Timers t;
    return t;
}

bool due(const Timer& t, DWORD now) {
    return LONG(now - t.due) >= 0;
}

}  // namespace

void clear_timers() {
    TM().list.clear();
}

void kill_window_timers(HWND hwnd) {
    auto& list = TM().list;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].hwnd == hwnd) list.erase(list.begin() + long(i));
}

void kill_task_timers(HTASK task) {
    auto& list = TM().list;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].task == task) list.erase(list.begin() + long(i));
}

Timer* due_timer(HTASK task, HWND filter, UINT min, UINT max) {
    if (!in_range(WM_TIMER, min, max)) return nullptr;
    DWORD now = clock::now();
    Timer* best = nullptr;
    for (Timer& t : TM().list) {
        if (t.caret || t.task != task || !due(t, now)) continue;
        if (filter && t.hwnd != filter) continue;
        if (!best || LONG(t.due - best->due) < 0) best = &t;
    }
    return best;
}

bool blink_due_carets(HTASK task) {
    DWORD now = clock::now();
    for (Timer& t : TM().list) {
        if (!t.caret || t.task != task || !due(t, now)) continue;
        restart_timer(t);
        caret_blink();
        return true;
    }
    return false;
}

void set_caret_timer(HWND hwnd, UINT elapse) {
    auto& list = TM().list;
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].caret) list.erase(list.begin() + long(i));
    Window* w = find_window(hwnd);
    if (!w || elapse == 0) return;
    Timer t;
    t.hwnd = hwnd;
    t.task = w->task;
    t.elapse = elapse;
    t.due = clock::now() + elapse;
    t.caret = true;
    list.push_back(t);
}

bool wake_due_timers() {
    DWORD now = clock::now();
    for (Timer& t : TM().list) {
        if (t.signalled || !due(t, now)) continue;
        t.signalled = true;
        scheduler::wake(t.task);
    }
    return scheduler::any_ready();
}

void restart_timer(Timer& t) {
    t.due = clock::now() + t.elapse;
    t.signalled = false;
}

namespace {

// Milliseconds until the first unsignalled timer falls due (0 when one is due already), or -1;
// with `skip_due` only timers still to fall due count. Due times are tick counts that wrap,
// so only their difference from now is looked at.
long ms_until_due(bool skip_due) {
    DWORD now = clock::now();
    long best = -1;
    for (const Timer& t : TM().list) {
        if (t.signalled || (skip_due && due(t, now))) continue;
        long left = due(t, now) ? 0 : long(DWORD(t.due - now));
        if (best < 0 || left < best) best = left;
    }
    return best;
}

}  // namespace

long ms_to_next_timer() {
    return ms_until_due(false);
}

long ms_to_timer_falling_due() {
    return ms_until_due(true);
}

}  // namespace session::user

using namespace session;
using namespace session::user;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, FARPROC proc) {
    HTASK task = scheduler::current();
    if (hwnd) {
        Window* w = find_window(hwnd);
        if (!w) return 0;
        task = w->task;
    }
    auto& list = TM().list;
    if (hwnd) {
        for (Timer& t : list) {
            if (!t.caret && t.hwnd == hwnd && t.id == id) {
                t.elapse = elapse ? elapse : 1;
                restart_timer(t);
                t.proc = proc;
                return id ? id : 1;
            }
        }
    }
    if (list.size() >= kMaxTimers) return 0;
    Timer t;
    t.hwnd = hwnd;
    t.id = hwnd ? id : TM().next_id++;
    t.task = task;
    t.elapse = elapse ? elapse : 1;
    t.due = clock::now() + t.elapse;
    t.proc = proc;
    list.push_back(t);
    if (!hwnd) return t.id;
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& list = TM().list;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].caret && list[i].hwnd == hwnd && list[i].id == id) {
            list.erase(list.begin() + long(i));
            return TRUE;
        }
    }
    return FALSE;
}

DWORD GetTickCount() {
    return clock::now();
}

DWORD GetCurrentTime() {
    return clock::now();
}
