// The task services of KERNEL: the running task, the number of tasks and Yield.
#include "kernel/scheduler.h"
#include "win16/user.h"

HTASK GetCurrentTask() {
    return session::scheduler::current();
}

UINT GetNumTasks() {
    return UINT(session::scheduler::task_count());
}

BOOL IsTask(HTASK hTask) {
    return session::scheduler::is_task(hTask) ? TRUE : FALSE;
}

void Yield() {
    session::scheduler::yield();
}
