// Moving and sizing with the mouse or the keyboard (SC_MOVE, SC_SIZE): a modal loop that
// draws the inverted grey drag frame on the screen as Windows 3.1 does and places the window
// when the user lets go.
#include "user/track.h"

#include <algorithm>

#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

// Which edges follow the pointer: SC_SIZE's low four bits (1 left ... 8 bottom-right) or, for
// a keyboard sizing, the first arrow key pressed.
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
    bool any() const { return left || top || right || bottom; }
};

Edges edges_of(WPARAM code) {
    Edges e;
    switch (code & 0x0F) {
        case 1:
            e.left = true;
            break;
        case 2:
            e.right = true;
            break;
        case 3:
            e.top = true;
            break;
        case 4:
            e.top = e.left = true;
            break;
        case 5:
            e.top = e.right = true;
            break;
        case 6:
            e.bottom = true;
            break;
        case 7:
            e.bottom = e.left = true;
            break;
        case 8:
            e.bottom = e.right = true;
            break;
    }
    return e;
}

// The grey of the drag frame: every other pixel.
HBITMAP halftone_bitmap() {
    static const WORD bits[8] = {0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555};
    return CreateBitmap(8, 8, 1, 1, bits);
}

void invert_frame(HDC dc, const RECT& r, int thickness, HBRUSH brush) {
    HGDIOBJ old = SelectObject(dc, brush);
    int w = r.right - r.left, h = r.bottom - r.top;
    PatBlt(dc, r.left, r.top, w, thickness, PATINVERT);
    PatBlt(dc, r.left, r.bottom - thickness, w, thickness, PATINVERT);
    PatBlt(dc, r.left, r.top + thickness, thickness, h - 2 * thickness, PATINVERT);
    PatBlt(dc, r.right - thickness, r.top + thickness, thickness, h - 2 * thickness, PATINVERT);
    SelectObject(dc, old);
}

RECT apply(const RECT& start, const Edges& e, bool moving, int dx, int dy, const MINMAXINFO& mmi) {
    RECT r = start;
    if (moving) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    if (e.left)
        r.left = std::clamp(start.left + dx, int(start.right - mmi.ptMaxTrackSize.x),
                            int(start.right - mmi.ptMinTrackSize.x));
    if (e.right)
        r.right = std::clamp(start.right + dx, int(start.left + mmi.ptMinTrackSize.x),
                             int(start.left + mmi.ptMaxTrackSize.x));
    if (e.top)
        r.top = std::clamp(start.top + dy, int(start.bottom - mmi.ptMaxTrackSize.y),
                           int(start.bottom - mmi.ptMinTrackSize.y));
    if (e.bottom)
        r.bottom = std::clamp(start.bottom + dy, int(start.top + mmi.ptMinTrackSize.y),
                              int(start.top + mmi.ptMaxTrackSize.y));
    return r;
}

}  // namespace

bool track_window(HWND hwnd, WPARAM command, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) return false;
    bool moving = (command & 0xFFF0) == SC_MOVE;
    bool by_mouse = lParam != 0;
    Edges edges = edges_of(command);
    const RECT start = w->window;
    MINMAXINFO mmi = min_max_info(hwnd);
    POINT origin = by_mouse ? MAKEPOINT(lParam)
                            : POINT{(start.left + start.right) / 2, (start.top + start.bottom) / 2};
    int thickness = GetSystemMetrics(SM_CXFRAME);
    HBITMAP pattern = halftone_bitmap();
    HBRUSH brush = CreatePatternBrush(pattern);
    HDC dc = GetDC(0);
    RECT current = start;
    // With the mouse no frame shows until the pointer has moved, so a plain click on a caption
    // leaves nothing behind; from the keyboard it shows at once.
    bool shown = !by_mouse;
    if (shown) invert_frame(dc, current, thickness, brush);
    // From the keyboard the pointer goes to the middle of the window, so that moving the mouse
    // afterwards carries on from there instead of making the window jump.
    if (!by_mouse) SetCursorPos(origin.x, origin.y);
    SetCapture(hwnd);
    bool accepted = false, done = false;
    POINT pointer = origin;
    MSG msg;
    while (!done && IsWindow(hwnd) && GetMessage(&msg, 0, 0, 0)) {
        if (CallMsgFilter(&msg, moving ? MSGF_MOVE : MSGF_SIZE)) continue;
        switch (msg.message) {
            case WM_MOUSEMOVE:
                pointer = msg.pt;
                break;
            case WM_LBUTTONUP:
            case WM_LBUTTONDOWN:
                pointer = msg.pt;
                accepted = done = true;
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:  // an icon has no focus: its keys come as system keys
                switch (msg.wParam) {
                    case VK_ESCAPE:
                        done = true;
                        break;
                    case VK_RETURN:
                        accepted = done = true;
                        break;
                    case VK_LEFT:
                        if (!moving && !edges.any()) edges.left = true;
                        pointer.x -= 8;
                        break;
                    case VK_RIGHT:
                        if (!moving && !edges.any()) edges.right = true;
                        pointer.x += 8;
                        break;
                    case VK_UP:
                        if (!moving && !edges.any()) edges.top = true;
                        pointer.y -= 8;
                        break;
                    case VK_DOWN:
                        if (!moving && !edges.any()) edges.bottom = true;
                        pointer.y += 8;
                        break;
                }
                break;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONUP:
                break;
            default:
                // What the message paints must not land under the frame, or the frame's undo
                // would invert the fresh pixels: the frame is lifted around it.
                if (shown) invert_frame(dc, current, thickness, brush);
                DispatchMessage(&msg);
                if (shown) invert_frame(dc, current, thickness, brush);
                continue;
        }
        RECT next = apply(start, edges, moving, pointer.x - origin.x, pointer.y - origin.y, mmi);
        if (!EqualRect(&next, &current) || (!shown && !EqualRect(&next, &start))) {
            if (shown) invert_frame(dc, current, thickness, brush);
            current = next;
            invert_frame(dc, current, thickness, brush);
            shown = true;
        }
    }
    if (shown) invert_frame(dc, current, thickness, brush);
    ReleaseDC(0, dc);
    DeleteObject(brush);
    DeleteObject(pattern);
    if (GetCapture() == hwnd) ReleaseCapture();
    w = find_window(hwnd);
    if (!w || !accepted || EqualRect(&current, &start))
        return accepted && !EqualRect(&current, &start);
    Window* parent = find_window(w->parent);
    POINT p{current.left, current.top};
    if (parent && !is_top_level(w)) {
        p.x -= parent->client.left;
        p.y -= parent->client.top;
    }
    SetWindowPos(hwnd, 0, p.x, p.y, current.right - current.left, current.bottom - current.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
    return true;
}

}  // namespace session::user
