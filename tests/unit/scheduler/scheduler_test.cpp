// The scheduler and queues: deterministic task order, sends across tasks (nested, to ended
// receivers), retrieval order, PeekMessage options, hooks in chain order and timers on the
// virtual clock.
#include <string>
#include <vector>

#include "unit/user/session_fixture.h"

using fixture::SessionTest;

namespace {

// One record shared by window procedures, hooks and test bodies in all tasks, so its order shows
// how the tasks interleave.
std::vector<std::string> g_trace;

constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kNested = WM_USER + 2;

// Set by the tasks that create the windows, then used by procedures running in other tasks.
HWND g_a = 0, g_b = 0;

// Answers a nested message with ten times lParam and notes whether it arrived through a send from
// another task.
LRESULT a_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kNested) {
        g_trace.push_back("A handles nested " + std::to_string(lParam) +
                          (InSendMessage() ? " (sent)" : ""));
        return lParam * 10;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Sends on to window A while its own sender is still waiting. With lParam 4 it gets 40 back and
// returns 41.
LRESULT b_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAsk) {
        g_trace.push_back("B handles ask");
        LRESULT inner = SendMessage(g_a, kNested, 0, lParam);
        g_trace.push_back("B got " + std::to_string(inner));
        return inner + 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers the class and creates a hidden popup for instance 1. The window belongs to the task
// that calls this, so the calls are made inside task bodies.
HWND make_window(LPCSTR cls, WNDPROC proc) {
    fixture::register_class(cls, proc);
    return CreateWindow(cls, cls, WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
}

class Scheduler : public SessionTest {
  protected:
    // The base class sets up the session first; the globals are then cleared so no trace or window
    // handle carries over from an earlier test.
    void SetUp() override {
        SessionTest::SetUp();
        g_trace.clear();
        g_a = g_b = 0;
    }
};

}  // namespace

TEST_F(Scheduler, ReadyTasksRunInCreationOrderAndYieldRotates) {
    auto run_once = [&] {
        g_trace.clear();
        for (const char* name : {"x", "y", "z"}) {
            std::string n = name;
            // The name is captured by value because the tasks run in idle(), after the loop
            // variable is gone.
            session::driver::spawn_task(n, 1, [n] {
                for (int i = 0; i < 2; ++i) {
                    g_trace.push_back(n + std::to_string(i));
                    Yield();
                }
            });
        }
        idle();
        return g_trace;
    };
    std::vector<std::string> first = run_once();
    EXPECT_EQ(first, (std::vector<std::string>{"x0", "y0", "z0", "x1", "y1", "z1"}));
    // A new session must repeat the same order, which shows that nothing from the first run
    // influences it.
    session::driver::shutdown();
    session::driver::boot({});
    EXPECT_EQ(run_once(), first);
}

TEST_F(Scheduler, TaskServicesKnowTheRunningTask) {
    HTASK seen = 0;
    UINT count = 0;
    HTASK t = task([&] {
        seen = GetCurrentTask();
        count = GetNumTasks();
        MSG m;
        // The empty queue blocks the task here, so it still exists when IsTask(t) is checked.
        GetMessage(&m, 0, 0, 0);
    });
    EXPECT_EQ(seen, t);
    EXPECT_EQ(count, 2u);  // the system task and this one
    EXPECT_TRUE(IsTask(t));
    EXPECT_FALSE(IsTask(0));
    EXPECT_FALSE(IsTask(0x7777));
}

// C waits for B while B waits for A. The answer goes back through both: 4 * 10 = 40, plus 1 is 41.
TEST_F(Scheduler, NestedSendsAcrossTasksReturnThroughBothWaits) {
    LRESULT result = 0;
    looping_task([] { g_b = make_window("BWIN", b_proc); });
    // B's window may be created before A's, as b_proc reads g_a only when the ask arrives.
    looping_task([] { g_a = make_window("AWIN", a_proc); });
    task([&] {
        g_trace.push_back("C sends");
        result = SendMessage(g_b, kAsk, 0, 4);
        g_trace.push_back("C done");
    });
    EXPECT_EQ(result, 41);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"C sends", "B handles ask", "A handles nested 4 (sent)",
                                        "B got 40", "C done"}));
}

// The sender owns window A, so it must handle the nested send inside its own SendMessage;
// otherwise both tasks would wait for each other. The result is 2 * 10 + 1 = 21.
TEST_F(Scheduler, SenderHandlesSendsToItselfWhileWaiting) {
    LRESULT result = 0;
    looping_task([] { g_b = make_window("BWIN", b_proc); });
    task([&] {
        g_a = make_window("AWIN", a_proc);
        result = SendMessage(g_b, kAsk, 0, 2);
    });
    EXPECT_EQ(result, 21);
    EXPECT_EQ(g_trace[1], "A handles nested 2 (sent)");
}

namespace {

// Two ways for a receiver to go away while a sender waits: the ask ends its message loop, the
// nested message destroys the window. Both still return a value that the sender must get.
LRESULT quitting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAsk) {
        PostQuitMessage(0);
        return 99;
    }
    if (msg == kNested) {
        DestroyWindow(hwnd);
        return 5;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(Scheduler, SendsToEndedOrDestroyedReceiversReturnWithoutHanging) {
    looping_task([] { g_b = make_window("QWIN", quitting_proc); });
    // Starting at -1 makes a send that never came back differ from the expected 5, 0 and 99.
    LRESULT first = -1, second = -1, third = -1;
    task([&] {
        first = SendMessage(g_b, kNested, 0, 0);  // the receiver destroys itself meanwhile
        second = SendMessage(g_b, kAsk, 0, 0);    // gone: no window
    });
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 0);
    looping_task([] { g_b = make_window("QWIN2", quitting_proc); });
    // The task has to be read now, while the window still exists.
    HTASK receiver = GetWindowTask(g_b);
    task([&] { third = SendMessage(g_b, kAsk, 0, 0); });
    EXPECT_EQ(third, 99);
    EXPECT_FALSE(IsTask(receiver));  // its loop ended and it returned
    EXPECT_FALSE(IsWindow(g_b));     // and its windows went with it
    EXPECT_EQ(SendMessage(g_b, kAsk, 0, 0), 0);
}

TEST_F(Scheduler, RetrievalOrderIsSentPostedPaintTimer) {
    std::vector<UINT> order;
    task([&] {
        fixture::register_class("ORD");
        HWND w = CreateWindow("ORD", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 1, nullptr);
        // Removes the update region the visible window starts with, so the later WM_PAINT comes
        // from InvalidateRect.
        ValidateRect(w, nullptr);
        SetTimer(w, 1, 10, 0);
        Yield();
        order.clear();
        // The message is posted before the window is invalidated, and the timer falls due only
        // when the clock moves, so GetMessage waits for the third entry.
        PostMessage(w, WM_USER, 0, 0);
        InvalidateRect(w, nullptr, TRUE);
        MSG m;
        while (order.size() < 3 && GetMessage(&m, 0, 0, 0)) {
            order.push_back(m.message);
            // Dispatching lets the window paint. WM_PAINT would otherwise keep coming back ahead
            // of the timer, as it lasts while the update region does.
            DispatchMessage(&m);
        }
    });
    session::driver::advance_clock(50);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(Scheduler, PeekMessageHonoursRemoveAndFilters) {
    struct Case {
        UINT flags, min, max;
        BOOL found;
        UINT message;
        size_t left;  // messages left in the queue afterwards
    };
    // Each case starts with WM_USER and WM_USER + 1 queued. Peeking without removal leaves 2,
    // removal leaves 1, a filter can take the second message first, and a filter that matches
    // neither leaves both.
    const Case cases[] = {
        {PM_NOREMOVE | PM_NOYIELD, 0, 0, TRUE, WM_USER, 2},
        {PM_REMOVE | PM_NOYIELD, 0, 0, TRUE, WM_USER, 1},
        {PM_REMOVE | PM_NOYIELD, WM_USER + 1, WM_USER + 1, TRUE, WM_USER + 1, 1},
        {PM_REMOVE | PM_NOYIELD, WM_USER + 5, WM_USER + 9, FALSE, 0, 2},
    };
    for (const Case& c : cases) {
        BOOL found = FALSE;
        UINT message = 0;
        size_t left = 0;
        task([&] {
            PostAppMessage(GetCurrentTask(), WM_USER, 0, 0);
            PostAppMessage(GetCurrentTask(), WM_USER + 1, 0, 0);
            MSG m{};
            found = PeekMessage(&m, 0, c.min, c.max, c.flags);
            // A failed peek gives no message, so 0 is recorded instead of whatever m holds.
            message = found ? m.message : 0;
            while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) ++left;
        });
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(left, c.left);
    }
}

// A PeekMessage that finds nothing yields; what another task posts meanwhile is returned by the
// same call.
TEST_F(Scheduler, PeekMessageReturnsWhatAnotherTaskPostedDuringItsYield) {
    BOOL found = FALSE;
    UINT message = 0;
    // Both tasks are spawned before idle() runs either. The peeker comes first, finds its queue
    // empty and yields, which lets the second task post to it.
    HTASK peeker = session::driver::spawn_task("PEEK", 1, [&] {
        MSG m{};
        found = PeekMessage(&m, 0, 0, 0, PM_REMOVE);
        message = found ? m.message : 0;
    });
    session::driver::spawn_task("POST", 1, [&] { PostAppMessage(peeker, WM_USER + 7, 0, 0); });
    idle();
    EXPECT_TRUE(found);
    EXPECT_EQ(message, WM_USER + 7);
}

// WM_QUIT makes GetMessage return FALSE and carries the exit code in wParam.
TEST_F(Scheduler, QuitEndsGetMessageWithItsCode) {
    BOOL got = TRUE;
    WPARAM code = 0;
    task([&] {
        PostQuitMessage(3);
        MSG m;
        got = GetMessage(&m, 0, 0, 0);
        code = m.wParam;
    });
    EXPECT_FALSE(got);
    EXPECT_EQ(code, 3);
}

TEST_F(Scheduler, PostMessageFailsForBadWindowsAndFullQueues) {
    int accepted = 0;
    BOOL bad = TRUE;
    task([&] {
        bad = PostMessage(0x4321, WM_USER, 0, 0);
        // The task neither reads nor yields in this loop, so the queue fills up: 8 posts succeed
        // and the other 12 fail.
        for (int i = 0; i < 20; ++i)
            if (PostAppMessage(GetCurrentTask(), WM_USER, 0, 0)) ++accepted;
    });
    EXPECT_FALSE(bad);
    EXPECT_EQ(accepted, 8);  // the default queue of Windows 3.1
}

// ---- Hooks ----

namespace {

// Each hook passes its own handle to CallNextHookEx, which continues the chain from that place, so
// the tests must store the handles before a message is read.
HHOOK g_older = 0, g_newer = 0, g_task_hook = 0;
FARPROC g_next_old_style = 0;

LRESULT older_hook(int code, WPARAM wParam, LPARAM lParam) {
    g_trace.push_back("older");
    return CallNextHookEx(g_older, code, wParam, lParam);
}
LRESULT newer_hook(int code, WPARAM wParam, LPARAM lParam) {
    g_trace.push_back("newer");
    return CallNextHookEx(g_newer, code, wParam, lParam);
}
LRESULT task_hook(int code, WPARAM wParam, LPARAM lParam) {
    g_trace.push_back("task");
    return CallNextHookEx(g_task_hook, code, wParam, lParam);
}
// Hooks set with SetWindowsHook have no handle. They pass on through the previous hook that the
// call returned, kept in g_next_old_style.
LRESULT old_style_hook(int code, WPARAM wParam, LPARAM lParam) {
    g_trace.push_back("old-style");
    return DefHookProc(code, wParam, lParam, &g_next_old_style);
}
// Alters the message in place before its reader sees it. Negative codes are only passed on, as the
// hook rules demand. It continues from g_newer, so its handle must be stored there.
LRESULT changing_hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) reinterpret_cast<MSG*>(lParam)->wParam = 77;
    return CallNextHookEx(g_newer, code, wParam, lParam);
}

}  // namespace

// The task hook is installed last but would run first in any order, being on the task's own chain.
// The system hooks then follow from newest to oldest.
TEST_F(Scheduler, HookChainRunsTaskHooksThenSystemHooksNewestFirst) {
    task([&] {
        g_older = SetWindowsHookEx(WH_GETMESSAGE, MakeProcInstance(older_hook, 1), 1, 0);
        g_newer = SetWindowsHookEx(WH_GETMESSAGE, MakeProcInstance(newer_hook, 1), 1, 0);
        g_next_old_style = SetWindowsHook(WH_GETMESSAGE, MakeProcInstance(old_style_hook, 1));
        g_task_hook =
            SetWindowsHookEx(WH_GETMESSAGE, MakeProcInstance(task_hook, 1), 1, GetCurrentTask());
        PostAppMessage(GetCurrentTask(), WM_USER, 0, 0);
        MSG m;
        // Reading the posted message is what sets off the WH_GETMESSAGE chain.
        GetMessage(&m, 0, 0, 0);
    });
    EXPECT_NE(g_next_old_style, 0u);  // the previous system hook of the chain
    EXPECT_EQ(g_trace, (std::vector<std::string>{"task", "old-style", "newer", "older"}));
}

TEST_F(Scheduler, UnhookedHooksLeaveTheChainAndAHookMayChangeTheMessage) {
    WPARAM seen = 0;
    task([&] {
        g_older = SetWindowsHookEx(WH_GETMESSAGE, MakeProcInstance(older_hook, 1), 1, 0);
        g_newer = SetWindowsHookEx(WH_GETMESSAGE, MakeProcInstance(changing_hook, 1), 1, 0);
        EXPECT_TRUE(UnhookWindowsHookEx(g_older));
        // The handle is no longer in the chain, so removing it again fails.
        EXPECT_FALSE(UnhookWindowsHookEx(g_older));
        PostAppMessage(GetCurrentTask(), WM_USER, 1, 0);
        MSG m;
        GetMessage(&m, 0, 0, 0);
        seen = m.wParam;
    });
    EXPECT_EQ(seen, 77);
    // changing_hook records nothing, so an entry could only come from the removed hook.
    EXPECT_TRUE(g_trace.empty());
}

namespace {

// Other sent messages pass through this hook too, so it records just the nested one, with the task
// it is running in.
LRESULT cwp_hook(int code, WPARAM wParam, LPARAM lParam) {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (cwp->message == kNested)
        g_trace.push_back("cwp in task " + std::to_string(GetCurrentTask()));
    return CallNextHookEx(g_newer, code, wParam, lParam);
}

}  // namespace

TEST_F(Scheduler, SystemHooksRunInTheTaskThatHandlesTheMessage) {
    HTASK receiver = looping_task([] { g_a = make_window("AWIN", a_proc); });
    task([] {
        // The sender installs the hook, yet the send is handled in the receiver's task, and the
        // hook must run there. Its entry comes first because it is called before the window
        // procedure.
        g_newer = SetWindowsHookEx(WH_CALLWNDPROC, MakeProcInstance(cwp_hook, 1), 1, 0);
        SendMessage(g_a, kNested, 0, 1);
    });
    ASSERT_FALSE(g_trace.empty());
    EXPECT_EQ(g_trace[0], "cwp in task " + std::to_string(receiver));
}

namespace {

// Returns 1 without calling the next hook, which tells CallMsgFilter that the message was handled.
LRESULT msgfilter_hook(int code, WPARAM, LPARAM lParam) {
    g_trace.push_back("filter " + std::to_string(code) + " " +
                      std::to_string(reinterpret_cast<MSG*>(lParam)->message));
    return 1;
}

}  // namespace

TEST_F(Scheduler, CallMsgFilterReachesOnlyTheInstallingTasksFilter) {
    BOOL mine = FALSE, other = TRUE;
    task([&] {
        SetWindowsHook(WH_MSGFILTER, MakeProcInstance(msgfilter_hook, 1));
        MSG m{0, WM_USER, 0, 0, 0, {0, 0}};
        mine = CallMsgFilter(&m, MSGF_DIALOGBOX);
        // The quit message lets GetMessage return at once, so this body finishes before the next
        // task starts.
        PostQuitMessage(0);
        MSG q;
        GetMessage(&q, 0, 0, 0);
    });
    task([&] {
        MSG m{0, WM_USER, 0, 0, 0, {0, 0}};
        other = CallMsgFilter(&m, MSGF_DIALOGBOX);
    });
    EXPECT_TRUE(mine);
    EXPECT_FALSE(other);
    // MSGF_DIALOGBOX is 0 and WM_USER is 0x0400 = 1024. A single entry shows that the second call
    // did not reach the filter.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"filter 0 1024"}));
}

// ---- Timers ----

namespace {

// Times received by timer_proc. The fixture does not clear them, so the test using them does.
std::vector<DWORD> g_ticks;

void timer_proc(HWND, UINT, UINT, DWORD time) {
    g_ticks.push_back(time);
}

}  // namespace

TEST_F(Scheduler, TimersFireOnTheVirtualClockAtTheirPeriod) {
    std::vector<DWORD> times;
    looping_task([&] {
        fixture::register_class("TIM", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            // Logs the time stamp of the message in place of lParam, to compare it with the
            // virtual clock.
            if (m == WM_TIMER) fixture::log().push_back({h, m, w, LPARAM(GetMessageTime())});
            return DefWindowProc(h, m, w, l);
        });
        HWND w = CreateWindow("TIM", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 1, nullptr);
        SetTimer(w, 7, 100, 0);
    });
    // The 100 ms period fires at 100, 200 and 300; the next is due at 400, which is 50 ms after
    // 350.
    session::driver::advance_clock(350);
    for (const fixture::Logged& e : fixture::log())
        if (e.message == WM_TIMER) times.push_back(DWORD(e.lParam));
    EXPECT_EQ(times, (std::vector<DWORD>{100, 200, 300}));
    EXPECT_EQ(session::driver::tick_count(), 350u);
    EXPECT_EQ(session::driver::next_timer_due_in(), 50);
}

TEST_F(Scheduler, TimerMessagesCoalesceWhileTheTaskIsBusy) {
    int timers = 0;
    HTASK t = task([&] {
        SetTimer(0, 0, 100, 0);
        MSG m;
        // The filter accepts WM_USER alone, so due timers stay pending while the task waits here.
        GetMessage(&m, 0, WM_USER, WM_USER);  // busy with something else meanwhile
        while (PeekMessage(&m, 0, WM_TIMER, WM_TIMER, PM_REMOVE | PM_NOYIELD)) ++timers;
    });
    // Four periods pass, at 100, 200, 300 and 400, but a pending timer is not queued again, so one
    // WM_TIMER is left.
    session::driver::advance_clock(450);
    PostAppMessage(t, WM_USER, 0, 0);
    idle();
    EXPECT_EQ(timers, 1);
}

TEST_F(Scheduler, TimerProcsRunFromDispatchUntilKilled) {
    g_ticks.clear();
    HTASK t = looping_task([] {
        // Without a window, SetTimer chooses the id itself and returns it; the message loop's
        // dispatch calls the procedure.
        UINT id = SetTimer(0, 0, 100, MakeProcInstance(timer_proc, 1));
        EXPECT_NE(id, 0);
        PostAppMessage(GetCurrentTask(), WM_USER, id, 0);
    });
    (void)t;
    session::driver::advance_clock(250);
    EXPECT_EQ(g_ticks, (std::vector<DWORD>{100, 200}));
    // No timer has this id, so there is nothing to kill.
    EXPECT_FALSE(KillTimer(0, 0x1234));
}

TEST_F(Scheduler, ATaskSpinningOnPeekMessageStillLetsTheSessionGoIdle) {
    bool saw_timer = false;
    HTASK t = task([&] {
        SetTimer(0, 0, 100, 0);
        MSG m;
        // Without PM_NOYIELD, a peek that finds nothing gives up control, so the other tasks and
        // the driver get their turn. The loop ends once the clock reaches the timer.
        while (!saw_timer) {
            if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) saw_timer = m.message == WM_TIMER;
        }
    });
    EXPECT_TRUE(IsTask(t));  // still spinning, yet run_until_idle came back
    EXPECT_FALSE(saw_timer);
    session::driver::advance_clock(100);
    EXPECT_TRUE(saw_timer);
    EXPECT_FALSE(IsTask(t));
}

namespace {

// Answers the sender early with ReplyMessage; the value returned afterwards is dropped.
LRESULT replying_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kAsk) {
        ReplyMessage(123);
        g_trace.push_back("receiver after reply");
        return 456;  // too late: the sender has its answer
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

TEST_F(Scheduler, ReplyMessageLetsTheSenderGoOnAtOnce) {
    looping_task([] { g_b = make_window("REPLY", replying_proc); });
    LRESULT result = 0;
    task([&] {
        result = SendMessage(g_b, kAsk, 0, 0);
        g_trace.push_back("sender has " + std::to_string(result));
    });
    EXPECT_EQ(result, 123);
    // The sender's entry comes first, so ReplyMessage hands control over before the receiver
    // finishes its handling.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"sender has 123", "receiver after reply"}));
}

TEST_F(Scheduler, MessageTimeAndPositionAreThoseOfTheLastMessageRead) {
    LONG time = -1;
    DWORD pos = 0;
    HTASK t = looping_task([&] {
        fixture::register_class("TP", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_USER) {
                // Keeps the low word of the position, which is x, and the time, both read while
                // the message is being handled.
                fixture::log().push_back(
                    {h, m, WPARAM(GetMessagePos() & 0xFFFF), GetMessageTime()});
            }
            return DefWindowProc(h, m, w, l);
        });
        g_a = CreateWindow("TP", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 1, nullptr);
    });
    (void)t;
    // Clock and mouse are set before the post, so the message should carry time 250 and x 33.
    session::driver::advance_clock(250);
    session::driver::mouse_move(33, 44);
    PostMessage(g_a, WM_USER, 0, 0);
    idle();
    for (const fixture::Logged& e : fixture::log())
        if (e.message == WM_USER) {
            time = LONG(e.lParam);
            pos = e.wParam;
        }
    EXPECT_EQ(time, 250);
    EXPECT_EQ(pos, 33u);
}
