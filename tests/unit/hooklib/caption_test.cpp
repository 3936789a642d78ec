// The caption decorations: which windows get them, following the active window, leaving a
// window under another program's subclass, clicks on the icon, and the clock beside the title.
#include <gtest/gtest.h>

#include "hook_session.h"

namespace {

using namespace hook_test;

// Packs red into the high byte and blue into the low one, the order pixel() reports. RGB() packs
// them the other way round: pure blue is 0x0000FF here but 0xFF0000 as a COLORREF, so the two must
// not be mixed in a comparison.
constexpr DWORD pixel_rgb(int r, int g, int b) {
    return DWORD(r) << 16 | DWORD(g) << 8 | DWORD(b);
}
const DWORD kCell = pixel_rgb(255, 0, 255);    // the icon cell of the test icon sheet
const DWORD kCellTop = pixel_rgb(0, 0, 255);   // its top row
const DWORD kFace = pixel_rgb(192, 192, 192);  // button face
const DWORD kHilite = pixel_rgb(255, 255, 255);
const DWORD kShadow = pixel_rgb(128, 128, 128);
const DWORD kFrame = pixel_rgb(0, 0, 0);

// Hours start at bit 11 and minutes at bit 5, with the low five bits left zero: 13 * 2048 + 5 * 32
// = 26784, or 0x68A0.
const WORD k1305 = 13 << 11 | 5 << 5;  // DOS packed time 13:05
const WORD k1311 = 13 << 11 | 11 << 5;

// An icon sheet with the caption icon's 14 x 12 cell at (72, 112), as the main program hands
// it over with its brushes.
void setup_gdi() {
    HDC screen = GetDC(0);
    HDC mem = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the new memory DC: that one still holds its
    // default monochrome bitmap and would give a sheet without colours.
    HBITMAP sheet = CreateCompatibleBitmap(screen, 96, 128);
    ReleaseDC(0, screen);
    HBITMAP old = (HBITMAP)SelectObject(mem, sheet);
    PatBlt(mem, 0, 0, 96, 128, WHITENESS);
    HBRUSH cell = CreateSolidBrush(RGB(255, 0, 255));
    HBRUSH top = CreateSolidBrush(RGB(0, 0, 255));
    // FillRect leaves out the right and bottom edges, so this covers x 72 to 85 and y 112 to 123,
    // which is 14 x 12.
    RECT r = {72, 112, 86, 124};
    FillRect(mem, &r, cell);
    // Shrinks the same rectangle to row 112 alone. The odd top row lets a test tell where the cell
    // starts vertically, not just that it was drawn.
    r.bottom = 113;
    FillRect(mem, &r, top);
    DeleteObject(cell);
    DeleteObject(top);
    // A bitmap can be selected into only one DC at a time, so the sheet is taken out again before
    // the DC and the sheet are handed over as separate handles.
    SelectObject(mem, old);
    DLL_SETUPGDI(mem, sheet, CreateSolidBrush(RGB(192, 192, 192)),
                 CreateSolidBrush(RGB(255, 255, 255)), CreateSolidBrush(RGB(128, 128, 128)),
                 CreateSolidBrush(RGB(0, 0, 0)));
    // Zeroed first, so the fields not set below are handed over as zero instead of stack contents.
    TimeDateData td{};
    lstrcpy(td.sShortDate, "M/d/yy");
    td.cDate = '/';
    lstrcpy(td.sTime, ":");
    td.iTime = 1;
    DLL_SETUPTIMEDATE(&td);
}

// Another program's subclass of a window, on top of the library's.
FARPROC otherPrev;
// Changes nothing, it only occupies the top of the chain. otherPrev has to be saved before this
// procedure is installed, because the first message to arrive already calls through it.
LRESULT OtherProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(otherPrev, hWnd, message, wParam, lParam);
}

// Shared fixture of the caption tests. A test chooses what to draw with set_flags(), lets the
// library take the active window with follow(), then checks the result in three places: the
// library's state in g, the window's procedure, and the pixels on the screen.
class CaptionIcon : public HookSession {
  protected:
    void SetUp() override {
        HookSession::SetUp();
        in_main([] {
            setup_gdi();
            // Left, middle and right button get menus 1, 2 and 3. The two zeros keep desktop
            // clicks off and choose no qualifier keys.
            DLL_SETBUTTONS(1, 2, 3, 0, 0);
        });
    }

    // Takes effect at once on a window the library already holds: it repaints the frame, or leaves
    // the window when both icon and clock are off. No follow() is needed for that.
    static void set_flags(WORD icon, WORD clock, WORD threeD) {
        in_main([=] { DLL_SETCAPTIONFLAGS(icon, clock, threeD); });
    }
    // With 0 a window already held is kept without looking at it again. With 1 it is checked
    // first, and dropped if it no longer suits or the library was cut out of its chain.
    static void follow(WORD fVerify = 0) {
        in_main([=] { DLL_SUBCLASSACTIVEWINDOW(fVerify); });
    }
    // Shows only the top of the subclass chain. When another procedure lies above the library's,
    // this cannot tell whether the library is still below, so such tests read g.subclassedWindows
    // too.
    static FARPROC proc_of(HWND hWnd) { return (FARPROC)GetWindowLong(hWnd, GWL_WNDPROC); }
    static FARPROC active_proc() { return MakeProcInstance(ACTIVEWNDPROC, 0); }
    // The procedure hPeer has before any subclass. Finding it on top again means the window was
    // fully unchained.
    static FARPROC peer_class_proc() { return MakeProcInstance(RecordingProc, 0); }

    // A second window of the peer program, made active.
    static HWND activate_second_window() {
        // Filled in through the reference capture, so the window exists and is active by the time
        // in_peer returns. Activating it also deactivates hPeer, which makes the library leave
        // hPeer. The library takes the new window only at the next follow().
        HWND h = 0;
        in_peer([&] {
            h = CreateWindow("PEER", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 260, 240, 150,
                             0, 0, 2, nullptr);
            SetActiveWindow(h);
        });
        return h;
    }
    static RECT rect_of(HWND hWnd) {
        RECT r;
        GetWindowRect(hWnd, &r);
        return r;
    }
    // The icon box on the screen: right of the system-menu box of a thick-framed window.
    static RECT icon_on_screen(HWND hWnd) {
        // The offset 23 is a 4 pixel frame, the 18 pixel system-menu box and 1 line between the
        // boxes. The box is 18 x 18 with right and bottom excluded: for a window at left 100 it
        // spans x 123 to 140. Other frame widths need their own sum, as in CaptionSuitability.
        RECT w = rect_of(hWnd);
        return RECT{w.left + 23, w.top + 4, w.left + 41, w.top + 22};
    }
    // Adds up the presses the window's own procedure recorded. Zero after a click means the
    // library swallowed it.
    static size_t presses_in(HWND hWnd) {
        size_t n = 0;
        for (const Seen& m : seen) n += m.hwnd == hWnd && is_mouse_press(m.message);
        return n;
    }
};

TEST_F(CaptionIcon, DrawsTheIconRightOfTheSystemMenuBox) {
    set_flags(1, 0, 0);
    follow();
    EXPECT_EQ(g.hWndActive, hPeer);
    EXPECT_EQ(proc_of(hPeer), active_proc());
    EXPECT_EQ(g.subclassedWindows, 1);

    RECT icon = icon_on_screen(hPeer);
    // Centres the 14 x 12 cell in the 18 x 18 box: 9 - 7 = 2 pixels from its left and 9 - 6 = 3
    // from its top. The checks below take the first and last cell pixel, then the columns just
    // outside.
    int cx = (icon.left + icon.right) / 2 - 7, cy = (icon.top + icon.bottom) / 2 - 6;
    EXPECT_EQ(pixel(cx, cy), kCellTop);
    EXPECT_EQ(pixel(cx + 13, cy + 11), kCell);
    EXPECT_EQ(pixel(cx - 1, cy + 5), kFace) << "the cell is 14 x 12";
    EXPECT_EQ(pixel(cx + 14, cy + 5), kFace);
    EXPECT_EQ(pixel(icon.left, icon.top), kFace) << "flat without the 3-D frame";
    EXPECT_EQ(pixel(icon.right, icon.top + 5), kFrame) << "a frame line right of the box";
}

TEST_F(CaptionIcon, ThreeDFrameLightsTopLeftAndShadesBottomRight) {
    set_flags(1, 0, 1);
    follow();
    RECT icon = icon_on_screen(hPeer);
    // The edges are sampled 5 pixels along, away from the corners where light and shade meet. The
    // last check, one pixel inward, shows that the frame is a single pixel thick.
    EXPECT_EQ(pixel(icon.left, icon.top + 5), kHilite);
    EXPECT_EQ(pixel(icon.left + 5, icon.top), kHilite);
    EXPECT_EQ(pixel(icon.right - 1, icon.top + 5), kShadow);
    EXPECT_EQ(pixel(icon.left + 5, icon.bottom - 1), kShadow);
    EXPECT_EQ(pixel(icon.left + 1, icon.top + 1), kFace);
}

// One window to offer to the library. The frame metrics are compared only when suitable is true,
// so the zeros in the other rows are just fillers.
struct SuitCase {
    const char* what;
    DWORD style, exStyle;
    bool minimize, disable;
    bool suitable;
    int wFrame, hFrame;  // the frame metrics taken
};

class CaptionSuitability : public CaptionIcon, public ::testing::WithParamInterface<SuitCase> {};

TEST_P(CaptionSuitability, OnlyWindowsWithTheCaptionBesideTheSystemMenuBox) {
    const SuitCase& c = GetParam();
    HWND h = 0;
    in_peer([&] {
        h = CreateWindowEx(c.exStyle, "PEER", "Test", c.style | WS_VISIBLE, 150, 150, 240, 160, 0,
                           0, 2, nullptr);
        SetActiveWindow(h);
        if (c.minimize) ShowWindow(h, SW_SHOWMINIMIZED);
        if (c.disable) EnableWindow(h, FALSE);
    });
    // Minimising or disabling could have moved the activation elsewhere. Then follow() would look
    // at another window and an unsuitable case would pass for the wrong reason.
    ASSERT_EQ(GetActiveWindow(), h) << c.what;
    set_flags(1, 0, 0);
    follow();
    EXPECT_EQ(g.hWndActive, c.suitable ? h : 0) << c.what;
    // Comparing two bools tests both directions: a suitable window must be subclassed and an
    // unsuitable one must be left alone.
    EXPECT_EQ(proc_of(h) == active_proc(), c.suitable) << c.what;
    if (!c.suitable) return;
    EXPECT_EQ(g.frameData.wFrame, c.wFrame) << c.what;
    EXPECT_EQ(g.frameData.hFrame, c.hFrame) << c.what;
    // The point below is the centre of the icon box. For the overlapped window it is 4 + 18 + 1 +
    // 9 = 32 from the left and 4 + 9 = 13 from the top; for the dialog frame 34 and 14. That is
    // below the cell's top row, hence kCell and not kCellTop.
    RECT w = rect_of(h);
    // The icon cell lands right of the system-menu box, inside the caption.
    int x = w.left + c.wFrame + 18 + 1 + 9, y = w.top + c.hFrame + 9;
    EXPECT_EQ(pixel(x, y), kCell) << c.what;
}

// The dialog frame has different width and height metrics, so swapping them would fail. WS_CAPTION
// is WS_BORDER plus WS_DLGFRAME, so the window with only WS_BORDER catches a test that accepts any
// one bit of it.
const SuitCase kSuitCases[] = {
    {"overlapped window", WS_OVERLAPPEDWINDOW, 0, false, false, true, 4, 4},
    {"modal dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, false,
     true, 6, 5},
    {"caption and border only", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false, false, true, 1, 1},
    {"no system menu", WS_POPUP | WS_CAPTION, 0, false, false, false, 0, 0},
    {"system menu without caption", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, false, false, false, 0,
     0},
    {"minimised", WS_OVERLAPPEDWINDOW, 0, true, false, false, 0, 0},
    {"disabled", WS_OVERLAPPEDWINDOW, 0, false, true, false, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, CaptionSuitability, ::testing::ValuesIn(kSuitCases));

TEST_F(CaptionIcon, FollowsTheActiveWindow) {
    set_flags(1, 0, 0);
    follow();
    RECT icon = icon_on_screen(hPeer);
    // Must hold first, or the later check that the icon is gone would pass without it ever having
    // been drawn.
    ASSERT_EQ(pixel(icon.left + 9, icon.top + 9), kCell);
    HWND second = activate_second_window();
    EXPECT_EQ(g.hWndActive, 0) << "left when deactivated";
    EXPECT_EQ(proc_of(hPeer), peer_class_proc());
    EXPECT_NE(pixel(icon.left + 9, icon.top + 9), kCell) << "the inactive caption has no icon";
    EXPECT_EQ(g.subclassedWindows, 0);

    follow();
    EXPECT_EQ(g.hWndActive, second);
    EXPECT_EQ(proc_of(second), active_proc());
    EXPECT_EQ(g.subclassedWindows, 1);

    // The library notices the destruction from the window's own messages; no follow() comes
    // between this and the checks.
    in_peer([&] { DestroyWindow(second); });
    EXPECT_EQ(g.hWndActive, 0);
    EXPECT_EQ(g.subclassedWindows, 0);
}

TEST_F(CaptionIcon, NoNewSubclassWhileTheMainProgramShowsAModalDialog) {
    set_flags(1, 0, 0);
    in_main([] { DLL_SETLAUNCHDISABLE(1); });
    follow();
    EXPECT_EQ(g.hWndActive, 0);
    in_main([] { DLL_SETLAUNCHDISABLE(0); });
    // The same window is accepted once the flag is cleared, which proves that the flag alone
    // caused the refusal above.
    follow();
    EXPECT_EQ(g.hWndActive, hPeer);
}

TEST_F(CaptionIcon, VerificationLeavesAWindowThatBecameUnsuitable) {
    set_flags(1, 0, 0);
    follow();
    // Clears the system-menu bit and keeps the other styles, so the window fails on that one
    // condition.
    in_peer([] { SetWindowLong(hPeer, GWL_STYLE, GetWindowLong(hPeer, GWL_STYLE) & ~WS_SYSMENU); });
    follow(0);
    EXPECT_EQ(g.hWndActive, hPeer) << "only the 2-second check verifies";
    follow(1);
    EXPECT_EQ(g.hWndActive, 0);
    EXPECT_EQ(proc_of(hPeer), peer_class_proc());
    EXPECT_EQ(g.subclassedWindows, 0);
}

TEST_F(CaptionIcon, LeftUnderAnotherSubclassItForwardsThroughProperties) {
    set_flags(1, 0, 0);
    follow();
    in_peer([] {
        otherPrev = proc_of(hPeer);
        SetWindowLong(hPeer, GWL_WNDPROC, (LONG)MakeProcInstance(OtherProc, 0));
    });
    HWND second = activate_second_window();
    EXPECT_EQ(g.hWndActive, 0);
    EXPECT_EQ(proc_of(hPeer), MakeProcInstance(OtherProc, 0)) << "nothing unchained";
    // The saved procedure address is split over two properties, low word in QXW and high word in
    // XWQ. An address 0x12345678 would be stored as 0x5678 and 0x1234, and both halves are needed
    // to forward a message.
    EXPECT_EQ(MAKELONG(GetProp(hPeer, "QXW"), GetProp(hPeer, "XWQ")), peer_class_proc());
    EXPECT_EQ(g.subclassedWindows, 1) << "still in a chain";

    // Messages still reach the window's own procedure.
    RECT r = rect_of(hPeer);
    // Besides testing the forwarding, this click makes hPeer the active window again, which the
    // next follow() relies on.
    click(r.left + 100, r.top + 100);
    EXPECT_EQ(presses_in(hPeer), 1u);

    // Taken back when the window is active again: the saved procedure comes from the properties.
    follow();
    EXPECT_EQ(g.hWndActive, hPeer);
    EXPECT_EQ(GetProp(hPeer, "QXW"), 0);
    EXPECT_EQ(GetProp(hPeer, "XWQ"), 0);
    // Had the library simply subclassed again on top, it would have saved OtherProc here.
    // OtherProc calls the library's procedure in turn, so messages would circle between the two
    // for ever.
    EXPECT_EQ(g.prevActiveWndProc, peer_class_proc());
    EXPECT_EQ(g.subclassedWindows, 1) << "counted once";

    // Left again and then destroyed while another window is active: no longer counted.
    in_peer([&] { SetActiveWindow(second); });
    EXPECT_EQ(g.hWndActive, 0);
    in_peer([] { DestroyWindow(hPeer); });
    EXPECT_EQ(g.subclassedWindows, 0);
}

TEST_F(CaptionIcon, DestroyedWhileActiveUnderAnotherSubclassIsNoLongerCounted) {
    set_flags(1, 0, 0);
    follow();
    in_peer([] {
        otherPrev = proc_of(hPeer);
        SetWindowLong(hPeer, GWL_WNDPROC, (LONG)MakeProcInstance(OtherProc, 0));
        // Destroyed with OtherProc still on top and no deactivation step in the test first. The
        // count must drop from the messages that come down the chain, without a follow().
        DestroyWindow(hPeer);
    });
    EXPECT_EQ(g.hWndActive, 0);
    EXPECT_EQ(g.subclassedWindows, 0);
}

// Another program put the window's first procedure back, cutting the library out; the window
// may also be gone by the next check.
class CaptionCutOut : public CaptionIcon, public ::testing::WithParamInterface<bool> {};

TEST_P(CaptionCutOut, TheCheckForgetsTheWindow) {
    const bool destroyed = GetParam();
    set_flags(1, 0, 0);
    follow();
    in_peer([=] {
        // From here on the library's procedure gets no message of this window, not even those of
        // its destruction. That is why the count stays at 1 until follow(1).
        SetWindowLong(hPeer, GWL_WNDPROC, (LONG)MakeProcInstance(RecordingProc, 0));
        if (destroyed) DestroyWindow(hPeer);
    });
    EXPECT_EQ(g.subclassedWindows, 1) << "not noticed before the check";
    follow(1);
    // For a living window the count goes from 1 to 0 as it is forgotten and back to 1 as it is
    // taken anew.
    EXPECT_EQ(g.subclassedWindows, destroyed ? 0 : 1) << "a living window is taken again";
    EXPECT_EQ(g.hWndActive, destroyed ? 0 : hPeer);
    if (!destroyed) {
        EXPECT_EQ(proc_of(hPeer), active_proc());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CaptionCutOut, ::testing::Bool());

struct IconClickCase {
    const char* what;
    MouseButton button;
    BYTE lb, mb, rb;
    WPARAM how;  // UM_INVOKEMENU posted, 0: none
};

class CaptionIconClick : public CaptionIcon, public ::testing::WithParamInterface<IconClickCase> {};

TEST_P(CaptionIconClick, OpensTheAssignedMenuAndSwallowsThePress) {
    const IconClickCase& c = GetParam();
    // Replaces the assignment made in SetUp. A button given 0 opens nothing, yet its press on the
    // icon is still swallowed.
    in_main([&] { DLL_SETBUTTONS(c.lb, c.mb, c.rb, 0, 0); });
    set_flags(1, 0, 0);
    follow();
    RECT icon = icon_on_screen(hPeer);
    click(icon.left + 9, icon.top + 9, c.button);

    std::vector<Seen> invoked = received(UM_INVOKEMENU, hMain);
    ASSERT_EQ(invoked.size(), c.how ? 1u : 0u) << c.what;
    if (c.how) {
        EXPECT_EQ(invoked[0].wParam, c.how) << c.what;
        EXPECT_EQ(invoked[0].lParam, 0) << c.what;
    }
    EXPECT_EQ(presses_in(hPeer), 0u) << c.what << ": swallowed";
    // The library reports the pressed icon box in screen coordinates, and does so for an
    // unassigned button too.
    RECT sticky;
    DLL_GETCAPTIONSTICKYRECT(&sticky);
    EXPECT_TRUE(EqualRect(&sticky, &icon)) << c.what;
}

// The first hex digit of the code names the menu and the last is 1 for the caption icon. The menu
// numbers do not map in order: 1 gives 0x01, 2 gives 0x21 and 3 gives 0x11.
const IconClickCase kIconClickCases[] = {
    {"left: launch menu", MouseButton::Left, 1, 2, 3, 0x01},
    {"middle: Options menu", MouseButton::Middle, 1, 2, 3, 0x21},
    {"right: Tasks menu", MouseButton::Right, 1, 2, 3, 0x11},
    {"left assigned the Options menu", MouseButton::Left, 2, 0, 0, 0x21},
    {"unassigned", MouseButton::Left, 0, 2, 3, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, CaptionIconClick, ::testing::ValuesIn(kIconClickCases));

TEST_F(CaptionIcon, PressOfTheOpenMenusHowIsSwallowed) {
    set_flags(1, 0, 0);
    follow();
    // 0x11 is what a right press on the icon would post with menu 3 assigned, so the click below
    // repeats the way the open menu was invoked.
    DLL_SETINVOKEDHOW(0x11);
    RECT icon = icon_on_screen(hPeer);
    click(icon.left + 9, icon.top + 9, MouseButton::Right);
    EXPECT_TRUE(received(UM_INVOKEMENU).empty());
    EXPECT_EQ(presses_in(hPeer), 0u);
}

TEST_F(CaptionIcon, DoubleClickOpensTheConfiguration) {
    set_flags(1, 0, 0);
    follow();
    RECT icon = icon_on_screen(hPeer);
    // Both presses must be swallowed and exactly one message posted for the pair. What the first
    // press does about UM_INVOKEMENU is not checked here.
    double_click(icon.left + 9, icon.top + 9, MouseButton::Right);
    ASSERT_EQ(received(UM_ICONDBLCLK, hMain).size(), 1u);
    EXPECT_EQ(received(UM_ICONDBLCLK)[0].wParam, 0);
    EXPECT_EQ(received(UM_ICONDBLCLK)[0].lParam, 0);
    EXPECT_EQ(presses_in(hPeer), 0u);
}

TEST_F(CaptionIcon, PressesElsewhereGoToTheWindow) {
    set_flags(1, 0, 0);
    follow();
    RECT r = rect_of(hPeer);
    click(r.left + 200, r.top + 12, MouseButton::Right);  // the caption beside the title
    click(r.left + 100, r.top + 100, MouseButton::Left);  // the client area
    EXPECT_TRUE(received(UM_INVOKEMENU).empty());
    EXPECT_EQ(presses_in(hPeer), 2u);
}

TEST_F(CaptionIcon, WithTheIconOffItsPlaceIsCaption) {
    set_flags(0, 1, 0);
    follow();
    ASSERT_EQ(g.hWndActive, hPeer) << "the clock alone subclasses";
    RECT icon = icon_on_screen(hPeer);
    EXPECT_NE(pixel(icon.left + 9, icon.top + 9), kCell);
    // The right button, because a left press on a caption starts the system's move loop.
    click(icon.left + 9, icon.top + 9, MouseButton::Right);
    EXPECT_TRUE(received(UM_INVOKEMENU).empty());
    EXPECT_EQ(presses_in(hPeer), 1u);
}

TEST_F(CaptionIcon, SwitchingBothOffLeavesTheWindowAndErasesTheIcon) {
    set_flags(1, 1, 0);
    follow();
    RECT icon = icon_on_screen(hPeer);
    ASSERT_EQ(pixel(icon.left + 9, icon.top + 9), kCell);

    // The clock is still on, so the window stays subclassed and only the icon has to go.
    set_flags(0, 1, 0);
    EXPECT_EQ(g.hWndActive, hPeer);
    EXPECT_NE(pixel(icon.left + 9, icon.top + 9), kCell) << "the frame was repainted";

    set_flags(1, 1, 0);
    EXPECT_EQ(pixel(icon.left + 9, icon.top + 9), kCell) << "and drawn again";

    set_flags(0, 0, 0);
    EXPECT_EQ(g.hWndActive, 0);
    EXPECT_EQ(proc_of(hPeer), peer_class_proc());
    EXPECT_NE(pixel(icon.left + 9, icon.top + 9), kCell);
}

// The clock: drawn at the caption's right end only when it fits beside the centred title.
class CaptionClock : public CaptionIcon {
  protected:
    void SetUp() override {
        CaptionIcon::SetUp();
        // The time is set before the clock is switched on and the window taken, so the very first
        // drawing has a time to show.
        in_main([] { DLL_UPDATETIME(k1305); });
        set_flags(0, 1, 0);
        follow();
    }
    static void set_title(const char* title) {
        in_peer([=] { SetWindowText(hPeer, title); });
    }
    // The caption's right part, between the centred title's place and the minimise box.
    static std::vector<DWORD> clock_area() {
        // Covers the 18 caption rows, from 40 pixels right of the centre to the two 19 pixel boxes
        // inside the 4 pixel frame. A window from x 100 to 340 gives columns 260 to 297. The order
        // of pixels is fixed, so two results can be compared directly.
        RECT w = rect_of(hPeer);
        std::vector<DWORD> bits;
        for (int y = w.top + 4; y < w.top + 22; ++y)
            for (int x = (w.left + w.right) / 2 + 40; x < w.right - 4 - 2 * 19; ++x)
                bits.push_back(pixel(x, y));
        return bits;
    }
    static size_t caption_text_pixels() {
        size_t n = 0;
        DWORD text = GetSysColor(COLOR_CAPTIONTEXT);
        // GetSysColor() returns a COLORREF, so its parts are repacked in the order pixel() uses
        // before comparing.
        DWORD rgb = pixel_rgb(GetRValue(text), GetGValue(text), GetBValue(text));
        for (DWORD p : clock_area()) n += p == rgb;
        return n;
    }
};

TEST_F(CaptionClock, DrawnWhenItFits) {
    EXPECT_GT(g.wLastClock, 0);
    EXPECT_GT(caption_text_pixels(), 0u);
}

TEST_F(CaptionClock, NewTimeReplacesTheOld) {
    std::vector<DWORD> at1305 = clock_area();
    in_main([] { DLL_UPDATETIME(k1311); });
    EXPECT_NE(clock_area(), at1305);
    in_main([] { DLL_UPDATETIME(k1305); });
    EXPECT_EQ(clock_area(), at1305) << "the old text is erased, not overdrawn";
}

TEST_F(CaptionClock, HiddenWhileTheTitleFillsTheCaptionAndBackWhenShorter) {
    set_title("A title much too long to leave room for a clock");
    EXPECT_EQ(g.wLastClock, 0);
    // Changing the title is enough to bring the clock back; neither a new time nor a follow() is
    // involved.
    set_title("Peer");
    EXPECT_GT(g.wLastClock, 0);
    EXPECT_GT(caption_text_pixels(), 0u);
}

struct TitleCase {
    const char* title;
    bool clock;
};

class CaptionClockTitle : public CaptionClock, public ::testing::WithParamInterface<TitleCase> {};

// The clock needs the caption's width beside the centred title on its right: its own width plus
// one caption box to spare.
TEST_P(CaptionClockTitle, ShownOnlyWithRoomBesideTheTitle) {
    set_title(GetParam().title);
    EXPECT_EQ(g.wLastClock != 0, GetParam().clock) << GetParam().title;
}

// The title is centred, so each added character takes only half its width from the clock's side.
// The twelve characters of the third title are already too many.
INSTANTIATE_TEST_SUITE_P(Table, CaptionClockTitle,
                         ::testing::Values(TitleCase{"", true}, TitleCase{"Peer", true},
                                           TitleCase{"Peer - A.TXT", false},
                                           TitleCase{"Peer - ABCDEFGHIJKLMNOPQ.TXT", false}));

TEST_F(CaptionClock, TimeIsKeptForTheNextWindow) {
    in_main([] { DLL_UPDATETIME(k1311); });
    activate_second_window();
    // The clock goes with the window that lost activation. After follow() the new window must show
    // 13:11 with no second DLL_UPDATETIME.
    EXPECT_EQ(g.wLastClock, 0);
    follow();
    EXPECT_EQ(g.time, k1311);
    EXPECT_GT(g.wLastClock, 0);
}

}  // namespace
