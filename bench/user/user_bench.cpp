// Speed of the window system: a posted-message round trip between two tasks, a SendMessage
// from one task to another's window, and repainting ten overlapping windows after the whole
// screen was invalidated.
#include <benchmark/benchmark.h>

#include "user/driver.h"
#include "win16/gdi.h"
#include "win16/procs.h"
#include "win16/user.h"

namespace {

// Times message passing and painting between emulated tasks. Each benchmark boots the driver,
// spawns tasks that create their windows through make and normally stay in loop, and shuts the
// driver down at the end. The first run_until_idle matters: it lets the tasks create their windows
// and store the handles in g_ping and g_pong before timed code uses them.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kPong = WM_USER + 2;

HWND g_ping = 0, g_pong = 0;
long g_pongs = 0;

// Serves both windows of the round trip: a kPing makes it post kPong to the other window, where
// the same procedure counts it.
LRESULT ping_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kPing) {
        PostMessage(g_pong, kPong, 0, 0);
        return 0;
    }
    if (m == kPong) return ++g_pongs;
    return DefWindowProc(h, m, w, l);
}

void loop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
}

// The class name doubles as the window title. Registering a name again fails, and the result is
// not examined, so the ten paint windows share the first registration.
HWND make(LPCSTR cls, WNDPROC proc, DWORD style, int x, int y, int cx, int cy) {
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = 1;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = cls;
    RegisterClass(&wc);
    return CreateWindow(cls, cls, style, x, y, cx, cy, 0, 0, 1, nullptr);
}

void PostedRoundTrip(benchmark::State& state) {
    session::driver::boot({});
    session::driver::spawn_task("PING", 1, [] {
        g_ping = make("PING", ping_proc, WS_POPUP, 0, 0, 1, 1);
        loop();
    });
    session::driver::spawn_task("PONG", 1, [] {
        g_pong = make("PONG", ping_proc, WS_POPUP, 0, 0, 1, 1);
        loop();
    });
    session::driver::run_until_idle();
    for (auto _ : state) {
        PostMessage(g_ping, kPing, 0, 0);
        // Returns once both tasks have drained their queues, which completes the round trip within
        // the iteration.
        session::driver::run_until_idle();
    }
    benchmark::DoNotOptimize(g_pongs);
    session::driver::shutdown();
}
BENCHMARK(PostedRoundTrip);

LRESULT answer_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kPing) return l + 1;
    return DefWindowProc(h, m, w, l);
}

void CrossTaskSendMessage(benchmark::State& state) {
    session::driver::boot({});
    session::driver::spawn_task("ANSWER", 1, [] {
        g_pong = make("ANSWER", answer_proc, WS_POPUP, 0, 0, 1, 1);
        loop();
    });
    session::driver::run_until_idle();
    // The benchmark loop itself runs inside a task: the host only waits meanwhile.
    session::driver::spawn_task("ASK", 1, [&state] {
        LRESULT sum = 0;
        // Each call depends on the previous answer. The mask keeps lParam within 0 to 255: sums
        // run 0, 1, 3, 7 as the answers come back 1, 2, 4.
        for (auto _ : state) sum += SendMessage(g_pong, kPing, 0, sum & 0xFF);
        benchmark::DoNotOptimize(sum);
    });
    session::driver::run_until_idle();
    session::driver::shutdown();
}
// The host waits while the tasks work, so wall-clock time is reported instead of its CPU time.
BENCHMARK(CrossTaskSendMessage)->UseRealTime();

long g_paints = 0;

LRESULT paint_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it WM_PAINT would keep coming and the
        // driver would not become idle.
        HDC dc = BeginPaint(h, &ps);
        TextOut(dc, 4, 4, "Repaint", 7);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}

void RepaintTenOverlappingWindows(benchmark::State& state) {
    session::driver::boot({});
    session::driver::spawn_task("PAINT", 1, [] {
        // Steps of 30 and 20 pixels put the last window at (270, 180), still overlapping the
        // first, which is 320 by 240.
        for (int i = 0; i < 10; ++i)
            make("PAINTWIN", paint_proc, WS_OVERLAPPEDWINDOW | WS_VISIBLE, i * 30, i * 20, 320,
                 240);
        loop();
    });
    session::driver::run_until_idle();
    // Drops the paints caused by creating the windows, so the counter covers the timed passes; it
    // reads 10 when each window paints once per pass.
    g_paints = 0;
    for (auto _ : state) {
        RedrawWindow(0, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        session::driver::run_until_idle();
    }
    state.counters["paints_per_repaint"] = double(g_paints) / double(state.iterations());
    session::driver::shutdown();
}
BENCHMARK(RepaintTenOverlappingWindows)->Unit(benchmark::kMicrosecond);

}  // namespace
