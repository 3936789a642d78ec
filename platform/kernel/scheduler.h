// The task scheduler: one host thread per task and a single baton, so that exactly one task runs
// at a time and switches happen only where Windows 3.x switched tasks. Ready tasks run in
// creation order, which makes a session reproducible.
#pragma once

#include <functional>
#include <string>

#include "win16/types.h"

namespace session::scheduler {

// Starts a fresh scheduler; the calling thread becomes the host (the driver's thread).
void reset();
// Ends every task: a task waiting for the baton unwinds from its wait point. Joins the threads.
void shutdown();

// Creates a ready task that runs `body` when it first gets the baton. 0 when the table is full.
HTASK spawn(const std::string& module, HINSTANCE instance, std::function<void()> body);

// The running task; 0 on the host thread.
HTASK current();
bool is_task(HTASK task);
unsigned task_count();
const std::string* module_of(HTASK task);
HINSTANCE instance_of(HTASK task);
// Visits the live tasks in creation order.
void for_each_task(const std::function<void(HTASK)>& visit);

// Makes a waiting task ready; no effect on a ready or running one. The host counts as woken.
void wake(HTASK task);
// The running task waits until woken; the baton goes to the next ready task (or the host).
// On the host thread: runs ready tasks until `done()` holds or nothing is ready.
void block();
void host_wait(const std::function<bool()>& done);
// The running task looked at its queue and found nothing (PeekMessage): it stays ready, but
// after many such polls in a row with nothing else to run the host gets a turn, so a task that
// spins on PeekMessage does not keep the session from ever being idle. Answers whether the
// baton left the task meanwhile (so that others may have changed the session).
bool poll();
// The running task found work (a message): it is no longer polling.
void note_busy();
// The running task stays ready and lets the other ready tasks run first.
void yield();
// The running task waits until woken and hands the baton straight to `target` (waking it), or
// to the next ready task when `target` cannot run.
void block_for(HTASK target);
// The running task stays ready and hands the baton straight to `target` (a directed yield).
void switch_to(HTASK target);

// Host: runs ready tasks until none is ready and `idle_check` (timers falling due) wakes none.
void run_until_idle();
// Likewise, but gives up as soon as `stop()` holds (asked whenever the host has the baton).
void run_until_idle_or(const std::function<bool()>& stop);
bool any_ready();

// Called on a task's thread, under the baton, when its body has returned (its windows go).
void set_task_exit_hook(void (*hook)(HTASK task));
// Asked by the host whenever nothing is ready; answers true when it made some task ready.
void set_idle_check(bool (*check)());

}  // namespace session::scheduler
