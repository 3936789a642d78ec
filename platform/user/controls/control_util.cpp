// Helpers shared by the control window procedures.
#include "user/controls/control_util.h"

namespace session::controls {

// Gives the control window procedures their common ground: reading a window's style, font and
// text, reporting events to the parent, and painting. For painting, control_brush puts default
// colours into the device context and then lets the asked window change them and choose the
// background brush, while draw_bevel builds its edges from fill_solid and sys_color. No state is
// kept between calls, and the solid brushes and window device contexts obtained here are released
// before their helper returns.
DWORD style_of(HWND hwnd) {
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

void notify_parent(HWND hwnd, int code) {
    HWND parent = GetParent(hwnd);
    if (parent == 0) return;
    SendMessage(parent, WM_COMMAND, WPARAM(GetWindowWord(hwnd, GWW_ID)),
                MAKELPARAM(hwnd, WORD(code)));
}

COLORREF sys_color(int index) {
    return COLORREF(GetSysColor(index));
}

HBRUSH control_brush(HWND hwnd, HDC hdc, int kind, HWND ask) {
    bool window_like = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    SetTextColor(hdc, sys_color(window_like ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(hdc, sys_color(window_like ? COLOR_WINDOW : COLOR_BTNFACE));
    if (kind == CTLCOLOR_STATIC || kind == CTLCOLOR_DLG || kind == CTLCOLOR_MSGBOX) {
        SetTextColor(hdc, sys_color(COLOR_WINDOWTEXT));
        SetBkColor(hdc, sys_color(COLOR_WINDOW));
        window_like = true;
    }
    // The default colours are already in hdc at this point, so whatever the asked window sets
    // while it handles WM_CTLCOLOR wins.
    if (ask == 0) ask = GetParent(hwnd);
    HBRUSH brush = 0;
    if (ask != 0) {
        brush = HBRUSH(SendMessage(ask, WM_CTLCOLOR, WPARAM(hdc), MAKELPARAM(hwnd, kind)));
    }
    if (brush == 0) {
        // The stock brushes stand in for the system colours of the default scheme.
        brush = HBRUSH(GetStockObject(window_like ? WHITE_BRUSH : LTGRAY_BRUSH));
    }
    return brush;
}

HFONT control_font(HFONT set) {
    return set != 0 ? set : HFONT(GetStockObject(SYSTEM_FONT));
}

int control_font_height(HWND hwnd, HFONT set) {
    HDC hdc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(hdc, control_font(set));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(hwnd, hdc);
    return tm.tmHeight;
}

std::string window_text(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    // One extra byte takes the NUL that GetWindowText writes; the resize drops it again and leaves
    // an empty string when nothing was copied.
    std::string s(size_t(n) + 1, '\0');
    int got = GetWindowText(hwnd, s.data(), n + 1);
    s.resize(size_t(got > 0 ? got : 0));
    return s;
}

void fill_solid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void frame_solid(HDC hdc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(hdc, &rect, brush);
    DeleteObject(brush);
}

void draw_bevel(HDC hdc, const RECT& rect, int depth, bool sunken) {
    COLORREF light = sys_color(COLOR_BTNHIGHLIGHT);
    COLORREF dark = sys_color(COLOR_BTNSHADOW);
    if (sunken) std::swap(light, dark);
    for (int i = 0; i < depth; ++i) {
        // In a 10 by 10 rect at the origin, ring 0 has its top edge on x 0 to 8 and its right edge
        // on x 9, so the bottom and right edges own the shared corners. Ring 1 lies one pixel
        // further in.
        RECT top{rect.left + i, rect.top + i, rect.right - i - 1, rect.top + i + 1};
        RECT left{rect.left + i, rect.top + i, rect.left + i + 1, rect.bottom - i - 1};
        RECT bottom{rect.left + i, rect.bottom - i - 1, rect.right - i, rect.bottom - i};
        RECT right{rect.right - i - 1, rect.top + i, rect.right - i, rect.bottom - i};
        fill_solid(hdc, top, light);
        fill_solid(hdc, left, light);
        fill_solid(hdc, bottom, dark);
        fill_solid(hdc, right, dark);
    }
}

}  // namespace session::controls
