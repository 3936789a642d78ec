// A whole-screen repaint of ten overlapping windows (frames, captions, backgrounds and a line
// of text each) against a memcpy and memset of the frame: what GDI costs a session's repaint.
#include "frame_ratio.h"
#include "user/driver.h"
#include "win16/gdi.h"
#include "win16/user.h"

namespace {

LRESULT text_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    TextOut(dc, 4, 4, "Repaint", 7);
    EndPaint(hwnd, &ps);
    return 0;
}

void open_ten_windows() {
    WNDCLASS wc{};
    wc.lpfnWndProc = text_window_proc;
    wc.hInstance = 1;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "TENWIN";
    RegisterClass(&wc);
    for (int i = 0; i < 10; ++i)
        CreateWindow("TENWIN", "Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, i * 30, i * 20, 320, 240,
                     0, 0, 1, nullptr);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
}

void BM_RepaintTenWindows(benchmark::State& state) {
    session::driver::boot({});
    session::driver::spawn_task("TENWIN", 1, open_ten_windows);
    session::driver::run_until_idle();
    bench_gdi::run_against_frame(state, [] {
        RedrawWindow(0, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        session::driver::run_until_idle();
    });
    session::driver::shutdown();
}
BENCHMARK(BM_RepaintTenWindows)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
