// Input: keyboard messages with Windows' lParam bits and characters through the US layout, the
// keyboard hook, key state, double clicks by time and distance, and the non-client mouse.
#include "unit/user/session_fixture.h"

using fixture::SessionTest;
using session::driver::MouseButton;

namespace {

// Globals rather than fixture members, because the lambdas without captures that create the
// windows and take the capture must reach them. SetUp assigns both anew for each test.
HWND g_win = 0, g_plain = 0;

class Input : public SessionTest {
  protected:
    // The base set-up runs first, then one task registers two classes that differ only in
    // CS_DBLCLKS and makes a window of each. Clearing the log comes last, since tests count
    // messages exactly and creating the windows logs some of its own.
    void SetUp() override {
        SessionTest::SetUp();
        looping_task([] {
            fixture::register_class("LOG", fixture::logging_proc, CS_DBLCLKS);
            fixture::register_class("NODBL", fixture::logging_proc, 0);
            // A borderless popup at the screen's origin has equal client and screen coordinates,
            // which lets the tests below use one set of numbers for both.
            g_win =
                CreateWindow("LOG", "w", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 1, nullptr);
            // Starts at x 300, clear of the first window's right edge at 200, so that a click
            // meant for one cannot land on the other.
            g_plain = CreateWindow("NODBL", "", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, 0, 0, 1,
                                   nullptr);
        });
        fixture::log().clear();
    }
    // Injects one transition, not a full stroke, and runs the session until idle, so that its
    // messages are in the log before the next key. Calling it twice with down set is how a test
    // makes an auto-repeat.
    void key(BYTE vk, bool down) {
        session::driver::key_event(vk, down);
        idle();
    }
    // Picks the logged messages of the given kinds in the order they arrived, whatever window they
    // went to. It returns copies, which stay valid when the log is cleared afterwards.
    std::vector<fixture::Logged> of(std::initializer_list<UINT> kinds) {
        std::vector<fixture::Logged> out;
        for (const fixture::Logged& e : fixture::log())
            if (std::find(kinds.begin(), kinds.end(), e.message) != kinds.end()) out.push_back(e);
        return out;
    }
};

// The casts give all elements one type, so that auto deduces an initializer_list of UINT, the
// parameter type of of().
constexpr auto kKeys = {UINT(WM_KEYDOWN),    UINT(WM_KEYUP),    UINT(WM_CHAR),
                        UINT(WM_SYSKEYDOWN), UINT(WM_SYSKEYUP), UINT(WM_SYSCHAR)};

}  // namespace

// The low word of lParam is the repeat count, here 1, and bits 16 to 23 hold the scan code, 0x1E
// for A. Bit 30 says the key was already down and bit 31 that it is going up: the repeat adds
// 0x40000000, and the release has both bits, which makes 0xC01E0001.
TEST_F(Input, KeyMessagesCarryRepeatScanPreviousAndTransitionBits) {
    key('A', true);
    key('A', true);  // auto-repeat
    key('A', false);
    std::vector<fixture::Logged> got = of(kKeys);
    // Down, character, down, character, up: the repeated press makes a character of its own, the
    // release none.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].message, WM_KEYDOWN);
    EXPECT_EQ(DWORD(got[0].lParam), 0x001E0001u);
    EXPECT_EQ(got[1].message, WM_CHAR);
    EXPECT_EQ(got[1].wParam, 'a');
    EXPECT_EQ(DWORD(got[2].lParam), 0x401E0001u);
    EXPECT_EQ(got[4].message, WM_KEYUP);
    EXPECT_EQ(DWORD(got[4].lParam), 0xC01E0001u);
}

// Each case presses the held keys, strokes one key and expects a single WM_CHAR. Ctrl keeps the
// low five bits of a letter: C is 0x43, which gives 3.
TEST_F(Input, CharactersFollowShiftCapsAndCtrl) {
    struct Case {
        std::vector<BYTE> held;
        BYTE vk;
        WPARAM ch;
    };
    const Case cases[] = {
        {{VK_SHIFT}, '1', '!'}, {{VK_SHIFT}, 'Q', 'Q'},      {{VK_CONTROL}, 'C', 3},
        {{}, VK_OEM_2, '/'},    {{VK_SHIFT}, VK_OEM_7, '"'}, {{}, VK_RETURN, '\r'},
    };
    for (const Case& c : cases) {
        fixture::log().clear();
        for (BYTE h : c.held) key(h, true);
        key(c.vk, true);
        key(c.vk, false);
        // Modifiers must come up again before the next case: a Ctrl left down after the C case
        // would still be held when the slash is typed.
        for (BYTE h : c.held) key(h, false);
        std::vector<fixture::Logged> chars = of({WM_CHAR});
        ASSERT_EQ(chars.size(), 1u) << int(c.vk);
        EXPECT_EQ(chars[0].wParam, c.ch) << int(c.vk);
    }
}

// Index 0 is the press of Alt itself, so F starts at 1. In 0x20210001 bit 29 is the context bit,
// set while Alt is down, and 0x21 is the scan code of F. The key message carries the virtual key,
// an upper-case F, while the character message has the lower-case f, as Shift is up.
TEST_F(Input, AltMakesSystemKeysWithTheContextBit) {
    key(VK_MENU, true);
    key('F', true);
    key('F', false);
    key(VK_MENU, false);
    std::vector<fixture::Logged> got = of(kKeys);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[1].message, WM_SYSKEYDOWN);
    EXPECT_EQ(got[1].wParam, 'F');
    EXPECT_EQ(DWORD(got[1].lParam), 0x20210001u);
    EXPECT_EQ(got[2].message, WM_SYSCHAR);
    EXPECT_EQ(got[2].wParam, 'f');
}

TEST_F(Input, ExtendedKeysAndKeyNamesFollowTheUsDriver) {
    key(VK_LEFT, true);
    std::vector<fixture::Logged> got = of(kKeys);
    // An arrow key makes no character, so the press is the only message. Bit 24 in its lParam
    // marks an extended key.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(DWORD(got[0].lParam), 0x014B0001u);
    struct Name {
        DWORD lParam;
        const char* text;
    };
    // The key name depends on flag bits as well as on the scan code. Bit 24 tells Delete from Num
    // Del, both scan code 0x53, and bit 25 asks for no distinction between left and right, which
    // turns Right Shift into Shift.
    const Name names[] = {{0x014B0001u, "Left"},   {0x001E0001u, "A"},
                          {0x003B0001u, "F1"},     {0x00360001u, "Right Shift"},
                          {0x02360001u, "Shift"},  {0x01530001u, "Delete"},
                          {0x00530001u, "Num Del"}};
    for (const Name& n : names) {
        char buf[32];
        GetKeyNameText(LONG(n.lParam), buf, sizeof buf);
        EXPECT_STREQ(buf, n.text);
    }
    // The high byte of the result is the shift state, 1 for Shift, and the low byte the virtual
    // key: the percent sign is Shift with the 5 key, 0x35.
    EXPECT_EQ(VkKeyScan('A'), 0x0141);
    EXPECT_EQ(VkKeyScan('%'), 0x0135);
    // Mode 0 maps a virtual key to its scan code, mode 1 a scan code back to the virtual key.
    EXPECT_EQ(MapVirtualKey('A', 0), 0x1E);
    EXPECT_EQ(MapVirtualKey(0x1E, 1), 'A');
    // ToAscii takes its modifiers from this array, where 0x80 marks a key as down, and not from
    // the keys injected above. It returns the number of characters made, so a result of 0 means
    // the key combination has none.
    BYTE state[256] = {};
    state[VK_SHIFT] = 0x80;
    DWORD ch = 0;
    EXPECT_EQ(ToAscii('2', 0x03, state, &ch, 0), 1);
    EXPECT_EQ(ch, DWORD('@'));
    // Ctrl alone makes control characters, Alt alone the plain one, both together none.
    state[VK_SHIFT] = 0;
    state[VK_CONTROL] = 0x80;
    EXPECT_EQ(ToAscii('S', 0x1F, state, &ch, 0), 1);
    EXPECT_EQ(ch, DWORD(0x13));
    state[VK_MENU] = 0x80;
    EXPECT_EQ(ToAscii('S', 0x1F, state, &ch, 0), 0);
    state[VK_CONTROL] = 0;
    EXPECT_EQ(ToAscii('S', 0x1F, state, &ch, 0), 1);
    EXPECT_EQ(ch, DWORD('s'));
}

namespace {

// Set by the test when it installs the hook, and read by the hook procedure to pass calls along
// the chain.
HHOOK g_hook = 0;
// A nonzero result discards the key message. A negative code must be passed on without acting on
// it, so it is tested first. The direction of the key is not looked at, hence both press and
// release of X are swallowed.
LRESULT eat_x(int code, WPARAM vk, LPARAM lParam) {
    if (code >= 0 && vk == 'X') return 1;
    return CallNextHookEx(g_hook, code, vk, lParam);
}

}  // namespace

// Two messages remain, the WM_KEYDOWN and WM_CHAR of Y. Y is never released, so both state
// functions must still report it down, whereas X has gone up again.
TEST_F(Input, KeyboardHookSeesKeysFirstAndMayDiscardThem) {
    task([] { g_hook = SetWindowsHookEx(WH_KEYBOARD, MakeProcInstance(eat_x, 1), 1, 0); });
    key('X', true);
    key('X', false);
    key('Y', true);
    std::vector<fixture::Logged> got = of(kKeys);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wParam, 'Y');
    EXPECT_EQ(GetAsyncKeyState('Y') & 0x8000, 0x8000);
    EXPECT_EQ(GetKeyState('Y') & 0x8000, 0x8000);
    EXPECT_EQ(GetKeyState('X') & 0x8000, 0);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndDistance) {
    struct Case {
        const char* name;
        bool dblclks_class;
        DWORD gap_ms;
        int dx;
        bool double_click;
    };
    // The first case meets all the conditions for a double click, and each of the others breaks
    // exactly one of them.
    const Case cases[] = {
        {"quick and close", true, 100, 0, true},
        {"too slow", true, 600, 0, false},
        {"too far", true, 100, 5, false},
        {"class without CS_DBLCLKS", false, 100, 0, false},
    };
    for (const Case& c : cases) {
        HWND target = c.dblclks_class ? g_win : g_plain;
        RECT r;
        GetWindowRect(target, &r);
        int x = r.left + 20, y = r.top + 20;
        // Separates the cases in time: 1000 ms is more than the 600 ms that the table counts as
        // too slow, so a case's first press cannot pair with the last press of the case before.
        session::driver::advance_clock(1000);
        fixture::log().clear();
        session::driver::mouse_button(MouseButton::Left, true, x, y);
        session::driver::mouse_button(MouseButton::Left, false, x, y);
        session::driver::advance_clock(c.gap_ms);
        session::driver::mouse_button(MouseButton::Left, true, x + c.dx, y);
        session::driver::mouse_button(MouseButton::Left, false, x + c.dx, y);
        idle();
        // The second press arrives either as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN or as a
        // plain WM_LBUTTONDOWN, so there are two messages in every case.
        std::vector<UINT> msgs = fixture::messages_of(target, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        EXPECT_EQ(msgs, (std::vector<UINT>{WM_LBUTTONDOWN, UINT(c.double_click ? WM_LBUTTONDBLCLK
                                                                               : WM_LBUTTONDOWN)}))
            << c.name;
    }
}

TEST_F(Input, CaptureGetsTheMouseEverywhereInClientCoordinates) {
    task([] { SetCapture(g_win); });
    // The point lies outside both windows, so only the capture can bring the move to g_win. Its
    // client origin is the screen's origin, hence x stays 400, beyond its width of 200.
    session::driver::mouse_move(400, 300);
    idle();
    std::vector<fixture::Logged> moves = of({WM_MOUSEMOVE});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().hwnd, g_win);
    EXPECT_EQ(LOWORD(moves.back().lParam), 400);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.y, 300);
}

// The press is in the caption of a window at 100,100. A non-client message has the hit-test code
// in wParam and the screen position in lParam, so x is the injected 250 and not an offset into the
// window. WM_SETCURSOR carries the same code in its low word.
TEST_F(Input, NonClientClicksCarryTheHitTestInScreenCoordinates) {
    HWND framed = 0;
    looping_task([&] {
        framed = CreateWindow("LOG", "framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                              0, 0, 1, nullptr);
    });
    fixture::log().clear();
    session::driver::mouse_button(MouseButton::Left, true, 250, 110);
    session::driver::mouse_button(MouseButton::Left, false, 250, 110);
    idle();
    std::vector<fixture::Logged> nc = of({WM_NCLBUTTONDOWN});
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].hwnd, framed);
    EXPECT_EQ(nc[0].wParam, HTCAPTION);
    EXPECT_EQ(LOWORD(nc[0].lParam), 250);
    std::vector<fixture::Logged> cursor = of({WM_SETCURSOR});
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(LOWORD(cursor[0].lParam), HTCAPTION);
}

TEST_F(Input, ClicksInChildWindowsTellTheirParents) {
    HWND child = 0, grandchild = 0;
    looping_task([&] {
        child =
            CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 100, g_win, 0, 1, nullptr);
        grandchild =
            CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, child, 0, 1, nullptr);
    });
    // Creating a child also sends WM_PARENTNOTIFY to its parent, so the log must be emptied before
    // the click for the count of two to hold.
    fixture::log().clear();
    // The grandchild starts at 20 + 10 = 30 on both axes, so 35,40 hits it. The notice then climbs
    // from parent to parent, each getting the point in its own client coordinates: x is 15 for the
    // child, y is 40 for g_win.
    session::driver::mouse_button(MouseButton::Right, true, 35, 40);
    session::driver::mouse_button(MouseButton::Right, false, 35, 40);
    idle();
    std::vector<fixture::Logged> notes = of({WM_PARENTNOTIFY});
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].hwnd, child);
    EXPECT_EQ(notes[0].wParam, WM_RBUTTONDOWN);
    EXPECT_EQ(LOWORD(notes[0].lParam), 15);  // 35 - 20 in the child's client area
    EXPECT_EQ(notes[1].hwnd, g_win);
    EXPECT_EQ(HIWORD(notes[1].lParam), 40);
    EXPECT_EQ(fixture::messages_of(grandchild, {WM_RBUTTONDOWN}).size(), 1u);
}

namespace {

// Answers every hit test with HTTRANSPARENT, which tells the system to try the windows underneath.
// Other messages are logged, so that a click that did arrive here would show up.
LRESULT see_through(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return fixture::logging_proc(h, m, w, l);
}

}  // namespace

TEST_F(Input, TransparentWindowsPassClicksToTheWindowBelowThem) {
    HWND glass = 0, under = 0;
    looping_task([&] {
        fixture::register_class("GLASS", see_through);
        glass = CreateWindow("GLASS", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, g_win, 0, 1,
                             nullptr);
        under =
            CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 20, 20, 50, 50, g_win, 0, 1, nullptr);
    });
    ASSERT_EQ(GetWindow(glass, GW_HWNDNEXT), under);  // the glass lies above
    fixture::log().clear();
    // In g_win the glass covers 10 to 110 and the window under it 20 to 70, on both axes. The
    // first point is in both and goes to the lower sibling, the second only in the glass and falls
    // through to the parent.
    for (POINT p : {POINT{30, 30}, POINT{90, 90}}) {
        session::driver::mouse_button(MouseButton::Left, true, p.x, p.y);
        session::driver::mouse_button(MouseButton::Left, false, p.x, p.y);
        session::driver::advance_clock(1000);
    }
    EXPECT_EQ(fixture::messages_of(under, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_EQ(fixture::messages_of(g_win, {WM_LBUTTONDOWN}).size(), 1u);  // nothing else below
    EXPECT_TRUE(fixture::messages_of(glass, {WM_LBUTTONDOWN}).empty());
}
