// DefDlgProc, the window procedure of the dialog class: the dialog procedure first, then the
// default behaviour (default push button, WM_NEXTDLGCTL, focus kept across activation, Esc and
// WM_CLOSE as IDCANCEL, the dialog background).
#include "user/dialog.h"
#include "win16/procs.h"

namespace session::dialogs {
namespace {

// Handles messages for dialog windows in two stages: DefDlgProc offers each one to the procedure
// stored in DWL_DLGPROC, then falls through to default_handling when that procedure declines it.
// The default stage works on a DialogState found by window handle, which holds the default button
// id, the saved focus and the font; it can be absent, so its users test for null. Focus given to a
// control goes through set_dialog_focus, which ends in focus_moved so that the button drawn as
// default follows the focus.
bool is_push_button(HWND hwnd) {
    return (SendMessage(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) !=
           0;
}

void restyle_button(HWND hwnd, bool as_default) {
    LRESULT code = SendMessage(hwnd, WM_GETDLGCODE, 0, 0);
    bool is_default = (code & DLGC_DEFPUSHBUTTON) != 0;
    // Leaves early when the look is already right, because the TRUE sent with BM_SETSTYLE below
    // asks for a redraw.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) || is_default == as_default) return;
    // Only the plain push-button kinds switch; owner-drawn buttons keep their style.
    DWORD kind = DWORD(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F;
    if (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON) return;
    SendMessage(hwnd, BM_SETSTYLE, as_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Makes `chosen` the one push button drawn as the default (0: none).
void show_default(HWND dialog, HWND chosen) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != chosen) restyle_button(c, false);
    }
    // Set after the loop has cleared the others, so that two buttons do not show the default
    // border at once.
    if (chosen != 0) restyle_button(chosen, true);
}

void set_default_id(HWND dialog, DialogState& s, WORD id) {
    s.default_id = id;
    HWND focus = GetFocus();
    // A push button with the focus keeps the default look. The new id is already stored, and
    // focus_moved draws it once the focus goes to something other than a push button.
    if (focus != 0 && GetParent(focus) == dialog && is_push_button(focus)) return;
    HWND button = GetDlgItem(dialog, id);
    show_default(dialog, button != 0 && is_push_button(button) ? button : 0);
}

void next_control(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target;
    // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam only
    // gives the direction, nonzero for the previous tab stop.
    if (LOWORD(lParam)) {
        target = HWND(wParam);
    } else {
        HWND focus = GetFocus();
        // A focus outside this dialog is no starting point for the search, so it begins as if
        // nothing had the focus.
        if (focus != 0 && !IsChild(dialog, focus)) focus = 0;
        target = GetNextDlgTabItem(dialog, focus, wParam != 0);
    }
    if (target != 0) set_dialog_focus(dialog, target, EditText::SelectAll);
}

void erase_background(HWND dialog, HDC hdc) {
    // Sent to the dialog itself, so its procedure can supply the brush through DefDlgProc; with no
    // brush the background is white.
    HBRUSH brush = HBRUSH(SendMessage(dialog, WM_CTLCOLOR, hdc, MAKELPARAM(dialog, CTLCOLOR_DLG)));
    if (brush == 0) brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    RECT rc;
    GetClientRect(dialog, &rc);
    FillRect(hdc, &rc, brush);
}

void on_activate(HWND dialog, DialogState& s, bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus != 0 && IsChild(dialog, focus)) s.saved_focus = focus;
        return;
    }
    HWND target = s.saved_focus;
    // The saved control may have been destroyed or moved out of the dialog since deactivation; the
    // first tab stop then takes its place.
    if (target == 0 || !IsWindow(target) || !IsChild(dialog, target)) {
        target = GetNextDlgTabItem(dialog, 0, FALSE);
    }
    if (target != 0) {
        set_dialog_focus(dialog, target, EditText::Keep);
    } else if (GetFocus() != dialog) {
        SetFocus(dialog);  // nothing inside takes it: the dialog keeps the keyboard
    }
}

// Messages whose answer is the dialog procedure's own return value, not DWL_MSGRESULT.
bool answers_directly(UINT msg) {
    switch (msg) {
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
            return true;
        default:
            return false;
    }
}

LRESULT default_handling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* s = find_dialog(dialog);
    switch (msg) {
        case WM_ERASEBKGND:
            erase_background(dialog, HDC(wParam));
            return 1;
        case WM_CLOSE: {
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            // A dialog without a Cancel button still gets IDCANCEL, with 0 as the control, while a
            // disabled Cancel button blocks closing. The command is posted, so it arrives after
            // WM_CLOSE has returned.
            if (cancel == 0 || IsWindowEnabled(cancel)) {
                PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (s != nullptr) on_activate(dialog, *s, LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_SETFOCUS:
            if (s != nullptr) on_activate(dialog, *s, true);
            return 0;
        case WM_NEXTDLGCTL:
            next_control(dialog, wParam, lParam);
            return 0;
        case DM_GETDEFID:
            // A default id of 1 comes back as 1 in the low word and DC_HASDEFID in the high word;
            // id 0 counts as no default.
            return s != nullptr && s->default_id != 0 ? MAKELRESULT(s->default_id, DC_HASDEFID) : 0;
        case DM_SETDEFID:
            if (s != nullptr) set_default_id(dialog, *s, wParam);
            return TRUE;
        case WM_SETFONT:
            if (s != nullptr) s->font = HFONT(wParam);
            return 0;
        case WM_GETFONT:
            return s != nullptr ? s->font : 0;
        case WM_NCDESTROY:
            if (s != nullptr && s->font != 0) DeleteObject(s->font);
            detach_state(dialog);
            return DefWindowProc(dialog, msg, wParam, lParam);
        default:
            return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

LRESULT dialog_class_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void set_dialog_focus(HWND dialog, HWND control, EditText text) {
    bool select_text = text == EditText::SelectAll;
    if (control == 0) return;
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    SetFocus(control);
    if (select_text && (code & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
    focus_moved(dialog, control);
}

void focus_moved(HWND dialog, HWND focus) {
    DialogState* s = find_dialog(dialog);
    if (s == nullptr) return;
    if (focus != 0 && is_push_button(focus)) {
        show_default(dialog, focus);
        return;
    }
    // With the focus off the push buttons, the look returns to the stored default id, or to no
    // button if that id is not a push button.
    HWND button = s->default_id != 0 ? GetDlgItem(dialog, s->default_id) : 0;
    show_default(dialog, button != 0 && is_push_button(button) ? button : 0);
}

HWND dialog_of_control(HWND hwnd) {
    // Looks at the direct parent only: a control nested inside another control gives 0.
    HWND parent = GetParent(hwnd);
    return parent != 0 && find_dialog(parent) != nullptr ? parent : 0;
}

void register_dialog_class() {
    forget_dialogs();
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = dialog_class_proc;
    // Reserves the window words behind DWL_DLGPROC and DWL_MSGRESULT, which DefDlgProc reads and
    // writes on each message.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "#32770";
    RegisterClass(&wc);
}

}  // namespace session::dialogs

LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    FARPROC value = FARPROC(GetWindowLong(hDlg, DWL_DLGPROC));
    DLGPROC proc = value != 0 ? session::proc_pointer<DLGPROC>(value) : nullptr;
    if (proc != nullptr) {
        // Cleared first, so a procedure that returns TRUE without setting a result answers 0. A
        // message sent to the same dialog from inside the procedure clears it again, so the result
        // must be set just before returning.
        SetWindowLong(hDlg, DWL_MSGRESULT, 0);
        BOOL handled = proc(hDlg, msg, wParam, lParam);
        if (session::dialogs::answers_directly(msg)) {
            // FALSE from WM_INITDIALOG is itself an answer, that the procedure has placed the
            // focus, so it is returned; for the other messages here FALSE means the default
            // handling applies.
            if (handled || msg == WM_INITDIALOG) return handled;
        } else if (handled) {
            return GetWindowLong(hDlg, DWL_MSGRESULT);
        }
        // The procedure may have destroyed the dialog, and the default handling must not run on a
        // dead handle.
        if (!IsWindow(hDlg)) return 0;
    } else if (msg == WM_INITDIALOG) {
        return TRUE;
    }
    return session::dialogs::default_handling(hDlg, msg, wParam, lParam);
}
