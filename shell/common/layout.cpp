// Dialog layout and field routines shared by every dialog of the program.
#include "shell/common/layout.h"

#include "shell/common/messages.h"
#include "shell/core/drawing.h"
#include "shell/core/keys.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/core/textmeasure.h"
#include "shell/core/today.h"

void CenterOnScreen(HWND hWnd) {
    RECT r;
    GetWindowRect(hWnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hWnd, 0, (DR.metrics[MET_CXSCREEN] - w) / 2, (DR.metrics[MET_CYSCREEN] - h) / 2, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The right and bottom edges are handled first and the left and top last, so a window larger than
// the screen keeps its top left corner visible. At width 700 on a 640 screen, x becomes -60 and
// then 0.
void ClampAndMove(HWND hWnd, int x, int y, int width, int height) {
    if (x + width > DR.metrics[MET_CXSCREEN]) x = DR.metrics[MET_CXSCREEN] - width;
    if (y + height > DR.metrics[MET_CYSCREEN]) y = DR.metrics[MET_CYSCREEN] - height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    MoveWindow(hWnd, x, y, width, height, FALSE);
}

void CenterOverOwner(HWND hWnd) {
    HWND parent = GetParent(hWnd);
    if (parent == 0 || parent == S.hWndMain) {
        CenterOnScreen(hWnd);
        return;
    }
    RECT r, p;
    GetWindowRect(hWnd, &r);
    GetWindowRect(parent, &p);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = (p.left + p.right - w) / 2;
    int y = (p.top + p.bottom - h) / 2;
    // Keeps the owner's caption visible when the dialog is nearly as tall as the owner or taller.
    if (y < p.top + GetSystemMetrics(SM_CYCAPTION)) y = p.top + GetSystemMetrics(SM_CYCAPTION);
    ClampAndMove(hWnd, x, y, w, h);
}

void RestorePosition(HWND hWnd, const SavedPoint* saved) {
    if (saved == nullptr || !saved->valid) {
        CenterOnScreen(hWnd);
        return;
    }
    RECT r;
    GetWindowRect(hWnd, &r);
    // Only the position is remembered; the size is the window's present one. Clamping brings back
    // a point that no longer fits the screen.
    ClampAndMove(hWnd, saved->pt.x, saved->pt.y, r.right - r.left, r.bottom - r.top);
}

RECT ControlRect(HWND hCtl) {
    RECT r;
    GetWindowRect(hCtl, &r);
    HWND parent = GetParent(hCtl);
    // The two corners of the RECT are converted as two POINTs, giving coordinates in the parent's
    // client area, as MoveWindow expects for a child.
    ScreenToClient(parent, (LPPOINT)&r.left);
    ScreenToClient(parent, (LPPOINT)&r.right);
    return r;
}

void ShiftAndResize(HWND hCtl, int dx, int dy, int dwidth, int dheight) {
    RECT r = ControlRect(hCtl);
    MoveWindow(hCtl, r.left + dx, r.top + dy, r.right - r.left + dwidth, r.bottom - r.top + dheight,
               TRUE);
}

void AlignTops(HWND a, HWND b) {
    RECT ra = ControlRect(a), rb = ControlRect(b);
    ShiftAndResize(a, 0, rb.top - ra.top, 0, 0);
}

// A positive rows is an upper limit, a negative one an exact count, and 0 takes all entries. A
// rowHeight of 0 means the text height of the parent's font.
void SizeDropDown(HWND hCombo, int rows, int rowHeight) {
    if (rowHeight == 0) {
        HWND parent = GetParent(hCombo);
        HDC hdc = GetDC(parent);
        HFONT old = (HFONT)SelectObject(hdc, FontOf(parent));
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        SelectObject(hdc, old);
        ReleaseDC(parent, hdc);
        rowHeight = tm.tmHeight;
    }
    int count = (int)SendMessage(hCombo, CB_GETCOUNT, 0, 0);
    if (rows > 0 && count > rows) count = rows;
    if (rows < 0) count = -rows;
    // The list's height is added to the control's current one, with half a row to spare: 5 rows of
    // 16 add 88 pixels.
    ShiftAndResize(hCombo, 0, 0, 0, count * rowHeight + rowHeight / 2);
}

void FillFromList(HWND hDlg, int comboId, int stringNumber, int selection) {
    HWND hCombo = GetDlgItem(hDlg, comboId);
    LPBYTE list = LoadList(stringNumber);
    for (int n = 1; n <= ListCount(list); n++)
        SendMessage(hCombo, CB_ADDSTRING, 0, (LPARAM)ListEntry(list, n));
    FreeList(list);
    // Comes after the entries are added, because the size depends on their count.
    SizeDropDown(hCombo, 0, 0);
    SendMessage(hCombo, CB_SETCURSEL, selection, 0);
}

int SelectedSize(HWND hDlg, int comboId) {
    int sel = (int)SendDlgItemMessage(hDlg, comboId, CB_GETCURSEL, 0, 0);
    // Sizes count from 1, and no selection gives the same answer as the first entry.
    return sel < 0 ? 1 : sel + 1;
}

// Scrolls only as far as needed. An item above the top becomes the top one, and an item past the
// end becomes the last visible row or column.
void ShowItem(HWND hList, int index) {
    int top = (int)SendMessage(hList, LB_GETTOPINDEX, 0, 0);
    if (index < top) {
        SendMessage(hList, LB_SETTOPINDEX, index, 0);
        return;
    }
    RECT item, client;
    SendMessage(hList, LB_GETITEMRECT, index, (LPARAM)&item);
    GetClientRect(hList, &client);
    int itemHeight = item.bottom - item.top, itemWidth = item.right - item.left;
    if (itemHeight <= 0 || itemWidth <= 0) return;
    int r = client.bottom / itemHeight;
    if (r == 0) return;
    if ((DWORD)GetWindowLong(hList, GWL_STYLE) & LBS_MULTICOLUMN) {
        int c = client.right / itemWidth;
        // Compares whole columns of r items. With r 10, c 3, top 10 and index 47, the item is in
        // column 4 and the view starts at column 1, so the top becomes 20 and columns 2 to 4 show.
        if (c > 0 && index / r - top / r >= c)
            SendMessage(hList, LB_SETTOPINDEX, (index / r - (c - 1)) * r, 0);
    } else if (top + r <= index) {
        // With 10 rows visible from 0, index 12 makes the top 3, so that 12 is the last row.
        SendMessage(hList, LB_SETTOPINDEX, index - (r - 1), 0);
    }
}

void SelectAndShow(HWND hList, int index) {
    SendMessage(hList, LB_SETCURSEL, index, 0);
    if (index >= 0) ShowItem(hList, index);
}

// Must be followed by Thaw, or the list stays without redrawing.
void Freeze(HWND hList, BOOL reset) {
    SendMessage(hList, WM_SETREDRAW, FALSE, 0);
    if (reset) SendMessage(hList, LB_RESETCONTENT, 0, 0);
}

void Thaw(HWND hList) {
    SendMessage(hList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hList, nullptr, TRUE);
}

BOOL FocusInside(HWND hWnd) {
    HWND focus = GetFocus();
    return focus != 0 && (focus == hWnd || IsChild(hWnd, focus));
}

// Acts only when the dialog is active but the focus has left it, for example after the focused
// control was hidden or destroyed.
void KeepFocus(HWND hDlg, HWND reference) {
    if (GetActiveWindow() != hDlg || FocusInside(hDlg)) return;
    // Without a usable reference the search starts at the last child, so the next tab stop wraps
    // round to the first.
    HWND from =
        IsChild(hDlg, reference) ? reference : GetWindow(GetWindow(hDlg, GW_CHILD), GW_HWNDLAST);
    HWND next = GetNextDlgTabItem(hDlg, from, FALSE);
    // The TRUE says that wParam is a window handle. Unlike SetFocus, this message also keeps the
    // default button's border right.
    if (next) SendMessage(hDlg, WM_NEXTDLGCTL, next, TRUE);
}

void SetTextAndSelect(HWND hEdit, LPCSTR text) {
    SetWindowText(hEdit, text);
    // 16-bit Windows packs the start and end of the selection into lParam. The end lies past the
    // text, so all of it is selected.
    if (GetFocus() == hEdit) SendMessage(hEdit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

HFONT FontOf(HWND hWnd) {
    HFONT f = (HFONT)SendMessage(hWnd, WM_GETFONT, 0, 0);
    // A control that uses the system font answers WM_GETFONT with 0.
    return f ? f : (HFONT)GetStockObject(SYSTEM_FONT);
}

// The handle stays the caller's and is only locked while the text is copied to the window. A zero
// handle empties the field.
void TextFromHandle(HWND hWnd, HLOCAL hText) {
    if (hText == 0) {
        SetWindowText(hWnd, "");
        return;
    }
    SetWindowText(hWnd, (LPCSTR)LocalLock(hText));
    LocalUnlock(hText);
}

void Repaint(HWND hWnd) {
    InvalidateRect(hWnd, nullptr, TRUE);
}

HBRUSH ListColors(HWND hDlg, HDC hdc) {
    SetBkColor(hdc, DR.colors[CLR_MENU]);
    SetTextColor(hdc, DR.colors[CLR_MENUTEXT]);
    AlignBrush(hDlg, hdc, DR.brushes[CLR_MENU]);
    // The brush is shared through DR, so the caller must not delete it.
    return DR.brushes[CLR_MENU];
}

// The frame is two pixels thick and leaves a one-pixel gap around the control. A false state
// paints it in the window colour, which erases it. The DC must use the parent's client
// coordinates.
void TargetFrame(HDC hdc, HWND hCtl, BOOL state) {
    RECT r = ControlRect(hCtl);
    InflateRect(&r, 3, 3);
    HBRUSH brush = DR.brushes[state ? CLR_WINDOWTEXT : CLR_WINDOW];
    RECT edges[4] = {{r.left, r.top, r.right, r.top + 2},
                     {r.left, r.bottom - 2, r.right, r.bottom},
                     {r.left, r.top, r.left + 2, r.bottom},
                     {r.right - 2, r.top, r.right, r.bottom}};
    for (const RECT& e : edges) FillRect(hdc, &e, brush);
}

// Drops leading directories one at a time until the text fits: C:\DOS\UTIL\X.TXT becomes
// C:\...\UTIL\X.TXT. The out buffer must hold 80 characters.
void AbbreviatePath(LPCSTR path, HFONT font, int width, LPSTR out) {
    lstrcpyn(out, path, 80);
    char prefix[8] = {path[0], ':', '\\', '.', '.', '.', '\\', 0};
    LPCSTR scan = path;
    if (path[0] && path[1] == ':') scan = path + 2;
    if (*scan == '\\') scan++;
    while (TextWidth(font, out) > width) {
        while (*scan && *scan != '\\') scan++;
        if (*scan == 0) {
            lstrcpyn(out, path, 80);  // no backslash left: give up
            return;
        }
        scan++;
        lstrcpy(out, prefix);
        // The prefix is seven characters long, so the rest of the path overwrites its terminator.
        lstrcpyn(out + 7, scan, 80 - 7);
    }
}

void ShowPath(HWND hDlg, int fieldId, LPCSTR path) {
    HWND field = GetDlgItem(hDlg, fieldId);
    RECT r;
    GetClientRect(field, &r);
    char shown[80];
    AbbreviatePath(path, FontOf(field), r.right, shown);
    SetWindowText(field, shown);
}

// Expects out to hold the path already. The copy s runs one level ahead of it, and out is
// shortened only when the parent in s is still too wide.
BOOL FitParent(LPCSTR path, HFONT font, int width, LPSTR out) {
    char s[80];
    lstrcpyn(s, path, sizeof s);
    BOOL changed = FALSE;
    while (lstrlen(s) > 3) {
        ParentPath(s);
        if (TextWidth(font, s) <= width) return changed;
        ParentPath(out);
        changed = TRUE;
    }
    if (changed) lstrcpy(out, s);
    return changed;
}

template <class T>
static BOOL ReadDigits(LPCSTR* cursor, T* result, T limit) {
    // On overflow the remaining digits are skipped but not added, so the cursor always ends after
    // the whole number. With no digits the value is 0 and the result TRUE.
    T value = 0;
    BOOL fits = TRUE;
    LPCSTR p = *cursor;
    for (; *p >= '0' && *p <= '9'; p++) {
        T digit = (T)(*p - '0');
        // Tests before multiplying, so value cannot wrap. For a limit of 65535 and value 6553,
        // digit 5 passes since 65530 / 10 is 6553, but digit 6 fails since 65529 / 10 is 6552.
        if (!fits || value > (limit - digit) / 10) {
            fits = FALSE;
            continue;
        }
        value = value * 10 + digit;
    }
    *cursor = p;
    *result = value;
    return fits;
}

BOOL ReadNumber(LPCSTR* cursor, WORD* result) {
    return ReadDigits<WORD>(cursor, result, 0xFFFF);
}

BOOL ReadNumber32(LPCSTR* cursor, DWORD* result) {
    return ReadDigits<DWORD>(cursor, result, 0xFFFFFFFF);
}
