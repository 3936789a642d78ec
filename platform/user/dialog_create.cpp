// Making dialogs from templates (CreateDialog*, DialogBox*), the modal loop and EndDialog.
#include <algorithm>
#include <map>

#include "user/dialog.h"
#include "win16/procs.h"

namespace session::dialogs {
namespace {

// One record per dialog window, keyed by its handle. A std::map keeps its nodes in place, so a
// reference from attach_state or find_dialog survives the creation of further dialogs and dies
// only when its own record is erased.
std::map<HWND, DialogState>& states() {
    static std::map<HWND, DialogState> m;
    return m;
}

// Dialog units to pixels, rounded as MulDiv rounds.
int du_to_x(int v, int base) {
    // Half the divisor is added away from zero before the truncating division: 7 units at base 6
    // give (42 + 2) / 4 = 11, and -7 gives -11.
    return (v * base + (v >= 0 ? 2 : -2)) / 4;
}
int du_to_y(int v, int base) {
    return (v * base + (v >= 0 ? 4 : -4)) / 8;
}

HFONT make_template_font(const DialogTemplate& tmpl) {
    if (!tmpl.has_font) return 0;
    // Points at the session's 96 dpi; Windows 3.1 shows dialog text in bold.
    int height = -((tmpl.point_size * 96 + 36) / 72);
    // An 8-point font gives (768 + 36) / 72 = 11, passed as -11. The negative sign asks for a
    // character height without internal leading, and the 36 rounds to the nearest pixel.
    return CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                      tmpl.face.c_str());
}

// The average character width goes to x and the height to y. Without a template font the system
// font's units are used, so that dialogs with no font of their own still scale.
void base_units_of(HFONT font, WORD& x, WORD& y) {
    if (font == 0) {
        DWORD units = GetDialogBaseUnits();
        x = LOWORD(units);
        y = HIWORD(units);
        return;
    }
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The font is selected out again before the DC is released, because a font still selected into
    // a DC cannot be deleted properly later.
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    // Neither unit may be 0: tm starts zeroed, and a zero unit would shrink every control to
    // nothing.
    x = WORD(std::max(tm.tmAveCharWidth, 1));
    y = WORD(std::max(tm.tmHeight, 1));
}

// Climbs from a child window to the first ancestor without WS_CHILD. A handle of 0 comes back as
// 0.
HWND top_level_of(HWND hwnd) {
    while (hwnd != 0 && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

// An ordinal is turned into the "#number" spelling of a resource name, so 101 becomes "#101" and
// can pass through CreateWindowEx as ordinary window text.
std::string item_text(const DialogItemTemplate& item) {
    if (!item.text.is_ordinal) return item.text.text;
    return "#" + std::to_string(item.text.ordinal);
}

// Makes the controls in template order, scaled by the base units in s, which must therefore be
// filled in beforehand. A template without items succeeds.
bool create_items(HWND dialog, HINSTANCE instance, const DialogTemplate& tmpl,
                  const DialogState& s) {
    for (const DialogItemTemplate& item : tmpl.items) {
        std::string text = item_text(item);
        LPVOID create_data =
            item.create_data.empty() ? nullptr : const_cast<BYTE*>(item.create_data.data());
        // Each item is forced to be a child, since WS_POPUP would take it out of the dialog's
        // client area. WS_EX_NOPARENTNOTIFY spares the dialog a WM_PARENTNOTIFY for each control
        // made or destroyed.
        HWND ctl = CreateWindowEx(item.exstyle | WS_EX_NOPARENTNOTIFY, item.class_name.c_str(),
                                  text.c_str(), (item.style | WS_CHILD) & ~DWORD(WS_POPUP),
                                  du_to_x(item.x, s.base_x), du_to_y(item.y, s.base_y),
                                  du_to_x(item.cx, s.base_x), du_to_y(item.cy, s.base_y), dialog,
                                  HMENU(item.id), instance, create_data);
        // Controls already made are left standing here; they go when the caller destroys the
        // dialog.
        if (ctl == 0) return false;
        // The tab order is the template's order whatever the z-order rule of new windows.
        SetWindowPos(ctl, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (s.font != 0) SendMessage(ctl, WM_SETFONT, s.font, 0);
    }
    return true;
}

// The window rectangle for the template's client size and position.
RECT dialog_rect(const DialogTemplate& tmpl, const DialogState& s, DWORD style, DWORD exstyle,
                 HWND parent) {
    RECT r{0, 0, du_to_x(tmpl.cx, s.base_x), du_to_y(tmpl.cy, s.base_y)};
    // Only the size of the adjusted rectangle is used, as its left and top may turn negative. A
    // 200 by 100 client area that grows to {-4, -23, 204, 104} makes a window of 208 by 127.
    AdjustWindowRectEx(&r, style, tmpl.has_menu, exstyle);
    POINT at{du_to_x(tmpl.x, s.base_x), du_to_y(tmpl.y, s.base_y)};
    // A popup's template position is relative to its owner's client area, so it is converted to
    // screen coordinates. Child dialogs stay in parent coordinates, and DS_ABSALIGN means the
    // position is a screen position already.
    if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && parent != 0) ClientToScreen(parent, &at);
    return RECT{at.x, at.y, at.x + (r.right - r.left), at.y + (r.bottom - r.top)};
}

HWND first_tab_item(HWND dialog) {
    // Starting from 0 makes the tab walk begin at the last child and wrap to the first. It also
    // makes 0 the answer when no child qualifies.
    HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
    return first;
}

}  // namespace

// The pointer is good only until the record is erased, so look it up again after sending messages
// that may destroy the dialog.
DialogState* find_dialog(HWND hwnd) {
    auto it = states().find(hwnd);
    return it == states().end() ? nullptr : &it->second;
}

// A new dialog starts afresh even when its handle once named another dialog.
DialogState& attach_state(HWND hwnd) {
    return states()[hwnd] = DialogState{};
}

void detach_state(HWND hwnd) {
    states().erase(hwnd);
}

// Clears the records only; windows and fonts are not touched.
void forget_dialogs() {
    states().clear();
}

// The order matters: font, base units, window, record, controls, default button, WM_INITDIALOG,
// focus, and showing last. Each step relies on the ones before it.
HWND create_from_template(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, FARPROC proc,
                          LPARAM init, DialogMode mode) {
    // The record is keyed by a handle that does not exist yet, so font and units wait here until
    // CreateWindowEx has answered.
    DialogState pending;
    pending.font = make_template_font(tmpl);
    base_units_of(pending.font, pending.base_x, pending.base_y);

    // The dialog is created hidden so that it does not appear half built. The visible bit is read
    // again from tmpl.style at the end.
    DWORD style = tmpl.style & ~DWORD(WS_VISIBLE);
    DWORD exstyle = tmpl.exstyle;
    if (style & DS_MODALFRAME) exstyle |= WS_EX_DLGMODALFRAME;
    // A popup is owned by a top-level window, so a control passed as parent is replaced by the
    // window it sits in. A child dialog keeps the parent it was given.
    HWND owner = (style & WS_CHILD) ? parent : top_level_of(parent);
    RECT r = dialog_rect(tmpl, pending, style, exstyle, owner);
    HMENU menu = 0;
    if (tmpl.has_menu) {
        menu = tmpl.menu.is_ordinal ? LoadMenu(instance, MAKEINTRESOURCE(tmpl.menu.ordinal))
                                    : LoadMenu(instance, tmpl.menu.text.c_str());
    }
    LPCSTR cls = tmpl.class_name.empty() ? "#32770" : tmpl.class_name.c_str();
    HWND dialog =
        CreateWindowEx(exstyle, cls, tmpl.caption.c_str(), style, r.left, r.top, r.right - r.left,
                       r.bottom - r.top, owner, menu, instance, nullptr);
    // No window has taken over the font or the menu yet, so both are freed here.
    if (dialog == 0) {
        if (pending.font != 0) DeleteObject(pending.font);
        if (menu != 0) DestroyMenu(menu);
        return 0;
    }
    DialogState& s = attach_state(dialog);
    s.font = pending.font;
    s.base_x = pending.base_x;
    s.base_y = pending.base_y;
    s.modal = mode == DialogMode::Modal;
    // The procedure is stored only now, so it does not see the messages sent while CreateWindowEx
    // was running.
    SetWindowLong(dialog, DWL_DLGPROC, LONG(proc));
    if (s.font != 0) SendMessage(dialog, WM_SETFONT, s.font, 0);
    if (!create_items(dialog, instance, tmpl, s)) {
        DestroyWindow(dialog);
        return 0;
    }
    // The first push button styled as the default one is the default.
    for (HWND c = GetWindow(dialog, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        // This bit is reported by the control itself, so a custom control can be the default as
        // well. If none reports it, default_id stays 0.
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            s.default_id = GetWindowWord(c, GWW_ID);
            break;
        }
    }
    HWND first = first_tab_item(dialog);
    // A nonzero answer asks the dialog manager to set the focus; zero means the procedure has
    // placed it. The procedure may also have destroyed the dialog, so s is not used from here on.
    if (SendMessage(dialog, WM_INITDIALOG, first, init) && IsWindow(dialog)) {
        // Without a control to take it, the dialog keeps the focus itself.
        HWND target = first_tab_item(dialog);
        // The tab walk is repeated because the procedure may have disabled, hidden or added
        // controls since `first` was found.
        if (target != 0) {
            set_dialog_focus(dialog, target, EditText::SelectAll);
        } else {
            SetFocus(dialog);
        }
    }
    if (!IsWindow(dialog)) return 0;
    if (tmpl.style & WS_VISIBLE) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

// The dialog must already have a record, otherwise the answer is -1. The window is destroyed
// before this returns.
int run_modal(HWND dialog, HWND owner) {
    DialogState* s = find_dialog(dialog);
    if (s == nullptr) return -1;
    bool owner_was_enabled = owner != 0 && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    // Taken while the window certainly exists, because the style is needed again after the loop,
    // when the dialog may be gone.
    DWORD style = DWORD(GetWindowLong(dialog, GWL_STYLE));
    HWND previous_sys_modal = 0;
    if (style & DS_SYSMODAL) previous_sys_modal = SetSysModalWindow(dialog);
    // EndDialog may already have been called from WM_INITDIALOG; such a dialog is not shown here.
    if (!s->ended && !(style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    bool idle_sent = false;
    MSG msg;
    while (IsWindow(dialog) && !find_dialog(dialog)->ended) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            // Once per idle spell the owner hears that the dialog waits for input.
            if (!idle_sent && owner != 0 && !(style & DS_NOIDLEMSG)) {
                idle_sent = true;
                // The owner's handler may end or destroy the dialog, so the loop condition is
                // tested again before GetMessage can block.
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog, 0));
                continue;
            }
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT is meant for the application's own loop, so it is posted again with the same
            // exit code before this loop is left.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        idle_sent = false;
        // IsDialogMessage dispatches what it accepts, so only messages for windows outside the
        // dialog are dispatched here.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    int result = -1;
    // Read before DestroyWindow, as the record may go with the window. It is -1 if the dialog was
    // destroyed without EndDialog, and 0 if WM_QUIT broke the loop.
    if (DialogState* left = find_dialog(dialog)) result = left->result;
    if (style & DS_SYSMODAL) SetSysModalWindow(previous_sys_modal);
    // After WM_QUIT EndDialog has not run, so the owner is enabled here, ahead of the destruction,
    // to be able to take the activation.
    if (owner_was_enabled) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace session::dialogs

namespace {

using session::DialogTemplate;

bool parse_resource(HINSTANCE instance, LPCSTR name, DialogTemplate& tmpl) {
    HRSRC res = FindResource(instance, name, RT_DIALOG);
    if (res == 0) return false;
    HGLOBAL h = LoadResource(instance, res);
    const void* p = h != 0 ? LockResource(h) : nullptr;
    // Parsing happens while the resource is locked, since p is valid only until it is unlocked and
    // freed.
    bool ok =
        p != nullptr && session::parse_dialog_template(p, SizeofResource(instance, res), &tmpl);
    if (h != 0) {
        UnlockResource(h);
        FreeResource(h);
    }
    return ok;
}

// The memory block remains the caller's: it is locked for the parse and not freed.
bool parse_global(HGLOBAL h, DialogTemplate& tmpl) {
    const void* p = GlobalLock(h);
    if (p == nullptr) return false;
    bool ok = session::parse_dialog_template(p, GlobalSize(h), &tmpl);
    GlobalUnlock(h);
    return ok;
}

// Templates handed over by pointer carry no size; a template never exceeds a segment.
constexpr std::size_t kLargestTemplate = 0xFFFF;

int modal(HINSTANCE instance, const DialogTemplate& tmpl, HWND parent, FARPROC proc, LPARAM init) {
    HWND dialog = session::dialogs::create_from_template(instance, tmpl, parent, proc, init,
                                                         session::dialogs::DialogMode::Modal);
    if (dialog == 0) return -1;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // A child dialog has no owner, so its parent is the window disabled during the loop.
    if (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) owner = GetParent(dialog);
    return session::dialogs::run_modal(dialog, owner);
}

}  // namespace

int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent, FARPROC lpDialogFunc) {
    return DialogBoxParam(hInstance, lpTemplate, hwndParent, lpDialogFunc, 0);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent, FARPROC lpDialogFunc,
                   LPARAM lParamInit) {
    DialogTemplate tmpl;
    // The DialogBox family reports failure as -1, which leaves 0 free as a result; the
    // CreateDialog family answers 0, no window.
    if (!parse_resource(hInstance, lpTemplate, tmpl)) return -1;
    return modal(hInstance, tmpl, hwndParent, lpDialogFunc, lParamInit);
}

int DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hwndParent,
                      FARPROC lpDialogFunc) {
    return DialogBoxIndirectParam(hInstance, hDialogTemplate, hwndParent, lpDialogFunc, 0);
}

int DialogBoxIndirectParam(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hwndParent,
                           FARPROC lpDialogFunc, LPARAM lParamInit) {
    DialogTemplate tmpl;
    if (!parse_global(hDialogTemplate, tmpl)) return -1;
    return modal(hInstance, tmpl, hwndParent, lpDialogFunc, lParamInit);
}

HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent, FARPROC lpDialogFunc) {
    return CreateDialogParam(hInstance, lpTemplate, hwndParent, lpDialogFunc, 0);
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent,
                       FARPROC lpDialogFunc, LPARAM lParamInit) {
    DialogTemplate tmpl;
    if (!parse_resource(hInstance, lpTemplate, tmpl)) return 0;
    return session::dialogs::create_from_template(hInstance, tmpl, hwndParent, lpDialogFunc,
                                                  lParamInit,
                                                  session::dialogs::DialogMode::Modeless);
}

HWND CreateDialogIndirect(HINSTANCE hInstance, const void* lpTemplate, HWND hwndParent,
                          FARPROC lpDialogFunc) {
    return CreateDialogIndirectParam(hInstance, lpTemplate, hwndParent, lpDialogFunc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE hInstance, const void* lpTemplate, HWND hwndParent,
                               FARPROC lpDialogFunc, LPARAM lParamInit) {
    DialogTemplate tmpl;
    if (lpTemplate == nullptr ||
        !session::parse_dialog_template(lpTemplate, kLargestTemplate, &tmpl)) {
        return 0;
    }
    return session::dialogs::create_from_template(hInstance, tmpl, hwndParent, lpDialogFunc,
                                                  lParamInit,
                                                  session::dialogs::DialogMode::Modeless);
}

// Only marks the dialog as ended and hides it. For a modal one, run_modal sees the mark, picks up
// the result and destroys the window. Windows without a record are ignored.
void EndDialog(HWND hDlg, int nResult) {
    session::dialogs::DialogState* s = session::dialogs::find_dialog(hDlg);
    if (s == nullptr) return;
    s->ended = true;
    s->result = nResult;
    if (s->modal) {
        // The owner comes back before the dialog goes, so activation returns to it.
        HWND owner = GetWindow(hDlg, GW_OWNER);
        if (owner != 0) EnableWindow(owner, TRUE);
        ShowWindow(hDlg, SW_HIDE);
        // Hiding puts no message in the queue, so this empty one wakes GetMessage in run_modal and
        // lets the loop test `ended`.
        PostMessage(hDlg, WM_NULL, 0, 0);
    } else {
        ShowWindow(hDlg, SW_HIDE);
    }
}
