// Scroll bars: range and position of every bar, the Windows 3.1 look (arrow buttons, gray shaft,
// raised thumb), and the tracking loop with auto-repeat that sends the SB_ codes.
#include "user/controls/scrollbar.h"

#include <algorithm>
#include <map>

#include "gdi/arrow.h"
#include "user/controls/control_util.h"

namespace session::controls {
namespace {

// Draws and tracks scroll bars, both SCROLLBAR controls and the bars in a window's frame, from one
// table of range, position and disabled arrows keyed by window and bar. Painting and hit testing
// both go through layout_of(), so what is drawn and what is clicked agree. A press runs a nested
// message loop that sends scroll codes to the owner. The loop never changes the position itself:
// the thumb moves when the owner answers with SetScrollPos. State appears on first use and has to
// be dropped when the window goes.
struct ScrollInfo {
    int min = 0;
    int max = 100;
    int pos = 0;
    UINT disabled = ESB_ENABLE_BOTH;
};

// Entries of a std::map do not move when others are added, so a ScrollInfo pointer lasts until its
// own entry is erased.
std::map<std::pair<HWND, int>, ScrollInfo>& infos() {
    static std::map<std::pair<HWND, int>, ScrollInfo> m;
    return m;
}

// Goes by the class name, without regard to case. A longer name is cut to 15 characters, which
// still cannot equal the nine of SCROLLBAR.
bool is_scroll_control(HWND hwnd) {
    char name[16] = {};
    GetClassName(hwnd, name, sizeof name);
    return lstrcmpi(name, "SCROLLBAR") == 0;
}

// The state of a bar, or nullptr when the window has no such bar.
ScrollInfo* info_of(HWND hwnd, int bar) {
    if (!IsWindow(hwnd)) return nullptr;
    if (bar == SB_CTL && !is_scroll_control(hwnd)) return nullptr;
    if (bar != SB_CTL && bar != SB_VERT && bar != SB_HORZ) return nullptr;
    auto key = std::make_pair(hwnd, bar);
    auto it = infos().find(key);
    if (it != infos().end()) return &it->second;
    ScrollInfo fresh;
    // A control starts with the empty range 0 to 0 and so has no thumb, while a window's bar
    // starts with 0 to 100.
    if (bar == SB_CTL) fresh.max = 0;
    return &(infos()[key] = fresh);
}

bool vertical_bar(HWND hwnd, int bar) {
    return bar == SB_CTL ? (style_of(hwnd) & SBS_VERT) != 0 : bar == SB_VERT;
}

// Geometry of a bar along its length: arrows, shaft and thumb.
struct Layout {
    int length = 0;     // along the bar
    int thickness = 0;  // across
    int arrow = 0;      // arrow button length
    int thumb_start = -1;
    int thumb = 0;  // thumb length; 0 when the range is empty
};

Layout layout_of(const RECT& rc, bool vertical, const ScrollInfo& info) {
    Layout l;
    l.length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
    l.thickness = vertical ? rc.right - rc.left : rc.bottom - rc.top;
    // On a bar too short for two square arrows each gets half the length: 20 long and 16 across
    // gives arrows of 10 and no shaft.
    l.arrow = std::min(l.thickness, l.length / 2);
    int shaft = l.length - 2 * l.arrow;
    // Without a thumb the length stays 0 and the start -1, which the callers test for. The first
    // condition also keeps the division below from dividing by zero.
    if (info.max > info.min && shaft >= l.thickness && info.disabled != ESB_DISABLE_BOTH) {
        l.thumb = l.thickness;
        // A bar 100 long and 16 across has arrows of 16 and a shaft of 68, so the thumb can travel
        // 52. At position 50 of 0 to 100 it starts at 16 + 50 * 52 / 100 = 42.
        l.thumb_start = l.arrow + (info.pos - info.min) * (shaft - l.thumb) / (info.max - info.min);
    }
    return l;
}

enum class Part { None, ArrowUp, PageUp, Thumb, PageDown, ArrowDown };

// Each part includes its first pixel and not its end. With arrows of 16 on a bar of 100 and a
// thumb of 16 at 42, 41 pages up, 42 to 57 is the thumb, 58 pages down and 84 is the far arrow.
// The arrows are tested before the thumb, so they still answer when there is none.
Part part_at(const Layout& l, int along) {
    if (along < 0 || along >= l.length) return Part::None;
    if (along < l.arrow) return Part::ArrowUp;
    if (along >= l.length - l.arrow) return Part::ArrowDown;
    if (l.thumb == 0) return Part::None;
    if (along < l.thumb_start) return Part::PageUp;
    if (along >= l.thumb_start + l.thumb) return Part::PageDown;
    return Part::Thumb;
}

// Cuts a slice out of the bar, with from and to counted from its top or left end, so the rest of
// the code can treat both directions alike.
RECT span(const RECT& rc, bool vertical, int from, int to) {
    return vertical ? RECT{rc.left, rc.top + from, rc.right, rc.top + to}
                    : RECT{rc.left + from, rc.top, rc.left + to, rc.bottom};
}

// ---- Painting ----

void paint_arrow(HDC hdc, const RECT& r, bool vertical, bool toward_start, bool pressed,
                 bool disabled) {
    frame_solid(hdc, r, sys_color(COLOR_WINDOWFRAME));
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fill_solid(hdc, in, sys_color(COLOR_BTNFACE));
    if (pressed) {
        frame_solid(hdc, in, sys_color(COLOR_BTNSHADOW));
    } else {
        draw_bevel(hdc, in, 1, false);
        draw_bevel(hdc, RECT{in.left, in.top, in.right - 1, in.bottom - 1}, 1, false);
    }
    // A pressed button's arrow moves one pixel right and down.
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0);
    int cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    // A 16 pixel button gives (16 - 6) / 3 = 3; tiny buttons still get 2. The tip then lies 3 / 2
    // + 1 = 2 pixels from the centre, toward the end the arrow points at.
    int s = std::max(2, (std::min(r.right - r.left, r.bottom - r.top) - 6) / 3);
    using session::gdi::ArrowDirection;
    ArrowDirection direction = vertical ? (toward_start ? ArrowDirection::Up : ArrowDirection::Down)
                               : toward_start ? ArrowDirection::Left
                                              : ArrowDirection::Right;
    int offset = toward_start ? -(s / 2 + 1) : s / 2 + 1;
    POINT tip = vertical ? POINT{cx, cy + offset} : POINT{cx + offset, cy};
    COLORREF color = disabled ? sys_color(COLOR_GRAYTEXT) : sys_color(COLOR_BTNTEXT);
    session::gdi::draw_arrow(hdc, tip, s, direction, color);
}

void paint_bar(HDC hdc, const RECT& rc, bool vertical, const ScrollInfo& info, Part pressed) {
    Layout l = layout_of(rc, vertical, info);
    RECT shaft = span(rc, vertical, l.arrow, l.length - l.arrow);
    fill_solid(hdc, shaft, sys_color(COLOR_SCROLLBAR));
    frame_solid(hdc, rc, sys_color(COLOR_WINDOWFRAME));
    // The pressed page area is inverted, so this has to come after the shaft is filled. Arrows and
    // thumb are painted later, over its edges.
    if (pressed == Part::PageUp || pressed == Part::PageDown) {
        RECT page = pressed == Part::PageUp
                        ? span(rc, vertical, l.arrow, l.thumb_start)
                        : span(rc, vertical, l.thumb_start + l.thumb, l.length - l.arrow);
        InvertRect(hdc, &page);
    }
    paint_arrow(hdc, span(rc, vertical, 0, l.arrow), vertical, true, pressed == Part::ArrowUp,
                (info.disabled & ESB_DISABLE_LTUP) != 0);
    paint_arrow(hdc, span(rc, vertical, l.length - l.arrow, l.length), vertical, false,
                pressed == Part::ArrowDown, (info.disabled & ESB_DISABLE_RTDN) != 0);
    if (l.thumb == 0) return;
    RECT thumb = span(rc, vertical, l.thumb_start, l.thumb_start + l.thumb);
    frame_solid(hdc, thumb, sys_color(COLOR_WINDOWFRAME));
    RECT in{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
    fill_solid(hdc, in, sys_color(COLOR_BTNFACE));
    draw_bevel(hdc, in, 1, false);
}

RECT control_rect(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc;
}

// A focused SCROLLBAR control blinks its thumb: the caret covers the thumb inside its frame,
// and stands outside the control while there is no thumb.
RECT thumb_face(HWND hwnd, const ScrollInfo& info) {
    RECT rc = control_rect(hwnd);
    bool vertical = vertical_bar(hwnd, SB_CTL);
    Layout l = layout_of(rc, vertical, info);
    // Measured with the thickness, which equals the thumb length when there is one, so the caret
    // keeps a usable size while there is no thumb.
    RECT face = span(rc, vertical, l.thumb_start, l.thumb_start + l.thickness);
    InflateRect(&face, -1, -1);
    if (l.thumb == 0) OffsetRect(&face, -2 * l.length, -2 * l.length);
    return face;
}

// The system has one caret to share, so it is created when focus arrives and destroyed when it
// leaves.
void show_focus_caret(HWND hwnd, bool focused) {
    ScrollInfo* info = info_of(hwnd, SB_CTL);
    if (!focused || info == nullptr) {
        DestroyCaret();
        return;
    }
    RECT face = thumb_face(hwnd, *info);
    CreateCaret(hwnd, 0, face.right - face.left, face.bottom - face.top);
    SetCaretPos(face.left, face.top);
    ShowCaret(hwnd);
}

void paint_control(HWND hwnd, HDC hdc, const ScrollInfo& info, Part pressed) {
    // The caret is drawn by inverting pixels, so painting under a visible one would leave marks.
    // Hiding counts up, which is why each HideCaret here is matched by the ShowCaret at the end.
    HideCaret(hwnd);
    paint_bar(hdc, control_rect(hwnd), vertical_bar(hwnd, SB_CTL), info, pressed);
    // The thumb may have moved since the last painting, and the caret has to follow it. Without
    // the focus the caret may belong to another window and is left alone.
    if (GetFocus() == hwnd) {
        RECT face = thumb_face(hwnd, info);
        SetCaretPos(face.left, face.top);
    }
    ShowCaret(hwnd);
}

void repaint(HWND hwnd, int bar, Part pressed = Part::None) {
    ScrollInfo* info = info_of(hwnd, bar);
    if (info == nullptr || !IsWindowVisible(hwnd)) return;
    if (bar == SB_CTL) {
        HDC hdc = GetDC(hwnd);
        paint_control(hwnd, hdc, *info, pressed);
        ReleaseDC(hwnd, hdc);
        return;
    }
    RECT rc;
    if (!window_scroll_bar_rect(hwnd, bar, rc)) return;
    // The rectangle is in window coordinates, so it needs the DC of the whole window; a client DC
    // would be offset and clipped to the client area.
    HDC hdc = GetWindowDC(hwnd);
    paint_bar(hdc, rc, bar == SB_VERT, *info, pressed);
    ReleaseDC(hwnd, hdc);
}

// ---- Tracking ----

constexpr UINT kRepeatTimer = 0xFFF1;
// Milliseconds: a held arrow or page area steps once at the press, again after 400, then about ten
// times a second.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 100;

// What one press needs from start to end. The bar is kept in screen coordinates because the loop
// compares it with MSG.pt, which is on the screen too.
struct Tracker {
    HWND hwnd;
    int bar;
    RECT rc;  // the bar, in screen coordinates
    bool vertical;
    Part part = Part::None;
    int grab_offset = 0;  // where in the thumb the pointer took hold
    int track_pos = 0;
};

void send_scroll(const Tracker& t, int code, int pos) {
    // A control reports to its parent and passes its own handle in the high word of lParam; a
    // window's own bar reports to the window itself with 0 there. The position goes in the low
    // word, so it is cut to 16 bits.
    HWND target = t.bar == SB_CTL ? GetParent(t.hwnd) : t.hwnd;
    UINT msg = t.vertical ? WM_VSCROLL : WM_HSCROLL;
    HWND control = t.bar == SB_CTL ? t.hwnd : 0;
    SendMessage(target, msg, WPARAM(code), MAKELPARAM(WORD(pos), control));
}

int along(const Tracker& t, POINT screen) {
    return t.vertical ? screen.y - t.rc.top : screen.x - t.rc.left;
}

// Left and right share the codes of up and down. Thumb and None have no step code; run_tracking()
// sends none for them and starts no repeat timer.
int code_of(Part part) {
    switch (part) {
        case Part::ArrowUp:
            return SB_LINEUP;
        case Part::ArrowDown:
            return SB_LINEDOWN;
        case Part::PageUp:
            return SB_PAGEUP;
        case Part::PageDown:
            return SB_PAGEDOWN;
        default:
            return -1;
    }
}

RECT relative(const Tracker& t) {
    return RECT{0, 0, t.rc.right - t.rc.left, t.rc.bottom - t.rc.top};
}

// The position the thumb stands for when its start is at `start` along the bar.
int position_for(const Tracker& t, const ScrollInfo& info, int start) {
    Layout l = layout_of(relative(t), t.vertical, info);
    int travel = l.length - 2 * l.arrow - l.thumb;
    // No room to move, or no thumb on a very short bar: answer the minimum rather than divide by
    // zero.
    if (travel <= 0) return info.min;
    int offset = std::clamp(start - l.arrow, 0, travel);
    // The inverse of the formula in layout_of(), with half the travel added to round to the
    // nearest. With a travel of 52 and a range of 0 to 100, offset 26 gives 2626 / 52 = 50 and
    // offset 27 gives 2726 / 52 = 52, so a short bar cannot reach every position.
    return info.min + (offset * (info.max - info.min) + travel / 2) / travel;
}

// One step of an arrow or page part, if the pointer is still on it.
void repeat_step(Tracker& t, POINT screen) {
    // Looked up again at every step, since the owner's answer to the last code may have changed
    // the range or destroyed the window.
    ScrollInfo* info = info_of(t.hwnd, t.bar);
    if (info == nullptr) return;
    Layout l = layout_of(relative(t), t.vertical, *info);
    // Paging stops by itself once the thumb has come under the pointer, as the part there is then
    // no longer the page area.
    if (part_at(l, along(t, screen)) != t.part) return;
    send_scroll(t, code_of(t.part), info->pos);
}

void drag_thumb(Tracker& t, POINT screen) {
    ScrollInfo* info = info_of(t.hwnd, t.bar);
    if (info == nullptr) return;
    int pos = position_for(t, *info, along(t, screen) - t.grab_offset);
    // Small moves often map to the same position; the owner hears only of a change.
    if (pos == t.track_pos) return;
    t.track_pos = pos;
    send_scroll(t, SB_THUMBTRACK, pos);
}

void run_tracking(Tracker& t, POINT start) {
    ScrollInfo* info = info_of(t.hwnd, t.bar);
    if (info == nullptr) return;
    Layout l = layout_of(relative(t), t.vertical, *info);
    t.part = part_at(l, along(t, start));
    if (t.part == Part::None) return;
    // A disabled arrow ends the press before the capture is taken, so no code is sent, not even
    // SB_ENDSCROLL.
    if ((t.part == Part::ArrowUp && (info->disabled & ESB_DISABLE_LTUP)) ||
        (t.part == Part::ArrowDown && (info->disabled & ESB_DISABLE_RTDN))) {
        return;
    }
    // Keeps the grabbed point of the thumb under the pointer; without it the thumb's start would
    // jump there on the first move. It has meaning for the thumb alone.
    t.grab_offset = along(t, start) - l.thumb_start;
    t.track_pos = info->pos;
    // The capture brings the button release here even when the pointer has left the window; the
    // loop also takes its loss as the signal to stop.
    SetCapture(t.hwnd);
    repaint(t.hwnd, t.bar, t.part);
    if (t.part != Part::Thumb) {
        send_scroll(t, code_of(t.part), info->pos);
        SetTimer(t.hwnd, kRepeatTimer, kFirstDelay, 0);
    }
    MSG msg;
    bool done = false;
    while (!done && GetMessage(&msg, 0, 0, 0)) {
        if (CallMsgFilter(&msg, MSGF_SCROLLBAR)) continue;
        switch (msg.message) {
            case WM_LBUTTONUP:
                done = true;
                break;
            case WM_MOUSEMOVE:
                if (t.part == Part::Thumb) drag_thumb(t, msg.pt);
                break;
            case WM_TIMER:
                if (msg.hwnd == t.hwnd && msg.wParam == kRepeatTimer) {
                    // Setting a timer again with the same window and id replaces it, so this
                    // changes the first long delay to the short one. It keeps running while the
                    // pointer is off the part, and stepping resumes when the pointer returns.
                    SetTimer(t.hwnd, kRepeatTimer, kRepeatDelay, 0);
                    repeat_step(t, msg.pt);
                    repaint(t.hwnd, t.bar, t.part);
                } else {
                    DispatchMessage(&msg);
                }
                break;
            // Key messages are dropped, so typing cannot reach a window in the middle of a drag.
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
            case WM_CHAR:
                break;
            default:
                TranslateMessage(&msg);
                DispatchMessage(&msg);
                break;
        }
        // A scroll handler may have taken the capture, for example by opening a dialog, or
        // destroyed the window. The release would then not arrive here and the loop would go on.
        if (GetCapture() != t.hwnd) done = true;
    }
    KillTimer(t.hwnd, kRepeatTimer);
    if (GetCapture() == t.hwnd) ReleaseCapture();
    // Sent even when the thumb was not moved, with the position it had at the press. SB_ENDSCROLL
    // comes last for every part, and the final repaint shows the bar released.
    if (t.part == Part::Thumb) send_scroll(t, SB_THUMBPOSITION, t.track_pos);
    send_scroll(t, SB_ENDSCROLL, 0);
    repaint(t.hwnd, t.bar);
}

// ---- The SCROLLBAR control ----

void on_control_key(HWND hwnd, WPARAM key) {
    // Only the window, the bar and the direction matter to send_scroll(), so the rectangle stays
    // empty. Both pairs of arrow keys work for either direction of bar, and each key press is a
    // complete scroll with its own SB_ENDSCROLL.
    Tracker t{hwnd, SB_CTL, {}, vertical_bar(hwnd, SB_CTL)};
    ScrollInfo* info = info_of(hwnd, SB_CTL);
    if (info == nullptr) return;
    int code = -1;
    switch (key) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return;
    }
    send_scroll(t, code, info->pos);
    send_scroll(t, SB_ENDSCROLL, 0);
}

void on_control_button_down(HWND hwnd, LPARAM lParam) {
    if (style_of(hwnd) & WS_TABSTOP) SetFocus(hwnd);
    RECT rc = control_rect(hwnd);
    POINT tl{rc.left, rc.top};
    POINT br{rc.right, rc.bottom};
    ClientToScreen(hwnd, &tl);
    ClientToScreen(hwnd, &br);
    // The corners and the click are both turned into screen coordinates, as the tracker expects.
    Tracker t{hwnd, SB_CTL, RECT{tl.x, tl.y, br.x, br.y}, vertical_bar(hwnd, SB_CTL)};
    POINT p = MAKEPOINT(lParam);
    ClientToScreen(hwnd, &p);
    run_tracking(t, p);
}

LRESULT scrollbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            ScrollInfo* info = info_of(hwnd, SB_CTL);
            if (info != nullptr) paint_control(hwnd, hdc, *info, Part::None);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            show_focus_caret(hwnd, msg == WM_SETFOCUS);
            return 0;
        // Painting covers the whole control, so erasing first would just flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        // The class asks for double clicks, so the second of two quick presses arrives as this
        // message and has to count as a press too.
        case WM_LBUTTONDBLCLK:
            on_control_button_down(hwnd, lParam);
            return 0;
        case WM_KEYDOWN:
            on_control_key(hwnd, wParam);
            return 0;
        case WM_GETDLGCODE:
            // Asks the dialog manager to leave the arrow keys to the control instead of moving the
            // focus with them.
            return DLGC_WANTARROWS;
        case WM_NCDESTROY:
            forget_scroll_bars(hwnd);
            return DefWindowProc(hwnd, msg, wParam, lParam);
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void set_frame_style(HWND hwnd, DWORD bits, bool on) {
    DWORD style = style_of(hwnd);
    DWORD next = on ? (style | bits) : (style & ~bits);
    // An unchanged style returns early, which spares the window a new frame calculation. Otherwise
    // SWP_FRAMECHANGED is needed, as setting the style alone does not make room for the bar or
    // take it back.
    if (next == style) return;
    SetWindowLong(hwnd, GWL_STYLE, LONG(next));
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// Answers in window coordinates, as a window DC uses them, and leaves out alone when the style
// lacks the bar. With the client area 4 right of and 23 below the window's corner, 200 by 150 in
// size, and bars of 16, the vertical bar is 204, 23, 220, 173 and the horizontal one 4, 173, 204,
// 189.
bool window_scroll_bar_rect(HWND hwnd, int bar, RECT& out) {
    DWORD style = style_of(hwnd);
    bool has_v = (style & WS_VSCROLL) != 0;
    bool has_h = (style & WS_HSCROLL) != 0;
    if ((bar == SB_VERT && !has_v) || (bar == SB_HORZ && !has_h)) return false;
    RECT wr, cr;
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    int left = o.x - wr.left;
    int top = o.y - wr.top;
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    // The bars sit right of and below the client area, inside the frame.
    if (bar == SB_VERT) {
        out = RECT{left + cr.right, top, left + cr.right + cx, top + cr.bottom};
    } else {
        out = RECT{left, top + cr.bottom, left + cr.right, top + cr.bottom + cy};
    }
    return true;
}

void paint_window_scroll_bars(HWND hwnd, HDC window_dc) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        RECT rc;
        ScrollInfo* info = info_of(hwnd, bar);
        if (info == nullptr || !window_scroll_bar_rect(hwnd, bar, rc)) continue;
        paint_bar(window_dc, rc, bar == SB_VERT, *info, Part::None);
    }
    // The size box between two bars.
    RECT v, h;
    if (window_scroll_bar_rect(hwnd, SB_VERT, v) && window_scroll_bar_rect(hwnd, SB_HORZ, h)) {
        // The corner takes its columns from the vertical bar and its rows from the horizontal one,
        // an area that neither bar paints.
        fill_solid(window_dc, RECT{v.left, h.top, v.right, h.bottom}, sys_color(COLOR_BTNFACE));
    }
}

void track_window_scroll_bar(HWND hwnd, int bar, POINT screen) {
    RECT rc;
    if (!window_scroll_bar_rect(hwnd, bar, rc)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // From window to screen coordinates, for the tracker.
    OffsetRect(&rc, wr.left, wr.top);
    Tracker t{hwnd, bar, rc, bar == SB_VERT};
    run_tracking(t, screen);
}

// For a window procedure to call first: true means the message is done and result holds the
// answer, false means the caller goes on with it.
bool non_client_scroll_message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
        case WM_NCPAINT:
            // The default frame is painted first and the bars go on top of it.
            result = DefWindowProc(hwnd, msg, wParam, lParam);
            if (style_of(hwnd) & (WS_VSCROLL | WS_HSCROLL)) {
                HDC hdc = GetWindowDC(hwnd);
                paint_window_scroll_bars(hwnd, hdc);
                ReleaseDC(hwnd, hdc);
            }
            return true;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            if (wParam != HTVSCROLL && wParam != HTHSCROLL) return false;
            track_window_scroll_bar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                                    MAKEPOINT(lParam));
            result = 0;
            return true;
        case WM_NCDESTROY:
            forget_scroll_bars(hwnd);
            // The state is gone, but the caller still has to do its own part of the destruction.
            return false;
        default:
            return false;
    }
}

// Handles can be used again, so state left behind would turn up in a new window. Erasing a bar
// that has no entry does nothing; pointers from info_of() for this window are invalid afterwards.
void forget_scroll_bars(HWND hwnd) {
    for (int bar : {SB_CTL, SB_VERT, SB_HORZ}) infos().erase(std::make_pair(hwnd, bar));
}

void register_scrollbar_class() {
    // A new session starts without the scroll state of the last one's windows.
    infos().clear();
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = scrollbar_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "SCROLLBAR";
    RegisterClass(&wc);
}

}  // namespace session::controls

using session::controls::repaint;

// Answers the previous position; 0 also stands for no such bar. A position outside the range is
// moved to the nearest end, so 120 in a range of 0 to 100 becomes 100.
int SetScrollPos(HWND hwnd, int nBar, int nPos, BOOL bRedraw) {
    auto* info = session::controls::info_of(hwnd, nBar);
    if (info == nullptr) return 0;
    int old = info->pos;
    info->pos = std::clamp(nPos, info->min, std::max(info->min, info->max));
    if (bRedraw && info->pos != old) repaint(hwnd, nBar);
    return old;
}

int GetScrollPos(HWND hwnd, int nBar) {
    auto* info = session::controls::info_of(hwnd, nBar);
    return info == nullptr ? 0 : info->pos;
}

void SetScrollRange(HWND hwnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    auto* info = session::controls::info_of(hwnd, nBar);
    // A reversed range, or one wider than 32767, is ignored and the old one stays. This keeps min
    // at or below max, which the clamps rely on.
    if (info == nullptr || nMaxPos - nMinPos > 32767 || nMaxPos < nMinPos) return;
    bool changed = info->min != nMinPos || info->max != nMaxPos;
    info->min = nMinPos;
    info->max = nMaxPos;
    // The range and position are stored before the style changes, because the frame change below
    // can repaint the bar at once.
    info->pos = std::clamp(info->pos, nMinPos, nMaxPos);
    // A window's bar shows only while its range is not empty.
    if (nBar != SB_CTL) {
        DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        session::controls::set_frame_style(hwnd, bit, nMaxPos > nMinPos);
    }
    if (bRedraw && changed) repaint(hwnd, nBar);
}

void GetScrollRange(HWND hwnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    auto* info = session::controls::info_of(hwnd, nBar);
    // Either pointer may be null, and a missing bar reads as 0 to 0.
    if (lpMinPos != nullptr) *lpMinPos = info != nullptr ? info->min : 0;
    if (lpMaxPos != nullptr) *lpMaxPos = info != nullptr ? info->max : 0;
}

// A window's bars are shown through their style bits and a control as a window. Range and position
// are kept while a bar is hidden.
void ShowScrollBar(HWND hwnd, int nBar, BOOL bShow) {
    if (!IsWindow(hwnd)) return;
    switch (nBar) {
        case SB_CTL:
            ShowWindow(hwnd, bShow ? SW_SHOW : SW_HIDE);
            break;
        case SB_VERT:
            session::controls::set_frame_style(hwnd, WS_VSCROLL, bShow != 0);
            break;
        case SB_HORZ:
            session::controls::set_frame_style(hwnd, WS_HSCROLL, bShow != 0);
            break;
        case SB_BOTH:
            session::controls::set_frame_style(hwnd, WS_VSCROLL | WS_HSCROLL, bShow != 0);
            break;
        default:
            break;
    }
}

BOOL EnableScrollBar(HWND hwnd, int nBar, UINT flags) {
    bool changed = false;
    for (int bar : {SB_VERT, SB_HORZ, SB_CTL}) {
        // SB_BOTH means the two bars of a window and leaves out the control.
        if (!(nBar == bar || (nBar == SB_BOTH && bar != SB_CTL))) continue;
        auto* info = session::controls::info_of(hwnd, bar);
        if (info == nullptr || info->disabled == flags) continue;
        // The flags replace the old ones instead of adding to them. With ESB_DISABLE_BOTH the
        // layout also drops the thumb, so the shaft no longer answers clicks.
        info->disabled = flags;
        changed = true;
        repaint(hwnd, bar);
    }
    return changed ? TRUE : FALSE;
}
