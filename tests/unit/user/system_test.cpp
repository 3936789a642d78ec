// System services of the window system: colours and metrics, the caret's blink on the virtual
// clock, the cursor a window's class asks for, MessageBeep and ending the session.
#include "gdi/screen.h"
#include "unit/user/session_fixture.h"

using fixture::SessionTest;

namespace {

// Pixels lie row by row, so the index is y times the width plus x: on a 640-wide screen (50, 50)
// is entry 32050. There is no bounds check, so callers must pass points that are on the screen.
std::uint32_t pixel(int x, int y) {
    const auto& s = session::gdi::screen();
    return s.pixels[size_t(y) * size_t(s.width) + size_t(x)];
}

}  // namespace

TEST_F(SessionTest, SystemColoursAndMetricsStartAtTheWindowsDefaults) {
    struct Colour {
        int index;
        COLORREF value;
    };
    // RGB() keeps red in the low byte, so RGB(0, 0, 128) is 0x00800000. The values from pixel()
    // have red and blue the other way round, and the two forms can't be compared directly.
    const Colour colours[] = {{COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                              {COLOR_WINDOW, RGB(255, 255, 255)},
                              {COLOR_BTNFACE, RGB(192, 192, 192)},
                              {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                              {COLOR_HIGHLIGHT, RGB(0, 0, 128)}};
    for (const Colour& c : colours) EXPECT_EQ(GetSysColor(c.index), c.value) << c.index;
    // An index with no colour gives 0, which is also the value of black; the result alone can't
    // tell the two apart.
    EXPECT_EQ(GetSysColor(21), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(999), 0);
    EXPECT_EQ(GetDoubleClickTime(), 500);
}

TEST_F(SessionTest, SetSysColorsTellsEveryTopLevelWindowAndRepaints) {
    HWND w = 0;
    // The window's task stays in its message loop, since a task whose body returns loses its
    // windows. The colour change then comes from a second task.
    looping_task([&] {
        // The brush is a system colour index plus one rather than a real brush handle, so the
        // background follows later changes to COLOR_WINDOW.
        fixture::register_class("LOG", fixture::logging_proc, 0, HBRUSH(COLOR_WINDOW + 1));
        w = CreateWindow("LOG", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
    });
    EXPECT_EQ(pixel(50, 50), 0x00FFFFFFu);
    fixture::log().clear();
    task([] {
        int index = COLOR_WINDOW;
        COLORREF yellow = RGB(255, 255, 0);
        SetSysColors(1, &index, &yellow);
    });
    // The log was cleared after creation, so the count covers just this one colour change.
    EXPECT_EQ(fixture::messages_of(w, {WM_SYSCOLORCHANGE}).size(), 1u);
    EXPECT_EQ(pixel(50, 50), 0x00FFFF00u);
}

TEST_F(SessionTest, CaretBlinksOnTheVirtualClockAndHidesForPainting) {
    HWND w = 0;
    looping_task([&] {
        fixture::register_class("LOG", fixture::logging_proc, 0, HBRUSH(COLOR_WINDOW + 1));
        w = CreateWindow("LOG", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
        // Paints the white background first, so that the caret has known pixels to invert.
        UpdateWindow(w);
        // The caret is 2 wide and 10 high; at (10, 10) it covers columns 10 and 11, rows 10 to 19.
        // A new caret is hidden until ShowCaret.
        CreateCaret(w, 0, 2, 10);
        SetCaretPos(10, 10);
        ShowCaret(w);
    });
    EXPECT_EQ(GetCaretBlinkTime(), 530);
    EXPECT_EQ(pixel(10, 10), 0x00000000u);  // shown: the white background inverted
    // Each 530 ms step flips the caret once: inverted at 0, plain at 530, inverted again at 1060.
    session::driver::advance_clock(530);
    EXPECT_EQ(pixel(10, 10), 0x00FFFFFFu);
    session::driver::advance_clock(530);
    EXPECT_EQ(pixel(10, 10), 0x00000000u);
    task([&] { HideCaret(w); });
    // 2000 ms spans three whole blink periods, so a hidden caret that still blinked would have had
    // several chances to draw itself.
    session::driver::advance_clock(2000);
    EXPECT_EQ(pixel(10, 10), 0x00FFFFFFu);
    task([&] {
        ShowCaret(w);
        // Moving a shown caret has to restore the old spot, and DestroyCaret the new one; the two
        // pixel checks after the task cover one each.
        SetCaretPos(50, 50);
        POINT p;
        GetCaretPos(&p);
        EXPECT_EQ(p.x, 50);
        DestroyCaret();
    });
    EXPECT_EQ(pixel(10, 10), 0x00FFFFFFu);
    EXPECT_EQ(pixel(50, 50), 0x00FFFFFFu);
}

TEST_F(SessionTest, SetCursorMessageChoosesTheClassCursorAndBeepsOnErrors) {
    HWND enabled = 0, disabled = 0;
    looping_task([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = fixture::logging_proc;
        wc.hInstance = 1;
        wc.hCursor = 0x2222;
        wc.lpszClassName = "CUR";
        RegisterClass(&wc);
        enabled = CreateWindow("CUR", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 1, nullptr);
        disabled = CreateWindow("CUR", "", WS_POPUP | WS_VISIBLE | WS_DISABLED, 200, 0, 100, 100, 0,
                                0, 1, nullptr);
    });
    // (50, 50) falls in the enabled window, whose procedure hands WM_SETCURSOR on to
    // DefWindowProc, which picks the class cursor.
    session::driver::mouse_move(50, 50);
    idle();
    EXPECT_EQ(session::driver::current_cursor(), 0x2222);
    unsigned beeps = session::driver::beep_count();
    // The disabled window spans x 200 to 299, so 250 hits it. Press and release together must add
    // one beep, not two.
    session::driver::mouse_button(session::driver::MouseButton::Left, true, 250, 50);
    session::driver::mouse_button(session::driver::MouseButton::Left, false, 250, 50);
    idle();
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_TRUE(fixture::messages_of(disabled, {WM_LBUTTONDOWN}).empty());
}

namespace {

// Logs like logging_proc, but answers WM_QUERYENDSESSION with FALSE, which vetoes the end of the
// session.
LRESULT refusing_end(HWND h, UINT m, WPARAM w, LPARAM l) {
    fixture::log().push_back({h, m, w, l});
    if (m == WM_QUERYENDSESSION) return FALSE;
    return DefWindowProc(h, m, w, l);
}

}  // namespace

TEST_F(SessionTest, ExitWindowsAsksEveryWindowAndAnyMayRefuse) {
    HWND willing = 0, refusing = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        fixture::register_class("NO", refusing_end);
        willing = CreateWindow("LOG", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 1, nullptr);
        refusing = CreateWindow("NO", "", WS_POPUP | WS_VISIBLE, 20, 0, 10, 10, 0, 0, 1, nullptr);
    });
    // Starts as TRUE so that the FALSE checked below must come from ExitWindows.
    BOOL result = TRUE;
    task([&] { result = ExitWindows(0, 0); });
    EXPECT_FALSE(result);
    EXPECT_TRUE(session::driver::is_running());
    // With the vetoing window gone the next attempt can succeed. The log is cleared afterwards to
    // drop the messages of the refused attempt.
    task([&] { DestroyWindow(refusing); });
    fixture::log().clear();
    task([&] { ExitWindows(EW_RESTARTWINDOWS, 0); });
    EXPECT_EQ(fixture::messages_of(willing, {WM_QUERYENDSESSION, WM_ENDSESSION}),
              (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION}));
    EXPECT_FALSE(session::driver::is_running());
    EXPECT_TRUE(session::driver::end_requested());
    EXPECT_TRUE(session::driver::restart_requested());
}

TEST_F(SessionTest, DesktopShowsItsPatternOverTheBackgroundColour) {
    EXPECT_EQ(pixel(600, 5), 0x00C0C0C0u);
    // 0xAA is 10101010 and 0x55 is 01010101, so rows alternate: side-by-side pixels differ, while
    // a step of one right and one down lands on the same colour.
    const BYTE checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    session::driver::set_desktop_pattern(checker);
    idle();
    EXPECT_NE(pixel(600, 5), pixel(601, 5));
    EXPECT_EQ(pixel(600, 5), pixel(601, 6));
    // The pattern may use two colours only, the desktop background and black. Which of the two
    // pixels gets which is left open.
    for (int x : {600, 601}) {
        std::uint32_t p = pixel(x, 5);
        EXPECT_TRUE(p == 0x00C0C0C0u || p == 0x00000000u) << std::hex << p;
    }
    session::driver::set_desktop_pattern(nullptr);
    idle();
    EXPECT_EQ(pixel(601, 5), 0x00C0C0C0u);
}
