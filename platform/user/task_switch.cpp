// Switching between top-level windows from the keyboard as in Windows 3.1: while Alt is held,
// each Tab shows the next window's title in the switch box and releasing Alt switches to it
// (an icon is opened through SC_RESTORE, so its program is asked first); Alt+Esc sends the
// active window to the back; Ctrl+Esc opens the Task List.
#include "user/task_switch.h"

#include <algorithm>
#include <vector>

#include "user/task_list.h"
#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

constexpr LPCSTR kSwitchBoxClass = "#32771";

struct Switch {
    std::vector<HWND> windows;  // from the active window on, in z-order
    size_t chosen = 0;
    HWND box = 0;
};

Switch& state() {
    static Switch s;
    return s;
}

// The windows Alt+Tab and Alt+Esc switch between: visible, enabled, unowned top-level windows
// in z-order, starting with the active one.
std::vector<HWND> switchable_windows() {
    std::vector<HWND> out;
    Window* d = find_window(desktop());
    if (!d) return out;
    for (HWND h : d->children) {
        Window* w = find_window(h);
        if (w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->owner &&
            h != state().box)
            out.push_back(h);
    }
    auto active = std::find(out.begin(), out.end(), top_level_of(focus_state().active));
    if (active != out.end()) std::rotate(out.begin(), active, out.end());
    return out;
}

LRESULT switch_box_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    Switch& s = state();
    if (s.chosen < s.windows.size() && IsWindow(s.windows[s.chosen])) {
        HWND target = s.windows[s.chosen];
        int icon_y = (r.bottom - GetSystemMetrics(SM_CYICON)) / 2;
        if (HICON icon = HICON(GetClassWord(target, GCW_HICON))) DrawIcon(dc, 12, icon_y, icon);
        char title[128] = {};
        GetWindowText(hwnd, title, sizeof title);
        RECT text = r;
        text.left = 12 + GetSystemMetrics(SM_CXICON) + 8;
        text.right -= 8;
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawText(dc, title, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

// The box carries the chosen window's title as its own text, which is what it shows.
void show_box() {
    Switch& s = state();
    char title[128] = {};
    GetWindowText(s.windows[s.chosen], title, sizeof title);
    if (!IsWindow(s.box)) {
        int w = 360, h = 72;
        int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
            y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
        s.box = CreateWindowEx(WS_EX_TOPMOST, kSwitchBoxClass, title, WS_POPUP | WS_DLGFRAME, x, y,
                               w, h, 0, 0, 0, nullptr);
        if (!s.box) return;
        SetWindowPos(s.box, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
        SetWindowText(s.box, title);
        InvalidateRect(s.box, nullptr, TRUE);
    }
    UpdateWindow(s.box);
}

enum class Outcome { Switch, GiveUp };

void end_switch(Outcome outcome) {
    Switch& s = state();
    HWND chosen = s.chosen < s.windows.size() ? s.windows[s.chosen] : 0;
    s.windows.clear();
    if (IsWindow(s.box)) DestroyWindow(s.box);
    s.box = 0;
    if (outcome == Outcome::GiveUp || !IsWindow(chosen)) return;
    activate(GetLastActivePopup(chosen), WA_ACTIVE);
    if (IsIconic(chosen)) PostMessage(chosen, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void next_window(bool backwards) {
    Switch& s = state();
    if (s.windows.empty()) {
        s.windows = switchable_windows();
        s.chosen = 0;
    }
    size_t n = s.windows.size();
    if (n < 2) return;
    s.chosen = backwards ? (s.chosen + n - 1) % n : (s.chosen + 1) % n;
    show_box();
}

void send_active_to_back() {
    std::vector<HWND> list = switchable_windows();
    if (list.size() < 2) return;
    SetWindowPos(list[0], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    activate(list[1], WA_ACTIVE);
}

}  // namespace

bool switch_key(BYTE vk, KeyMove move, bool alt, bool ctrl, bool shift) {
    Switch& s = state();
    bool down = move == KeyMove::Down;
    if (!s.windows.empty()) {
        // A switch in progress: Alt let go switches, Esc gives up; Tab keeps choosing.
        if (vk == VK_MENU && !down) {
            end_switch(Outcome::Switch);
            return true;
        }
        if (vk == VK_ESCAPE && down) {
            end_switch(Outcome::GiveUp);
            return true;
        }
    }
    if (vk == VK_ESCAPE && ctrl && !alt) {
        if (down) open_task_list();
        return true;
    }
    if (!alt || ctrl) return false;
    if (vk == VK_TAB) {
        if (down) next_window(shift);
        return true;
    }
    if (vk == VK_ESCAPE) {
        if (down) send_active_to_back();
        return true;
    }
    return false;
}

void clear_task_switch() {
    state() = Switch{};
}

void register_switch_box_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = switch_box_proc;
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = kSwitchBoxClass;
    RegisterClass(&wc);
}

}  // namespace session::user
