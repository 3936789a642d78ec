// The non-client area: hit testing of frame, caption and boxes, the caption's colours, and what
// the mouse does there (moving, sizing, minimizing, maximizing, closing).
#include "gdi/screen.h"
#include "unit/user/session_fixture.h"
#include "user/extension_points.h"

using fixture::pixel;
using fixture::SessionTest;
using session::driver::MouseButton;

namespace {

// The window under test, 100,100 to 400,300 on the screen, made anew by SetUp. It is global
// because the plain function pointers and the lambdas without captures below have to name it.
HWND g_framed = 0;

class NonClient : public SessionTest {
  protected:
    // The window is created last and visible, so each test starts with it active, its caption in
    // the active colours. The coordinates written out in the tests all rest on this position and
    // size.
    void SetUp() override {
        SessionTest::SetUp();
        looping_task([] {
            fixture::register_class("LOG");
            g_framed = CreateWindow("LOG", "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    300, 200, 0, 0, 1, nullptr);
        });
    }
    // Injects press and release together and only then runs the session, so the release is already
    // waiting when the press is handled. Tests that look at the state in between inject the two
    // halves themselves.
    void click(int x, int y) {
        session::driver::mouse_button(MouseButton::Left, true, x, y);
        session::driver::mouse_button(MouseButton::Left, false, x, y);
        idle();
    }
    // Runs the session after each step, so that the press has been handled before the pointer
    // moves. The stop halfway gives the move or size loop more than one position to follow, and
    // the release comes at the end point itself.
    void drag(POINT from, POINT to) {
        session::driver::mouse_button(MouseButton::Left, true, from.x, from.y);
        idle();
        session::driver::mouse_move((from.x + to.x) / 2, (from.y + to.y) / 2);
        idle();
        session::driver::mouse_move(to.x, to.y);
        idle();
        session::driver::mouse_button(MouseButton::Left, false, to.x, to.y);
        idle();
    }
    // Asks afresh on every call, in screen coordinates, so the result is the position after the
    // latest drag or click.
    RECT rect() {
        RECT r;
        GetWindowRect(g_framed, &r);
        return r;
    }
};

}  // namespace

TEST_F(NonClient, HitTestNamesEveryPartOfTheFrame) {
    // Window 100,100-400,300; frame 4, caption 19 below it, boxes 18 wide.
    struct Case {
        POINT pt;
        LRESULT hit;
    };
    // The boxes span x 104 to 122, 360 to 378 and 378 to 396. The point 102,290 lies in the left
    // band but above the bottom band, which starts at 296, and still counts as a corner: corners
    // reach further along the edge than the frame is thick. The point 50,50 is outside the window,
    // which is asked all the same.
    const Case cases[] = {
        {{250, 110}, HTCAPTION},   {{110, 110}, HTSYSMENU},     {{390, 110}, HTMAXBUTTON},
        {{372, 110}, HTMINBUTTON}, {{100, 100}, HTTOPLEFT},     {{250, 101}, HTTOP},
        {{399, 200}, HTRIGHT},     {{399, 299}, HTBOTTOMRIGHT}, {{102, 290}, HTBOTTOMLEFT},
        {{250, 200}, HTCLIENT},    {{50, 50}, HTNOWHERE},
    };
    for (const Case& c : cases) {
        // A value that no expected code has, so a message that never got its answer fails the
        // comparison.
        LRESULT hit = -99;
        task([&] { hit = SendMessage(g_framed, WM_NCHITTEST, 0, MAKELPARAM(c.pt.x, c.pt.y)); });
        EXPECT_EQ(hit, c.hit) << c.pt.x << "," << c.pt.y;
    }
    RECT client;
    GetClientRect(g_framed, &client);
    EXPECT_EQ(client.right, 300 - 2 * 4);
    EXPECT_EQ(client.bottom, 200 - 2 * 4 - 19);
}

TEST_F(NonClient, CaptionShowsTheActiveAndInactiveColours) {
    EXPECT_EQ(pixel(200, 108), 0x00000080u);  // active caption, left of the title text
    // Creating a second visible window takes the activation away. It starts at x 450, right of the
    // first window's edge at 400, so it cannot cover the pixels sampled below.
    looping_task([] {
        CreateWindow("LOG", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 450, 300, 150, 100, 0, 0, 1,
                     nullptr);
    });
    EXPECT_EQ(pixel(200, 108), 0x00FFFFFFu);  // inactive
    EXPECT_EQ(pixel(100, 150), 0x00000000u);  // the frame's outer line
    EXPECT_EQ(pixel(102, 150), 0x00C0C0C0u);  // the sizing band
}

TEST_F(NonClient, DraggingTheCaptionMovesTheWindow) {
    // The pointer goes 50 right and 40 down, and the window by the same amounts from 100,100. The
    // right edge at 450 shows that the width of 300 was kept.
    drag({250, 110}, {300, 150});
    RECT r = rect();
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right, 450);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(NonClient, DraggingACornerSizesWithinTheTrackingLimits) {
    // The corner is grabbed at its last pixel, and right and bottom are exclusive, so the edges
    // end up one past the pointer: 449 gives 450 and 319 gives 320. The opposite corner stays
    // where it was.
    drag({399, 299}, {449, 319});
    RECT r = rect();
    EXPECT_EQ(r.right, 450);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_EQ(r.left, 100);
    // Following the pointer all the way would leave a window of 21 by 21, so both dimensions must
    // stop at the system's minimum.
    drag({449, 319}, {120, 120});  // far past the minimum
    r = rect();
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
}

TEST_F(NonClient, EscapeCancelsAMove) {
    session::driver::mouse_button(MouseButton::Left, true, 250, 110);
    idle();
    session::driver::mouse_move(330, 190);
    idle();
    // Escape comes while the button is still down, after the pointer has gone 80 pixels each way.
    // The release that follows must then no longer count as the end of a move.
    session::driver::key_event(VK_ESCAPE, true);
    session::driver::key_event(VK_ESCAPE, false);
    session::driver::mouse_button(MouseButton::Left, false, 330, 190);
    idle();
    EXPECT_EQ(rect().left, 100);
    EXPECT_EQ(rect().top, 100);
}

TEST_F(NonClient, BoxesAndDoubleClicksMinimizeMaximizeAndClose) {
    click(390, 110);
    EXPECT_TRUE(IsZoomed(g_framed));
    session::driver::advance_clock(1000);
    // The maximized window reaches the top of the screen, so its caption is at y 5 now. Both
    // presses are injected without advancing the clock, which makes them a double click.
    session::driver::mouse_button(MouseButton::Left, true, 300, 5);
    session::driver::mouse_button(MouseButton::Left, false, 300, 5);
    session::driver::mouse_button(MouseButton::Left, true, 300, 5);
    session::driver::mouse_button(MouseButton::Left, false, 300, 5);
    idle();
    EXPECT_FALSE(IsZoomed(g_framed));  // a double click on the caption restores
    EXPECT_EQ(rect().left, 100);
    session::driver::advance_clock(1000);
    click(372, 110);
    EXPECT_TRUE(IsIconic(g_framed));
    // Brings the window back to 100,100, because the next step aims at the system-menu box there
    // and an icon has none.
    task([] { ShowWindow(g_framed, SW_RESTORE); });
    session::driver::advance_clock(1000);
    session::driver::mouse_button(MouseButton::Left, true, 110, 110);
    session::driver::mouse_button(MouseButton::Left, false, 110, 110);
    session::driver::mouse_button(MouseButton::Left, true, 110, 110);
    session::driver::mouse_button(MouseButton::Left, false, 110, 110);
    idle();
    EXPECT_FALSE(IsWindow(g_framed));  // a double click on the system-menu box closes
}

// A press on the maximize or minimize box shows it pressed while the pointer stays on it; only a
// release on the box runs its command, so a press dragged off it does nothing.
TEST_F(NonClient, CaptionBoxesActOnTheReleaseOverThem) {
    // The box positions are worked out from the system metrics, counting from the right edge at
    // 400. With a frame of 4 and boxes 18 wide, the maximize box starts at 378 and the minimize
    // box at 360.
    int f = GetSystemMetrics(SM_CXFRAME), box = GetSystemMetrics(SM_CXSIZE);
    struct Case {
        POINT on;
        int box_left;
        bool (*done)();
    } cases[] = {
        {{390, 110}, 400 - f - box, [] { return IsZoomed(g_framed) != 0; }},
        {{372, 110}, 400 - f - 2 * box, [] { return IsIconic(g_framed) != 0; }},
    };
    for (const Case& c : cases) {
        auto corner = [&] { return pixel(c.box_left + 3, 100 + f); };  // its top line
        // Sampled before the press and kept, because it is also what the corner must return to
        // when the pointer leaves the box with the button still down.
        const std::uint32_t up = corner();
        session::driver::mouse_button(MouseButton::Left, true, c.on.x, c.on.y);
        idle();
        EXPECT_EQ(up, 0x00FFFFFFu) << c.on.x;
        EXPECT_EQ(corner(), 0x00808080u) << c.on.x;  // pressed: the shadow line
        session::driver::mouse_move(200, 250);
        idle();
        EXPECT_EQ(corner(), up) << c.on.x;
        session::driver::mouse_button(MouseButton::Left, false, 200, 250);
        idle();
        EXPECT_FALSE(c.done()) << c.on.x;
        // The next press is at the same point as the first one. Without this gap the two would
        // make a double click instead of a fresh press.
        session::driver::advance_clock(1000);
        session::driver::mouse_button(MouseButton::Left, true, c.on.x, c.on.y);
        idle();
        // Leaving the box and coming back must press it again, since the button was held all the
        // time, and the release there then runs the command.
        session::driver::mouse_move(200, 250);
        idle();
        session::driver::mouse_move(c.on.x, c.on.y);
        idle();
        EXPECT_EQ(corner(), 0x00808080u) << c.on.x;
        session::driver::mouse_button(MouseButton::Left, false, c.on.x, c.on.y);
        idle();
        EXPECT_TRUE(c.done()) << c.on.x;
        // The next case needs the window at its normal place again, as its pointer positions and
        // box offsets are fixed numbers.
        task([] { ShowWindow(g_framed, SW_RESTORE); });
        session::driver::advance_clock(1000);
    }
}

// A title too long for its caption shows its beginning: two narrow windows whose titles differ
// only past what fits show the same caption.
TEST_F(NonClient, TooLongTitleShowsItsBeginning) {
    HWND a = 0, b = 0;
    looping_task([&] {
        a = CreateWindow("LOG", "Notepad - (Untitled) and more", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         420, 20, 130, 100, 0, 0, 1, nullptr);
        // Created last, so this window is the active one. It has the same x and width as the
        // first, so equal columns of the two captions can be compared, 130 rows apart.
        b = CreateWindow("LOG", "Notepad - (Untitled) and so on", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                         420, 150, 130, 100, 0, 0, 1, nullptr);
    });
    ASSERT_TRUE(a && b);
    int f = GetSystemMetrics(SM_CXFRAME), box = GetSystemMetrics(SM_CXSIZE);
    // The first window is inactive (black text), the second active (white text).
    int differing = 0, text = 0;
    // Scans only the title's own area, between the system-menu box on the left and the two boxes
    // on the right, keeping off the caption's edges. With a frame of 4 and boxes of 18 that is x
    // 443 to 508.
    for (int y = f + 2; y < f + GetSystemMetrics(SM_CYCAPTION) - 3; ++y)
        for (int x = 420 + f + box + 1; x < 550 - f - 2 * box - 1; ++x) {
            // Each caption is tested for its own text colour, so the comparison is about the shape
            // of the letters and not about colours that differ anyway.
            bool in_a = pixel(x, 20 + y) == 0x00000000u, in_b = pixel(x, 150 + y) == 0x00FFFFFFu;
            differing += in_a != in_b;
            text += in_b;
        }
    // Guards the next check: two captions without any text would also show no difference.
    EXPECT_GT(text, 0);
    EXPECT_EQ(differing, 0);
}

TEST_F(NonClient, AltF4ClosesTheActiveWindow) {
    // Alt is held around F4, so F4 arrives as a system key, which default processing turns into
    // the close command. The window lets the close through, after which its handle is no longer
    // valid.
    session::driver::key_event(VK_MENU, true);
    session::driver::key_event(VK_F4, true);
    session::driver::key_event(VK_F4, false);
    session::driver::key_event(VK_MENU, false);
    idle();
    EXPECT_FALSE(IsWindow(g_framed));
}

namespace {

// Filled by the handler below, which the test plugs into the session. It keeps the command and its
// lParam, the two values the cases compare.
std::vector<std::pair<WPARAM, LPARAM>> g_menu_commands;
void record_menu_command(HWND, WPARAM cmd, LPARAM lParam) {
    g_menu_commands.push_back({cmd, lParam});
}

}  // namespace

TEST_F(NonClient, MenuCommandsReachThePluggedInMenuCode) {
    session::user::set_menu_command_handler(record_menu_command);
    struct Case {
        const char* name;
        std::vector<std::pair<BYTE, bool>> keys;
        std::vector<std::pair<WPARAM, LPARAM>> expected;
    };
    // The lParam tells how the menu was asked for: 0 for a lone Alt or F10, otherwise the
    // character typed with Alt, in lower case for a letter. Each list has just one entry, so
    // letting go of Alt after a combination must not report a lone Alt as well.
    const Case cases[] = {
        {"Alt alone opens the menu bar", {{VK_MENU, true}, {VK_MENU, false}}, {{SC_KEYMENU, 0}}},
        {"Alt+Space opens the system menu",
         {{VK_MENU, true}, {VK_SPACE, true}, {VK_SPACE, false}, {VK_MENU, false}},
         {{SC_KEYMENU, ' '}}},
        {"Alt+letter picks a menu by its mnemonic",
         {{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}},
         {{SC_KEYMENU, 'f'}}},
        {"F10 opens the menu bar", {{VK_F10, true}, {VK_F10, false}}, {{SC_KEYMENU, 0}}},
    };
    for (const Case& c : cases) {
        g_menu_commands.clear();
        for (auto [vk, down] : c.keys) session::driver::key_event(vk, down);
        idle();
        EXPECT_EQ(g_menu_commands, c.expected) << c.name;
    }
    g_menu_commands.clear();
    // A single click on the system-menu box is reported as SC_MOUSEMENU, where the keys gave
    // SC_KEYMENU.
    click(110, 110);
    ASSERT_EQ(g_menu_commands.size(), 1u);
    EXPECT_EQ(g_menu_commands[0].first, SC_MOUSEMENU);
    // Unplugs the recorder, so that it is not left in place when the test ends.
    session::user::set_menu_command_handler(nullptr);
}

namespace {

// The answer of guarded_icon to WM_QUERYOPEN. It starts out false and the test turns it on
// halfway.
bool g_allow_open = false;
// A zero answer to WM_QUERYOPEN keeps an icon from being opened. Everything else gets the default
// treatment, so the double click itself is handled as for an ordinary window.
LRESULT guarded_icon(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_QUERYOPEN) return g_allow_open;
    return DefWindowProc(h, m, w, l);
}

}  // namespace

TEST_F(NonClient, DoubleClickingAnIconAsksWhetherItMayOpen) {
    HWND icon = 0;
    looping_task([&] {
        fixture::register_class("GUARD", guarded_icon);
        icon = CreateWindow("GUARD", "Guarded", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MINIMIZE, 0,
                            0, 200, 100, 0, 0, 1, nullptr);
    });
    ASSERT_TRUE(IsIconic(icon));
    RECT r;
    // The system chooses where an icon goes, so its place is read back instead of taken from the
    // coordinates passed to CreateWindow.
    GetWindowRect(icon, &r);
    auto double_click = [&] {
        // Both attempts click the same spot. The pause keeps the first press of the second attempt
        // from pairing with the presses of the first.
        session::driver::advance_clock(1000);
        for (int i = 0; i < 2; ++i) {
            session::driver::mouse_button(MouseButton::Left, true, r.left + 10, r.top + 10);
            session::driver::mouse_button(MouseButton::Left, false, r.left + 10, r.top + 10);
        }
        idle();
    };
    double_click();
    EXPECT_TRUE(IsIconic(icon));
    g_allow_open = true;
    double_click();
    EXPECT_FALSE(IsIconic(icon));
}

TEST_F(NonClient, SetWindowTextRedrawsTheCaption) {
    // Looks along one row, from right of the system-menu box, which ends at 122, to left of the
    // minimize box, which starts at 360. The window is active, so white in that stretch can only
    // be the title.
    auto caption_has_text = [] {
        for (int x = 130; x < 350; ++x)
            if (pixel(x, 113) == 0x00FFFFFFu) return true;  // title text on the blue caption
        return false;
    };
    EXPECT_TRUE(caption_has_text());
    task([] { SetWindowText(g_framed, ""); });
    EXPECT_FALSE(caption_has_text());
    task([] { SetWindowText(g_framed, "Back again"); });
    EXPECT_TRUE(caption_has_text());
}

namespace {

// One list for all three hooks, so that it shows their order as well as the calls themselves.
std::vector<std::string> g_scroll_calls;
void scroll_paint(HWND, HDC) {
    g_scroll_calls.push_back("paint");
}
// Notes which bar was pressed and returns at once, without following the mouse. The vertical bar
// is SB_VERT, which is 1.
void scroll_track(HWND, int bar, POINT) {
    g_scroll_calls.push_back("track " + std::to_string(bar));
}
void scroll_destroy(HWND) {
    g_scroll_calls.push_back("destroy");
}

}  // namespace

TEST_F(NonClient, WindowScrollBarsArePaintedTrackedAndForgottenByThePluggedInCode) {
    session::user::set_scroll_bar_hooks({scroll_paint, scroll_track, scroll_destroy});
    HWND scrolled = 0;
    looping_task([&] {
        scrolled = CreateWindow("LOG", "s", WS_OVERLAPPED | WS_VISIBLE | WS_VSCROLL, 450, 100, 150,
                                150, 0, 0, 1, nullptr);
    });
    ASSERT_FALSE(g_scroll_calls.empty());
    EXPECT_EQ(g_scroll_calls.back(), "paint");  // with the frame, as the window showed
    g_scroll_calls.clear();
    RECT c;
    GetClientRect(scrolled, &c);
    // The scroll bar lies outside the client area, so the point is built from it: 10 below its
    // top, converted to screen coordinates, and then moved 5 past its right edge.
    POINT bar{0, 10};
    ClientToScreen(scrolled, &bar);
    bar.x += c.right + 5;  // just right of the client area
    click(bar.x, bar.y);
    task([&] { DestroyWindow(scrolled); });
    // The comparison is exact, so neither the click nor the destruction may call for another
    // painting of the bar.
    EXPECT_EQ(g_scroll_calls, (std::vector<std::string>{"track 1", "destroy"}));
    // An empty set of hooks takes the three functions out again.
    session::user::set_scroll_bar_hooks({});
}

// A window that repaints its frame when clicked (as Program Manager's groups do on becoming the
// active group): the repaint comes while the move loop runs.
LRESULT repaint_on_click(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This only marks the frame as invalid, without RDW_UPDATENOW, and must come before
    // DefWindowProc, which does not return until its move loop is over.
    if (msg == WM_NCLBUTTONDOWN) RedrawWindow(hwnd, nullptr, 0, RDW_FRAME | RDW_INVALIDATE);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Nothing of the drag frame may stay behind on the fresh pixels of a click on a caption.
TEST_F(NonClient, ClickingACaptionLeavesNoDragFrame) {
    HWND clicked = 0;
    looping_task([&] {
        fixture::register_class("REPAINT", repaint_on_click);
        // Has the same rectangle as the fixture's window and covers it, so the coordinates used
        // elsewhere apply here too.
        clicked = CreateWindow("REPAINT", "Clicked", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                               300, 200, 0, 0, 1, nullptr);
    });
    // Collects the four-pixel bands of the frame on all sides: eight pixels for each of the 200
    // rows, then eight for each of the 300 columns. The corners come twice, which does no harm as
    // both snapshots are taken the same way.
    auto frame_pixels = [] {
        std::vector<std::uint32_t> out;
        for (int y = 100; y < 300; ++y)
            for (int x : {100, 101, 102, 103, 396, 397, 398, 399}) out.push_back(pixel(x, y));
        for (int x = 100; x < 400; ++x)
            for (int y : {100, 101, 102, 103, 296, 297, 298, 299}) out.push_back(pixel(x, y));
        return out;
    };
    std::vector<std::uint32_t> before = frame_pixels();
    session::driver::mouse_button(MouseButton::Left, true, 250, 110);
    idle();  // the repaint is handled before the button comes up
    session::driver::mouse_button(MouseButton::Left, false, 250, 110);
    idle();
    // Compares the two snapshots pixel by pixel, so a single stray line left in the bands fails
    // the test.
    EXPECT_EQ(before, frame_pixels());
    RECT r;
    GetWindowRect(clicked, &r);
    EXPECT_EQ(r.left, 100);  // a click is no move
    EXPECT_EQ(r.top, 100);
}
