// MessageBox: a modal dialog laid out as Windows 3.1 lays it out (icon, word-wrapped text sized
// to fit, a centred row of buttons), with its modality, default button and beep.
#include <algorithm>
#include <string>
#include <vector>

#include "user/dialog.h"
#include "win16/procs.h"

namespace session::dialogs {
namespace {

// Shows a modal message box by creating a dialog from a template that lists no controls and
// building its contents during WM_INITDIALOG. MessageBox keeps the text and type in a Box on its
// stack and passes the address through dialog creation; the dialog procedure measures the text,
// sizes and centres the window, and creates the icon, text and buttons. The type then stays in the
// dialog's DWL_USER, from which WM_COMMAND rebuilds the button set. The id handed to EndDialog
// returns through run_modal as the answer.
constexpr int kTextId = 0xFFFF;
// Both static ids sit at the top of the 16-bit range, apart from the button ids that WM_COMMAND
// looks up.
constexpr int kIconId = 0xFFFE;

struct ButtonSpec {
    int id;
    const char* text;
};

// The order is the left-to-right order on screen and also the index that the MB_DEFMASK bits
// select. Unlisted types fall back to a lone OK, so the list is never empty and size() - 1 cannot
// wrap.
std::vector<ButtonSpec> buttons_of(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO:
            return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default:
            return {{IDOK, "OK"}};
    }
}

// Null means no icon: the layout then reserves no room and no icon control is created.
LPCSTR icon_of(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

struct Box {
    std::string text;
    UINT type;
};

// Pixel layout of the box's client area.
struct Layout {
    SIZE client;
    RECT icon;
    RECT text;
    std::vector<RECT> buttons;
};

// Works in client coordinates, with margins and buttons scaled from the dialog base units. With
// units of 8 by 16, the margin and gap are 16 and a button is 64 by 28.
Layout layout_of(const Box& box) {
    DWORD units = GetDialogBaseUnits();
    int cx = LOWORD(units);
    int cy = HIWORD(units);
    int margin = cx * 2;
    bool has_icon = icon_of(box.type) != nullptr;
    int icon_size = GetSystemMetrics(SM_CXICON);

    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // The text wraps at five eighths of the screen width, as in Windows 3.1.
    int max_width = GetSystemMetrics(SM_CXSCREEN) * 5 / 8;
    // DT_CALCRECT draws nothing; it sets the bottom to the wrapped height and the right to the
    // width needed.
    RECT text{0, 0, max_width, 0};
    DrawText(hdc, box.text.c_str(), int(box.text.size()), &text,
             DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);

    Layout l;
    int text_left = margin + (has_icon ? icon_size + margin : 0);
    int top_height = std::max<int>(text.bottom, has_icon ? icon_size : 0);
    // Centres text that is shorter than the icon: one 16-pixel line beside a 32-pixel icon with a
    // margin of 16 starts at 16 + 8 = 24. Taller text starts at the margin.
    int text_top = margin + (top_height - text.bottom) / 2;
    l.text = RECT{text_left, text_top, text_left + text.right, text_top + text.bottom};
    l.icon = RECT{margin, margin, margin + icon_size, margin + icon_size};

    std::vector<ButtonSpec> specs = buttons_of(box.type);
    int bw = cx * 8;
    int bh = cy * 14 / 8;
    int gap = cx * 2;
    // There is one gap fewer than there are buttons: three of 64 with gaps of 16 take 224.
    int row = int(specs.size()) * bw + (int(specs.size()) - 1) * gap;
    // The wider of text and button row decides, so a short text cannot squeeze the buttons; that
    // row of 224 needs at least 256.
    int width = std::max(l.text.right + margin, row + 2 * margin);
    int y = margin + top_height + margin;
    int x = (width - row) / 2;
    for (size_t i = 0; i < specs.size(); ++i) {
        l.buttons.push_back(RECT{x, y, x + bw, y + bh});
        x += bw + gap;
    }
    l.client = SIZE{width, y + bh + margin};
    return l;
}

BOOL msgbox_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            const Box& box = *reinterpret_cast<const Box*>(lParam);
            // Stored now because WM_COMMAND does not receive the Box.
            SetWindowLong(dlg, DWL_USER, LONG(box.type));
            Layout l = layout_of(box);
            // The frame grows outward from the client size, making left and top negative, so the
            // window size must be taken from the differences.
            RECT frame{0, 0, l.client.cx, l.client.cy};
            AdjustWindowRectEx(&frame, DWORD(GetWindowLong(dlg, GWL_STYLE)), FALSE,
                               DWORD(GetWindowLong(dlg, GWL_EXSTYLE)));
            int w = frame.right - frame.left;
            int h = frame.bottom - frame.top;
            SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            HINSTANCE instance = GetWindowWord(dlg, GWW_HINSTANCE);
            if (LPCSTR icon = icon_of(box.type)) {
                HWND s = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE | SS_ICON, l.icon.left,
                                      l.icon.top, 0, 0, dlg, HMENU(kIconId), instance, nullptr);
                SendMessage(s, STM_SETICON, LoadIcon(0, icon), 0);
            }
            // SS_NOPREFIX matches the DT_NOPREFIX used in measuring: an ampersand is shown as it
            // is and takes up its width.
            CreateWindow("STATIC", box.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                         l.text.left, l.text.top, l.text.right - l.text.left,
                         l.text.bottom - l.text.top, dlg, HMENU(kTextId), instance, nullptr);
            std::vector<ButtonSpec> specs = buttons_of(box.type);
            // The default-button bits count in steps of 0x100, so MB_DEFBUTTON2 gives index 1. An
            // index beyond the row is clamped: MB_DEFBUTTON3 with OK and Cancel gives min(2, 1) =
            // 1.
            size_t def = std::min<size_t>((box.type & MB_DEFMASK) >> 8, specs.size() - 1);
            HWND focus = 0;
            for (size_t i = 0; i < specs.size(); ++i) {
                const RECT& r = l.buttons[i];
                // WS_GROUP on the first button alone puts the whole row into one group for the
                // arrow keys.
                DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                              (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                              (i == 0 ? WS_GROUP : 0);
                HWND b =
                    CreateWindow("BUTTON", specs[i].text, style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, dlg, HMENU(specs[i].id), instance, nullptr);
                if (i == def) focus = b;
            }
            // The button style gives the look; this tells the dialog which id Enter should send.
            SendMessage(dlg, DM_SETDEFID, specs[def].id, 0);
            // Without Cancel (and with more than OK) there is nothing for Close to answer.
            bool has_cancel = std::any_of(specs.begin(), specs.end(),
                                          [](const ButtonSpec& b) { return b.id == IDCANCEL; });
            // Esc can still send IDCANCEL to such a box, and WM_COMMAND ignores it there.
            if (!has_cancel && specs.size() > 1) {
                DeleteMenu(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND);
            }
            if (!(box.type & MB_NOFOCUS)) set_dialog_focus(dlg, focus, EditText::Keep);
            // FALSE keeps the dialog code from moving the focus to its own choice after it was
            // set, or deliberately left alone, here.
            return FALSE;
        }
        case WM_COMMAND: {
            UINT type = UINT(GetWindowLong(dlg, DWL_USER));
            int id = wParam;
            if (id == IDCANCEL) {
                // Esc and Close answer Cancel where there is one, OK in a lone-OK box, and
                // nothing otherwise.
                std::vector<ButtonSpec> specs = buttons_of(type);
                bool has_cancel = std::any_of(specs.begin(), specs.end(),
                                              [](const ButtonSpec& b) { return b.id == IDCANCEL; });
                // In a lone-OK box IDCANCEL becomes IDOK, so the caller gets the id of a button
                // that exists.
                if (!has_cancel && specs.size() == 1) id = specs[0].id;
                if (!has_cancel && specs.size() != 1) return TRUE;
            }
            // A command id without a matching control is swallowed and leaves the box open.
            if (GetDlgItem(dlg, id) != 0) EndDialog(dlg, id);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

// The owner of a message box: the given window's top-level window.
HWND owner_of(HWND hwnd) {
    while (hwnd != 0 && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    // Zero for a zero argument or when the parents run out; the box then has no owner.
    return hwnd;
}

// Task-modal boxes without an owner disable the task's other top-level windows meanwhile.
BOOL collect_enabled(HWND hwnd, LPARAM lParam) {
    // Windows that are already disabled are left out, so that MessageBox does not enable them
    // afterwards.
    if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    }
    return TRUE;
}

}  // namespace

}  // namespace session::dialogs

// Returns the id of the chosen button, or 0 if the dialog could not be created or ended with a
// negative result.
int MessageBox(HWND hwndParent, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    using namespace session::dialogs;
    Box box{lpText != nullptr ? lpText : "", uType};
    MessageBeep(uType & MB_ICONMASK);
    session::DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (uType & MB_SYSTEMMODAL) tmpl.style |= DS_SYSMODAL;
    tmpl.caption = lpCaption != nullptr ? lpCaption : "Error";
    // A provisional size, replaced in WM_INITDIALOG once the text has been measured.
    tmpl.cx = 40;
    tmpl.cy = 20;
    HWND owner = owner_of(hwndParent);
    std::vector<HWND> disabled;
    if ((uType & MB_TASKMODAL) && owner == 0) {
        // Runs before the dialog exists, so the box cannot end up in the list and disable itself.
        EnumTaskWindows(GetCurrentTask(), collect_enabled, LPARAM(&disabled));
        for (HWND w : disabled) EnableWindow(w, FALSE);
    }
    HINSTANCE instance = owner != 0 ? GetWindowWord(owner, GWW_HINSTANCE) : 0;
    HWND dialog =
        create_from_template(instance, tmpl, owner, MakeProcInstance(msgbox_proc, instance),
                             LPARAM(&box), DialogMode::Modal);
    // The modal loop ends before this function returns, so the Box on the stack outlives its use.
    // A failed creation still goes on to enable the windows again.
    int result = dialog != 0 ? run_modal(dialog, owner) : 0;
    for (HWND w : disabled) {
        // A window may have been destroyed while the box was up.
        if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    return result < 0 ? 0 : result;
}
