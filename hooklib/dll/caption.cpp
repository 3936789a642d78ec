// The caption decorations: the launch-menu icon right of the system-menu box and the clock at
// the right end of the active window's caption, drawn from a subclass of that window.
#include "vanthook.h"

// Replaces the active window's procedure with ACTIVEWNDPROC and draws an icon and a clock over the
// caption the window has painted. The state sits in g and describes one active window at a time:
// its saved procedure, frame sizes, icon rectangle and last clock width. take_frame_metrics has to
// run before either drawing function, since both work from g.frameData. On leaving a window the
// old procedure is put back, or kept in window properties if another program has subclassed on
// top. The address returned here is compared with GWL_WNDPROC, so it must be the same on each
// call.
static FARPROC active_proc() {
    return MakeProcInstance(ACTIVEWNDPROC, 0);
}

static void take_frame_metrics(HWND hWnd) {
    FrameData& f = g.frameData;
    GetWindowRect(hWnd, &f.rWnd);
    DWORD style = (DWORD)GetWindowLong(hWnd, GWL_STYLE);
    // The high word is enough for DRAWCLOCK, because the minimize and maximize box bits lie there.
    f.hiStyle = HIWORD(style);
    f.wBorder = (WORD)GetSystemMetrics(SM_CXBORDER);
    f.hBorder = (WORD)GetSystemMetrics(SM_CYBORDER);
    if (style & WS_THICKFRAME) {
        f.wFrame = (WORD)GetSystemMetrics(SM_CXFRAME);
        f.hFrame = (WORD)GetSystemMetrics(SM_CYFRAME);
    } else {
        f.wFrame = f.wBorder;
        f.hFrame = f.hBorder;
        // A dialog frame is added to the plain border: with borders of 1 and dialog frames of 4,
        // wFrame becomes 1 + 4 + 1 = 6 and hFrame 1 + 4 = 5.
        if ((DWORD)GetWindowLong(hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) {
            f.wFrame += (WORD)(GetSystemMetrics(SM_CXDLGFRAME) + 1);
            f.hFrame += (WORD)GetSystemMetrics(SM_CYDLGFRAME);
        }
    }
    f.wCtrl = (WORD)GetSystemMetrics(SM_CXSIZE);
    f.hCtrl = (WORD)GetSystemMetrics(SM_CYSIZE);
}

// A window gets the icon only where its caption starts right of the system-menu box.
static BOOL ISWINDOWSUITABLE(HWND hWnd) {
    if (hWnd == 0 || IsIconic(hWnd) || !IsWindowEnabled(hWnd)) return FALSE;
    if (!((DWORD)GetWindowLong(hWnd, GWL_STYLE) & WS_SYSMENU)) return FALSE;
    take_frame_metrics(hWnd);
    const FrameData& f = g.frameData;
    // The probe point lies one column right of the system-menu box, near the bottom of the
    // caption. The window itself answers the hit test, so one that treats this spot as something
    // other than caption is refused.
    int x = f.rWnd.left + f.wFrame + f.wCtrl + 1;
    int y = f.rWnd.top + f.hFrame + f.hCtrl - 1;
    return SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCAPTION;
}

static void fill(HDC hdc, int left, int top, int right, int bottom, HBRUSH brush) {
    RECT r = {left, top, right, bottom};
    FillRect(hdc, &r, brush);
}

static void DRAWCAPTIONICON(HDC hdc) {
    const FrameData& f = g.frameData;
    RECT& r = g.rActiveIcon;
    // Coordinates are relative to the window, not the screen. With frames of 4 and a box of 18 by
    // 18 the icon spans 23 to 41 across and 4 to 22 down, and the 14 by 12 picture lands at (25,
    // 7).
    r = RECT{f.wFrame + f.wCtrl + 1, f.hFrame, f.wFrame + 2 * f.wCtrl + 1, f.hFrame + f.hCtrl};
    FillRect(hdc, &r, captionGdi.hbBtnFace);
    if (g.f3DIcon) {
        fill(hdc, r.left, r.top, r.left + 1, r.bottom - 1, captionGdi.hbBtnHilite);
        fill(hdc, r.left + 1, r.top, r.right - 1, r.top + 1, captionGdi.hbBtnHilite);
        fill(hdc, r.right - 1, r.top, r.right, r.bottom, captionGdi.hbBtnShadow);
        fill(hdc, r.left + 1, r.bottom - 1, r.right - 1, r.bottom, captionGdi.hbBtnShadow);
    }
    // This dividing line lies just outside rActiveIcon, so a press on it does not count as a press
    // on the icon.
    fill(hdc, r.right, r.top, r.right + 1, r.bottom, captionGdi.hbWindowFrame);
    HBITMAP old = (HBITMAP)SelectObject(captionGdi.hdcMem, captionGdi.hbmIcons);
    BitBlt(hdc, (r.left + r.right) / 2 - 7, (r.top + r.bottom) / 2 - 6, 14, 12, captionGdi.hdcMem,
           72, 112, SRCCOPY);
    SelectObject(captionGdi.hdcMem, old);
}

static void DRAWCLOCK(HWND hWnd, HDC hdc) {
    const FrameData& f = g.frameData;
    HFONT oldFont = (HFONT)SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // The right edge of the clock is found by moving left from the frame: one space, then one box
    // width plus a pixel for each of the minimize and maximize boxes present.
    int right = (f.rWnd.right - f.rWnd.left - f.wFrame) - LOWORD(GetTextExtent(hdc, " ", 1));
    DWORD style = MAKELONG(0, f.hiStyle);
    if (style & WS_MINIMIZEBOX) right -= f.wCtrl + 1;
    if (style & WS_MAXIMIZEBOX) right -= f.wCtrl + 1;
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // Height without the internal leading. With ascent 13, leading 3, hFrame 4 and a 20-pixel
    // caption, c is 10 and top is 9; the text is then output at 9 - 3 = 6 so its glyphs start at
    // top.
    int c = tm.tmAscent - tm.tmInternalLeading;
    int top = f.hFrame + ((f.hCtrl - c) >> 1);
    int bottom = top + c;
    // wLastClock is the width of the clock now on screen, and 0 means there is nothing to erase.
    // The old width is needed because the new time may be narrower.
    if (g.wLastClock != 0) {
        HBRUSH caption = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
        // The brush must be unrealized before the new origin takes effect; the origin lines a
        // dithered colour up with the caption around it, modulo the 8-pixel pattern.
        UnrealizeObject(caption);
        SetBrushOrg(hdc, (f.wFrame - f.wBorder) & 7, (f.hFrame - f.hBorder) & 7);
        fill(hdc, right - g.wLastClock, top, right, bottom, caption);
        DeleteObject(caption);
        g.wLastClock = 0;
    }
    char text[16];
    DLL_MAKETIMESTR(text, g.time, 0, 0, 0);
    int textLen = lstrlen(text);
    g.wLastClock = LOWORD(GetTextExtent(hdc, text, textLen));
    char title[81];
    int titleLen = GetWindowText(hWnd, title, sizeof title);
    int titleWidth = LOWORD(GetTextExtent(hdc, title, titleLen));
    // Half of the space the title leaves free, as for a centred title. With right at 400, the left
    // limit at 23 and a 177-pixel title, room is 100, so a 40-pixel clock leaves 60 and is drawn
    // if a box is 18 wide. A 300-pixel title leaves 38, and the clock is omitted.
    int room = (right - (f.wFrame + f.wCtrl + 1) - titleWidth) >> 1;
    if (room - g.wLastClock >= f.wCtrl) {
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
        TextOut(hdc, right - g.wLastClock, top - tm.tmInternalLeading, text, textLen);
    } else {
        // Nothing was drawn, so the next update must not erase part of the title.
        g.wLastClock = 0;
    }
    SelectObject(hdc, oldFont);
}

static void DRAWCAPTIONSTUFF(HWND hWnd, BOOL fClockOnly) {
    if (IsIconic(hWnd)) return;
    HDC hdc = GetWindowDC(hWnd);
    take_frame_metrics(hWnd);
    if (!fClockOnly && g.fCaptionIcon) DRAWCAPTIONICON(hdc);
    if (g.fShowClock) DRAWCLOCK(hWnd, hdc);
    ReleaseDC(hWnd, hdc);
}

// A property holds 16 bits, so the procedure address is split: QXW has the low word, XWQ the high
// word. Missing properties give 0, which callers take as no saved procedure.
static FARPROC saved_proc_of(HWND hWnd) {
    return MAKELONG(GetProp(hWnd, "QXW"), GetProp(hWnd, "XWQ"));
}

static void remove_saved_proc(HWND hWnd) {
    RemoveProp(hWnd, "QXW");
    RemoveProp(hWnd, "XWQ");
}

// With fVerify 0 a window already held is left alone. Otherwise it is kept if it still exists,
// still reaches our procedure and is still suitable; if not, it is released and the currently
// active window is tried.
void DLL_SUBCLASSACTIVEWINDOW(WORD fVerify) {
    if (g.hWndActive != 0) {
        if (!fVerify) return;
        HWND h = g.hWndActive;
        if (IsWindow(h) && ISWINDOWSUBCLASSED(h) && ISWINDOWSUITABLE(h)) return;
        DLL_UNSUBCLASSACTIVEWINDOW(1, 0);
    }
    if (g.fLaunchDisable || GetSysModalWindow() != 0) return;
    HWND h = GetActiveWindow();
    if (!ISWINDOWSUITABLE(h)) return;
    if (ISWINDOWSUBCLASSED(h)) {
        // Left earlier under another program's subclass: take our saved procedure back.
        g.prevActiveWndProc = saved_proc_of(h);
        remove_saved_proc(h);
    } else {
        g.prevActiveWndProc = (FARPROC)GetWindowLong(h, GWL_WNDPROC);
        SetWindowLong(h, GWL_WNDPROC, (LONG)active_proc());
        // Counted for a fresh subclass but not when taking a window back, since that one was never
        // subtracted when it was left.
        g.subclassedWindows++;
    }
    g.hWndActive = h;
    DRAWCAPTIONSTUFF(h, FALSE);
}

// Releases the active window and lowers the count, except where our procedure remains buried under
// another one. That window still calls ACTIVEWNDPROC, which lowers the count when it is destroyed.
void DLL_UNSUBCLASSACTIVEWINDOW(WORD fRepaint, WORD fDestroying) {
    HWND h = g.hWndActive;
    if (h == 0) return;
    if (!IsWindow(h)) {
        fRepaint = 0;
        g.subclassedWindows--;
    } else if ((FARPROC)GetWindowLong(h, GWL_WNDPROC) == active_proc()) {
        SetWindowLong(h, GWL_WNDPROC, (LONG)g.prevActiveWndProc);
        g.subclassedWindows--;
    } else if (fDestroying) {
        g.subclassedWindows--;
    } else if (ISWINDOWSUBCLASSED(h)) {
        // Another program subclassed the window after us: keep forwarding through properties.
        if (!SetProp(h, "QXW", LOWORD(g.prevActiveWndProc)) ||
            !SetProp(h, "XWQ", HIWORD(g.prevActiveWndProc)))
            remove_saved_proc(h);
    } else {
        g.subclassedWindows--;
    }
    // Cleared before the repaint, so a buried ACTIVEWNDPROC treats the window as left and merely
    // forwards the paint, without drawing decorations again.
    g.hWndActive = 0;
    g.wLastClock = 0;
    if (fRepaint)
        SetWindowPos(h, 0, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

void DLL_GETCAPTIONSTICKYRECT(LPRECT r) {
    *r = g.rSticky;
}

void DLL_SETCAPTIONFLAGS(WORD fCaptionIcon, WORD fShowClock, WORD f3DIcon) {
    g.fCaptionIcon = (BYTE)fCaptionIcon;
    g.fShowClock = (BYTE)fShowClock;
    g.f3DIcon = (BYTE)f3DIcon;
    HWND h = g.hWndActive;
    if (h == 0) return;
    if (!g.fCaptionIcon && !g.fShowClock)
        DLL_UNSUBCLASSACTIVEWINDOW(1, 0);
    else if (IsWindow(h) && ISWINDOWSUBCLASSED(h))
        SetWindowPos(h, 0, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
}

void DLL_UPDATETIME(WORD time) {
    // Stored even without an active window, so the next caption drawn shows the current time.
    g.time = time;
    HWND h = g.hWndActive;
    if (h != 0 && IsWindow(h) && ISWINDOWSUBCLASSED(h)) DRAWCAPTIONSTUFF(h, TRUE);
}

// The how code a caption-icon press opens for a button assignment, 0 for "Unassigned".
static WORD icon_how_code(BYTE assign) {
    // These codes end in 1, and those in desktop_how_code end in 2, so g.invokedHow can tell an
    // icon press from a desktop press.
    switch (assign) {
        case 1:
            return 0x01;
        case 2:
            return 0x21;
        case 3:
            return 0x11;
        default:
            return 0;
    }
}

// Handles a press or double-click on the caption icon; false when the message is not one.
static bool handle_icon_click(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BYTE assign;
    bool dblclk = false;
    switch (message) {
        case WM_NCLBUTTONDOWN:
            assign = g.LBAssign;
            break;
        case WM_NCMBUTTONDOWN:
            assign = g.MBAssign;
            break;
        case WM_NCRBUTTONDOWN:
            assign = g.RBAssign;
            break;
        case WM_NCLBUTTONDBLCLK:
        case WM_NCMBUTTONDBLCLK:
        case WM_NCRBUTTONDBLCLK:
            assign = 0;
            dblclk = true;
            break;
        default:
            return false;
    }
    if (wParam != HTCAPTION) return false;
    RECT window;
    GetWindowRect(hWnd, &window);
    g.rSticky = g.rActiveIcon;
    // Non-client mouse messages carry screen coordinates, so the icon rectangle is shifted by the
    // window's position: for a window at (100, 50), 23 to 41 across becomes 123 to 141.
    OffsetRect(&g.rSticky, window.left, window.top);
    if (!PtInRect(&g.rSticky, MAKEPOINT(lParam))) return false;
    if (dblclk) {
        POSTMSGSAFELY(g.hWndMain, UM_ICONDBLCLK, 0, 0);
    } else {
        WORD how = icon_how_code(assign);
        // An unassigned button, or one whose menu is already invoked, posts nothing, yet the press
        // is still swallowed.
        if (how != 0 && how != g.invokedHow) POSTINVOKELMENU(how, 0);
    }
    return true;
}

LRESULT ACTIVEWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answers the probe sent by ISWINDOWSUBCLASSED; the flag gets set if the message reaches this
    // procedure anywhere in the chain.
    if (message == WM_GETTEXTLENGTH) g.fSubclassed = 1;
    if (hWnd != g.hWndActive) {
        // Read before WM_NCDESTROY removes the properties, because that message must still be
        // forwarded.
        FARPROC saved = saved_proc_of(hWnd);
        if (message == WM_NCDESTROY) {
            remove_saved_proc(hWnd);
            g.subclassedWindows--;
        }
        if (saved != 0) return CallWindowProc(saved, hWnd, message, wParam, lParam);
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
    if (g.fCaptionIcon && handle_icon_click(hWnd, message, wParam, lParam)) return 0;
    // The old procedure runs first; otherwise its own caption painting would cover the icon and
    // clock.
    LRESULT result = CallWindowProc(g.prevActiveWndProc, hWnd, message, wParam, lParam);
    switch (message) {
        case WM_ACTIVATE:
            if (wParam == 0) DLL_UNSUBCLASSACTIVEWINDOW(0, 0);
            break;
        case WM_NCDESTROY:
            DLL_UNSUBCLASSACTIVEWINDOW(0, 1);
            break;
        case WM_SETTEXT:
        case WM_NCPAINT:
            // The caption has just been repainted, so no old clock is left to erase.
            g.wLastClock = 0;
            DRAWCAPTIONSTUFF(hWnd, FALSE);
            break;
    }
    return result;
}

// Time is packed as hour in bits 11 to 15, minute in 5 to 10 and half seconds-count in 0 to 4:
// 26799 is 13:05:30. With iTime 0 it prints as 1:05:30, and hours 0 and 12 both print as 12. With
// iTime nonzero the suffix is s2359 at any hour.
void DLL_MAKETIMESTR(LPSTR sTimeBuf, WORD time, WORD fLeadingSpace, WORD fSeconds, WORD fSuffix) {
    int hour = time >> 11;
    const char* suffix = TIMEDATEDATA.s2359;
    if (TIMEDATEDATA.iTime == 0) {
        if (hour >= 12)
            hour -= 12;
        else
            suffix = TIMEDATEDATA.s1159;
        if (hour == 0) hour = 12;
    }
    const char* hourFormat = TIMEDATEDATA.iTLZero ? "%02d" : fLeadingSpace ? "%2d" : "%d";
    char* p = sTimeBuf + wsprintf(sTimeBuf, hourFormat, hour);
    p += wsprintf(p, "%c%02d", TIMEDATEDATA.sTime[0], (time >> 5) & 0x3F);
    if (fSeconds) p += wsprintf(p, "%c%02d", TIMEDATEDATA.sTime[0], (time & 0x1F) * 2);
    if (fSuffix && suffix[0] != 0) wsprintf(p, " %s", suffix);
}
