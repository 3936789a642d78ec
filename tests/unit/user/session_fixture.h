// A booted session for window-system tests: virtual clock, tasks run under the baton, and a
// message log that window procedures and hooks append to.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/screen.h"
#include "harness/message_loop.h"
#include "user/driver.h"
#include "win16/procs.h"
#include "win16/rect.h"
#include "win16/user.h"

namespace fixture {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Logged>& log() {
    static std::vector<Logged> entries;
    return entries;
}

// The messages of one window in the order they came, optionally only those in `only`.
inline std::vector<UINT> messages_of(HWND hwnd, const std::vector<UINT>& only = {}) {
    std::vector<UINT> out;
    for (const Logged& e : log()) {
        if (e.hwnd != hwnd) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), e.message) == only.end()) continue;
        out.push_back(e.message);
    }
    return out;
}

inline LRESULT logging_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    log().push_back(Logged{hwnd, msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Registers `name` with `proc` for the running task's instance.
inline void register_class(LPCSTR name, WNDPROC proc = logging_proc, UINT style = 0,
                           HBRUSH background = HBRUSH(COLOR_WINDOW + 1)) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = 1;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// The screen pixel as 0x00RRGGBB.
inline std::uint32_t pixel(int x, int y) {
    const auto& s = session::gdi::screen();
    return s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
}

inline void message_loop() {
    harness::run_message_loop();
}

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log().clear();
        session::driver::boot(session::driver::BootOptions{});
    }
    void TearDown() override { session::driver::shutdown(); }

    // Starts a task running `body` and runs the session until idle.
    HTASK task(std::function<void()> body, const std::string& module = "TEST") {
        HTASK t = session::driver::spawn_task(module, 1, std::move(body));
        session::driver::run_until_idle();
        return t;
    }
    // Starts a task that runs `setup` and then a message loop.
    HTASK looping_task(std::function<void()> setup, const std::string& module = "TEST") {
        return task(
            [setup] {
                setup();
                message_loop();
            },
            module);
    }
    void idle() { session::driver::run_until_idle(); }
};

}  // namespace fixture
