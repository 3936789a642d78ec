// Icon titles: every visible minimized window has a small title window of its own just below
// it, a sibling in the same parent, so the title moves, hides and stacks with its icon (over a
// maximized window too) and a group's icon inside its program's window has one as well.
#include "user/icon_title.h"

#include <algorithm>

#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

constexpr LPCSTR kIconTitleClass = "#32772";

// The small face titles are set in: made at the first title of a session and kept (it belongs
// to the system); a new session starts without it.
HFONT& font_of_session() {
    static HFONT font = 0;
    return font;
}

HFONT title_font() {
    HFONT& font = font_of_session();
    if (!font)
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
    return font;
}

HWND icon_of(const Window* title) {
    return title ? title->title_of : 0;
}

// Where the title of `icon` goes, in its parent's client coordinates: the text wrapped within
// one icon spacing, centred under the icon, kept inside the parent's client area; lines that
// would fall out of it are left off.
RECT title_rect(const Window* icon) {
    Window* parent = find_window(icon->parent);
    RECT area = parent ? parent->client : RECT{0, 0, 0, 0};
    int spacing = GetSystemMetrics(SM_CXICONSPACING);
    HDC dc = GetDC(0);
    HGDIOBJ old = SelectObject(dc, title_font());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT text{0, 0, spacing, 0};
    DrawText(dc, icon->text.c_str(), int(icon->text.size()), &text,
             DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    int width = std::min(int(text.right - text.left), spacing) + 4;
    int top = icon->window.bottom + 1;
    int line = std::max(1, int(tm.tmHeight));
    int room = std::max(line, int(area.bottom) - top);
    int height = std::min(int(text.bottom - text.top), room / line * line);
    int centre = (icon->window.left + icon->window.right) / 2;
    int left = std::clamp(centre - width / 2, int(area.left),
                          std::max(int(area.left), int(area.right) - width));
    RECT r{left, top, left + width, top + height};
    OffsetRect(&r, -area.left, -area.top);
    return r;
}

void paint_title(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    Window* icon = find_window(icon_of(find_window(hwnd)));
    if (dc && icon) {
        RECT r;
        GetClientRect(hwnd, &r);
        bool active = icon->nc_active;
        HGDIOBJ old = SelectObject(dc, title_font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        DrawText(dc, icon->text.c_str(), int(icon->text.size()), &r,
                 DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

// An active icon's title stands on the caption colour; an inactive one on what surrounds the
// icon: the desktop, or the background of the window the icon lies in.
LRESULT erase_title(HWND hwnd, HDC dc) {
    Window* title = find_window(hwnd);
    Window* icon = find_window(icon_of(title));
    if (!icon) return 1;
    HBRUSH brush = icon->nc_active ? sys_color_brush(COLOR_ACTIVECAPTION) : icon_ground(icon);
    RECT r;
    GetClientRect(hwnd, &r);
    if (brush) FillRect(dc, &r, brush);
    return 1;
}

// A click on the title is a click on the icon: it activates, drags, opens and shows the
// system menu of the icon, never of the title.
LRESULT title_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND icon = icon_of(find_window(hwnd));
    switch (msg) {
        case WM_PAINT:
            paint_title(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return erase_title(hwnd, HDC(wParam));
        case WM_NCHITTEST:
            return HTCAPTION;
        case WM_MOUSEACTIVATE:
            if (IsWindow(icon) && top_level_of(icon) != focus_state().active)
                activate(top_level_of(icon), WA_CLICKACTIVE);
            return MA_NOACTIVATE;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
            if (IsWindow(icon)) SendMessage(icon, msg, wParam, lParam);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool wants_title(const Window* w) {
    return w && !w->title_of && w->hwnd != desktop() && (w->style & WS_MINIMIZE) &&
           (w->style & WS_VISIBLE) && !w->destroying;
}

// A new title window at `r`, the place title_rect gives.
HWND make_title(Window* icon, const RECT& r) {
    bool child = !is_top_level(icon);
    DWORD style = (child ? WS_CHILD | WS_CLIPSIBLINGS : WS_POPUP);
    HWND title = CreateWindow(kIconTitleClass, "", style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, child ? icon->parent : icon->hwnd, 0, 0, nullptr);
    Window* t = find_window(title);
    icon = find_window(icon->hwnd);
    if (!t || !icon) return 0;
    t->title_of = icon->hwnd;
    icon->title_window = title;
    return title;
}

}  // namespace

void update_icon_title(HWND hwnd) {
    Window* icon = find_window(hwnd);
    if (!icon || icon->title_of) return;
    HWND title = icon->title_window;
    if (!IsWindow(title)) title = icon->title_window = 0;
    if (!wants_title(icon)) {
        if (title) {
            icon->title_window = 0;
            DestroyWindow(title);
        }
        return;
    }
    RECT r = title_rect(icon);
    if (!title && !(title = make_title(icon, r))) return;
    icon = find_window(hwnd);
    if (!icon) return;
    // The title lies just below its icon in the z-order, so it stacks with it.
    SetWindowPos(title, hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(title, nullptr, TRUE);
}

void forget_icon_title(HWND hwnd) {
    Window* icon = find_window(hwnd);
    if (!icon || !icon->title_window) return;
    HWND title = icon->title_window;
    icon->title_window = 0;
    if (IsWindow(title)) DestroyWindow(title);
}

bool is_icon_title(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->title_of;
}

HWND icon_title_of(HWND icon) {
    Window* w = find_window(icon);
    return w && IsWindow(w->title_window) ? w->title_window : 0;
}

void register_icon_title_class() {
    font_of_session() = 0;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = title_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kIconTitleClass;
    RegisterClass(&wc);
}

}  // namespace session::user
