// The COMBOBOX class: simple (edit and list), drop-down (edit, button, popup list) and
// drop-down list (selection field, button, popup list), plain or owner-drawn; the CB_ messages
// on top of the list box's LB_ messages, and the CBN_ notifications.
//
// Sections: state and geometry; the selection field; dropping down; keyboard and mouse;
// CB_ messages; window procedure.
#include <algorithm>
#include <string>

#include "user/controls/control_util.h"
#include "user/controls/listbox.h"

namespace session::controls {
namespace {

// Builds a combo box from an optional edit field, a list window and a field that it paints itself.
// The list holds the items and the selection; CB_ messages are mostly passed on as LB_ messages,
// and show_selection then copies the result into the field. Notifications from the children come
// back through WM_COMMAND and leave as CBN_ codes. drop and close_up are the two places where the
// popup opens and closes, and the dropped flag guards both. The per-window state is made at
// WM_NCCREATE, before the children, and dropped at WM_NCDESTROY.
constexpr WORD kEditId = 1001;

// ---- State and geometry ----

struct Combo {
    // A copy taken at WM_NCCREATE. It keeps the scroll-bar bits that the window itself loses, so
    // list_style can still read them.
    DWORD style = 0;
    HWND edit = 0;
    HWND list = 0;
    HWND self = 0;  // the creation parameter of the list points here
    HFONT font = 0;
    // Height of the closed control. Layout, painting and hit testing rely on it, so it has to be
    // measured before the children are created.
    int field_height = 0;
    int dropped_height = 0;  // the list's height when dropped
    bool dropped = false;
    // True while the focus is on the combo box or one of its children; moves between them do not
    // change it.
    bool focused = false;
    bool extended_ui = false;
    // What a cancelled drop-down returns to; -1 when nothing was selected.
    int selection_before_drop = -1;
};

StateTable<Combo>& combos() {
    static StateTable<Combo> t;
    return t;
}

}  // namespace

// Gives nothing for a window that has no combo box record.
std::optional<ListContents> combo_contents(HWND hwnd) {
    Combo* c = combos().find(hwnd);
    return c != nullptr ? list_contents(c->list) : std::nullopt;
}

namespace {

// The low two bits hold the kind as a number, so it is compared and not tested bit by bit.
UINT kind(const Combo& c) {
    return UINT(c.style & 0x03);
}
bool simple(const Combo& c) {
    return kind(c) == CBS_SIMPLE;
}
bool drop_list(const Combo& c) {
    return kind(c) == CBS_DROPDOWNLIST;
}
bool owner_drawn(const Combo& c) {
    return (c.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

int button_width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

RECT client_of(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc;
}

// Covers the right end of the field only, not the list part of a taller client area.
RECT button_rect(HWND hwnd, const Combo& c) {
    RECT rc = client_of(hwnd);
    return RECT{rc.right - button_width(), 0, rc.right, c.field_height};
}

RECT field_rect(HWND hwnd, const Combo& c) {
    RECT rc = client_of(hwnd);
    // With an edit field two pixels stay free before the button. For a client width of 100 and a
    // button width of 17, the field ends at 81 for a drop-down and at 83 for a drop-down list.
    int right = simple(c) ? rc.right : rc.right - button_width() - (drop_list(c) ? 0 : 2);
    return RECT{0, 0, right, c.field_height};
}

// Messages can come before the list is created or after on_destroy has cleared it; they get
// CB_ERR.
LRESULT list_send(const Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    return c.list != 0 ? SendMessage(c.list, msg, wParam, lParam) : LRESULT(CB_ERR);
}

void notify(HWND hwnd, int code) {
    notify_parent(hwnd, code);
}

std::string item_text(const Combo& c, int index) {
    LRESULT n = list_send(c, LB_GETTEXTLEN, WPARAM(index), 0);
    // A negative length means that the list refused the index. For others the spare bytes take the
    // terminating zero that LB_GETTEXT writes, and the resize below cuts them off again.
    if (n < 0) return {};
    std::string s(size_t(n) + 4, '\0');
    list_send(c, LB_GETTEXT, WPARAM(index), LPARAM(s.data()));
    s.resize(size_t(n));
    return s;
}

// ---- The selection field ----

void paint_arrow_button(HDC hdc, const RECT& r) {
    frame_solid(hdc, r, sys_color(COLOR_WINDOWFRAME));
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fill_solid(hdc, in, sys_color(COLOR_BTNFACE));
    draw_bevel(hdc, in, 2, false);
    // The Windows 3.1 drop-down glyph: an arrow over a bar.
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2 - 2;
    COLORREF black = sys_color(COLOR_BTNTEXT);
    // Each row is two pixels narrower than the one above: 7, 5, 3 and 1. The bar follows after two
    // empty rows.
    for (int i = 0; i < 4; ++i) {
        fill_solid(hdc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, black);
    }
    fill_solid(hdc, RECT{cx - 3, cy + 6, cx + 4, cy + 7}, black);
}

void paint_field(HWND hwnd, const Combo& c, HDC hdc) {
    RECT f = field_rect(hwnd, c);
    frame_solid(hdc, f, sys_color(COLOR_WINDOWFRAME));
    RECT in{f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
    // This is -1 when nothing is selected, and each use below tests for that or passes it on as
    // the item number.
    int sel = int(list_send(c, LB_GETCURSEL, 0, 0));
    if (owner_drawn(c)) {
        fill_solid(hdc, in, sys_color(COLOR_WINDOW));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = GetWindowWord(hwnd, GWW_ID);
        dis.itemID = UINT(sel);
        dis.itemAction = ODA_DRAWENTIRE;
        // The field is marked as selected only while the list is closed; once it is open, the
        // highlight belongs to the list.
        dis.itemState = UINT((c.focused && !c.dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                             (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED));
        dis.hwndItem = hwnd;
        dis.hDC = hdc;
        dis.rcItem = RECT{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
        dis.itemData = sel >= 0 ? DWORD(list_send(c, LB_GETITEMDATA, WPARAM(sel), 0)) : 0;
        // The parent draws the content inside the frame during this call, so dis can live on the
        // stack.
        SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
        return;
    }
    bool highlight = c.focused && !c.dropped;
    fill_solid(hdc, in, sys_color(COLOR_WINDOW));
    RECT text{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    if (highlight) fill_solid(hdc, text, sys_color(COLOR_HIGHLIGHT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, sys_color(!IsWindowEnabled(hwnd) ? COLOR_GRAYTEXT
                                : highlight            ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_WINDOWTEXT));
    std::string s = sel >= 0 ? item_text(c, sel) : std::string();
    RECT t{text.left + 1, text.top, text.right, text.bottom};
    // DT_NOPREFIX shows an ampersand in an item as it is instead of underlining the next letter.
    DrawText(hdc, s.c_str(), int(s.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (highlight) DrawFocusRect(hdc, &text);
}

void on_paint(HWND hwnd, const Combo& c) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HGDIOBJ old = SelectObject(hdc, control_font(c.font));
    HBRUSH background = control_brush(hwnd, hdc, CTLCOLOR_LISTBOX);
    RECT rc = client_of(hwnd);
    // The kinds with a button paint the field strip, as their list is a window of its own. A
    // simple combo box has nothing of its own to show but the background behind its children.
    if (!simple(c)) {
        RECT strip{rc.left, 0, rc.right, c.field_height};
        FillRect(hdc, &strip, background);
        paint_arrow_button(hdc, button_rect(hwnd, c));
        if (drop_list(c)) paint_field(hwnd, c, hdc);
    } else {
        FillRect(hdc, &rc, background);
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

void redraw_field(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The edit field (or the selection field) shows the list's current item.
void show_selection(HWND hwnd, const Combo& c) {
    // A drop-down list has no edit field: repainting is enough, because paint_field reads the
    // selection from the list.
    if (drop_list(c)) {
        redraw_field(hwnd);
        return;
    }
    int sel = int(list_send(c, LB_GETCURSEL, 0, 0));
    std::string s = sel >= 0 ? item_text(c, sel) : std::string();
    // With no selection the edit field is emptied.
    SendMessage(c.edit, WM_SETTEXT, 0, LPARAM(s.c_str()));
    // The pair 0 and -1 selects the whole text, so that typing replaces it.
    if (c.focused) SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// ---- Dropping down ----

RECT dropped_rect(HWND hwnd, const Combo& c) {
    // The result is in screen coordinates, since the dropped list is a popup and not a child.
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int top = wr.top + c.field_height;
    int height = std::max(c.dropped_height, c.field_height);
    // On a screen 480 high, a field at 400 with height 22 and a list of 100 would reach 522, so
    // the list opens at 300. If there is no room above either, it stays below.
    int screen_h = GetSystemMetrics(SM_CYSCREEN);
    // A list that would leave the screen opens above the field.
    if (top + height > screen_h && wr.top - height >= 0) top = wr.top - height;
    return RECT{wr.left, top, wr.right, top + height};
}

void drop(HWND hwnd, Combo& c) {
    // A simple combo box shows its list permanently, and a second call while the list is open must
    // not repeat the notification.
    if (simple(c) || c.dropped || c.list == 0) return;
    // Sent before anything is measured or shown, so the program can still fill the list in its
    // handler.
    notify(hwnd, CBN_DROPDOWN);
    c.dropped = true;
    // Read after the notification, so a selection made by the program in its handler is the one a
    // cancel restores.
    c.selection_before_drop = int(list_send(c, LB_GETCURSEL, 0, 0));
    RECT r = dropped_rect(hwnd, c);
    SetWindowPos(c.list, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The chosen item shows in the open list.
    if (c.selection_before_drop >= 0)
        list_send(c, LB_SETCARETINDEX, WPARAM(c.selection_before_drop), 0);
    UpdateWindow(c.list);
    // With the capture the list also hears of clicks outside itself, which it needs to be closed
    // by them.
    SetCapture(c.list);
    redraw_field(hwnd);
}

// Closes the list: `accept` keeps the item chosen in it (CBN_SELENDOK), otherwise the old one
// comes back (CBN_SELENDCANCEL).
void close_up(HWND hwnd, Combo& c, bool accept) {
    if (!c.dropped) return;
    // Cleared first: the calls below send messages, and a nested close_up has to return at once.
    c.dropped = false;
    // The capture is released only if the list still holds it, so another window's capture is left
    // alone.
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
    int sel = int(list_send(c, LB_GETCURSEL, 0, 0));
    notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    // On cancel the old item is put back, and CBN_SELCHANGE goes out only if the selection had
    // moved. The order the program sees is CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP.
    if (!accept && sel != c.selection_before_drop) {
        list_send(c, LB_SETCURSEL, WPARAM(c.selection_before_drop), 0);
        show_selection(hwnd, c);
        notify(hwnd, CBN_SELCHANGE);
    }
    notify(hwnd, CBN_CLOSEUP);
    redraw_field(hwnd);
}

// ---- Keyboard and mouse ----

void move_selection(HWND hwnd, Combo& c, WPARAM key) {
    // The list itself works out where the key leads; comparing the selection before and after
    // shows whether it moved. While the list is open the field is not updated from here.
    int before = int(list_send(c, LB_GETCURSEL, 0, 0));
    SendMessage(c.list, WM_KEYDOWN, key, 0);
    int after = int(list_send(c, LB_GETCURSEL, 0, 0));
    if (after != before && !c.dropped) {
        show_selection(hwnd, c);
    }
}

// Keys of the combo box and of its edit field; true when used.
bool on_key(HWND hwnd, Combo& c, WPARAM key) {
    // GetKeyState gives a negative value while the key is held down.
    bool alt = GetKeyState(VK_MENU) < 0;
    // The extended interface (CB_SETEXTENDEDUI) opens the list with Down and ignores F4.
    if (c.extended_ui && !simple(c)) {
        // Reported as used, so nothing else acts on the key.
        if (key == VK_F4) return true;
        if (key == VK_DOWN && !c.dropped) {
            drop(hwnd, c);
            return true;
        }
    }
    // F4, or Alt with an up or down arrow, toggles the list, and closing it this way keeps the
    // choice. This has to come before the plain arrow keys in the switch below.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (c.dropped) {
            close_up(hwnd, c, true);
        } else {
            drop(hwnd, c);
        }
        return true;
    }
    // Enter accepts and Escape cancels, but only while the list is open; otherwise they are
    // reported as unused.
    if (c.dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        close_up(hwnd, c, key == VK_RETURN);
        return true;
    }
    switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            move_selection(hwnd, c, key);
            return true;
        case VK_HOME:
        case VK_END:
            // With an edit field Home and End are left unused, as they move the caret there.
            if (!drop_list(c)) return false;
            move_selection(hwnd, c, key);
            return true;
        default:
            return false;
    }
}

void on_button_down(HWND hwnd, Combo& c, LPARAM lParam) {
    // Focus that is already on the combo box or its edit field stays where it is. SetFocus on the
    // combo box is handed on to the edit field by on_focus.
    if (GetFocus() != hwnd && GetFocus() != c.edit) SetFocus(hwnd);
    if (simple(c)) return;
    POINT p = MAKEPOINT(lParam);
    RECT b = button_rect(hwnd, c);
    RECT f = field_rect(hwnd, c);
    // A drop-down list opens from anywhere in its field; with an edit field only the button does,
    // as clicks in the text place the caret.
    if (PtInRect(&b, p) || (drop_list(c) && PtInRect(&f, p))) {
        if (c.dropped) {
            close_up(hwnd, c, true);
        } else {
            drop(hwnd, c);
        }
    }
}

// The list reports the mouse's choice.
void on_list_chosen(HWND hwnd, Combo& c, bool chosen) {
    // Only a list that is open can be closed by a choice; a simple combo box never sets dropped
    // and so stops here.
    if (!c.dropped) return;
    close_up(hwnd, c, chosen);
}

// While the list shows (always in a simple combo box), what is typed selects the first item
// that begins with it, or none.
void follow_typed_text(const Combo& c) {
    if ((!c.dropped && !simple(c)) || c.edit == 0) return;
    // The search uses at most the first 255 characters; the last byte is for the terminating zero.
    char text[256] = {};
    SendMessage(c.edit, WM_GETTEXT, sizeof text, LPARAM(text));
    // Starting at -1 searches from the first item. Empty text, or text that matches nothing, gives
    // LB_ERR, which as an index for LB_SETCURSEL clears the selection.
    LRESULT found =
        text[0] != '\0' ? list_send(c, LB_FINDSTRING, WPARAM(-1), LPARAM(text)) : LB_ERR;
    list_send(c, LB_SETCURSEL, WPARAM(found), 0);
}

// Notifications of the children, turned into the combo box's own.
void on_child_command(HWND hwnd, Combo& c, WPARAM id, LPARAM lParam) {
    // In the 16-bit message layout the notification code is in the high word of lParam, and wParam
    // holds the child's id.
    int code = short(HIWORD(lParam));
    if (id == kEditId) {
        switch (code) {
            case EN_CHANGE:
                // The list's selection follows the text before the program hears of the edit, so
                // its handler can query both.
                follow_typed_text(c);
                notify(hwnd, CBN_EDITCHANGE);
                break;
            case EN_UPDATE:
                notify(hwnd, CBN_EDITUPDATE);
                break;
            case EN_SETFOCUS:
                if (!c.focused) {
                    // Focus coming from outside selects the whole text, so typing replaces it.
                    SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
                    c.focused = true;
                    notify(hwnd, CBN_SETFOCUS);
                }
                break;
            case EN_KILLFOCUS: {
                // The focus has already moved when this arrives. If it went to the combo box or
                // its list, the control as a whole still has it and nothing is reported.
                HWND to = GetFocus();
                if (to != hwnd && to != c.list) {
                    // The list closes first, so CBN_CLOSEUP reaches the program before
                    // CBN_KILLFOCUS.
                    close_up(hwnd, c, true);
                    c.focused = false;
                    notify(hwnd, CBN_KILLFOCUS);
                }
                break;
            }
            default:
                break;
        }
        return;
    }
    if (id == kComboListId) {
        switch (code) {
            case LBN_SELCHANGE:
                // The field is brought up to date before the notification, so a program that reads
                // the text in its handler gets the new item.
                show_selection(hwnd, c);
                notify(hwnd, CBN_SELCHANGE);
                break;
            case LBN_DBLCLK:
                notify(hwnd, CBN_DBLCLK);
                break;
            default:
                break;
        }
    }
}

// ---- CB_ messages ----

LRESULT set_cur_sel(HWND hwnd, Combo& c, WPARAM index) {
    // An index of -1 clears the selection and empties the field. The combo box sends no
    // CBN_SELCHANGE of its own here; the caller knows what it set.
    LRESULT r = list_send(c, LB_SETCURSEL, index, 0);
    show_selection(hwnd, c);
    return r;
}

LRESULT combo_message(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case CB_ADDSTRING:
            return list_send(c, LB_ADDSTRING, 0, lParam);
        case CB_INSERTSTRING:
            return list_send(c, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: {
            // Read before the deletion, since afterwards the index may stand for another item or
            // for none.
            int sel = int(list_send(c, LB_GETCURSEL, 0, 0));
            LRESULT r = list_send(c, LB_DELETESTRING, wParam, 0);
            if (r >= 0 && sel == short(wParam)) show_selection(hwnd, c);
            return r;
        }
        case CB_RESETCONTENT:
            list_send(c, LB_RESETCONTENT, 0, 0);
            show_selection(hwnd, c);
            return CB_OKAY;
        case CB_GETCOUNT:
            return list_send(c, LB_GETCOUNT, 0, 0);
        case CB_GETCURSEL:
            return list_send(c, LB_GETCURSEL, 0, 0);
        case CB_SETCURSEL:
            return set_cur_sel(hwnd, c, wParam);
        case CB_GETLBTEXT:
            return list_send(c, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return list_send(c, LB_GETTEXTLEN, wParam, 0);
        case CB_FINDSTRING:
            return list_send(c, LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT:
            return list_send(c, LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_SELECTSTRING: {
            LRESULT r = list_send(c, LB_SELECTSTRING, wParam, lParam);
            // The field changes only when an item was found; a failed search leaves the text
            // alone.
            if (r >= 0) show_selection(hwnd, c);
            return r;
        }
        case CB_SETITEMDATA:
            return list_send(c, LB_SETITEMDATA, wParam, lParam);
        case CB_GETITEMDATA:
            return list_send(c, LB_GETITEMDATA, wParam, 0);
        case CB_LIMITTEXT:
            if (c.edit == 0) return CB_ERR;
            SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_GETEDITSEL:
            return c.edit != 0 ? SendMessage(c.edit, EM_GETSEL, 0, 0) : LRESULT(CB_ERR);
        case CB_SETEDITSEL:
            if (c.edit == 0) return CB_ERR;
            SendMessage(c.edit, EM_SETSEL, 0, lParam);
            return TRUE;
        case CB_SHOWDROPDOWN:
            if (wParam) {
                drop(hwnd, c);
            } else {
                // Hiding the list by message counts as accepting, so the current selection stays.
                close_up(hwnd, c, true);
            }
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return c.dropped ? TRUE : FALSE;
        // Works while the list is closed too: the rectangle is then the one it would take if
        // dropped now.
        case CB_GETDROPPEDCONTROLRECT:
            if (lParam == 0) return CB_ERR;
            *reinterpret_cast<RECT*>(lParam) = dropped_rect(hwnd, c);
            return CB_OKAY;
        case CB_SETITEMHEIGHT:
            // Index -1 means the selection field and not an item. Two pixels are added on setting
            // and taken off on reading: 16 is stored as 18 and reported as 16 again.
            if (short(wParam) == -1) {
                c.field_height = LOWORD(lParam) + 2;
                return CB_OKAY;
            }
            return list_send(c, LB_SETITEMHEIGHT, wParam, lParam);
        case CB_GETITEMHEIGHT:
            if (short(wParam) == -1) return c.field_height - 2;
            return list_send(c, LB_GETITEMHEIGHT, wParam, 0);
        case CB_SETEXTENDEDUI:
            c.extended_ui = wParam != 0;
            return CB_OKAY;
        case CB_GETEXTENDEDUI:
            return c.extended_ui ? TRUE : FALSE;
        default:
            return CB_ERR;
    }
}

// ---- Window procedure ----

// While the list is down the combo box takes every key (Enter and Escape close the list), but
// Tab, which moves on to the next control and so closes the list keeping its choice.
LRESULT dialog_code(const Combo& c, const MSG* msg) {
    // The dialog manager may ask without a message, so msg can be null; that counts as not being
    // Tab.
    bool tab = msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB;
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.dropped && !tab ? DLGC_WANTALLKEYS : 0);
}

int measured_field_height(HWND hwnd, const Combo& c) {
    int h = control_font_height(hwnd, c.font);
    if (owner_drawn(c)) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = GetWindowWord(hwnd, GWW_ID);
        // Item -1 stands for the selection field. itemHeight starts as the font height, so a
        // parent that ignores the message leaves a usable value.
        mis.itemID = UINT(-1);
        mis.itemHeight = UINT(h);
        SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, LPARAM(&mis));
        h = int(mis.itemHeight);
    }
    // Six pixels leave room for the frame and some space around the text: a height of 16 gives a
    // field of 22.
    return h + 6;
}

// Places the children: the edit field over the field, the list below it (simple) or hidden.
void layout(HWND hwnd, Combo& c) {
    RECT rc = client_of(hwnd);
    RECT f = field_rect(hwnd, c);
    if (c.edit != 0) {
        MoveWindow(c.edit, f.left, f.top, f.right - f.left, f.bottom - f.top, TRUE);
    }
    if (simple(c) && c.list != 0) {
        // The list begins one pixel higher so that its border falls on the field's bottom line.
        // With a field of 22 in a client area of 100 it starts at 21, is 79 high and ends at 100.
        MoveWindow(c.list, 0, c.field_height - 1, rc.right, rc.bottom - c.field_height + 1, TRUE);
    }
}

// Making a drop-down combo box taller sets the height of its list, as in Windows: the control
// itself goes back to the field's height.
void on_size(HWND hwnd, Combo& c) {
    RECT rc = client_of(hwnd);
    // Resizing to the field's height causes another WM_SIZE, which fails this test and goes on to
    // layout, so the two calls do not chase each other.
    if (!simple(c) && c.list != 0 && rc.bottom != c.field_height) {
        // A height of 120 with a field of 22 gives a list of 98. A height below the field's leaves
        // the earlier list height as it is.
        if (rc.bottom > c.field_height) c.dropped_height = rc.bottom - c.field_height;
        RECT wr;
        GetWindowRect(hwnd, &wr);
        SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, c.field_height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    layout(hwnd, c);
}

// Translates the CBS_ bits one by one, as they have other values than their LBS_ partners.
// LBS_NOTIFY is always set, because the field follows the list's notifications.
DWORD list_style(const Combo& c) {
    DWORD style = WS_BORDER | LBS_NOTIFY | (c.style & (WS_VSCROLL | WS_HSCROLL));
    if (c.style & CBS_SORT) style |= LBS_SORT;
    if (c.style & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
    if (c.style & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
    if (c.style & CBS_OWNERDRAWVARIABLE) style |= LBS_OWNERDRAWVARIABLE;
    if (c.style & CBS_NOINTEGRALHEIGHT) style |= LBS_NOINTEGRALHEIGHT;
    if (c.style & CBS_DISABLENOSCROLL) style |= LBS_DISABLENOSCROLL;
    return style;
}

LRESULT on_create(HWND hwnd, Combo& c, const CREATESTRUCT* cs) {
    // Set before the list is made, because its address is passed along as the list's creation
    // parameter.
    c.self = hwnd;
    c.field_height = measured_field_height(hwnd, c);
    HINSTANCE instance = GetWindowWord(hwnd, GWW_HINSTANCE);
    RECT rc = client_of(hwnd);
    if (!drop_list(c)) {
        DWORD es = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
        if (c.style & CBS_OEMCONVERT) es |= ES_OEMCONVERT;
        // Scrolling is taken away again unless the program asked for CBS_AUTOHSCROLL, which limits
        // the text to what fits the field.
        if (!(c.style & CBS_AUTOHSCROLL)) es &= ~DWORD(ES_AUTOHSCROLL);
        c.edit = CreateWindow("EDIT", cs->lpszName, es, 0, 0, 10, c.field_height, hwnd,
                              HMENU(kEditId), instance, nullptr);
        // Answering WM_CREATE with -1 makes the creation of the whole combo box fail.
        if (c.edit == 0) return -1;
    }
    if (simple(c)) {
        c.list = CreateWindow(kComboListClass, "", WS_CHILD | WS_VISIBLE | list_style(c), 0,
                              c.field_height, rc.right, std::max(0, rc.bottom - c.field_height),
                              hwnd, HMENU(kComboListId), instance, &c.self);
    } else {
        // The template's height is the dropped height; the control itself keeps the field's.
        c.dropped_height = std::max(rc.bottom - c.field_height, c.field_height);
        // A popup and not a child, as a child would be clipped to the small combo box. Here hwnd
        // is its owner, and the id argument is 0 because popups have no child id.
        c.list = CreateWindowEx(WS_EX_TOPMOST, kComboListClass, "", WS_POPUP | list_style(c), 0, 0,
                                rc.right, c.dropped_height, hwnd, 0, instance, &c.self);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // The dropped height was taken from the client area above, before this shrinks the window
        // to its field.
        SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, c.field_height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (c.list == 0) return -1;
    layout(hwnd, c);
    return 0;
}

void on_destroy(Combo& c) {
    // A popup list is no child of the combo box and is destroyed here by hand; the simple kind's
    // list goes with its parent.
    if (c.list != 0 && !(GetWindowLong(c.list, GWL_STYLE) & WS_CHILD)) DestroyWindow(c.list);
    // From here on list_send answers CB_ERR instead of sending to a window that is gone.
    c.list = 0;
}

void on_focus(HWND hwnd, Combo& c, bool gained) {
    if (gained) {
        if (c.edit != 0) {
            // The edit field takes the focus, and its EN_SETFOCUS then sets focused and sends
            // CBN_SETFOCUS.
            SetFocus(c.edit);
            return;
        }
        // The flag keeps CBN_SETFOCUS from being sent twice for one stay of the focus.
        if (!c.focused) {
            c.focused = true;
            notify(hwnd, CBN_SETFOCUS);
        }
        redraw_field(hwnd);
        return;
    }
    if (c.edit != 0) return;  // the edit field reports its own focus loss
    // Leaving the control keeps the chosen item, and closing comes before the flag changes and
    // CBN_KILLFOCUS goes out.
    close_up(hwnd, c, true);
    c.focused = false;
    notify(hwnd, CBN_KILLFOCUS);
    redraw_field(hwnd);
}

LRESULT get_text(const Combo& c, WPARAM max, LPARAM lParam) {
    if (c.edit != 0) return SendMessage(c.edit, WM_GETTEXT, max, lParam);
    LPSTR out = reinterpret_cast<LPSTR>(lParam);
    // The drop-down list copies into the caller's buffer itself, so a missing buffer or one
    // without room is caught here.
    if (out == nullptr || max == 0) return 0;
    int sel = int(list_send(c, LB_GETCURSEL, 0, 0));
    std::string s = sel >= 0 ? item_text(c, sel) : std::string();
    // max counts the terminating zero, so at most max - 1 characters are copied, and the length
    // returned is the one actually stored.
    lstrcpyn(out, s.c_str(), max);
    return lstrlen(out);
}

LRESULT set_text(HWND hwnd, Combo& c, LPARAM lParam) {
    if (c.edit != 0) return SendMessage(c.edit, WM_SETTEXT, 0, lParam);
    // A drop-down list shows only its items: the text selects the item that matches.
    LRESULT found = list_send(c, LB_FINDSTRINGEXACT, WPARAM(-1), lParam);
    // Text that matches no item is refused, and the selection stays as it was.
    if (found < 0) return CB_ERR;
    set_cur_sel(hwnd, c, WPARAM(found));
    return TRUE;
}

// The scroll-bar styles of a combo box belong to its list: the combo box itself has none.
void hand_scroll_bars_to_list(HWND hwnd, Combo& c) {
    // Runs at WM_NCCREATE: the full style is saved for list_style first, and only then do the bits
    // leave the window.
    c.style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    DWORD own = c.style & ~DWORD(WS_VSCROLL | WS_HSCROLL);
    if (own != c.style) SetWindowLong(hwnd, GWL_STYLE, LONG(own));
}

LRESULT combobox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) hand_scroll_bars_to_list(hwnd, *combos().create(hwnd));
    Combo* c = combos().find(hwnd);
    if (c == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
    // Relies on the CB_ messages being numbered without a break between these two, so the switch
    // below sees none of them.
    if (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRINGEXACT) {
        return combo_message(hwnd, *c, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_CREATE:
            return on_create(hwnd, *c, reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_DESTROY:
            on_destroy(*c);
            return 0;
        case WM_NCDESTROY:
            combos().destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT:
            on_paint(hwnd, *c);
            return 0;
        // Nothing is erased separately; on_paint fills the background itself, which avoids
        // flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            on_size(hwnd, *c);
            return 0;
        case WM_GETDLGCODE:
            return dialog_code(*c, reinterpret_cast<const MSG*>(lParam));
        case WM_SETFOCUS:
            on_focus(hwnd, *c, true);
            return 0;
        case WM_KILLFOCUS:
            on_focus(hwnd, *c, false);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // An unused system key goes to the default procedure so that Alt combinations still
            // reach the menu; an unused plain key ends here.
            if (!on_key(hwnd, *c, wParam) && msg == WM_SYSKEYDOWN) {
                return DefWindowProc(hwnd, msg, wParam, lParam);
            }
            return 0;
        case WM_CHAR:
            // A drop-down list selects by the letter typed.
            if (drop_list(*c)) {
                // The list searches by the letter, and the field is repainted only if that moved
                // the selection.
                int before = int(list_send(*c, LB_GETCURSEL, 0, 0));
                SendMessage(c->list, WM_CHAR, wParam, lParam);
                if (int(list_send(*c, LB_GETCURSEL, 0, 0)) != before) redraw_field(hwnd);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            on_button_down(hwnd, *c, lParam);
            return 0;
        case WM_COMMAND:
            on_child_command(hwnd, *c, wParam, lParam);
            return 0;
        case WM_CTLCOLOR:
            // The children's requests for colours go on to the program, which knows the combo box
            // but not its parts.
            return SendMessage(GetParent(hwnd), msg, wParam, lParam);
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
            // The list's owner-draw messages are passed up under the combo box's own id, which is
            // the one the parent knows.
            return SendMessage(GetParent(hwnd), msg, GetWindowWord(hwnd, GWW_ID), lParam);
        case WM_SETTEXT:
            return set_text(hwnd, *c, lParam);
        case WM_GETTEXT:
            return get_text(*c, wParam, lParam);
        case WM_GETTEXTLENGTH:
            if (c->edit != 0) return SendMessage(c->edit, WM_GETTEXTLENGTH, 0, 0);
            // With no selection the inner call yields -1 and the outer one an error; the maximum
            // with 0 turns that into an empty length.
            return std::max<LRESULT>(
                0, list_send(*c, LB_GETTEXTLEN, WPARAM(list_send(*c, LB_GETCURSEL, 0, 0)), 0));
        case WM_SETFONT:
            c->font = HFONT(wParam);
            if (c->edit != 0) SendMessage(c->edit, WM_SETFONT, wParam, lParam);
            if (c->list != 0) SendMessage(c->list, WM_SETFONT, wParam, lParam);
            // Measured after the new font is stored, since the field's height depends on it.
            c->field_height = measured_field_height(hwnd, *c);
            if (simple(*c)) {
                layout(hwnd, *c);
            } else {
                RECT wr;
                GetWindowRect(hwnd, &wr);
                // Only the height changes here; the width, position and z-order stay, and the
                // window is not activated.
                SetWindowPos(hwnd, 0, 0, 0, wr.right - wr.left, c->field_height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                layout(hwnd, *c);
            }
            return 0;
        case WM_GETFONT:
            return c->font;
        case WM_ENABLE:
            if (c->edit != 0) EnableWindow(c->edit, wParam != 0);
            // The children are separate windows and would go on taking input if only the combo box
            // were disabled.
            if (c->list != 0) EnableWindow(c->list, wParam != 0);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        // Sent by the list when the mouse has settled the choice; a zero wParam means that it was
        // given up.
        case kComboListChosen:
            on_list_chosen(hwnd, *c, wParam != 0);
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void register_combobox_class() {
    WNDCLASS wc{};
    // Global, so that any module can create one; CS_DBLCLKS makes the second press of a quick pair
    // arrive as WM_LBUTTONDBLCLK, which is handled like a single press.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = combobox_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "COMBOBOX";
    RegisterClass(&wc);
}

}  // namespace session::controls
