// The baton scheduler: every task is a host thread that runs only while it holds the baton.
// Hand-overs are direct (the giver gives the taker its turn and waits for its own), so a
// cross-task SendMessage costs two thread switches, both on one processor.
#include "kernel/scheduler.h"

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/invariant.h"

namespace session::scheduler {
namespace {

// Thrown at a task's wait point when the session ends, to unwind the task's stack.
struct TaskAbort {};

enum class State { Ready, Waiting, Running, Done };

// A thread's turn to hold the baton: given by the thread that passes it, awaited by its own,
// asleep in the kernel. The waiter never spins: the taker runs on the waiter's processor.
// (std::binary_semaphore calls sched_yield while it waits; on a busy machine each of those
// yields hands the processor to other programs for milliseconds.)
class Turn {
  public:
    // Touches the turn after the taker may be on: safe, because tasks are freed only once
    // every task thread has been joined.
    void give() {
        {
            std::lock_guard guard(lock_);
            given_.store(true, std::memory_order_release);
        }
        woken_.notify_one();
    }
    void take() {
        std::unique_lock guard(lock_);
        woken_.wait(guard, [this] { return given_.load(std::memory_order_relaxed); });
        given_.store(false, std::memory_order_relaxed);
    }

  private:
    std::atomic<bool> given_{false};
    std::mutex lock_;
    std::condition_variable woken_;
};

struct Task {
    HTASK id = 0;
    std::string module;
    HINSTANCE instance = 0;
    std::function<void()> body;
    std::thread thread;
    Turn go;
    State state = State::Ready;
    // Set when the task was woken while it ran (it posted to itself, say, from a hook inside
    // GetMessage); its next block() returns at once instead of losing the wake-up.
    bool wake_pending = false;
    bool polling = false;  // ready, but its last look at its queue found nothing
    pthread_t handle{};
    int processor = -1;  // the one processor it may run on; -1: any
};

struct Scheduler {
    std::vector<std::unique_ptr<Task>> tasks;  // creation order
    Task host;
    Task* running = nullptr;
    bool aborting = false;
    HTASK next_id = 0x0100;
    void (*exit_hook)(HTASK) = nullptr;
    bool (*idle_check)() = nullptr;
    // Empty polls in a row while nothing else could run; past the budget the host gets a turn.
    unsigned idle_polls = 0;
    bool polls_exhausted = false;
    cpu_set_t host_processors{};  // where the host may run when it holds the baton
    bool placing = true;          // false where threads cannot be bound to processors
};

// How many empty PeekMessage calls in a row count as busy before the session is called idle.
constexpr unsigned kPollBudget = 1000;

Scheduler& S() {
    static Scheduler s;
    return s;
}

thread_local Task* t_self = nullptr;

Task* find(HTASK id) {
    for (auto& t : S().tasks)
        if (t->id == id && t->state != State::Done) return t.get();
    return nullptr;
}

// The first ready task after `from` in creation order, wrapping round to `from` itself.
Task* pick_after(Task* from) {
    auto& tasks = S().tasks;
    size_t n = tasks.size(), start = 0;
    for (size_t i = 0; i < n; ++i)
        if (tasks[i].get() == from) start = i + 1;
    for (size_t k = 0; k < n; ++k) {
        Task* t = tasks[(start + k) % n].get();
        if (t->state == State::Ready) return t;
    }
    return nullptr;
}

// The first ready task with work; the polling ones only while their budget lasts.
Task* first_ready() {
    for (auto& t : S().tasks)
        if (t->state == State::Ready && !t->polling) return t.get();
    if (S().polls_exhausted) return nullptr;
    for (auto& t : S().tasks)
        if (t->state == State::Ready) return t.get();
    return nullptr;
}

// Like pick_after, but only a task with real work, and never `from` itself.
Task* pick_working_after(Task* from) {
    auto& tasks = S().tasks;
    size_t n = tasks.size(), start = 0;
    for (size_t i = 0; i < n; ++i)
        if (tasks[i].get() == from) start = i + 1;
    for (size_t k = 0; k < n; ++k) {
        Task* t = tasks[(start + k) % n].get();
        if (t->state == State::Ready && !t->polling && t != from) return t;
    }
    return nullptr;
}

// The baton stays on one processor: the taker of a hand-over is bound to the giver's
// processor before it is woken, so the session's tables and the screen stay in that
// processor's caches and the wake-up is a switch in place. (Tasks woken wherever the system
// chose made a repaint cost twice its drawing, the data moving between caches.) The host is
// bound only while it waits, so the system may move it off a busy processor, and the next
// hand-over from the host takes the session along.
void place_beside_me(Task* t) {
    if (!S().placing) return;
    const int here = sched_getcpu();
    if (here < 0 || here == t->processor) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    if (pthread_setaffinity_np(t->handle, sizeof one, &one) == 0)
        t->processor = here;
    else
        S().placing = false;
}

void release_host() {
    Task& host = S().host;
    if (host.processor < 0) return;
    pthread_setaffinity_np(host.handle, sizeof S().host_processors, &S().host_processors);
    host.processor = -1;
}

// Wakes `to` with the baton on this processor.
void give_to(Task* to) {
    place_beside_me(to);
    to->go.give();
}

// Gives the baton from the running thread `from` to `to`; returns when `from` has it again.
void hand_over(Task* from, Task* to) {
    SESSION_INVARIANT(S().running == from);  // only the baton's holder may pass it on
    if (from == to) {
        to->state = State::Running;
        return;
    }
    S().running = to;
    if (to != &S().host) to->state = State::Running;
    give_to(to);
    from->go.take();
    if (from == &S().host) release_host();
    if (from != &S().host) {
        from->state = State::Running;
        if (S().aborting) throw TaskAbort{};
    }
}

void task_main(Task* self) {
    t_self = self;
    self->go.take();
    if (!S().aborting) {
        try {
            self->state = State::Running;
            self->body();
            if (S().exit_hook) S().exit_hook(self->id);
        } catch (const TaskAbort&) {
        }
    }
    self->state = State::Done;
    Task* next = S().aborting ? nullptr : pick_after(self);
    if (!next) next = &S().host;
    S().running = next;
    if (next != &S().host) next->state = State::Running;
    give_to(next);
}

}  // namespace

void reset() {
    shutdown();
    Scheduler& s = S();
    s.aborting = false;
    s.running = &s.host;
    t_self = &s.host;
    s.host.handle = pthread_self();
    s.placing =
        pthread_getaffinity_np(s.host.handle, sizeof s.host_processors, &s.host_processors) == 0;
}

void shutdown() {
    Scheduler& s = S();
    s.aborting = true;
    for (auto& t : s.tasks) {
        if (t->state != State::Done) {
            s.running = t.get();
            give_to(t.get());
            s.host.go.take();
            release_host();
        }
        if (t->thread.joinable()) t->thread.join();
    }
    s.tasks.clear();
    s.running = &s.host;
    s.aborting = false;
}

HTASK spawn(const std::string& module, HINSTANCE instance, std::function<void()> body) {
    Scheduler& s = S();
    auto task = std::make_unique<Task>();
    // Ids wrap round after 8,160 tasks; one still in use by a running task is skipped.
    do {
        task->id = s.next_id;
        s.next_id = HTASK(s.next_id + 8 < 0xFF00 ? s.next_id + 8 : 0x0100);
    } while (find(task->id) != nullptr);
    task->module = module;
    task->instance = instance;
    task->body = std::move(body);
    Task* raw = task.get();
    s.tasks.push_back(std::move(task));
    raw->thread = std::thread(task_main, raw);
    raw->handle = raw->thread.native_handle();
    return raw->id;
}

HTASK current() {
    Task* self = t_self;
    return (self && self != &S().host) ? self->id : 0;
}

bool is_task(HTASK task) {
    return task != 0 && find(task) != nullptr;
}

unsigned task_count() {
    unsigned n = 0;
    for (auto& t : S().tasks)
        if (t->state != State::Done) ++n;
    return n;
}

const std::string* module_of(HTASK task) {
    Task* t = find(task);
    return t ? &t->module : nullptr;
}

HINSTANCE instance_of(HTASK task) {
    Task* t = find(task);
    return t ? t->instance : 0;
}

void for_each_task(const std::function<void(HTASK)>& visit) {
    std::vector<HTASK> ids;
    for (auto& t : S().tasks)
        if (t->state != State::Done) ids.push_back(t->id);
    for (HTASK id : ids) visit(id);
}

void wake(HTASK task) {
    Task* t = find(task);
    if (t && t->state == State::Waiting) t->state = State::Ready;
    if (t && t->state == State::Running) t->wake_pending = true;
    if (t) t->polling = false;
}

bool poll() {
    Task* self = t_self;
    if (!self || self == &S().host) return false;
    self->polling = true;
    self->state = State::Ready;
    if (Task* next = pick_working_after(self)) {
        hand_over(self, next);
        return true;
    }
    if (++S().idle_polls < kPollBudget) {
        Task* next = pick_after(self);
        hand_over(self, next ? next : self);
        return next != nullptr && next != self;
    }
    S().polls_exhausted = true;
    hand_over(self, &S().host);
    return true;
}

void note_busy() {
    Task* self = t_self;
    if (!self || self == &S().host) return;
    self->polling = false;
    S().idle_polls = 0;
}

bool any_ready() {
    return first_ready() != nullptr;
}

void block() {
    Task* self = t_self;
    if (!self || self == &S().host) return;
    if (self->wake_pending) {
        self->wake_pending = false;
        return;
    }
    self->state = State::Waiting;
    Task* next = pick_after(self);
    hand_over(self, next ? next : &S().host);
}

void block_for(HTASK target) {
    Task* self = t_self;
    if (!self || self == &S().host) return;
    Task* to = find(target);
    if (to && to->state == State::Waiting) to->state = State::Ready;
    self->state = State::Waiting;
    if (!to || to->state != State::Ready) to = pick_after(self);
    hand_over(self, to ? to : &S().host);
}

void host_wait(const std::function<bool()>& done) {
    Scheduler& s = S();
    while (!done()) {
        Task* t = first_ready();
        if (!t && s.idle_check && s.idle_check()) t = first_ready();
        if (!t) return;
        hand_over(&s.host, t);
    }
}

void yield() {
    Task* self = t_self;
    if (!self || self == &S().host) return;
    self->state = State::Ready;
    Task* next = pick_after(self);
    hand_over(self, next ? next : self);
}

void switch_to(HTASK target) {
    Task* self = t_self;
    Task* to = find(target);
    if (!self || self == &S().host || !to || to == self) return;
    if (to->state == State::Waiting) to->state = State::Ready;
    if (to->state != State::Ready) return;
    self->state = State::Ready;
    hand_over(self, to);
}

void run_until_idle() {
    run_until_idle_or([] { return false; });
}

void run_until_idle_or(const std::function<bool()>& stop) {
    S().idle_polls = 0;
    S().polls_exhausted = false;
    host_wait(stop);
}

void set_task_exit_hook(void (*hook)(HTASK)) {
    S().exit_hook = hook;
}
void set_idle_check(bool (*check)()) {
    S().idle_check = check;
}

}  // namespace session::scheduler
