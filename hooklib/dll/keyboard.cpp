// The system-wide keyboard hook: hot keys for the main program and keystrokes for the open
// launch menu. It runs in whichever task reads keyboard input, on every keystroke.
#include "vanthook.h"

WORD GETQUALIFIERS() {
    WORD q = 0;
    if (GetKeyState(VK_CONTROL) < 0) q |= HK_CTRL;
    if (GetKeyState(VK_MENU) < 0) q |= HK_ALT;
    if (GetKeyState(VK_SHIFT) < 0) q |= HK_SHIFT;
    return q;
}

DWORD DLL_MAKEHOTKEYCODE(WPARAM wParam, LPARAM lParam) {
    return MAKELONG(LOWORD(wParam) | GETQUALIFIERS(), HIWORD(lParam));
}

// Bits 30 (previous state) and 31 (transition) of a key message's lParam.
static bool is_fresh_key_down(LPARAM lParam) {
    return (lParam & 0xC0000000) == 0;
}
static bool is_key_down(LPARAM lParam) {
    return (lParam & 0x80000000) == 0;
}

static bool is_system_task_list_key(WPARAM wParam) {
    return wParam == VK_ESCAPE && (GETQUALIFIERS() & (HK_CTRL | HK_ALT)) == HK_CTRL;
}

LRESULT KYBDHOOK(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION || nCode == HC_NOREMOVE) {
        if (is_fresh_key_down(lParam)) {
            if (wParam == VK_ESCAPE) g.fEscPressed = 1;
            BYTE qualifiers = g.hotKeyTable[wParam & 0xFF];
            if (g.fEnableHotKeys && !g.fEditHotKey && qualifiers != 0) {
                DWORD code = DLL_MAKEHOTKEYCODE(wParam, lParam);
                if (qualifiers & (1 << (LOWORD(code) >> 13))) {
                    POSTMSGSAFELY(g.hWndMain, UM_HOTKEY, 0, (LPARAM)code);
                    return 1;
                }
            }
        }
        if (g.hWndKeys != 0 && is_system_task_list_key(wParam)) {
            // Ctrl+Esc stays the system's: the whole menu closes and the Task List opens.
            if (is_key_down(lParam)) POSTMSGSAFELY(g.hWndKeys, UM_MENUOUTSIDECLICK, 0, 0);
        } else if (g.hWndKeys != 0) {
            if (is_key_down(lParam)) POSTMSGSAFELY(g.hWndKeys, UM_MENUKEY, wParam, lParam);
            return 1;
        }
    }
    if (nCode < 0 || g.prevKybdHook != 0)
        return DefHookProc(nCode, wParam, lParam, &g.prevKybdHook);
    return 0;
}

void DLL_INSTALLKYBDHOOK() {
    if (g.fKybdHookInstalled) return;
    g.prevKybdHook = SetWindowsHook(WH_KEYBOARD, MakeProcInstance(KYBDHOOK, 0));
    g.fKybdHookInstalled = 1;
}

void DLL_REMOVEKYBDHOOK() {
    if (!g.fKybdHookInstalled) return;
    UnhookWindowsHook(WH_KEYBOARD, MakeProcInstance(KYBDHOOK, 0));
    g.fKybdHookInstalled = 0;
}
