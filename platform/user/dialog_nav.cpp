// Keyboard interface of dialogs: IsDialogMessage (Tab and Shift+Tab, arrows inside a group,
// Enter and Esc, mnemonics with and without Alt) and the tab and group walks.
#include "user/dialog.h"
#include "user/menu_store.h"

namespace session::dialogs {
namespace {

DWORD style_of(HWND hwnd) {
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

// The control's own visible and enabled styles count, so that WM_INITDIALOG, sent before the
// dialog shows, finds the first control.
bool can_take_focus(HWND hwnd) {
    DWORD style = style_of(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The sibling after (or before) hwnd, wrapping round.
HWND step(HWND dialog, HWND hwnd, bool previous) {
    HWND next = GetWindow(hwnd, previous ? GW_HWNDPREV : GW_HWNDNEXT);
    if (next != 0) return next;
    HWND first = GetWindow(dialog, GW_CHILD);
    return previous ? GetWindow(first, GW_HWNDLAST) : first;
}

// The dialog's direct child that holds hwnd (a combo box for its edit field), or 0.
HWND control_holding(HWND dialog, HWND hwnd) {
    while (hwnd != 0 && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
    return hwnd;
}

// The first control of the group hwnd belongs to.
HWND group_start(HWND dialog, HWND hwnd) {
    HWND first = GetWindow(dialog, GW_CHILD);
    while (hwnd != first && !(style_of(hwnd) & WS_GROUP)) hwnd = GetWindow(hwnd, GW_HWNDPREV);
    return hwnd;
}

void press(HWND button) {
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessage(button, WM_KEYUP, VK_SPACE, 0);
}

void on_tab(HWND dialog, HWND current) {
    bool back = GetKeyState(VK_SHIFT) < 0;
    HWND next = GetNextDlgTabItem(dialog, current, back);
    if (next != 0) set_dialog_focus(dialog, next, EditText::SelectAll);
}

void on_arrow(HWND dialog, HWND current, WPARAM key) {
    bool back = key == VK_LEFT || key == VK_UP;
    HWND next = GetNextDlgGroupItem(dialog, current, back);
    if (next == 0 || next == current) return;
    set_dialog_focus(dialog, next, EditText::SelectAll);
    // Moving onto a radio button chooses it.
    if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) press(next);
}

void send_command(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button != 0 && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(button, BN_CLICKED));
}

void on_enter(HWND dialog, HWND current) {
    if (current != 0 &&
        (SendMessage(current, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        send_command(dialog, GetWindowWord(current, GWW_ID));
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    send_command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

// The control whose '&' mnemonic is ch, searching from after `current`; 0 if none.
HWND find_mnemonic(HWND dialog, HWND current, char ch) {
    char wanted = AnsiUpperChar(ch);
    HWND first = GetWindow(dialog, GW_CHILD);
    if (first == 0) return 0;
    HWND start = current != 0 ? current : GetWindow(first, GW_HWNDLAST);
    HWND w = start;
    do {
        w = step(dialog, w, false);
        LRESULT code = SendMessage(w, WM_GETDLGCODE, 0, 0);
        bool no_prefix = (code & DLGC_STATIC) && (style_of(w) & SS_NOPREFIX) &&
                         (style_of(w) & 0x0F) != BS_GROUPBOX;
        if (no_prefix || !IsWindowEnabled(w) || !IsWindowVisible(w)) continue;
        char text[256] = {};
        GetWindowText(w, text, sizeof text);
        if (session::menus::mnemonic_of(text) == wanted) return w;
    } while (w != start);
    return 0;
}

bool on_mnemonic(HWND dialog, HWND current, char ch) {
    HWND hit = find_mnemonic(dialog, current, ch);
    if (hit == 0) return false;
    LRESULT code = SendMessage(hit, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {
        // A label hands the focus to the control that follows it.
        HWND next = GetNextDlgTabItem(dialog, hit, FALSE);
        if (next != 0) set_dialog_focus(dialog, next, EditText::SelectAll);
        return true;
    }
    set_dialog_focus(dialog, hit, EditText::SelectAll);
    if (code & DLGC_BUTTON) press(hit);
    return true;
}

// Handles a key for the dialog; false when it goes to the control as usual.
bool handle_key(HWND dialog, const MSG& msg) {
    HWND current = control_holding(dialog, GetFocus());
    LRESULT code = msg.hwnd != dialog ? SendMessage(msg.hwnd, WM_GETDLGCODE, 0, LPARAM(&msg)) : 0;
    if (msg.message == WM_KEYDOWN) {
        switch (msg.wParam) {
            case VK_TAB:
                if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
                on_tab(dialog, current);
                return true;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                if (code & DLGC_WANTARROWS) return false;
                on_arrow(dialog, current, msg.wParam);
                return true;
            case VK_RETURN:
                if (code & DLGC_WANTALLKEYS) return false;
                on_enter(dialog, current);
                return true;
            case VK_ESCAPE:
                if (code & DLGC_WANTALLKEYS) return false;
                send_command(dialog, IDCANCEL);
                return true;
            default:
                return false;
        }
    }
    if (msg.message == WM_CHAR) {
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
        if (msg.wParam < ' ') return false;
        return on_mnemonic(dialog, current, char(msg.wParam));
    }
    if (msg.message == WM_SYSCHAR) return on_mnemonic(dialog, current, char(msg.wParam));
    return false;
}

}  // namespace

}  // namespace session::dialogs

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg) {
    if (lpMsg == nullptr || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    if (CallMsgFilter(lpMsg, MSGF_DIALOGBOX)) return TRUE;
    if (session::dialogs::handle_key(hDlg, *lpMsg)) return TRUE;
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hwndCtl, BOOL bPrevious) {
    using session::dialogs::can_take_focus;
    HWND first = GetWindow(hDlg, GW_CHILD);
    if (first == 0) return 0;
    HWND start = hwndCtl;
    if (start == 0 || GetParent(start) != hDlg) {
        start = bPrevious ? first : GetWindow(first, GW_HWNDLAST);
    }
    HWND w = start;
    do {
        w = session::dialogs::step(hDlg, w, bPrevious != 0);
        if ((session::dialogs::style_of(w) & WS_TABSTOP) && can_take_focus(w)) return w;
    } while (w != start);
    return hwndCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hwndCtl, BOOL bPrevious) {
    using session::dialogs::style_of;
    if (hwndCtl == 0 || GetParent(hwndCtl) != hDlg) return 0;
    HWND start = session::dialogs::group_start(hDlg, hwndCtl);
    // The group runs from its start to the control before the next WS_GROUP.
    HWND last = start;
    for (HWND w = GetWindow(start, GW_HWNDNEXT); w != 0 && !(style_of(w) & WS_GROUP);
         w = GetWindow(w, GW_HWNDNEXT)) {
        last = w;
    }
    HWND w = hwndCtl;
    do {
        if (bPrevious) {
            w = (w == start) ? last : GetWindow(w, GW_HWNDPREV);
        } else {
            w = (w == last) ? start : GetWindow(w, GW_HWNDNEXT);
        }
        if (session::dialogs::can_take_focus(w)) return w;
    } while (w != hwndCtl);
    return hwndCtl;
}
