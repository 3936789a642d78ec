// The non-client area in the Windows 3.1 look: frame, caption, system-menu box, minimize and
// maximize boxes, menu bar and scroll-bar space; its layout, hit testing and painting.
#include <algorithm>

#include "user/extension_points.h"
#include "user/window_state.h"
#include "win16/gdi.h"
#include "win16/rect.h"
#include "win16/resource.h"

namespace session::user {
namespace {

// Works out where the parts of a window's non-client area lie and uses that one layout for the
// client rectangle, hit testing and painting, so that clicks land on what is drawn. Styles and
// system metrics become rectangles relative to the window's top left corner, which is also the
// origin of the window DC used for painting. The menu bar and scroll bars are left to hooks when
// these are installed, with plain drawing as the fallback. A minimized window has no parts here:
// it is all client in the layout, all caption to hit testing, and is not painted.
bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

int frame_width(DWORD style, DWORD ex_style) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so WS_DLGFRAME counts as a dialog frame
    // only without WS_BORDER. A plain captioned window falls through to the thin border below.
    if ((ex_style & WS_EX_DLGMODALFRAME) || ((style & WS_DLGFRAME) && !(style & WS_BORDER)))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int menu_height(const Window* w, int width) {
    // A child window's id is a control id and not a menu, so it must not reach the menu hook.
    if (!is_top_level(w) || (w->style & WS_CHILD) || !w->id) return 0;
    // The hook gets the width because a menu bar may need more rows in a narrow window.
    if (menu_bar_hooks().height) return menu_bar_hooks().height(w->hwnd, w->id, width);
    return GetSystemMetrics(SM_CYMENU);
}

// The parts of the non-client area, in window coordinates.
struct Layout {
    int frame = 0;
    RECT caption{};  // empty without a caption
    // A part the window lacks keeps its zero rectangle, which the painters skip as empty and
    // PtInRect never matches.
    RECT sys_box{};
    RECT min_box{};
    RECT max_box{};
    RECT menu{};
    RECT vscroll{};
    RECT hscroll{};
    RECT client{};
};

// Works from the outside in: inner starts inside the frame and loses a strip to the caption, the
// menu and the scroll bars in turn. What remains is the client area, so the order of the steps
// decides which part spans which.
Layout layout_of(const Window* w, const RECT& window) {
    Layout l;
    int width = window.right - window.left, height = window.bottom - window.top;
    if (w->style & WS_MINIMIZE) {
        l.client = RECT{0, 0, width, height};
        return l;
    }
    l.frame = frame_width(w->style, w->ex_style);
    RECT inner{l.frame, l.frame, width - l.frame, height - l.frame};
    if (has_caption(w->style)) {
        // The last caption row is the dividing line, so the boxes end one row higher. With
        // SM_CYCAPTION at 20 the caption takes 19 rows and its boxes 18. AdjustWindowRectEx must
        // subtract the same 1.
        int ch = GetSystemMetrics(SM_CYCAPTION) - 1;
        l.caption = RECT{inner.left, inner.top, inner.right, inner.top + ch};
        int box = GetSystemMetrics(SM_CXSIZE);
        int right = inner.right;
        if (w->style & WS_SYSMENU)
            l.sys_box = RECT{inner.left, inner.top, inner.left + box, inner.top + ch - 1};
        if (w->style & WS_MAXIMIZEBOX) {
            // The maximize box takes the right end and moves the edge for the minimize box. With
            // the edge at 300 and boxes of 18 they span 282 to 300 and 264 to 282; without a
            // maximize box, minimize takes the end.
            l.max_box = RECT{right - box, inner.top, right, inner.top + ch - 1};
            right -= box;
        }
        if (w->style & WS_MINIMIZEBOX)
            l.min_box = RECT{right - box, inner.top, right, inner.top + ch - 1};
        inner.top += ch;
    }
    // Measured before the scroll bars take their space, so the menu spans the full inner width.
    if (int mh = menu_height(w, inner.right - inner.left); mh > 0) {
        l.menu = RECT{inner.left, inner.top, inner.right, inner.top + mh};
        inner.top += mh;
    }
    if (w->style & WS_VSCROLL) {
        l.vscroll = RECT{inner.right - GetSystemMetrics(SM_CXVSCROLL), inner.top, inner.right,
                         inner.bottom};
        inner.right = l.vscroll.left;
    }
    if (w->style & WS_HSCROLL) {
        l.hscroll = RECT{inner.left, inner.bottom - GetSystemMetrics(SM_CYHSCROLL), inner.right,
                         inner.bottom};
        inner.bottom = l.hscroll.top;
        // The vertical bar was laid out at full height; cutting it here leaves the corner square
        // that belongs to neither bar.
        if (w->style & WS_VSCROLL) l.vscroll.bottom = inner.bottom;
    }
    // In a window smaller than its own parts the edges would cross; the client area becomes empty
    // instead of inverted. With inner top 23 and bottom 16, bottom becomes 23.
    if (inner.right < inner.left) inner.right = inner.left;
    if (inner.bottom < inner.top) inner.bottom = inner.top;
    l.client = inner;
    return l;
}

// Expects a point already known to lie on the frame. A frame that cannot be sized, or a maximized
// window, answers HTBORDER, which starts no sizing.
LRESULT frame_hit(const Window* w, POINT p, int width, int height) {
    if (!(w->style & WS_THICKFRAME) || (w->style & WS_MAXIMIZE)) return HTBORDER;
    // A corner reaches this far along both edges, well beyond the frame's thickness. With a corner
    // of 18 and a frame of 4, both (10, 2) and (2, 10) are HTTOPLEFT.
    int corner = GetSystemMetrics(SM_CXSIZE);
    bool left = p.x < corner, right = p.x >= width - corner;
    bool top = p.y < corner, bottom = p.y >= height - corner;
    int f = GetSystemMetrics(SM_CXFRAME);
    if (p.y < f) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (p.y >= height - f) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < f) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
    // The other three edges are ruled out, so the point is on the right one.
    return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

// Fills with the window system's own brush of a system colour: a repaint makes hundreds of
// these fills, and a brush made and deleted for each would cost more than the fill.
void fill(HDC dc, const RECT& r, int color) {
    if (IsRectEmpty(&r)) return;
    FillRect(dc, &r, sys_color_brush(color));
}

// Draws a one-pixel outline just inside r; right and bottom are exclusive, hence the - 1.
void frame_rect(HDC dc, const RECT& r, int color) {
    fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, color);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

void paint_frame(HDC dc, const Window* w, const Layout& l, int width, int height, bool active) {
    if (l.frame == 0) return;
    RECT outer{0, 0, width, height};
    int line = COLOR_WINDOWFRAME;
    frame_rect(dc, outer, line);
    // At a width of 1 the outer and inner lines are the same, and there is no band between them.
    if (l.frame == 1) return;
    // A sizing frame takes the border colours, a dialog frame the caption colours.
    int band = (w->style & WS_THICKFRAME) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                          : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // One ring per pixel between the two lines: a frame of 4 has its lines at 0 and 3 and the band
    // at 1 and 2.
    for (int i = 1; i < l.frame - 1; ++i) frame_rect(dc, RECT{i, i, width - i, height - i}, band);
    frame_rect(dc, RECT{l.frame - 1, l.frame - 1, width - l.frame + 1, height - l.frame + 1}, line);
    if (w->style & WS_THICKFRAME) {
        // The notches that mark the sizing corners.
        int c = GetSystemMetrics(SM_CYCAPTION) - 1 + l.frame;
        // The notches lie level with the first row below the caption, at the same distance from
        // all four corners: 20 - 1 + 4 = 23 for a caption metric of 20 and a frame of 4.
        fill(dc, RECT{c, 0, c + 1, l.frame}, line);
        fill(dc, RECT{width - c - 1, 0, width - c, l.frame}, line);
        fill(dc, RECT{c, height - l.frame, c + 1, height}, line);
        fill(dc, RECT{width - c - 1, height - l.frame, width - c, height}, line);
        fill(dc, RECT{0, c, l.frame, c + 1}, line);
        fill(dc, RECT{width - l.frame, c, width, c + 1}, line);
        fill(dc, RECT{0, height - c - 1, l.frame, height - c}, line);
        fill(dc, RECT{width - l.frame, height - c - 1, width, height - c}, line);
    }
}

// A box of the caption or an arrow of a scroll bar; pressed, its face is flat under a shadow
// line and its glyph one pixel down and right.
void paint_button(HDC dc, const RECT& r, int glyph, bool pressed = false) {
    if (IsRectEmpty(&r)) return;
    fill(dc, r, COLOR_BTNFACE);
    if (pressed) {
        fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
        fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
    } else {
        fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
        fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
        // Drawn after the highlight, so the two-pixel shadow wins where they meet.
        fill(dc, RECT{r.left, r.bottom - 2, r.right, r.bottom}, COLOR_BTNSHADOW);
        fill(dc, RECT{r.right - 2, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
    }
    // These separators lie outside r, one column to each side and one row further down, so callers
    // must leave room for them. Under a caption box the extra row meets the dividing line.
    fill(dc, RECT{r.right, r.top, r.right + 1, r.bottom + 1}, COLOR_WINDOWFRAME);
    fill(dc, RECT{r.left - 1, r.top, r.left, r.bottom + 1}, COLOR_WINDOWFRAME);
    int shift = pressed ? 1 : 0;
    int cx = (r.left + r.right) / 2 - 1 + shift, cy = (r.top + r.bottom) / 2 + shift;
    int ink = COLOR_BTNTEXT;
    // glyph 1: up triangle (maximize), 2: down triangle (minimize), 3: both (restore)
    auto tri = [&](int apex_y, int dir) {
        // Row i is 2i + 1 pixels wide, giving 1, 3, 5 and 7; dir 1 widens downward from the apex
        // and -1 upward.
        for (int i = 0; i < 4; ++i)
            fill(dc, RECT{cx - i, apex_y + dir * i, cx + i + 1, apex_y + dir * i + 1}, ink);
    };
    // Both single triangles cover rows cy - 2 to cy + 1, so they sit at the same height. Glyph 0
    // matches no case and leaves the face plain.
    if (glyph == 1) tri(cy - 2, 1);
    if (glyph == 2) tri(cy + 1, -1);
    if (glyph == 3) {
        // The pair covers cy - 5 to cy - 2 and cy + 1 to cy + 4, with two clear rows between.
        tri(cy - 5, 1);
        tri(cy + 4, -1);
    }
}

// The system-menu box: a program's window shows a bar as long as the space bar (Alt+Space
// opens it), a document window inside a program a short one like a hyphen (Alt+Hyphen).
enum class SysBox { Program, Document };

void paint_sys_box(HDC dc, const RECT& r, SysBox kind) {
    if (IsRectEmpty(&r)) return;
    fill(dc, r, COLOR_BTNFACE);
    fill(dc, RECT{r.right, r.top, r.right + 1, r.bottom + 1}, COLOR_WINDOWFRAME);
    int cy = (r.top + r.bottom) / 2;
    // The smaller inset gives the longer bar: in a box 18 wide, 2 leaves 13 pixels and 5 leaves 7.
    int inset = kind == SysBox::Program ? 2 : 5;
    RECT bar{r.left + inset, cy - 2, r.right - inset - 1, cy + 1};
    // The shadow goes first, one pixel down and right, so that the bar covers all but its edge.
    fill(dc, RECT{bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, COLOR_BTNSHADOW);
    fill(dc, bar, COLOR_BTNHIGHLIGHT);
    frame_rect(dc, bar, COLOR_WINDOWFRAME);
}

SysBox sys_box_kind(const Window* w) {
    return (w->style & WS_CHILD) ? SysBox::Document : SysBox::Program;
}

void paint_caption(HDC dc, const Window* w, const Layout& l, bool active) {
    if (IsRectEmpty(&l.caption)) return;
    RECT band = l.caption;
    // Keeps the title colour off the dividing line, and centres the title in the band above it.
    band.bottom -= 1;
    fill(dc, band, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    fill(dc, RECT{l.caption.left, l.caption.bottom - 1, l.caption.right, l.caption.bottom},
         COLOR_WINDOWFRAME);
    paint_sys_box(dc, l.sys_box, sys_box_kind(w));
    paint_button(dc, l.max_box, (w->style & WS_MAXIMIZE) ? 3 : 1);
    paint_button(dc, l.min_box, 2);
    RECT text = band;
    if (!IsRectEmpty(&l.sys_box)) text.left = l.sys_box.right + 1;
    // The minimize box lies to the left of the maximize box, so it limits the title when both
    // exist.
    if (!IsRectEmpty(&l.min_box))
        text.right = l.min_box.left - 1;
    else if (!IsRectEmpty(&l.max_box))
        text.right = l.max_box.left - 1;
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // A title too long for the caption shows its beginning, not its middle.
    RECT need = text;
    // DT_CALCRECT overwrites its rectangle, so the measuring uses a copy and the title area stays
    // intact.
    DrawText(dc, w->text.c_str(), int(w->text.size()), &need,
             DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    UINT align = need.right - need.left > text.right - text.left ? DT_LEFT : DT_CENTER;
    DrawText(dc, w->text.c_str(), int(w->text.size()), &text,
             align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old_font);
}

void paint_scroll_bar(HDC dc, const RECT& r, bool vertical) {
    if (IsRectEmpty(&r)) return;
    fill(dc, r, COLOR_SCROLLBAR);
    frame_rect(dc, r, COLOR_WINDOWFRAME);
    // The arrow boxes are square, with the bar's thickness as their side.
    int s = vertical ? (r.right - r.left) : (r.bottom - r.top);
    RECT a = vertical ? RECT{r.left, r.top, r.right, r.top + s}
                      : RECT{r.left, r.top, r.left + s, r.bottom};
    RECT b = vertical ? RECT{r.left, r.bottom - s, r.right, r.bottom}
                      : RECT{r.right - s, r.top, r.right, r.bottom};
    // Shrunk by one pixel so that the separators paint_button draws outside the box fall on the
    // bar's own outline.
    InflateRect(&a, -1, -1);
    InflateRect(&b, -1, -1);
    paint_button(dc, a, vertical ? 1 : 0);
    paint_button(dc, b, vertical ? 2 : 0);
}

void paint_menu_bar(HDC dc, const Window* w, const Layout& l) {
    if (IsRectEmpty(&l.menu)) return;
    // The hook paints the whole bar; without one, just an empty strip with a line under it is
    // drawn.
    if (menu_bar_hooks().paint) {
        menu_bar_hooks().paint(w->hwnd, w->id, dc, l.menu);
        return;
    }
    fill(dc, l.menu, COLOR_MENU);
    fill(dc, RECT{l.menu.left, l.menu.bottom - 1, l.menu.right, l.menu.bottom}, COLOR_WINDOWFRAME);
}

// A bitmap `width` x `height` of the screen's format painted by `paint`.
template <class Paint>
HBITMAP painted_bitmap(int width, int height, const Paint& paint) {
    // The screen DC is needed only to give the bitmap and memory DC its format.
    HDC screen = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    // If either creation fails, the other object is freed and the caller gets 0.
    if (!bitmap || !dc) {
        if (dc) DeleteDC(dc);
        if (bitmap) DeleteObject(bitmap);
        return 0;
    }
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    // A bitmap must be out of its DC before the DC is deleted, and before the caller can select it
    // into another. The caller owns the result.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

}  // namespace

// Paints a new bitmap on every call for the two ids it knows and answers 0 for others.
HBITMAP system_bitmap(UINT id) {
    int box = GetSystemMetrics(SM_CXSIZE), height = GetSystemMetrics(SM_CYSIZE);
    switch (id) {
        case OBM_CLOSE:
            // The two system-menu boxes side by side: a program's, then a document window's.
            return painted_bitmap(2 * box, height, [&](HDC dc) {
                // Each box stops one pixel short, leaving the column for the separator to its
                // right.
                paint_sys_box(dc, RECT{0, 0, box - 1, height}, SysBox::Program);
                paint_sys_box(dc, RECT{box, 0, 2 * box - 1, height}, SysBox::Document);
            });
        case OBM_RESTORE:
            return painted_bitmap(box, height, [&](HDC dc) {
                // Starts at 1 so that the left separator falls inside the bitmap, at column 0.
                paint_button(dc, RECT{1, 0, box, height}, 3);
            });
    }
    return 0;
}

// The answer is in the same coordinates as the window rectangle passed in.
RECT default_client_rect(const Window* w, const RECT& window) {
    Layout l = layout_of(w, window);
    RECT c = l.client;
    OffsetRect(&c, window.left, window.top);
    return c;
}

LRESULT nc_hit_test(HWND hwnd, POINT pt) {
    Window* w = find_window(hwnd);
    if (!w || !PtInRect(&w->window, pt)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    // Uses the stored client rectangle, which may differ from the default layout, and spares the
    // layout for the commonest hits.
    if (PtInRect(&w->client, pt)) return HTCLIENT;
    int width = w->window.right - w->window.left, height = w->window.bottom - w->window.top;
    POINT p{pt.x - w->window.left, pt.y - w->window.top};
    Layout l = layout_of(w, w->window);
    // The frame goes before the boxes, and this test meets the precondition of frame_hit.
    if (l.frame > 0 &&
        (p.x < l.frame || p.y < l.frame || p.x >= width - l.frame || p.y >= height - l.frame))
        return frame_hit(w, p, width, height);
    if (PtInRect(&l.sys_box, p)) return HTSYSMENU;
    if (PtInRect(&l.max_box, p)) return HTMAXBUTTON;
    if (PtInRect(&l.min_box, p)) return HTMINBUTTON;
    if (PtInRect(&l.caption, p)) return HTCAPTION;
    if (PtInRect(&l.menu, p)) return HTMENU;
    if (PtInRect(&l.vscroll, p)) return HTVSCROLL;
    if (PtInRect(&l.hscroll, p)) return HTHSCROLL;
    // With both bars present, what is left over is the square between them.
    if (!IsRectEmpty(&l.vscroll) && !IsRectEmpty(&l.hscroll)) return HTSIZE;
    return HTNOWHERE;
}

void nc_paint(HWND hwnd, bool active) {
    Window* w = find_window(hwnd);
    if (!w || (w->style & WS_MINIMIZE) || !is_really_visible(hwnd)) return;
    // Comes before any drawing; a window whose client area fills it has no non-client pixels to
    // change.
    if (!EqualRect(&w->window, &w->client)) discard_saved_bits(hwnd, &w->window);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    int width = w->window.right - w->window.left, height = w->window.bottom - w->window.top;
    Layout l = layout_of(w, w->window);
    paint_frame(dc, w, l, width, height, active);
    paint_caption(dc, w, l, active);
    paint_menu_bar(dc, w, l);
    // One call of the hook covers both bars, so it is made once if either exists.
    if (scroll_bar_hooks().paint && !(IsRectEmpty(&l.vscroll) && IsRectEmpty(&l.hscroll))) {
        scroll_bar_hooks().paint(hwnd, dc);
    } else {
        paint_scroll_bar(dc, l.vscroll, true);
        paint_scroll_bar(dc, l.hscroll, false);
    }
    ReleaseDC(hwnd, dc);
}

// Redraws a single box while the mouse button is held, without the flicker of a full nc_paint.
// Hits other than the two boxes draw nothing.
void nc_paint_caption_box(HWND hwnd, LRESULT hit, bool pressed) {
    Window* w = find_window(hwnd);
    if (!w || (w->style & WS_MINIMIZE) || !is_really_visible(hwnd)) return;
    Layout l = layout_of(w, w->window);
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    if (hit == HTMAXBUTTON) paint_button(dc, l.max_box, (w->style & WS_MAXIMIZE) ? 3 : 1, pressed);
    if (hit == HTMINBUTTON) paint_button(dc, l.min_box, 2, pressed);
    ReleaseDC(hwnd, dc);
}

bool caption_active(HWND hwnd) {
    Window* w = find_window(hwnd);
    return w && w->nc_active;
}

// Only records the state; showing it takes a call of nc_paint.
void set_caption_active(HWND hwnd, bool active) {
    if (Window* w = find_window(hwnd)) w->nc_active = active;
}

}  // namespace session::user

using namespace session::user;

// Reverses layout_of, growing a client rectangle into a window one. With a frame of 4 and a
// caption metric of 20, (0, 0, 100, 50) becomes (-4, -23, 104, 54). Scroll bars are not counted.
void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
    if (!rect) return;
    // A window that is neither popup nor child is overlapped and gets a caption even if the style
    // does not ask for one.
    if ((style & (WS_POPUP | WS_CHILD)) == 0) style |= WS_CAPTION;
    int f = frame_width(style, ex_style);
    InflateRect(rect, f, f);
    if (has_caption(style)) rect->top -= GetSystemMetrics(SM_CYCAPTION) - 1;
    // Adds a single menu row, since neither the menu nor its wrapping is known here.
    if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
}

void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    AdjustWindowRectEx(rect, style, menu, 0);
}
