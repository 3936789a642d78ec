// Message queues: posting, sending within and across tasks, retrieval in the order Windows
// uses (sent, posted, input, WM_PAINT, WM_TIMER), dispatching and the queue's bookkeeping.
#include <strings.h>

#include <map>

#include "kernel/clock.h"
#include "kernel/scheduler.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Windows 3.1 gives every task a queue of 8 posted messages unless it calls SetMessageQueue.
constexpr size_t kDefaultQueueSize = 8;

// The map owns the queues and `last` merely points into it, so whoever removes a queue must reset
// `last` too. Sizes are kept apart, with an entry just for tasks that called SetMessageQueue.
struct Queues {
    std::map<HTASK, std::unique_ptr<TaskQueue>> by_task;
    TaskQueue* last = nullptr;  // the queue looked up last: a task asks for its own again and again
    std::map<HTASK, size_t> sizes;
    std::vector<std::string> registered;  // RegisterWindowMessage, from 0xC000
};

Queues& Q() {
    static Queues q;
    return q;
}

size_t queue_limit(HTASK task) {
    auto it = Q().sizes.find(task);
    return it == Q().sizes.end() ? kDefaultQueueSize : it->second;
}

// Time and cursor position are taken when the message is made. For a posted message that is the
// moment of posting, for WM_PAINT and WM_TIMER the moment of retrieval.
MSG make_msg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = clock::now();
    m.pt = cursor_position();
    return m;
}

// A zero filter accepts every window. Otherwise the handle must be equal; children of the filter
// window do not match.
bool matches(const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter && m.hwnd != filter) return false;
    return in_range(m.message, min, max);
}

// The first result counts: once ReplyMessage has answered, a later call changes nothing. The
// result and the done flag are set before the sender wakes, because it reads both.
void finish_send(SentMessage* sm, LRESULT result) {
    if (sm->done) return;
    sm->result = result;
    sm->done = true;
    scheduler::wake(sm->sender);
}

// The timer message due for the task, the caret blinking on the way; the last kind of message
// the queue gives.
bool find_due_timer(HTASK task, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    blink_due_carets(task);
    if (Timer* t = due_timer(task, filter, min, max)) {
        *out = make_msg(t->hwnd, WM_TIMER, WPARAM(t->id), LPARAM(t->proc));
        // Looking without removing leaves the timer due, so the next search finds it again.
        if (remove) restart_timer(*t);
        return true;
    }
    return false;
}

// Looks for a message for the current task; sends are handled on the way. Does not wait.
bool find_message(TaskQueue* q, MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    HTASK task = q->task;
    // Sent messages are run here, not returned, and go ahead of everything else.
    while (!q->incoming.empty() && handle_incoming_sends()) {
    }
    // The oldest message that passes the filter is taken; those skipped keep their place.
    for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        if (!matches(*it, filter, min, max)) continue;
        *out = *it;
        if (remove) q->posted.erase(it);
        return true;
    }
    // Quit is a flag and not a queue entry. It comes after the matching posted messages, takes no
    // account of the window filter and cannot be lost to a full queue.
    if (q->quit && in_range(WM_QUIT, min, max)) {
        *out = make_msg(0, WM_QUIT, WPARAM(q->quit_code), 0);
        if (remove) q->quit = false;
        return true;
    }
    if (take_input(task, out, filter, min, max, remove)) return true;
    if (in_range(WM_PAINT, min, max)) {
        // Paint messages are made up from window state, so there is nothing to remove: the same
        // window is found again until its update is painted or validated.
        if (HWND h = find_paint_window(task, filter)) {
            *out = make_msg(h, paint_message(h), 0, 0);
            return true;
        }
    }
    return find_due_timer(task, out, filter, min, max, remove);
}

// Runs for each message handed to the program. The hook gets the caller's own MSG and may change
// it, after the time and position for GetMessageTime and GetMessagePos were stored.
void note_retrieved(TaskQueue* q, MSG* msg) {
    scheduler::note_busy();
    q->last_time = msg->time;
    // The low word is x and the high word y: (10,20) gives 0x0014000A.
    q->last_pos = DWORD(MAKELONG(msg->pt.x, msg->pt.y));
    if (has_hooks(WH_GETMESSAGE)) call_hooks(WH_GETMESSAGE, HC_ACTION, 0, LPARAM(msg));
}

}  // namespace

// Creates the queue on first request, so the result is not null, even for task 0. Code that must
// not create a queue for a dead task has to check scheduler::is_task first.
TaskQueue* queue_of(HTASK task) {
    Queues& queues = Q();
    if (queues.last && queues.last->task == task) return queues.last;
    auto& slot = queues.by_task[task];
    if (!slot) {
        slot = std::make_unique<TaskQueue>();
        slot->task = task;
    }
    queues.last = slot.get();
    return slot.get();
}

void drop_queue(HTASK task) {
    auto it = Q().by_task.find(task);
    if (it == Q().by_task.end()) return;
    // Senders still waiting on this task get 0 and wake up; otherwise they would wait for an
    // answer that cannot come. Null entries in `handling` were already answered by ReplyMessage.
    for (SentMessage* sm : it->second->incoming) finish_send(sm, 0);
    for (SentMessage* sm : it->second->handling)
        if (sm) finish_send(sm, 0);
    // Must come before the erase, which frees the queue that `last` may point to.
    if (Q().last == it->second.get()) Q().last = nullptr;
    Q().by_task.erase(it);
    Q().sizes.erase(task);
}

// Drops the registered names as well, so numbering starts over at 0xC000.
void clear_queues() {
    Q().last = nullptr;
    Q().by_task.clear();
    Q().sizes.clear();
    Q().registered.clear();
}

bool post_to_task(HTASK task, const MSG& msg) {
    // Checked before queue_of, which would otherwise create a queue for a task that does not
    // exist.
    if (!scheduler::is_task(task)) return false;
    TaskQueue* q = queue_of(task);
    // A full queue refuses the message: with the default size, the ninth unread post fails.
    if (q->posted.size() >= queue_limit(task)) return false;
    q->posted.push_back(msg);
    scheduler::wake(task);
    return true;
}

LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    WNDPROC fn = session::proc_pointer<WNDPROC>(w->proc);
    return fn ? fn(hwnd, msg, wParam, lParam) : 0;
}

LRESULT deliver_sent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!find_window(hwnd)) return 0;
    // The hook works on a copy of the parameters, and whatever it leaves there, window handle
    // included, is what gets delivered.
    if (has_hooks(WH_CALLWNDPROC)) {
        CWPSTRUCT cwp{lParam, wParam, msg, hwnd};
        call_hooks(WH_CALLWNDPROC, HC_ACTION, 0, LPARAM(&cwp));
        return call_window_proc(cwp.hwnd, cwp.message, cwp.wParam, cwp.lParam);
    }
    return call_window_proc(hwnd, msg, wParam, lParam);
}

// Handles one sent message and returns whether there was one, so callers loop until it returns
// false.
bool handle_incoming_sends() {
    HTASK me = scheduler::current();
    if (!me) return false;
    TaskQueue* q = queue_of(me);
    if (q->incoming.empty()) return false;
    SentMessage* sm = q->incoming.front();
    q->incoming.pop_front();
    // `handling` is a stack: a send that arrives while this one is being handled goes on top.
    // ReplyMessage and InSendMessage look at it while the procedure runs.
    q->handling.push_back(sm);
    LRESULT result = deliver_sent(sm->hwnd, sm->message, sm->wParam, sm->lParam);
    // The queue may have gone if the task is ending; look it up again. A send answered early by
    // ReplyMessage left a null entry: its sender has gone on and its record no longer exists.
    TaskQueue* again = queue_of(me);
    SentMessage* still = nullptr;
    if (!again->handling.empty()) {
        still = again->handling.back();
        again->handling.pop_back();
    }
    if (still == nullptr) return true;
    // Read the sender before finishing, as the record sits on the sender's stack. If this call is
    // the one that completes the send, control passes straight to the waiting sender.
    bool was_done = still->done;
    HTASK sender = still->sender;
    finish_send(still, result);
    if (!was_done) scheduler::switch_to(sender);
    return true;
}

}  // namespace session::user

using namespace session;
using namespace session::user;

BOOL SetMessageQueue(int size) {
    if (size <= 0 || size > 120) return FALSE;
    HTASK me = scheduler::current();
    // Changing the size throws away what was posted so far, so a program should call this before
    // it expects messages.
    queue_of(me)->posted.clear();
    Q().sizes[me] = size_t(size);
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND(0xFFFF)) {
        Window* d = find_window(desktop());
        if (!d) return FALSE;
        // A broadcast goes to the top-level windows and reports TRUE even when some of their
        // queues were full.
        std::vector<HWND> tops = d->children;
        for (HWND h : tops)
            if (Window* w = find_window(h)) post_to_task(w->task, make_msg(h, msg, wParam, lParam));
        return TRUE;
    }
    if (hwnd == 0) {
        HTASK me = scheduler::current();
        return post_to_task(me, make_msg(0, msg, wParam, lParam)) ? TRUE : FALSE;
    }
    Window* w = find_window(hwnd);
    if (!w) return FALSE;
    return post_to_task(w->task, make_msg(hwnd, msg, wParam, lParam)) ? TRUE : FALSE;
}

BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message has no window, so DispatchMessage finds no procedure for it; the receiving loop
    // has to deal with it itself.
    return post_to_task(task, make_msg(0, msg, wParam, lParam)) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND(0xFFFF)) {
        Window* d = find_window(desktop());
        if (!d) return 0;
        std::vector<HWND> tops = d->children;
        for (HWND h : tops) SendMessage(h, msg, wParam, lParam);
        return 0;
    }
    Window* w = find_window(hwnd);
    if (!w) return 0;
    HTASK me = scheduler::current();
    HTASK target = w->task;
    // Within one task a send is a plain call of the procedure, ahead of anything in the queue.
    if (target == me) return deliver_sent(hwnd, msg, wParam, lParam);
    if (!scheduler::is_task(target)) return 0;
    // The record lives on this stack frame and the target's queue holds just a pointer to it, so
    // this function must not return while the pointer is still queued.
    SentMessage sm{hwnd, msg, wParam, lParam, me, target};
    queue_of(target)->incoming.push_back(&sm);
    // With no current task there is nothing to block, so the host waits for the flag instead.
    if (!me) {
        scheduler::wake(target);
        scheduler::host_wait([&] { return sm.done; });
    } else {
        bool first = true;
        while (!sm.done) {
            // Keep answering sends while waiting: if the target sends back to this task before
            // replying, both would otherwise wait for each other.
            if (handle_incoming_sends()) continue;
            // The target ended without an answer: leave the loop, and the result is 0.
            if (!scheduler::is_task(target)) break;
            scheduler::block_for(first ? target : 0);
            first = false;
        }
    }
    // An unanswered record is taken out of the target's incoming list before this stack frame
    // goes.
    if (!sm.done && scheduler::is_task(target)) {
        auto& in = queue_of(target)->incoming;
        for (auto it = in.begin(); it != in.end(); ++it)
            if (*it == &sm) {
                in.erase(it);
                break;
            }
    }
    return sm.done ? sm.result : 0;
}

BOOL InSendMessage() {
    HTASK me = scheduler::current();
    // Stays TRUE after ReplyMessage, because the null entry remains until the procedure returns.
    return (me && !queue_of(me)->handling.empty()) ? TRUE : FALSE;
}

void ReplyMessage(LRESULT result) {
    HTASK me = scheduler::current();
    if (!me) return;
    TaskQueue* q = queue_of(me);
    // A null top entry means this send was already answered, so a second reply does nothing.
    if (q->handling.empty() || q->handling.back() == nullptr) return;
    SentMessage* sm = q->handling.back();
    if (sm->done) return;
    sm->replied = true;
    // The sender's record lives on its stack and goes once it runs on: forget it first.
    q->handling.back() = nullptr;
    HTASK sender = sm->sender;
    finish_send(sm, result);
    scheduler::switch_to(sender);
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT flags) {
    HTASK me = scheduler::current();
    if (!msg) return FALSE;
    TaskQueue* q = queue_of(me);
    bool remove = (flags & PM_REMOVE) != 0;
    if (find_message(q, msg, hwnd, min, max, remove)) {
        note_retrieved(queue_of(me), msg);
        return TRUE;
    }
    // The first search found nothing. Unless PM_NOYIELD is set, other tasks may run now, and what
    // they posted or sent is picked up by a second search.
    if (flags & PM_NOYIELD) return FALSE;
    // While the baton stayed here nothing but the clock moved: only a timer can have come.
    bool others_ran = scheduler::poll();
    q = queue_of(me);
    bool found = others_ran ? find_message(q, msg, hwnd, min, max, remove)
                            : find_due_timer(me, msg, hwnd, min, max, remove);
    if (!found) return FALSE;
    note_retrieved(q, msg);
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT min, UINT max) {
    HTASK me = scheduler::current();
    if (!msg) return FALSE;
    for (;;) {
        TaskQueue* q = queue_of(me);
        if (find_message(q, msg, hwnd, min, max, true)) break;
        // Without a current task there is nothing to block, so an empty queue ends the call.
        if (!me) return FALSE;
        scheduler::block();
    }
    note_retrieved(queue_of(me), msg);
    // Read after the hooks ran, so a hook that changes the message also decides whether the loop
    // ends.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

void WaitMessage() {
    HTASK me = scheduler::current();
    if (!me) return;
    for (;;) {
        while (handle_incoming_sends()) {
        }
        MSG probe;
        // A probe that leaves the message in place for the next GetMessage. Sends handled above do
        // not end the wait.
        if (find_message(queue_of(me), &probe, 0, 0, 0, false)) return;
        scheduler::block();
    }
}

void PostQuitMessage(int code) {
    TaskQueue* q = queue_of(scheduler::current());
    // Setting the flag again before it is retrieved simply replaces the exit code.
    q->quit = true;
    q->quit_code = code;
}

LONG GetMessageTime() {
    return LONG(queue_of(scheduler::current())->last_time);
}

DWORD GetMessagePos() {
    return queue_of(scheduler::current())->last_pos;
}

BOOL GetInputState() {
    return input_waiting_for(scheduler::current()) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback carries it in lParam: the callback runs in place of the window
    // procedure and needs no window.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        TIMERPROC fn = session::proc_pointer<TIMERPROC>(FARPROC(msg->lParam));
        if (fn) fn(msg->hwnd, WM_TIMER, msg->wParam, clock::now());
        return 0;
    }
    Window* w = find_window(msg->hwnd);
    if (!w) return 0;
    if (msg->message != WM_PAINT && msg->message != WM_PAINTICON)
        return call_window_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // Set to false here and to true by BeginPaint, which shows after the call whether the program
    // painted.
    w->painted = false;
    LRESULT r = call_window_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A procedure that answers WM_PAINT (or WM_PAINTICON) without BeginPaint would otherwise
    // get it forever.
    if (Window* again = find_window(msg->hwnd); again && !again->painted) {
        again->update.set_rect(RECT{0, 0, 0, 0});
        again->ncpaint_pending = again->erase_pending = again->internal_paint = false;
    }
    return r;
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    auto& reg = Q().registered;
    // Names compare without regard to case, and the number is the position in the list: the first
    // name gets 0xC000, the second 0xC001. Programs that register the same name thus share a
    // number.
    for (size_t i = 0; i < reg.size(); ++i)
        if (strcasecmp(reg[i].c_str(), name) == 0) return UINT(0xC000 + i);
    // At most 0x3FFF names, so the highest number given is 0xFFFE and the value fits in 16 bits.
    if (reg.size() >= 0x3FFF) return 0;
    reg.push_back(name);
    return UINT(0xC000 + reg.size() - 1);
}
