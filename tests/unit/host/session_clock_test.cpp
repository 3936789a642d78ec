// Long waits on the virtual clock: the clock jumps from timer to timer, the tick count wraps
// after 2^32 ms as Windows' does, timers fire across the wrap and the session's calendar keeps
// going.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/dos_clock.h"
#include "harness/harness.h"
#include "host/programs.h"
#include "kernel/clock.h"
#include "win16/windows.h"

namespace {

constexpr std::uint64_t kTickWrap = std::uint64_t(1) << 32;

// What the ticking window saw; written on its task, read while the session is idle.
struct Ticks {
    int fired = 0;
    DWORD last_tick = 0;
};
Ticks g_ticks;

LRESULT TickerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        ++g_ticks.fired;
        g_ticks.last_tick = GetTickCount();
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window with one timer whose period in milliseconds is the command line.
void TickerMain(HINSTANCE hInstance, const std::string& args) {
    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = TickerProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "Ticker";
    if (!RegisterClass(&wc)) return;
    HWND hwnd = CreateWindow("Ticker", "Ticker", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                             hInstance, NULL);
    SetTimer(hwnd, 1, UINT(std::stoul(args)), 0);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
}

class SessionClock : public ::testing::Test {
  protected:
    void SetUp() override {
        host::register_program("ticker", TickerMain);
        g_ticks = {};
    }
    // Waits `ms` in steps a script's `wait` can take.
    void wait(std::uint64_t ms) {
        for (; ms > 0xFFFFFFFFu; ms -= 0xFFFFFFFFu) session_.wait(0xFFFFFFFFu);
        session_.wait(DWORD(ms));
    }
    harness::Session session_;
};

TEST_F(SessionClock, WaitOfTwoToTheThirtyTwoFiresEachPeriodOnceAndWrapsTheTickCount) {
    // The longest period (UINT is 16 bits): 65537 of them in 2^32 ms, one settle each.
    session_.start("ticker", "65535");
    const DWORD start = GetTickCount();
    const std::time_t calendar_start = session::session_wall_clock();
    wait(kTickWrap);
    EXPECT_EQ(g_ticks.fired, 65537);
    EXPECT_EQ(g_ticks.last_tick, start - 1) << "65537 * 65535 is 2^32 - 1";
    EXPECT_EQ(GetTickCount(), start) << "the tick count did not wrap round to where it began";
    EXPECT_EQ(session::clock::session_ms() - kTickWrap, std::uint64_t(start));
    // The calendar counts the session's own time, which does not wrap: 49 days 17:02:47 on.
    // (In whole seconds, so the second the session started in may add one.)
    const std::time_t passed = session::session_wall_clock() - calendar_start;
    EXPECT_GE(passed, std::time_t(kTickWrap / 1000));
    EXPECT_LE(passed, std::time_t(kTickWrap / 1000 + 1));
}

TEST_F(SessionClock, TimerSetBeforeTheWrapFiresAfterIt) {
    wait(kTickWrap - 100 - GetTickCount());
    ASSERT_EQ(GetTickCount(), 0xFFFFFFFFu - 99);
    session_.start("ticker", "300");
    wait(299);
    EXPECT_EQ(g_ticks.fired, 0) << "fired early: its due time lies past the wrap";
    wait(1);
    EXPECT_EQ(g_ticks.fired, 1);
    EXPECT_EQ(g_ticks.last_tick, 200u) << "GetTickCount went on from 0 after the wrap";
    wait(300);
    EXPECT_EQ(g_ticks.fired, 2);
}

}  // namespace
