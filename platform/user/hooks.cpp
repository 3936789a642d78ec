// Hook chains: WH_KEYBOARD, WH_GETMESSAGE, WH_CALLWNDPROC, WH_MSGFILTER and the rest, each the
// current task's hooks then the system-wide ones, newest first. Hooks run on the thread of the
// task that handles the message.
#include "kernel/scheduler.h"
#include "user/window_state.h"

namespace session::user {
namespace {

// Every task's hooks share this one list, so scoping is done by comparing Hook::task at each
// lookup. clear_hooks leaves next alone, so a stale handle does not match a hook installed
// afterwards.
struct Hooks {
    std::vector<Hook> list;  // installation order
    DWORD next = 0x00010001;
};

Hooks& H() {
    static Hooks h;
    return h;
}

// One running dispatch: a private copy of its chain and the position of the hook being called. The
// copy keeps positions steady while a hook installs or removes others.
struct Frame {
    std::vector<Hook> chain;
    size_t index = 0;
};

// Dispatches nest when a hook causes another one, so the innermost is at the back. The pointers
// refer to locals of call_hooks, and FrameGuard pops each before its Frame dies.
thread_local std::vector<Frame*> t_frames;

struct FrameGuard {
    explicit FrameGuard(Frame* f) { t_frames.push_back(f); }
    ~FrameGuard() { t_frames.pop_back(); }
};

// Two backward passes keep the scopes apart: with A (task), B (system-wide) and C (task) installed
// in that order, the chain is C, A, B.
std::vector<Hook> chain_for(int id) {
    HTASK me = scheduler::current();
    std::vector<Hook> chain;
    auto& list = H().list;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->id == id && it->task != 0 && it->task == me) chain.push_back(*it);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->id == id && it->task == 0) chain.push_back(*it);
    return chain;
}

bool alive(HHOOK handle) {
    for (const Hook& h : H().list)
        if (h.handle == handle) return true;
    return false;
}

LRESULT call_from(Frame& f, size_t index, int code, WPARAM wParam, LPARAM lParam) {
    while (index < f.chain.size() && !alive(f.chain[index].handle)) ++index;
    if (index >= f.chain.size()) return 0;
    size_t saved = f.index;
    f.index = index;
    HOOKPROC fn = session::proc_pointer<HOOKPROC>(f.chain[index].proc);
    LRESULT r = fn ? fn(code, wParam, lParam) : 0;
    f.index = saved;
    return r;
}

HHOOK install(int id, FARPROC proc, HTASK task) {
    if (id < WH_MSGFILTER || id > WH_SHELL || proc == 0) return 0;
    if (task != 0 && !scheduler::is_task(task)) return 0;
    Hook h;
    h.handle = H().next++;
    h.id = id;
    h.proc = proc;
    h.task = task;
    H().list.push_back(h);
    return h.handle;
}

// The scope SetWindowsHook gives a hook: message filters belong to the calling task, every other
// kind is system-wide (the programs install those from their library).
HTASK old_style_scope(int id) {
    return id == WH_MSGFILTER ? scheduler::current() : 0;
}

}  // namespace

void clear_hooks() {
    H().list.clear();
}

void drop_task_hooks(HTASK task) {
    auto& list = H().list;
    // Going backward, an erase does not shift the entries still to be visited.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].task == task) list.erase(list.begin() + long(i));
}

bool has_hooks(int id) {
    for (const Hook& h : H().list)
        if (h.id == id) return true;
    return false;
}

LRESULT call_hooks(int id, int code, WPARAM wParam, LPARAM lParam) {
    Frame f;
    f.chain = chain_for(id);
    if (f.chain.empty()) return 0;
    FrameGuard guard(&f);
    return call_from(f, 0, code, wParam, lParam);
}

}  // namespace session::user

using namespace session;
using namespace session::user;

FARPROC SetWindowsHook(int id, FARPROC proc) {
    HTASK scope = old_style_scope(id);
    FARPROC previous = 0;
    // The scan runs from oldest to newest, so the last match is the newest hook. It has to come
    // before install, or the new procedure would be found as its own predecessor.
    for (const Hook& h : H().list)
        if (h.id == id && h.task == scope) previous = h.proc;
    if (!install(id, proc, scope)) return 0;
    return previous;
}

BOOL UnhookWindowsHook(int id, FARPROC proc) {
    auto& list = H().list;
    // If the same procedure was installed twice, the later installation goes first.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i].id == id && list[i].proc == proc) {
            list.erase(list.begin() + long(i));
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, FARPROC* next) {
    // During a dispatch the frame decides what runs next and the next argument is not read; it
    // serves only outside one.
    if (!t_frames.empty()) {
        Frame& f = *t_frames.back();
        return call_from(f, f.index + 1, code, wParam, lParam);
    }
    if (!next || !*next) return 0;
    HOOKPROC fn = session::proc_pointer<HOOKPROC>(*next);
    return fn ? fn(code, wParam, lParam) : 0;
}

HHOOK SetWindowsHookEx(int id, FARPROC proc, HINSTANCE, HTASK task) {
    return install(id, proc, task);
}

BOOL UnhookWindowsHookEx(HHOOK handle) {
    auto& list = H().list;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].handle == handle) {
            list.erase(list.begin() + long(i));
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wParam, LPARAM lParam) {
    // The search uses the copied chains, so a hook that has just unhooked itself can still pass
    // the call on.
    for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
        Frame& f = **it;
        for (size_t i = 0; i < f.chain.size(); ++i)
            if (f.chain[i].handle == handle) return call_from(f, i + 1, code, wParam, lParam);
    }
    return 0;
}

BOOL CallMsgFilter(LPMSG msg, int code) {
    if (!msg) return FALSE;
    // A nonzero answer from the system filter ends the matter, and the message filter hooks are
    // not called.
    if (call_hooks(WH_SYSMSGFILTER, code, 0, LPARAM(msg))) return TRUE;
    return call_hooks(WH_MSGFILTER, code, 0, LPARAM(msg)) ? TRUE : FALSE;
}
