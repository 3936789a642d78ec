// TranslateAccelerator: turns a key message that matches an accelerator into WM_COMMAND or
// WM_SYSCOMMAND for the window.
#include "user/accel.h"

#include "win16/user.h"

namespace {

session::accel::Modifiers current_modifiers() {
    session::accel::Modifiers m;
    m.shift = GetKeyState(VK_SHIFT) < 0;
    m.control = GetKeyState(VK_CONTROL) < 0;
    m.alt = GetKeyState(VK_MENU) < 0;
    return m;
}

}  // namespace

int TranslateAccelerator(HWND hwnd, HACCEL hAccel, LPMSG lpMsg) {
    const std::vector<ACCEL>* table = session::accel::find_table(hAccel);
    if (table == nullptr || lpMsg == nullptr || !IsWindow(hwnd)) return FALSE;
    const ACCEL* hit =
        session::accel::match(*table, lpMsg->message, lpMsg->wParam, current_modifiers());
    if (hit == nullptr) return FALSE;

    // A command of the system menu goes out as WM_SYSCOMMAND; a command of a disabled menu item
    // or of a disabled window is swallowed, as Windows does.
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    UINT sys_state = sys != 0 ? GetMenuState(sys, hit->cmd, MF_BYCOMMAND) : UINT(-1);
    if (sys_state != UINT(-1)) {
        if (!(sys_state & (MF_GRAYED | MF_DISABLED)) && IsWindowEnabled(hwnd)) {
            SendMessage(hwnd, WM_SYSCOMMAND, hit->cmd, 0);
        }
        return TRUE;
    }
    HMENU menu = GetMenu(hwnd);
    UINT state = menu != 0 ? GetMenuState(menu, hit->cmd, MF_BYCOMMAND) : UINT(-1);
    if (state != UINT(-1)) {
        SendMessage(hwnd, WM_INITMENU, menu, 0);
        if (state & (MF_GRAYED | MF_DISABLED)) return TRUE;
    }
    if (!IsWindowEnabled(hwnd)) return TRUE;
    SendMessage(hwnd, WM_COMMAND, hit->cmd, MAKELPARAM(0, 1));
    return TRUE;
}
