// The STATIC class: left, centred and right text (word-wrapped, unwrapped or simple), icons,
// and filled or framed rectangles in the black, gray and white system colours.
#include <array>

#include "user/controls/control_util.h"

namespace session::controls {
namespace {

// Texts up to this length are read into a buffer on the stack when painted or compared.
constexpr int kShortText = 256;

// What a text is drawn with besides its characters, as its parent and its state decide.
struct Look {
    LOGBRUSH brush;
    COLORREF text, back;
    HFONT font;
    DWORD style;
    bool enabled;
};

bool same_look(const Look& a, const Look& b) {
    return a.brush.lbStyle == b.brush.lbStyle && a.brush.lbColor == b.brush.lbColor &&
           a.brush.lbHatch == b.brush.lbHatch && a.text == b.text && a.back == b.back &&
           a.font == b.font && a.style == b.style && a.enabled == b.enabled;
}

struct Static {
    HFONT font = 0;
    HICON icon = 0;
    // The font's character widths, read when a new text is first compared with the shown one.
    std::array<int, 256> widths{};
    bool measured = false;
    // The look of the last text painted. A new text redraws only the columns it changes; when
    // its paint finds the look changed, the rest is redrawn too.
    Look drawn{};
    bool painted = false, lookChanged = false;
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

const std::array<int, 256>& char_widths(HWND hwnd, Static& s) {
    if (!s.measured) {
        HDC hdc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(hdc, control_font(s.font));
        GetCharWidth(hdc, 0, 255, s.widths.data());
        SelectObject(hdc, old);
        ReleaseDC(hwnd, hdc);
        s.measured = true;
    }
    return s.widths;
}

// Whether a left-aligned text is drawn as one line from the left edge, as wide as its
// characters: no tabs or line ends, no mnemonic prefix, and narrow enough not to wrap.
bool plain_line(DWORD style, LPCSTR text, int width, const std::array<int, 256>& widths) {
    UINT kind = UINT(style & 0x0F);
    if (kind != SS_LEFT && kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE) return false;
    int x = 0;
    for (LPCSTR p = text; *p; ++p) {
        if (*p == '\t' || *p == '\r' || *p == '\n') return false;
        if (*p == '&' && !(style & SS_NOPREFIX)) return false;
        x += widths[BYTE(*p)];
    }
    return x <= width;
}

// Draws one plain line as DrawText draws it, a clipped run from the top left, but only the
// characters that can put ink into the dirty columns: those whose cells meet them, and one
// neighbour on each side in case its ink reaches over.
void draw_plain_line(HDC hdc, const RECT& rc, const RECT& dirty, LPCSTR text, int length,
                     const std::array<int, 256>& widths) {
    int first = 0, pen = 0;
    while (first < length && pen + widths[BYTE(text[first])] <= dirty.left)
        pen += widths[BYTE(text[first++])];
    int end = first;
    for (int x = pen; end < length && x < dirty.right; ++end) x += widths[BYTE(text[end])];
    if (first > 0) pen -= widths[BYTE(text[--first])];
    if (end < length) ++end;
    ExtTextOut(hdc, pen, 0, ETO_CLIPPED, &rc, text + first, UINT(end - first), nullptr);
}

void paint_text(HWND hwnd, HDC hdc, Static& s, const RECT& dirty) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = control_brush(hwnd, hdc, CTLCOLOR_STATIC);
    FillRect(hdc, &rc, brush);
    HGDIOBJ old = SelectObject(hdc, control_font(s.font));
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (!enabled) SetTextColor(hdc, sys_color(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    char shortText[kShortText];
    int length = GetWindowText(hwnd, shortText, kShortText);
    DWORD style = style_of(hwnd);
    Look look{{}, GetTextColor(hdc), GetBkColor(hdc), control_font(s.font), style, enabled};
    GetObject(brush, sizeof look.brush, &look.brush);
    if (s.painted && !same_look(look, s.drawn)) s.lookChanged = true;
    s.drawn = look;
    s.painted = true;
    // A plain line is drawn directly, unless the DC was set up to place or space text otherwise.
    bool plainDc = GetTextAlign(hdc) == 0 && GetTextCharacterExtra(hdc) == 0;
    if (length < kShortText - 1 && plainDc &&
        plain_line(style, shortText, rc.right, char_widths(hwnd, s))) {
        draw_plain_line(hdc, rc, dirty, shortText, length, s.widths);
    } else if (length < kShortText - 1) {
        DrawText(hdc, shortText, length, &rc, text_format(style));
    } else {
        std::string text = window_text(hwnd);
        DrawText(hdc, text.c_str(), int(text.size()), &rc, text_format(style));
    }
    SelectObject(hdc, old);
}

void paint_icon(HWND hwnd, HDC hdc, const Static& s) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, control_brush(hwnd, hdc, CTLCOLOR_STATIC));
    if (s.icon != 0) DrawIcon(hdc, 0, 0, s.icon);
}

void paint(HWND hwnd, HDC hdc, Static& s, const RECT& dirty) {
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
            paint_text(hwnd, hdc, s, dirty);
            break;
    }
}

void on_paint(HWND hwnd, Static& s) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc, s, ps.rcPaint);
    EndPaint(hwnd, &ps);
}

int width_of(LPCSTR text, int count, const std::array<int, 256>& widths) {
    int x = 0;
    for (int i = 0; i < count; ++i) x += widths[BYTE(text[i])];
    return x;
}

// Narrows the client rectangle to the columns where one plain line replacing another changes:
// from the character before the first difference to the character after the last (each in
// case its ink reaches into its neighbour), or on to the right edge when the end moves.
void changed_columns(LPCSTR shown, LPCSTR text, const std::array<int, 256>& widths, RECT* rc) {
    int same = 0;
    while (shown[same] && shown[same] == text[same]) ++same;
    const int shownLength = lstrlen(shown), length = lstrlen(text);
    int tail = 0;  // the characters both end with, after the first difference
    while (tail < shownLength - same && tail < length - same &&
           shown[shownLength - 1 - tail] == text[length - 1 - tail])
        ++tail;
    const int start = width_of(text, same, widths);
    rc->left = same > 0 ? start - widths[BYTE(text[same - 1])] : 0;
    const int changed = width_of(text + same, length - same - tail, widths);
    if (tail > 0 && changed == width_of(shown + same, shownLength - same - tail, widths))
        rc->right = start + changed + widths[BYTE(text[length - tail])];
}

// Shows a new text at once. When one plain line replaces another, painted before, only the
// columns that change are redrawn, unless that paint finds the look changed too.
LRESULT set_text(HWND hwnd, Static& s, LPARAM lParam) {
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    if (text == nullptr) text = "";
    char shown[kShortText];
    bool comparable = s.painted && GetWindowText(hwnd, shown, kShortText) < kShortText - 1;
    LRESULT r = DefWindowProc(hwnd, WM_SETTEXT, 0, lParam);
    RECT rc;
    GetClientRect(hwnd, &rc);
    DWORD style = style_of(hwnd);
    if (comparable) {
        const std::array<int, 256>& widths = char_widths(hwnd, s);
        if (plain_line(style, shown, rc.right, widths) &&
            plain_line(style, text, rc.right, widths)) {
            changed_columns(shown, text, widths, &rc);
        }
    }
    s.lookChanged = false;
    InvalidateRect(hwnd, &rc, FALSE);
    UpdateWindow(hwnd);
    if (s.lookChanged) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    }
    return r;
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
            return set_text(hwnd, *s, lParam);
        }
        case WM_SETFONT:
            s->font = HFONT(wParam);
            s->measured = false;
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
