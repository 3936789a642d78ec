// A booted session with the control, dialog and menu classes, for tests of controls, dialogs
// and menus: tasks run under the baton, a parent window logs the notifications it receives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/message_loop.h"
#include "kernel/resource.h"
#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace controls_fixture {

struct Notice {
    HWND from;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DRAWITEMSTRUCT draw{};  // a copy, for WM_DRAWITEM
};

inline std::vector<Notice>& notices() {
    static std::vector<Notice> n;
    return n;
}

// WM_COMMAND codes a control sent its parent, in order.
inline std::vector<int> command_codes(HWND control) {
    std::vector<int> out;
    for (const Notice& n : notices()) {
        if (n.message == WM_COMMAND && LOWORD(n.lParam) == control)
            out.push_back(short(HIWORD(n.lParam)));
    }
    return out;
}

inline int count_of(UINT message) {
    int n = 0;
    for (const Notice& x : notices()) n += x.message == message ? 1 : 0;
    return n;
}

// When not 0, the parent answers WM_CTLCOLOR for list boxes with a brush of this colour.
inline COLORREF& list_brush_color() {
    static COLORREF c = 0;
    return c;
}

inline LRESULT parent_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_LISTBOX && list_brush_color() != 0) {
        // A new brush each time: the session frees them all when it ends.
        return CreateSolidBrush(list_brush_color());
    }
    switch (msg) {
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_MENUSELECT:
        case WM_ENTERIDLE:
        case WM_SYSCOMMAND:
            notices().push_back(Notice{hwnd, msg, wParam, lParam});
            if (msg == WM_DRAWITEM)
                notices().back().draw = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            break;
        default:
            break;
    }
    if (msg == WM_MEASUREITEM) {
        // Every item is 20 high, except in control 77, whose items are as high as their data.
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis->itemHeight = mis->CtlID == 77 ? UINT(mis->itemData) : 20;
        return TRUE;
    }
    if (msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM) return -1;
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) != SC_KEYMENU &&
        (wParam & 0xFFF0) != SC_MOUSEMENU)
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline void message_loop() {
    harness::run_message_loop();
}

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        notices().clear();
        session::controls::install();
        session::install_resource_image_loader();
        session::driver::boot(session::driver::BootOptions{});
        session::driver::run_until_idle();
    }
    void TearDown() override { session::driver::shutdown(); }

    // Runs `body` in a task that has a visible top-level parent window (parent()), then a
    // message loop; returns when the session is idle.
    void in_task(std::function<void()> body) {
        session::driver::spawn_task("TEST", 1, [this, body] {
            WNDCLASS wc{};
            wc.lpfnWndProc = parent_proc;
            wc.hInstance = 1;
            wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
            wc.lpszClassName = "PARENT";
            RegisterClass(&wc);
            parent_ = CreateWindow("PARENT", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                   300, 0, 0, 1, nullptr);
            body();
            message_loop();
        });
        idle();
    }
    // Runs `body` in a short task of its own (its sends reach the controls' task) and waits.
    void run(std::function<void()> body) {
        session::driver::spawn_task("QUERY", 2, std::move(body));
        idle();
    }
    void idle() { session::driver::run_until_idle(); }

    HWND child(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int w, int h, int id) {
        return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                            HMENU(id), 1, nullptr);
    }
    HWND parent() const { return parent_; }

    // Screen point of a client point of a window.
    static POINT screen(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    void click(POINT p) {
        session::driver::mouse_move(p.x, p.y);
        session::driver::mouse_button(session::driver::MouseButton::Left, true, p.x, p.y);
        session::driver::mouse_button(session::driver::MouseButton::Left, false, p.x, p.y);
        idle();
    }
    void key(BYTE vk) {
        session::driver::key_event(vk, true);
        session::driver::key_event(vk, false);
        idle();
    }
    void key_with(BYTE modifier, BYTE vk) {
        session::driver::key_event(modifier, true);
        key(vk);
        session::driver::key_event(modifier, false);
        idle();
    }
    void type(const std::string& text) {
        for (char c : text) {
            UINT scan = VkKeyScan(BYTE(c));
            bool shift = (scan >> 8) & 1;
            if (shift) session::driver::key_event(VK_SHIFT, true);
            key(BYTE(scan & 0xFF));
            if (shift) session::driver::key_event(VK_SHIFT, false);
        }
        idle();
    }

    HWND parent_ = 0;
};

}  // namespace controls_fixture
