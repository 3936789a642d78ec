// The BUTTON class: push and default push buttons, check boxes, radio buttons (plain, automatic,
// three-state), group boxes and owner-drawn buttons, with mouse and space-bar pressing.
#include "user/controls/control_util.h"
#include "user/dialog.h"

namespace session::controls {
namespace {

// BM_GETSTATE bits beside the check state.
constexpr UINT kHighlight = 0x0004;
// The state bits lie above the check values 0 to 2, so get_state can combine them with a plain OR.
constexpr UINT kFocus = 0x0008;
constexpr int kBoxSize = 13;

// One record per button window, made at WM_NCCREATE and dropped at WM_NCDESTROY. The kind is not
// stored here but read from the window style at each use, so a BM_SETSTYLE takes effect at once.
struct Button {
    UINT check = 0;  // 0 unchecked, 1 checked, 2 indeterminate
    bool pushed = false;
    bool focused = false;
    bool tracking = false;  // mouse capture or space bar held
    HFONT font = 0;
};

StateTable<Button>& buttons() {
    static StateTable<Button> t;
    return t;
}

// The low four bits hold the kind as a number, not as flags, so it has to be compared for
// equality.
UINT kind_of(HWND hwnd) {
    return UINT(style_of(hwnd) & 0x0F);
}

bool is_push(UINT kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}
bool is_radio(UINT kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}
bool is_check(UINT kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE;
}

// Asks for no erasing and paints at once instead of waiting for the queue, so a press shows before
// the click is reported.
void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// ---- Painting ----

void paint_owner_drawn(HWND hwnd, HDC hdc, const Button& b, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = GetWindowWord(hwnd, GWW_ID);
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = UINT((b.pushed ? ODS_SELECTED : 0) | (b.focused ? ODS_FOCUS : 0) |
                         (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED));
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    GetClientRect(hwnd, &dis.rcItem);
    // SendMessage returns only after the parent has drawn, so the address of the local structure
    // stays valid for as long as it is needed.
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
}

void draw_label(HWND hwnd, HDC hdc, RECT& rect, UINT format) {
    std::string text = window_text(hwnd);
    SetBkMode(hdc, TRANSPARENT);
    // Only a disabled button changes the colour here; otherwise the text keeps the one the caller
    // has set in the DC.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, sys_color(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), int(text.size()), &rect, format);
}

// The rectangle the text takes, for the focus rectangle.
RECT label_extent(HWND hwnd, HDC hdc, const RECT& area, UINT format) {
    std::string text = window_text(hwnd);
    RECT calc = area;
    // DT_CALCRECT only measures and shrinks calc to the text; nothing is drawn.
    DrawText(hdc, text.c_str(), int(text.size()), &calc, format | DT_CALCRECT);
    int w = calc.right - calc.left;
    int h = calc.bottom - calc.top;
    RECT out = area;
    // Centred text starts at half the spare width: an area from 0 to 100 with text 40 wide gives
    // 30 to 70. Other text keeps the left edge, and the height is centred in either case.
    if (format & DT_CENTER) {
        out.left = area.left + (area.right - area.left - w) / 2;
    }
    out.right = out.left + w;
    out.top = area.top + (area.bottom - area.top - h) / 2;
    out.bottom = out.top + h;
    return out;
}

void paint_push(HWND hwnd, HDC hdc, const Button& b) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    bool def = kind_of(hwnd) == BS_DEFPUSHBUTTON;
    // The corners stay in the parent's colour: the frame is drawn as four lines.
    COLORREF frame = sys_color(COLOR_WINDOWFRAME);
    fill_solid(hdc, RECT{rc.left + 1, rc.top, rc.right - 1, rc.top + 1}, frame);
    fill_solid(hdc, RECT{rc.left + 1, rc.bottom - 1, rc.right - 1, rc.bottom}, frame);
    fill_solid(hdc, RECT{rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1}, frame);
    fill_solid(hdc, RECT{rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1}, frame);
    RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    // The default button gets a second frame line, which takes one pixel from its face on each
    // side.
    if (def) {
        frame_solid(hdc, inner, frame);
        inner = RECT{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    }
    fill_solid(hdc, inner, sys_color(COLOR_BTNFACE));
    RECT label = inner;
    // A pressed button shows a shadow along the top and left edges instead of the bevel, and its
    // label moves two pixels right and down.
    if (b.pushed) {
        fill_solid(hdc, RECT{inner.left, inner.top, inner.right, inner.top + 1},
                   sys_color(COLOR_BTNSHADOW));
        fill_solid(hdc, RECT{inner.left, inner.top, inner.left + 1, inner.bottom},
                   sys_color(COLOR_BTNSHADOW));
        OffsetRect(&label, 2, 2);
    } else {
        draw_bevel(hdc, inner, 2, false);
    }
    SetTextColor(hdc, sys_color(COLOR_BTNTEXT));
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    draw_label(hwnd, hdc, label, format);
    if (b.focused) {
        // Measured from the shifted label, so the focus rectangle moves with the text while the
        // button is pressed.
        RECT f = label_extent(hwnd, hdc, label, format);
        InflateRect(&f, 2, 1);
        DrawFocusRect(hdc, &f);
    }
}

// Draws the 13-pixel mark alone, without the label. Radio buttons return early after their circle;
// the rest of the function deals with square boxes, where check 2 is the indeterminate state.
void paint_box(HDC hdc, const RECT& box, bool radio, UINT check, bool pushed) {
    COLORREF frame = sys_color(COLOR_WINDOWFRAME);
    COLORREF fill = pushed ? sys_color(COLOR_BTNFACE) : sys_color(COLOR_WINDOW);
    if (radio) {
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = CreatePen(PS_SOLID, pushed ? 2 : 1, frame);
        HGDIOBJ old_brush = SelectObject(hdc, brush);
        HGDIOBJ old_pen = SelectObject(hdc, pen);
        Ellipse(hdc, box.left, box.top, box.right - 1, box.bottom - 1);
        if (check) {
            HBRUSH dot = CreateSolidBrush(sys_color(COLOR_WINDOWTEXT));
            SelectObject(hdc, dot);
            // Without an outline the dot consists of its fill alone. The null pen stays selected
            // until old_pen is put back below.
            SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
            // The dot brush has to leave the DC before it is deleted, since GDI objects must not
            // be deleted while selected.
            SelectObject(hdc, brush);
            DeleteObject(dot);
        }
        // The old objects go back first, so that the brush and pen are free to be deleted.
        SelectObject(hdc, old_brush);
        SelectObject(hdc, old_pen);
        DeleteObject(brush);
        DeleteObject(pen);
        return;
    }
    // The whole square is filled with the frame colour and then covered by a smaller one, which
    // leaves a one-pixel border.
    fill_solid(hdc, box, frame);
    RECT in{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    if (pushed) {
        // A pressed box has a double frame.
        frame_solid(hdc, in, frame);
        InflateRect(&in, -1, -1);
    }
    // The indeterminate state has a button-coloured ground whether or not the box is pressed.
    fill_solid(hdc, in, check == 2 ? sys_color(COLOR_BTNFACE) : fill);
    if (check == 0) return;
    // The check is a cross from corner to corner.
    HPEN pen = CreatePen(PS_SOLID, 1, check == 2 ? sys_color(COLOR_BTNSHADOW) : frame);
    HGDIOBJ old = SelectObject(hdc, pen);
    // LineTo leaves out its end point, hence the uneven limits. In a box from 0 to 13 the first
    // stroke covers (1,1) to (11,11) and the second (11,1) to (1,11), so both stay inside the
    // frame.
    MoveTo(hdc, box.left + 1, box.top + 1);
    LineTo(hdc, box.right - 1, box.bottom - 1);
    MoveTo(hdc, box.right - 2, box.top + 1);
    LineTo(hdc, box.left, box.bottom - 1);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void paint_check_or_radio(HWND hwnd, HDC hdc, const Button& b, HBRUSH background) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // WM_ERASEBKGND draws nothing, so the whole client area has to be filled here before the box
    // and label.
    FillRect(hdc, &rc, background);
    bool left_text = (style_of(hwnd) & BS_LEFTTEXT) != 0;
    // Centres the box: in a client area 20 high it begins at (20 - 13) / 2 = 3 and ends at 16.
    int top = rc.top + (rc.bottom - rc.top - kBoxSize) / 2;
    RECT box{left_text ? rc.right - kBoxSize : rc.left, top, 0, top + kBoxSize};
    box.right = box.left + kBoxSize;
    paint_box(hdc, box, is_radio(kind_of(hwnd)), b.check, b.pushed);
    RECT label = rc;
    // BS_LEFTTEXT puts the box at the right edge and the label before it; either way four pixels
    // stay free between them.
    if (left_text) {
        label.right = box.left - 4;
    } else {
        label.left = box.right + 4;
    }
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    draw_label(hwnd, hdc, label, format);
    if (b.focused) {
        RECT f = label_extent(hwnd, hdc, label, format);
        InflateRect(&f, 1, 1);
        // The enlarged rectangle could pass the client area when the text is long, so it is cut
        // back to it.
        IntersectRect(&f, &f, &rc);
        DrawFocusRect(hdc, &f);
    }
}

void paint_group(HWND hwnd, HDC hdc, HBRUSH background) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    std::string text = window_text(hwnd);
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    // The top line runs through the middle of the text line: with a text height of 16 it lies 8
    // pixels down.
    RECT frame{rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom};
    frame_solid(hdc, frame, sys_color(COLOR_WINDOWFRAME));
    if (text.empty()) return;
    RECT label{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
    RECT calc = label;
    DrawText(hdc, text.c_str(), int(text.size()), &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    calc.left -= 1;
    calc.right += 1;
    // The order matters: the frame is drawn whole, this fill cuts a gap one pixel wider than the
    // text on each side, and the label goes into the gap. The inside of the frame is not filled,
    // so the grouped controls are not painted over.
    FillRect(hdc, &calc, background);
    draw_label(hwnd, hdc, label, DT_LEFT | DT_SINGLELINE);
}

// Common to WM_PAINT and the direct repaints of owner-drawn buttons; action only matters to the
// latter. The font is selected first because the painters measure text with it.
void paint(HWND hwnd, HDC hdc, UINT action) {
    Button* b = buttons().find(hwnd);
    if (b == nullptr) return;
    HGDIOBJ old_font = SelectObject(hdc, control_font(b->font));
    HBRUSH background = control_brush(hwnd, hdc, CTLCOLOR_BTN);
    UINT kind = kind_of(hwnd);
    if (kind == BS_OWNERDRAW) {
        paint_owner_drawn(hwnd, hdc, *b, action);
    } else if (is_push(kind) || kind == BS_USERBUTTON) {
        paint_push(hwnd, hdc, *b);
    } else if (kind == BS_GROUPBOX) {
        paint_group(hwnd, hdc, background);
    } else {
        paint_check_or_radio(hwnd, hdc, *b, background);
    }
    SelectObject(hdc, old_font);
}

void on_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc, ODA_DRAWENTIRE);
    EndPaint(hwnd, &ps);
}

// Owner-drawn buttons hear of state changes through WM_DRAWITEM with ODA_SELECT/ODA_FOCUS.
void repaint_state(HWND hwnd, UINT action) {
    if (kind_of(hwnd) != BS_OWNERDRAW) {
        redraw(hwnd);
        return;
    }
    // Draws straight into a window DC, because on_paint can report nothing but ODA_DRAWENTIRE.
    HDC hdc = GetDC(hwnd);
    paint(hwnd, hdc, action);
    ReleaseDC(hwnd, hdc);
}

// ---- State ----

void set_pushed(HWND hwnd, Button& b, bool pushed) {
    // Mouse moves call this again and again; returning on an unchanged state avoids a repaint for
    // each of them.
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    if (kind_of(hwnd) == BS_GROUPBOX) return;
    repaint_state(hwnd, ODA_SELECT);
}

void set_check(HWND hwnd, Button& b, UINT check) {
    UINT kind = kind_of(hwnd);
    if (!is_check(kind) && !is_radio(kind)) return;
    UINT max = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? 2 : 1;
    // The two-state kinds turn any larger value into 1, the three-state kinds into 2.
    if (check > max) check = max;
    // A checked radio button is the one Tab stops at in its group.
    if (is_radio(kind)) {
        DWORD style = style_of(hwnd);
        DWORD want = check ? (style | WS_TABSTOP) : (style & ~DWORD(WS_TABSTOP));
        if (want != style) SetWindowLong(hwnd, GWL_STYLE, LONG(want));
    }
    // Tested only after the tab stop has been settled, so setting the same check again still
    // corrects the style.
    if (b.check == check) return;
    b.check = check;
    redraw(hwnd);
}

// The other automatic radio buttons of hwnd's group lose their check.
void uncheck_group_siblings(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    HWND first = hwnd;
    // Walks back to the window that opens the group, or to the first sibling if none has WS_GROUP.
    while (!(style_of(first) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (prev == 0) break;
        first = prev;
    }
    for (HWND w = first; w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
        // The next WS_GROUP begins another group. With A (group), B, C, D (group) and a click on
        // C, the walk starts at A, clears A and B if they are automatic radio buttons, and stops
        // at D.
        if (w != first && (style_of(w) & WS_GROUP)) break;
        if (w != hwnd && GetParent(w) == parent && kind_of(w) == BS_AUTORADIOBUTTON) {
            // Sent as a message so that the sibling's own set_check also removes its tab stop and
            // repaints it.
            SendMessage(w, BM_SETCHECK, 0, 0);
        }
    }
}

// Only the automatic kinds change their own check; for the others the program has to react to
// BN_CLICKED.
void click(HWND hwnd, Button& b) {
    switch (kind_of(hwnd)) {
        case BS_AUTOCHECKBOX:
            set_check(hwnd, b, b.check ? 0 : 1);
            break;
        case BS_AUTO3STATE:
            // Steps through 0, 1, 2 and back to 0.
            set_check(hwnd, b, (b.check + 1) % 3);
            break;
        case BS_AUTORADIOBUTTON:
            set_check(hwnd, b, 1);
            uncheck_group_siblings(hwnd);
            break;
        default:
            break;
    }
    // Comes last so that the parent already sees the new check. The parent's handler may also
    // destroy the button, and b with it, so nothing may use b after this.
    notify_parent(hwnd, BN_CLICKED);
}

// ---- Input ----

bool inside(HWND hwnd, LPARAM lParam) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT p = MAKEPOINT(lParam);
    // The right and bottom edges do not count as inside, as usual for PtInRect.
    return PtInRect(&rc, p) != 0;
}

void on_button_down(HWND hwnd, Button& b) {
    if (kind_of(hwnd) == BS_GROUPBOX) return;
    // The focus moves before tracking starts, so the messages this causes do not meet a half-begun
    // press.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    // With the capture, moves and the release arrive here even when the pointer has left the
    // button.
    SetCapture(hwnd);
    b.tracking = true;
    set_pushed(hwnd, b, true);
}

void on_double_click(HWND hwnd, Button& b) {
    UINT kind = kind_of(hwnd);
    if (is_radio(kind) || kind == BS_OWNERDRAW || kind == BS_USERBUTTON) {
        notify_parent(hwnd, BN_DOUBLECLICKED);
        return;
    }
    // For the other kinds the second press of a quick pair is an ordinary one, so fast clicking
    // toggles a check box each time.
    on_button_down(hwnd, b);
}

void on_mouse_move(HWND hwnd, Button& b, LPARAM lParam) {
    // A press begun with the space bar has no capture, so the pointer cannot change how it looks.
    if (!b.tracking || GetCapture() != hwnd) return;
    set_pushed(hwnd, b, inside(hwnd, lParam));
}

void end_tracking(HWND hwnd, Button& b, bool do_click) {
    if (!b.tracking) return;
    // Cleared first, as the calls below can send messages and a nested call must find the press
    // already over.
    b.tracking = false;
    // Kept before set_pushed clears it: a press whose pointer was dragged off the button must not
    // click.
    bool was_pushed = b.pushed;
    if (GetCapture() == hwnd) ReleaseCapture();
    set_pushed(hwnd, b, false);
    if (do_click && was_pushed) click(hwnd, b);
}

void on_key_down(HWND hwnd, Button& b, WPARAM key) {
    // Testing tracking filters out the repeated WM_KEYDOWN messages while the space bar is held.
    if (key != VK_SPACE || b.tracking || kind_of(hwnd) == BS_GROUPBOX) return;
    b.tracking = true;
    set_pushed(hwnd, b, true);
}

void on_focus(HWND hwnd, Button& b, bool gained, HWND other) {
    b.focused = gained;
    // Inside a dialog the default push button follows the focus.
    if (HWND dialog = session::dialogs::dialog_of_control(hwnd)) {
        // The dialog is told which window has the focus now: this button when gaining it, the
        // receiver when losing it.
        session::dialogs::focus_moved(dialog, gained ? hwnd : other);
    }
    // Losing the focus in mid-press gives the press up without a click.
    if (!gained) end_tracking(hwnd, b, false);
    if (kind_of(hwnd) != BS_GROUPBOX) repaint_state(hwnd, ODA_FOCUS);
}

// Tells the dialog manager what the button is, so that it can move the default frame between push
// buttons and treat radio buttons as a group. A group box answers as static text.
LRESULT dialog_code(HWND hwnd) {
    switch (kind_of(hwnd)) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
        case BS_OWNERDRAW:
        case BS_USERBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

LRESULT get_state(HWND hwnd, const Button& b) {
    // A checked, pressed button with the focus gives 1 + 4 + 8 = 13. The focus is asked of the
    // system and not taken from b.focused.
    return LRESULT(b.check | (b.pushed ? kHighlight : 0) | (GetFocus() == hwnd ? kFocus : 0));
}

void set_style(HWND hwnd, WPARAM style, LPARAM redraw_flag) {
    DWORD old = style_of(hwnd);
    // Replaces the kind alone; the remaining style bits, such as WS_TABSTOP and WS_GROUP, survive.
    DWORD next = (old & ~DWORD(0x0F)) | (style & 0x0F);
    if (next == old) return;
    SetWindowLong(hwnd, GWL_STYLE, LONG(next));
    if (LOWORD(redraw_flag)) redraw(hwnd);
}

// A group box lies over the controls it groups. The mouse messages that reach it belong to the
// sibling under the pointer further down the z-order (or to the parent), as for a transparent
// window in Windows 3.1.
bool pass_to_sibling_below(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Screen coordinates link the two windows. For a group box at (100,100) the point (10,20)
    // becomes (110,120), and a sibling at (105,110) receives it as (5,10).
    POINT screen_pt = MAKEPOINT(lParam);
    ClientToScreen(hwnd, &screen_pt);
    for (HWND w = GetWindow(hwnd, GW_HWNDNEXT); w != 0; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(w, &r);
        if (!IsWindowVisible(w) || !PtInRect(&r, screen_pt)) continue;
        // A disabled sibling swallows the message, so that it does not fall through to whatever
        // lies beneath.
        if (!IsWindowEnabled(w)) return true;
        POINT p = screen_pt;
        ScreenToClient(w, &p);
        SendMessage(w, msg, wParam, MAKELPARAM(p.x, p.y));
        return true;
    }
    // Nothing below: the parent gets it, as for any transparent window.
    HWND parent = GetParent(hwnd);
    // With no parent the message was not passed on, and button_proc goes on to handle it itself.
    if (parent == 0) return false;
    ScreenToClient(parent, &screen_pt);
    SendMessage(parent, msg, wParam, MAKELPARAM(screen_pt.x, screen_pt.y));
    return true;
}

bool is_mouse_message(UINT msg) {
    return msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST;
}

LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The record has to exist before the lookup below, which would otherwise send WM_NCCREATE down
    // the path for unknown windows.
    if (msg == WM_NCCREATE) buttons().create(hwnd);
    if (is_mouse_message(msg) && kind_of(hwnd) == BS_GROUPBOX &&
        pass_to_sibling_below(hwnd, msg, wParam, lParam)) {
        return 0;
    }
    Button* b = buttons().find(hwnd);
    // Covers messages that arrive before WM_NCCREATE or after the record is gone.
    if (b == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY:
            buttons().destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT:
            on_paint(hwnd);
            return 0;
        // Claims the background as erased, which avoids flicker; the painting code fills what it
        // needs.
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return dialog_code(hwnd);
        case WM_LBUTTONDOWN:
            on_button_down(hwnd, *b);
            return 0;
        case WM_LBUTTONDBLCLK:
            on_double_click(hwnd, *b);
            return 0;
        case WM_MOUSEMOVE:
            on_mouse_move(hwnd, *b, lParam);
            return 0;
        case WM_LBUTTONUP:
            // A click needs both: the release inside the button and a button still shown as
            // pressed.
            end_tracking(hwnd, *b, inside(hwnd, lParam));
            return 0;
        case WM_KEYDOWN:
            on_key_down(hwnd, *b, wParam);
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE) end_tracking(hwnd, *b, true);
            return 0;
        case WM_SETFOCUS:
            on_focus(hwnd, *b, true, 0);
            return 0;
        case WM_KILLFOCUS:
            on_focus(hwnd, *b, false, HWND(wParam));
            return 0;
        case WM_CANCELMODE:
            end_tracking(hwnd, *b, false);
            return 0;
        case WM_ENABLE:
            redraw(hwnd);
            return 0;
        case WM_SETTEXT: {
            // The default procedure stores the new text first, as the redraw reads it back from
            // the window.
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            redraw(hwnd);
            return r;
        }
        case WM_SETFONT:
            b->font = HFONT(wParam);
            if (LOWORD(lParam)) redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return b->font;
        case BM_GETCHECK:
            return b->check;
        case BM_SETCHECK:
            set_check(hwnd, *b, wParam);
            return 0;
        case BM_GETSTATE:
            return get_state(hwnd, *b);
        case BM_SETSTATE:
            set_pushed(hwnd, *b, wParam != 0);
            return 0;
        case BM_SETSTYLE:
            set_style(hwnd, wParam, lParam);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void register_button_class() {
    WNDCLASS wc{};
    // CS_GLOBALCLASS lets programs of any module find the class, and without CS_DBLCLKS no
    // WM_LBUTTONDBLCLK would arrive.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = button_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "BUTTON";
    RegisterClass(&wc);
}

}  // namespace session::controls
