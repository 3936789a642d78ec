// DefWindowProc: the default behaviour of every window (text, non-client area, erasing,
// activation, cursors, system commands, closing).
#include <algorithm>
#include <cstring>

#include "user/extension_points.h"
#include "user/icon_title.h"
#include "user/task_list.h"
#include "user/track.h"
#include "user/window_state.h"
#include "win16/gdi.h"

namespace session::user {
namespace {

// The name may be a resource number instead of a pointer, and following such a number as a string
// would read a bad address, so only real strings are stored. A window without a usable name keeps
// the text it has. TRUE lets creation go on.
LRESULT on_nccreate(Window* w, const CREATESTRUCT* cs) {
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
    return TRUE;
}

// The rectangle is both input and output: it holds the proposed window rectangle on entry and is
// overwritten with the client rectangle.
LRESULT on_nccalcsize(Window* w, LPARAM lParam) {
    RECT* r = reinterpret_cast<RECT*>(lParam);
    if (!r) return 0;
    *r = default_client_rect(w, *r);
    return 0;
}

// The text is stored first, so that the caption or icon title drawn afterwards has the new one to
// show. A null pointer stores an empty text.
LRESULT on_settext(HWND hwnd, Window* w, LPCSTR text) {
    w->text = text ? text : "";
    if (is_really_visible(hwnd)) {
        // WS_CAPTION is made of two style bits, WS_BORDER and WS_DLGFRAME, so both must be set; a
        // plain nonzero test would take a merely bordered window for one with a caption.
        if ((w->style & WS_CAPTION) == WS_CAPTION) nc_paint(hwnd, w->nc_active);
        if (w->style & WS_MINIMIZE) update_icon_title(hwnd);
    }
    return TRUE;
}

// The count includes the closing zero, and the result does not. With max 5 and the text
// "Untitled", four characters are copied, buffer[4] becomes 0 and 4 is returned. The zero check
// has to come first, because max - 1 would otherwise wrap to a huge length.
LRESULT on_gettext(const Window* w, WPARAM max, LPSTR buffer) {
    if (!buffer || max == 0) return 0;
    size_t n = std::min(size_t(max - 1), w->text.size());
    std::memcpy(buffer, w->text.data(), n);
    buffer[n] = 0;
    return LRESULT(n);
}

LRESULT on_erasebkgnd(HWND hwnd, Window* w, HDC dc) {
    // An icon the program paints itself gets its class background like the window.
    bool class_icon = (w->style & WS_MINIMIZE) && w->cls->icon;
    HBRUSH brush = class_icon ? icon_ground(w) : class_brush(w);
    // With no brush nothing is erased, and the 0 tells the sender that the background is still to
    // be drawn.
    if (!brush) return 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
    return 1;
}

// BeginPaint and EndPaint run even when there is no icon to draw: they clear the update region,
// without which WM_PAINT would keep coming back.
LRESULT on_paint(HWND hwnd, Window* w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc && (w->style & WS_MINIMIZE) && w->cls->icon) DrawIcon(dc, 0, 0, w->cls->icon);
    EndPaint(hwnd, &ps);
    return 0;
}

// The state is kept in nc_active, because WM_NCPAINT and on_settext later redraw the caption from
// it. A minimized window has its separate title window repainted instead of a caption.
LRESULT on_ncactivate(HWND hwnd, Window* w, bool active) {
    w->nc_active = active;
    if (w->style & WS_MINIMIZE) {
        if (w->title_window) InvalidateRect(w->title_window, nullptr, TRUE);
    } else {
        nc_paint(hwnd, active);
    }
    return TRUE;
}

LRESULT on_setcursor(Window* w, WPARAM wParam, LPARAM lParam) {
    // Hit codes can be negative: HTERROR is -2 and arrives in the low word as 0xFFFE. Without the
    // cast to short it would read as 65534 and never match.
    int hit = short(LOWORD(lParam));
    UINT msg = HIWORD(lParam);
    if ((w->style & WS_CHILD) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    if (hit == HTERROR) {
        // The same message also comes for plain mouse moves, so the beep is limited to button
        // presses.
        if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) MessageBeep(0);
        return FALSE;
    }
    LPCSTR shape = nullptr;
    switch (hit) {
        case HTCLIENT:
            if (w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        case HTLEFT:
        case HTRIGHT:
            shape = IDC_SIZEWE;
            break;
        case HTTOP:
        case HTBOTTOM:
            shape = IDC_SIZENS;
            break;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            shape = IDC_SIZENWSE;
            break;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            shape = IDC_SIZENESW;
            break;
        default:
            shape = IDC_ARROW;
            break;
    }
    SetCursor(LoadCursor(0, shape));
    return FALSE;
}

enum class Step { Next, Back };

// Ctrl+F6 among a program's document windows: the next (or, backwards, the last) sibling with a
// caption comes to the front with the focus and the active caption, the one left goes behind.
void step_child_window(HWND hwnd, Step step) {
    Window* w = find_window(hwnd);
    Window* parent = w ? find_window(w->parent) : nullptr;
    if (!parent) return;
    // The candidates keep the order of the parent's child list, without hwnd itself, hidden
    // windows and those lacking a full caption. With children A, B, C and A stepping, Next takes B
    // and Back takes C. Handles are collected, not Window pointers, as the calls below reorder
    // windows and send messages.
    std::vector<HWND> order;
    for (HWND h : parent->children)
        if (Window* c = find_window(h);
            c && h != hwnd && (c->style & WS_VISIBLE) && (c->style & WS_CAPTION) == WS_CAPTION)
            order.push_back(h);
    if (order.empty()) return;
    HWND next = step == Step::Next ? order.front() : order.back();
    UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // Only Next sends the window being left to the bottom, so repeated steps go round all the
    // siblings instead of swapping the front two.
    if (step == Step::Next) SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, keep);
    SetWindowPos(next, HWND_TOP, 0, 0, 0, 0, keep);
    // The moves above use SWP_NOACTIVATE, so the captions are switched by hand here, the old one
    // off before the new one on.
    SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
    SendMessage(next, WM_NCACTIVATE, TRUE, 0);
    // An icon comes to the front but is not given the focus.
    if (!IsIconic(next)) SetFocus(next);
}

void send_syscommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    SendMessage(hwnd, WM_SYSCOMMAND, cmd, lParam);
}

// Tracking is reached through a hook; when none is set, the press does nothing. The point in
// lParam is in screen coordinates, as in every non-client mouse message.
void track_scroll_bar(HWND hwnd, WPARAM hit, LPARAM lParam) {
    constexpr int kHorizontal = 0, kVertical = 1;  // SB_HORZ, SB_VERT
    if (auto track = scroll_bar_hooks().track)
        track(hwnd, hit == HTVSCROLL ? kVertical : kHorizontal, MAKEPOINT(lParam));
}

// A press on the minimize or maximize box: the box shows pressed while the pointer is on it, and
// only a release there counts.
bool track_caption_box(HWND hwnd, WPARAM hit) {
    // Holds whether the box is currently drawn pressed, so that a move repaints it only when the
    // pointer crosses its edge.
    bool inside = true;
    nc_paint_caption_box(hwnd, LRESULT(hit), true);
    // Capture brings in the moves and the release even when the pointer has left the window. The
    // loop also ends as soon as something else takes the capture away.
    SetCapture(hwnd);
    MSG msg;
    while (GetCapture() == hwnd) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT was consumed here, so it is posted again for the program's own message loop,
            // and the press is dropped.
            PostQuitMessage(int(msg.wParam));
            inside = false;
            break;
        }
        if (msg.message == WM_LBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE) {
            bool now = nc_hit_test(hwnd, msg.pt) == LRESULT(hit);
            if (now != inside) nc_paint_caption_box(hwnd, LRESULT(hit), now);
            // Other messages are still dispatched, so painting and timers go on during the press.
            // Keyboard messages are discarded.
            inside = now;
        } else if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
            DispatchMessage(&msg);
        }
    }
    // Capture that is already gone means the press was cancelled, for instance by WM_CANCELMODE,
    // and so it must not count as a click.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    else
        inside = false;
    if (inside) nc_paint_caption_box(hwnd, LRESULT(hit), false);
    return inside;
}

// Presses become WM_SYSCOMMAND messages rather than direct actions, so the window's own procedure
// sees each command and can change or refuse it before on_syscommand carries it out.
LRESULT on_nclbuttondown(HWND hwnd, Window* w, WPARAM hit, LPARAM lParam) {
    switch (hit) {
        case HTSYSMENU:
            send_syscommand(hwnd, SC_MOUSEMENU, lParam);
            break;
        case HTMINBUTTON:
            if (track_caption_box(hwnd, hit)) send_syscommand(hwnd, SC_MINIMIZE, lParam);
            break;
        case HTMAXBUTTON:
            if (track_caption_box(hwnd, hit))
                send_syscommand(hwnd, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            break;
        case HTCAPTION:
            if (is_top_level(w)) SetActiveWindow(hwnd);
            // A maximized window is not dragged. The low four bits of the command tell how the
            // move began: SC_MOVE is 0xF010 and HTCAPTION is 2, giving 0xF012.
            if (!(w->style & WS_MAXIMIZE)) send_syscommand(hwnd, SC_MOVE + HTCAPTION, lParam);
            break;
        case HTMENU:
            send_syscommand(hwnd, SC_MOUSEMENU, lParam);
            break;
        case HTVSCROLL:
        case HTHSCROLL:
            track_scroll_bar(hwnd, hit, lParam);
            break;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // The edge travels in the low four bits of the command, numbered from 1. HTLEFT (10)
            // gives SC_SIZE + 1, HTTOP (12) gives SC_SIZE + 3 and HTBOTTOMRIGHT (17) gives SC_SIZE
            // + 8. The case labels must stay within this run of hit codes.
            if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE))
                send_syscommand(hwnd, SC_SIZE + WPARAM(hit - HTLEFT + 1), lParam);
            break;
    }
    return 0;
}

LRESULT on_nclbuttondblclk(HWND hwnd, Window* w, WPARAM hit, LPARAM lParam) {
    // The second of two quick presses arrives as a double click, so it is tracked like a first
    // press; otherwise fast clicking on an arrow would lose every other click.
    if (hit == HTVSCROLL || hit == HTHSCROLL) {
        track_scroll_bar(hwnd, hit, lParam);
    } else if (hit == HTCAPTION) {
        // The icon test comes first, so a minimized window reopens even if it has no maximize box.
        if (w->style & WS_MINIMIZE)
            send_syscommand(hwnd, SC_RESTORE, lParam);
        else if (w->style & WS_MAXIMIZEBOX)
            send_syscommand(hwnd, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    } else if (hit == HTSYSMENU) {
        if (!(w->cls->style & CS_NOCLOSE)) send_syscommand(hwnd, SC_CLOSE, lParam);
    }
    return 0;
}

LRESULT on_syscommand(HWND hwnd, Window* w, WPARAM cmd, LPARAM lParam) {
    // The low four bits may carry a drag edge or caption code, so they are masked off before
    // comparing.
    switch (cmd & 0xFFF0) {
        case SC_CLOSE:
            // WM_CLOSE is sent instead of destroying the window, which gives the program the
            // chance to ask the user or refuse.
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            // A program can keep its window an icon by answering WM_QUERYOPEN with 0; restoring
            // from the maximized state does not ask.
            if ((w->style & WS_MINIMIZE) && !SendMessage(hwnd, WM_QUERYOPEN, 0, 0)) break;
            ShowWindow(hwnd, SW_RESTORE);
            break;
        // Here cmd is passed on unmasked, because track_window needs the edge or caption code in
        // its low bits. A zero lParam means no mouse position came with the command, and then no
        // menu is opened.
        case SC_MOVE:
        case SC_SIZE:
            // A click on an icon that does not drag it opens its system menu.
            if (!track_window(hwnd, cmd, lParam) && (w->style & WS_MINIMIZE) && lParam)
                if (MenuCommandFn fn = menu_command_handler()) fn(hwnd, SC_MOUSEMENU, lParam);
            break;
        case SC_MOUSEMENU:
        case SC_KEYMENU:
            if (MenuCommandFn fn = menu_command_handler()) fn(hwnd, cmd, lParam);
            break;
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            // Only child windows step in a direction; for any other window both commands lead to
            // the same activate_other call.
            if (w->style & WS_CHILD)
                step_child_window(hwnd, (cmd & 0xFFF0) == SC_NEXTWINDOW ? Step::Next : Step::Back);
            else
                activate_other(hwnd);
            break;
        case SC_TASKLIST:
            open_task_list();
            break;
    }
    return 0;
}

// Ctrl+F4 closes and Ctrl+F6 steps on from the child window with a system menu that holds the
// focus (a document window inside its program's window), as its system menu says.
LRESULT on_keydown(HWND hwnd, WPARAM vk) {
    if ((vk != VK_F4 && vk != VK_F6) || !(GetKeyState(VK_CONTROL) & 0x8000)) return 0;
    // The search climbs from the window that got the key and stops at the first child window with
    // a system menu, or at the first window that is not a child. The loop must be left after
    // sending, since SC_CLOSE may have destroyed c.
    for (Window* c = find_window(hwnd); c && (c->style & WS_CHILD); c = find_window(c->parent)) {
        if (!(c->style & WS_SYSMENU)) continue;
        SendMessage(c->hwnd, WM_SYSCOMMAND, vk == VK_F4 ? SC_CLOSE : SC_NEXTWINDOW, 0);
        break;
    }
    return 0;
}

LRESULT on_syskeydown(HWND hwnd, WPARAM vk, LPARAM lParam) {
    // Bit 29 of lParam is set while Alt is down. The command goes to the top-level window, so
    // Alt+F4 works from any child that passes the key on here.
    if (vk == VK_F4 && (lParam & (1L << 29))) {
        HWND top = top_level_of(hwnd);
        Window* t = find_window(top);
        if (t && !(t->cls->style & CS_NOCLOSE)) SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    return 0;
}

// A sizable window keeps within its tracking sizes however it is sized.
LRESULT on_windowposchanging(HWND hwnd, const Window* w, WINDOWPOS* wp) {
    // Icons and maximized windows are exempt, as their sizes are not chosen by dragging a frame.
    // Otherwise the sizes are corrected in the caller's structure.
    if (!wp || (wp->flags & SWP_NOSIZE) || !(w->style & WS_THICKFRAME) ||
        (w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        return 0;
    MINMAXINFO mmi = min_max_info(hwnd);
    // When the maximum tracking size lies below the minimum, the minimum wins.
    wp->cx = std::max(std::min(wp->cx, int(mmi.ptMaxTrackSize.x)), int(mmi.ptMinTrackSize.x));
    // With limits of 100 and 400, a height of 500 becomes 400 and one of 50 becomes 100. With a
    // maximum of 40 below that minimum, every height becomes 100.
    wp->cy = std::max(std::min(wp->cy, int(mmi.ptMaxTrackSize.y)), int(mmi.ptMinTrackSize.y));
    return 0;
}

// WM_SIZE and WM_MOVE are produced here, so a window procedure that keeps WM_WINDOWPOSCHANGED to
// itself gets neither from this path.
LRESULT on_windowposchanged(HWND hwnd, Window* w, const WINDOWPOS* wp) {
    if (!wp) return 0;
    // A changed frame can alter the client area while the outer size stays the same, so it reports
    // the size as well. A window with both state bits set counts as minimized.
    if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
        WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind,
                    MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    }
    // The program's WM_SIZE handler may have destroyed the window, so the old pointer cannot be
    // trusted and is looked up again.
    w = find_window(hwnd);
    if (w && (!(wp->flags & SWP_NOMOVE) || (wp->flags & SWP_FRAMECHANGED))) {
        POINT p{0, 0};
        ClientToScreen(hwnd, &p);
        // A child reports its client origin relative to its parent's client area. With the child's
        // at screen (150, 120) and the parent's at (100, 80), WM_MOVE carries (50, 40); a
        // top-level window reports the screen position.
        if (Window* parent = find_window(w->parent); parent && !is_top_level(w)) {
            p.x -= parent->client.left;
            p.y -= parent->client.top;
        }
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
    }
    return 0;
}

// Controls are drawn in the window colours; scroll bars get their own brush.
LRESULT on_ctlcolor(HDC dc, LPARAM lParam) {
    constexpr int kCtlColorScrollbar = 5;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The high word of lParam names the kind of control. The returned brush fills the control's
    // background, while its text uses the colours just set in the DC.
    return sys_color_brush(HIWORD(lParam) == kCtlColorScrollbar ? COLOR_SCROLLBAR : COLOR_WINDOW);
}

}  // namespace

// The class brush; COLOR_x + 1 values stand for the system colours.
HBRUSH class_brush(const Window* w) {
    // The offset of 1 keeps system colour 0 apart from "no brush". COLOR_WINDOW is 5, so a class
    // stores 6 and gets the brush of colour 5. Zero is returned as it is, and larger values are
    // taken as real brush handles.
    HBRUSH b = w->cls->background;
    if (b != 0 && b <= COLOR_ENDCOLORS + 1) return sys_color_brush(b - 1);
    return b;
}

// What an icon drawn from its class icon stands on: the desktop's colour, or for the icon of a
// child window the background of the window it lies in.
HBRUSH icon_ground(const Window* w) {
    // The result can be 0 when the parent's class has no brush; on_erasebkgnd then leaves the
    // background alone.
    Window* parent = find_window(w->parent);
    if (parent && parent->hwnd != desktop()) return class_brush(parent);
    return sys_color_brush(COLOR_BACKGROUND);
}

}  // namespace session::user

using namespace session::user;

// An unknown window and a message without a case both give 0. Many handlers send further messages
// that come back through the window's procedure, and these may destroy the window, so w must be
// looked up again before it is used after such a send.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCCREATE:
            return on_nccreate(w, reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_NCCALCSIZE:
            return on_nccalcsize(w, lParam);
        case WM_NCHITTEST:
            return nc_hit_test(hwnd, MAKEPOINT(lParam));
        case WM_NCPAINT:
            nc_paint(hwnd, w->nc_active);
            return 0;
        case WM_NCACTIVATE:
            return on_ncactivate(hwnd, w, wParam != 0);
        case WM_SETTEXT:
            return on_settext(hwnd, w, reinterpret_cast<LPCSTR>(lParam));
        case WM_GETTEXT:
            return on_gettext(w, wParam, reinterpret_cast<LPSTR>(lParam));
        case WM_GETTEXTLENGTH:
            return LRESULT(w->text.size());
        case WM_ERASEBKGND:
        case WM_ICONERASEBKGND:
            return on_erasebkgnd(hwnd, w, HDC(wParam));
        case WM_PAINT:
        case WM_PAINTICON:
            return on_paint(hwnd, w);
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_QUERYOPEN:
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_SETCURSOR:
            return on_setcursor(w, wParam, lParam);
        case WM_MOUSEACTIVATE:
            if (w->style & WS_CHILD) {
                // Parents are asked first, and any nonzero answer from one of them stands, so a
                // parent can keep a click in its child from activating the window.
                LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_ACTIVATE:
            // An icon is activated without receiving the focus, which is why its keys arrive as
            // system keys below.
            if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
            return 0;
        case WM_NCLBUTTONDOWN:
            return on_nclbuttondown(hwnd, w, wParam, lParam);
        case WM_NCLBUTTONDBLCLK:
            return on_nclbuttondblclk(hwnd, w, wParam, lParam);
        case WM_SYSCOMMAND:
            return on_syscommand(hwnd, w, wParam, lParam);
        case WM_SYSKEYDOWN:
            return on_syskeydown(hwnd, wParam, lParam);
        case WM_KEYDOWN:
            return on_keydown(hwnd, wParam);
        case WM_SYSCHAR:
            // Enter on the active icon (which has no focus, so its keys are system keys) opens it.
            if (wParam == VK_RETURN && IsIconic(hwnd)) {
                PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
                return 0;
            }
            // The character goes along in lParam so the menu code can match it: Alt+F sends
            // SC_KEYMENU with 'F'. It is sent to the top-level window even when a child had the
            // key.
            if (wParam == ' ' || (lParam & (1L << 29)))
                SendMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
            return 0;
        case WM_SYSKEYUP:
            // Releasing Alt enters the menu only if menu_key_alone() agrees, so that the end of a
            // combination such as Alt+F4 need not open it. The zero lParam means no character was
            // chosen.
            if ((wParam == VK_MENU && menu_key_alone()) || wParam == VK_F10)
                SendMessage(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        case WM_WINDOWPOSCHANGING:
            return on_windowposchanging(hwnd, w, reinterpret_cast<WINDOWPOS*>(lParam));
        case WM_WINDOWPOSCHANGED:
            return on_windowposchanged(hwnd, w, reinterpret_cast<const WINDOWPOS*>(lParam));
        case WM_CTLCOLOR:
            return on_ctlcolor(HDC(wParam), lParam);
        case WM_CANCELMODE:
            // Giving up the capture is also what ends the loop in track_caption_box, which runs
            // only while this window holds it.
            if (GetCapture() == hwnd) ReleaseCapture();
            return 0;
        case WM_QUERYDRAGICON:
            return w->cls->icon;
    }
    return 0;
}
