// Desktop clicks that open the launch menu, and the message hooks that close an open menu when
// the user presses a button or activates a window elsewhere.
#include "vanthook.h"

// Turns desktop presses into requests for the launch menu and, through two message hooks, tells an
// open menu about presses and activations outside it. DLL_SETBUTTONS stores the assignments and
// subclasses the desktop; DESKTOPPROC matches a press against them and calls POSTINVOKELMENU. The
// hooks post UM_MENUOUTSIDECLICK to g.hWndLMenu and leave the closing to that window. The probe
// here clears a flag that our window procedures set on WM_GETTEXTLENGTH, so it finds them even
// beneath another program's subclass.
BOOL ISWINDOWSUBCLASSED(HWND hWnd) {
    g.fSubclassed = 0;
    SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0);
    return g.fSubclassed;
}

// Call this while handling the click, since GetMessageTime refers to the message last retrieved.
// Unsigned subtraction survives the timer's wrap: from 0xFFFFFF00 to 0x64 is 356 ms, still in
// time.
void POSTINVOKELMENU(WORD code, LPARAM lParam) {
    // A click that waited in a busy queue for a second or more does not pop up a menu late.
    if ((DWORD)(GetCurrentTime() - GetMessageTime()) < 1000)
        POSTMSGSAFELY(g.hWndMain, UM_INVOKEMENU, code, lParam);
}

void DLL_SETBUTTONS(WORD lb, WORD mb, WORD rb, WORD fDesktopClick, WORD quals) {
    g.LBAssign = (BYTE)lb;
    g.MBAssign = (BYTE)mb;
    g.RBAssign = (BYTE)rb;
    g.fDesktopClick = (BYTE)fDesktopClick;
    g.mQualifiers = quals;
    if (g.fDesktopClick)
        DLL_SUBCLASSDESKTOP();
    else
        DLL_UNSUBCLASSDESKTOP();
}

void DLL_SUBCLASSDESKTOP() {
    g.hWndDesktop = GetDesktopWindow();
    // Both tests guard against saving DESKTOPPROC as its own predecessor, which would make it call
    // itself without end.
    if (!ISWINDOWSUBCLASSED(g.hWndDesktop) && g.prevDesktopProc == 0) {
        g.prevDesktopProc = (FARPROC)GetWindowLong(g.hWndDesktop, GWL_WNDPROC);
        SetWindowLong(g.hWndDesktop, GWL_WNDPROC, (LONG)MakeProcInstance(DESKTOPPROC, 0));
    }
}

void DLL_UNSUBCLASSDESKTOP() {
    if (g.prevDesktopProc != 0) {
        HWND desktop = GetDesktopWindow();
        if (ISWINDOWSUBCLASSED(desktop)) {
            FARPROC ours = MakeProcInstance(DESKTOPPROC, 0);
            if ((FARPROC)GetWindowLong(desktop, GWL_WNDPROC) == ours) {
                SetWindowLong(desktop, GWL_WNDPROC, (LONG)g.prevDesktopProc);
                g.prevDesktopProc = 0;
            }
            // Another program's procedure sits on top: ours stays in the chain and forwards.
        } else {
            // Our procedure is no longer in the chain, so the saved one is forgotten and a later
            // subclass can start afresh.
            g.prevDesktopProc = 0;
        }
    }
    // With this at 0, a DESKTOPPROC still buried in the chain ignores presses and just forwards.
    g.hWndDesktop = 0;
}

BYTE DLL_ISDESKTOPSUBCLASSED() {
    // Remains true after unsubclassing while another program's procedure still sits above ours.
    return g.prevDesktopProc != 0;
}

// The how code a desktop press opens for a button assignment, 0 for "Unassigned".
static WORD desktop_how_code(BYTE assign) {
    switch (assign) {
        case 1:
            return 0x02;
        case 2:
            return 0x22;
        case 3:
            return 0x12;
        default:
            return 0;
    }
}

static BYTE assignment_of(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return g.LBAssign;
        case WM_MBUTTONDOWN:
            return g.MBAssign;
        default:
            return g.RBAssign;
    }
}

LRESULT DESKTOPPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETTEXTLENGTH) g.fSubclassed = 1;
    bool press =
        message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
    if (g.hWndDesktop != 0 && press) {
        WORD code = desktop_how_code(assignment_of(message));
        // The qualifier keys must equal the configured set exactly; an extra key held down lets
        // the press through to the old procedure.
        if (g.fDesktopClick && GETQUALIFIERS() == g.mQualifiers && code != 0) {
            if (code != g.invokedHow) {
                POINT pt = MAKEPOINT(lParam);
                ClientToScreen(hWnd, &pt);
                POSTINVOKELMENU(code, MAKELPARAM(pt.x, pt.y));
            }
            // Swallowed even when this same menu is already invoked and nothing was posted.
            return 0;
        }
    }
    if (g.prevDesktopProc != 0)
        return CallWindowProc(g.prevDesktopProc, hWnd, message, wParam, lParam);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// Double-clicks are included because a quick second press can arrive as one in place of a
// button-down message.
static bool is_button_press(UINT message) {
    switch (message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return true;
        default:
            return false;
    }
}

// True when hWnd or one of its ancestors is a launch-menu pane.
static bool inside_menu(HWND hWnd) {
    // Climbing the parents makes a press on a control inside a pane count as inside the menu.
    for (HWND h = hWnd; h != 0; h = GetParent(h))
        if (SendMessage(h, UM_ISMENUWINDOW, 0, 0) != 0) return true;
    return false;
}

LRESULT LMENUPOSTMSGHOOK(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == 0) {
        const MSG* msg = (const MSG*)lParam;
        if (is_button_press(msg->message)) {
            // The task is compared first, so the private UM_ISMENUWINDOW goes to windows of our
            // own task and not to programs that may use the same number differently.
            if (GetWindowTask(msg->hwnd) != g.hTask || !inside_menu(msg->hwnd))
                POSTMSGSAFELY(g.hWndLMenu, UM_MENUOUTSIDECLICK, 0, 0);
        }
    }
    // Negative codes have to be passed on untouched, whether or not an earlier hook is known.
    if (nCode < 0 || g.prevLMenuPostMsgHook != 0)
        return DefHookProc(nCode, wParam, lParam, &g.prevLMenuPostMsgHook);
    return 0;
}

LRESULT LMENUSENDMSGHOOK(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == 0) {
        const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
        // A nonzero wParam means the window is being activated; deactivation is ignored.
        if (sent->message == WM_ACTIVATE && sent->wParam != 0) {
            if (GetWindowTask(sent->hwnd) != g.hTask ||
                SendMessage(sent->hwnd, UM_ISMENUWINDOW, 0, 0) == 0)
                POSTMSGSAFELY(g.hWndLMenu, UM_MENUOUTSIDECLICK, 0, 0);
        }
    }
    if (nCode < 0 || g.prevLMenuSendMsgHook != 0)
        return DefHookProc(nCode, wParam, lParam, &g.prevLMenuSendMsgHook);
    return 0;
}

void DLL_INSTALLLMENUMSGHOOKS(HWND hWndLMenu) {
    // Updated even when the hooks are already in place, so they report to the latest menu window.
    g.hWndLMenu = hWndLMenu;
    if (g.fLMenuMsgHooksInstalled) return;
    g.prevLMenuPostMsgHook = SetWindowsHook(WH_GETMESSAGE, MakeProcInstance(LMENUPOSTMSGHOOK, 0));
    g.prevLMenuSendMsgHook = SetWindowsHook(WH_CALLWNDPROC, MakeProcInstance(LMENUSENDMSGHOOK, 0));
    g.fLMenuMsgHooksInstalled = 1;
}

void DLL_REMOVELMENUMSGHOOKS() {
    if (!g.fLMenuMsgHooksInstalled) return;
    // Hooks are removed by procedure address, so MakeProcInstance must return the address used at
    // installation.
    UnhookWindowsHook(WH_GETMESSAGE, MakeProcInstance(LMENUPOSTMSGHOOK, 0));
    UnhookWindowsHook(WH_CALLWNDPROC, MakeProcInstance(LMENUSENDMSGHOOK, 0));
    g.fLMenuMsgHooksInstalled = 0;
}
