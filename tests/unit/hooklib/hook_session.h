// A session for the hook library's tests: a stand-in for the main program (hidden main window,
// a launch-menu pane with a child, a dialog) that drives the library as the main program does,
// and a peer program with windows of its own, each task running code handed to it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gdi/screen.h"
#include "hooklib/dll/vanthook.h"
#include "user/driver.h"

namespace hook_test {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages the windows of both programs received: the library's UM_ messages and mouse presses.
inline std::vector<Seen> seen;
inline HWND hMain, hPane, hPaneChild, hDialog;  // the main program's windows
inline HWND hPeer;                              // the peer program's main window
inline const UINT WM_RUN = WM_USER + 0x100;     // lParam: a std::function<void()> to run

inline bool is_mouse_press(UINT m) {
    return (m >= WM_LBUTTONDOWN && m <= WM_MBUTTONDBLCLK && m != WM_LBUTTONUP &&
            m != WM_RBUTTONUP && m != WM_MBUTTONUP) ||
           (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK && m != WM_NCLBUTTONUP &&
            m != WM_NCRBUTTONUP && m != WM_NCMBUTTONUP);
}

inline LRESULT RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RUN) {
        (*(std::function<void()>*)lParam)();
        return 0;
    }
    if (message >= UM_INVOKEMENU || is_mouse_press(message))
        seen.push_back(Seen{hWnd, message, wParam, lParam});
    if (message == UM_ISMENUWINDOW) return hWnd == hPane;
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Runs `fn` inside the task that owns `hWnd`, and then the session until idle.
inline void run_in(HWND hWnd, std::function<void()> fn) {
    session::driver::spawn_task("RUNNER", 0, [&] { SendMessage(hWnd, WM_RUN, 0, (LPARAM)&fn); });
    session::driver::run_until_idle();
}

inline void register_class(HINSTANCE instance, const char* name, WORD style) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

inline void message_loop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// How the main program's stand-in sets the library up once its windows exist; by default the
// library's code is called directly, with no module behind it.
inline std::function<void()> initLibrary = [] {
    LIBMAIN(1, 0, 0, nullptr);
    DLL_INIT(1, GetCurrentTask(), hMain);
};

inline void MainProgram() {
    register_class(1, "HOOKMAIN", CS_DBLCLKS);
    hMain = CreateWindow("HOOKMAIN", "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    hPane = CreateWindow("HOOKMAIN", "pane", WS_POPUP | WS_BORDER | WS_VISIBLE, 400, 300, 150, 120,
                         hMain, 0, 1, nullptr);
    hPaneChild = CreateWindow("HOOKMAIN", "", WS_CHILD | WS_VISIBLE, 120, 0, 28, 118, hPane,
                              (HMENU)1, 1, nullptr);
    hDialog = CreateWindow("HOOKMAIN", "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 20, 200,
                           100, hMain, 0, 1, nullptr);
    initLibrary();
    message_loop();
}

// Another program: one overlapped window that takes double clicks.
inline void PeerProgram() {
    register_class(2, "PEER", CS_DBLCLKS);
    hPeer = CreateWindow("PEER", "Peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 60, 260, 180, 0, 0,
                         2, nullptr);
    message_loop();
}

using session::driver::MouseButton;

// Input as a user gives it, each step run until idle: `held` keys go down first and up last.
inline void click(int x, int y, MouseButton button = MouseButton::Left, std::vector<BYTE> held = {},
                  int times = 1) {
    using namespace session::driver;
    for (BYTE vk : held) {
        key_event(vk, true);
        run_until_idle();
    }
    mouse_move(x, y);
    run_until_idle();
    for (int i = 0; i < times; ++i) {
        mouse_button(button, true, x, y);
        run_until_idle();
        mouse_button(button, false, x, y);
        run_until_idle();
    }
    for (auto vk = held.rbegin(); vk != held.rend(); ++vk) {
        key_event(*vk, false);
        run_until_idle();
    }
}
inline void double_click(int x, int y, MouseButton button) {
    click(x, y, button, {}, 2);
}

// The screen pixel as 0x00RRGGBB.
inline DWORD pixel(int x, int y) {
    const session::gdi::Surface& s = session::gdi::screen();
    return s.pixels[size_t(y) * size_t(s.width) + size_t(x)] & 0x00FFFFFF;
}

class HookSession : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        session::driver::boot({});
        session::driver::spawn_task("VANTSHEL", 1, MainProgram);
        session::driver::run_until_idle();
        session::driver::spawn_task("PEER", 2, PeerProgram);
        session::driver::run_until_idle();
        ASSERT_TRUE(IsWindow(hMain) && IsWindow(hPeer));
    }
    void TearDown() override { session::driver::shutdown(); }

    static void in_main(std::function<void()> fn) { run_in(hMain, std::move(fn)); }
    static void in_peer(std::function<void()> fn) { run_in(hPeer, std::move(fn)); }

    // The messages of one kind that reached a window (0: any window), in order.
    static std::vector<Seen> received(UINT message, HWND hWnd = 0) {
        std::vector<Seen> found;
        for (const Seen& m : seen)
            if (m.message == message && (hWnd == 0 || m.hwnd == hWnd)) found.push_back(m);
        return found;
    }
};

}  // namespace hook_test
