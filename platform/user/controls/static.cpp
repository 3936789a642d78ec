// The STATIC class: left, centred and right text (word-wrapped, unwrapped or simple), icons,
// and filled or framed rectangles in the black, gray and white system colours.
#include "user/controls/control_util.h"

namespace session::controls {
namespace {

struct Static {
    HFONT font = 0;
    HICON icon = 0;
};

StateTable<Static>& statics() {
    static StateTable<Static> t;
    return t;
}

UINT kind_of(HWND hwnd) {
    return UINT(style_of(hwnd) & 0x0F);
}

// The colour of the rectangle and frame kinds.
COLORREF shape_color(UINT kind) {
    switch (kind) {
        case SS_BLACKRECT:
        case SS_BLACKFRAME:
            return sys_color(COLOR_WINDOWFRAME);
        case SS_GRAYRECT:
        case SS_GRAYFRAME:
            return sys_color(COLOR_BACKGROUND);
        default:
            return sys_color(COLOR_WINDOW);
    }
}

UINT text_format(DWORD style) {
    UINT kind = UINT(style & 0x0F);
    UINT format = DT_EXPANDTABS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    switch (kind) {
        case SS_CENTER:
            return format | DT_CENTER | DT_WORDBREAK;
        case SS_RIGHT:
            return format | DT_RIGHT | DT_WORDBREAK;
        case SS_LEFTNOWORDWRAP:
            return format | DT_LEFT;
        case SS_SIMPLE:
            return format | DT_LEFT | DT_SINGLELINE;
        default:
            return format | DT_LEFT | DT_WORDBREAK;
    }
}

void paint_text(HWND hwnd, HDC hdc, const Static& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = control_brush(hwnd, hdc, CTLCOLOR_STATIC);
    FillRect(hdc, &rc, brush);
    HGDIOBJ old = SelectObject(hdc, control_font(s.font));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, sys_color(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    std::string text = window_text(hwnd);
    DrawText(hdc, text.c_str(), int(text.size()), &rc, text_format(style_of(hwnd)));
    SelectObject(hdc, old);
}

void paint_icon(HWND hwnd, HDC hdc, const Static& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, control_brush(hwnd, hdc, CTLCOLOR_STATIC));
    if (s.icon != 0) DrawIcon(hdc, 0, 0, s.icon);
}

void paint(HWND hwnd, HDC hdc, const Static& s) {
    UINT kind = kind_of(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    switch (kind) {
        case SS_ICON:
            paint_icon(hwnd, hdc, s);
            break;
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
            fill_solid(hdc, rc, shape_color(kind));
            break;
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
            frame_solid(hdc, rc, shape_color(kind));
            break;
        case SS_USERITEM:
            break;
        default:
            paint_text(hwnd, hdc, s);
            break;
    }
}

void on_paint(HWND hwnd, const Static& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc, s);
    EndPaint(hwnd, &ps);
}

// An icon static takes the size of its icon.
HICON set_icon(HWND hwnd, Static& s, HICON icon) {
    HICON old = s.icon;
    s.icon = icon;
    if (icon != 0) {
        SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

void load_named_icon(HWND hwnd, Static& s, LPCSTR name) {
    if (name == nullptr || *name == '\0') return;
    HINSTANCE instance = GetWindowWord(hwnd, GWW_HINSTANCE);
    HICON icon = LoadIcon(instance, name);
    if (icon != 0) set_icon(hwnd, s, icon);
}

LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) statics().create(hwnd);
    Static* s = statics().find(hwnd);
    if (s == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY:
            statics().destroy(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            if (kind_of(hwnd) == SS_ICON) {
                load_named_icon(hwnd, *s, reinterpret_cast<LPCREATESTRUCT>(lParam)->lpszName);
            }
            return 0;
        case WM_PAINT:
            on_paint(hwnd, *s);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETTEXT: {
            if (kind_of(hwnd) == SS_ICON) {
                load_named_icon(hwnd, *s, reinterpret_cast<LPCSTR>(lParam));
                return TRUE;
            }
            LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            UpdateWindow(hwnd);
            return r;
        }
        case WM_SETFONT:
            s->font = HFONT(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return s->font;
        case STM_SETICON:
            return set_icon(hwnd, *s, HICON(wParam));
        case STM_GETICON:
            return s->icon;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void register_static_class() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_PARENTDC;
    wc.lpfnWndProc = static_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "STATIC";
    RegisterClass(&wc);
}

}  // namespace session::controls
