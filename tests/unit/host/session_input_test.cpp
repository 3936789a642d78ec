// Input as scripts give it, seen by a program's window: combos in order, typing through the US
// layout, and mouse actions with modifier keys held.
#include "host/session_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "harness/harness.h"
#include "host/programs.h"
#include "win16/windows.h"

namespace {

// Holds one window message as the tests compare it. lParam is dropped, so mouse positions are not
// checked, and the defaulted comparison lets whole lists be matched with EXPECT_EQ.
struct Logged {
    UINT message;
    WPARAM wParam;
    bool operator==(const Logged&) const = default;
};

// What the recording window received; written on its task, read while the session is idle.
std::vector<Logged> g_log;

// Logs the input messages and still hands them to DefWindowProc, so the window behaves as an
// ordinary one while it is being watched.
LRESULT RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // Windows sends the WM_SYSKEY forms for keys used with Alt held. Logging both forms under
        // the plain message lets a test compare one sequence whichever form arrives.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            g_log.push_back({WM_KEYDOWN, wParam});
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            g_log.push_back({WM_KEYUP, wParam});
            break;
        case WM_CHAR:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            g_log.push_back({msg, wParam});
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RecorderMain(HINSTANCE hInstance, const std::string&) {
    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    // Without this class style the second press of a double click would arrive as another
    // WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "Recorder";
    if (!RegisterClass(&wc)) return;
    HWND hwnd = CreateWindow("Recorder", "Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                             480, 0, 0, hInstance, NULL);
    // Keyboard messages go to the window with the focus, so the log would miss the keys without
    // this.
    SetFocus(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // WM_CHAR is made here from the key-down messages; the typing test depends on it.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class SessionInput : public ::testing::Test {
  protected:
    // The program must be registered before it can be started by name. The log is global, so it is
    // cleared after the start, which drops both the previous test's entries and whatever the
    // window received while starting.
    void SetUp() override {
        host::register_program("recorder", RecorderMain);
        session_.start("recorder");
        g_log.clear();
    }

    // The logged messages of one kind, in order.
    std::vector<WPARAM> only(UINT message) const {
        std::vector<WPARAM> out;
        for (const auto& entry : g_log)
            if (entry.message == message) out.push_back(entry.wParam);
        return out;
    }

    harness::Session session_;
};

TEST_F(SessionInput, ComboPressesInOrderAndReleasesInReverse) {
    session_.key("ctrl+alt+s");
    std::vector<Logged> keys;
    for (const auto& entry : g_log)
        if (entry.message == WM_KEYDOWN || entry.message == WM_KEYUP) keys.push_back(entry);
    const std::vector<Logged> expected = {
        {WM_KEYDOWN, 0x11}, {WM_KEYDOWN, 0x12}, {WM_KEYDOWN, 'S'},
        {WM_KEYUP, 'S'},    {WM_KEYUP, 0x12},   {WM_KEYUP, 0x11},
    };
    EXPECT_EQ(keys, expected);
}

TEST_F(SessionInput, TypedTextArrivesAsCharactersWithShiftWhereNeeded) {
    session_.type("Hi! a_B");
    EXPECT_EQ(only(WM_CHAR), (std::vector<WPARAM>{'H', 'i', '!', ' ', 'a', '_', 'B'}));
    // Shift went down for 'H', '!', '_' and 'B' only.
    std::size_t shifts = 0;
    // Each comparison adds 0 or 1. Since '_' and 'B' are neighbours, reaching 4 requires Shift to
    // be pressed anew for each of them rather than held across both.
    for (WPARAM vk : only(WM_KEYDOWN)) shifts += vk == 0x10;
    EXPECT_EQ(shifts, 4u);
}

TEST_F(SessionInput, MouseActionsHoldTheirModifiers) {
    session_.click(300, 300, harness::MouseButton::Left, "ctrl");
    const auto downs = only(WM_LBUTTONDOWN);
    const auto ups = only(WM_LBUTTONUP);
    // The counts are asserted first because indexing an empty list below would be undefined.
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // The wParam of a press includes the button itself, while that of a release no longer does.
    // MK_CONTROL in both shows that Ctrl goes down before the button and comes up after it.
    EXPECT_EQ(downs[0], MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(ups[0], MK_CONTROL);
    // And let go of them afterwards.
    g_log.clear();
    // A click without modifiers must carry its own button flag alone; a Ctrl left down by the
    // first click would add MK_CONTROL.
    session_.click(300, 300, harness::MouseButton::Right);
    ASSERT_EQ(only(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(only(WM_RBUTTONDOWN)[0], MK_RBUTTON);
}

// The sequence is press, release, double-click message, release: the second press replaces its
// WM_LBUTTONDOWN, hence one of each press kind but two releases.
TEST_F(SessionInput, DoubleClickReachesAWindowThatAsksForThem) {
    session_.double_click(200, 200);
    EXPECT_EQ(only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(only(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(only(WM_LBUTTONUP).size(), 2u);
}

TEST_F(SessionInput, PressAndReleaseAreSeparateActions) {
    session_.press(100, 100);
    EXPECT_EQ(only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(only(WM_LBUTTONUP).empty());
    session_.release(120, 100);
    EXPECT_EQ(only(WM_LBUTTONUP).size(), 1u);
}

TEST(SessionInputDrag, DragByTheCaptionMovesTheWindowByTheDrag) {
    harness::Session session(harness::SessionOptions{640, 480, true, false});
    const auto before = session.find_title("Demo - First Window");
    ASSERT_TRUE(before);
    // Both points are offsets from the window's corner, so the expected move is their difference:
    // 170 - 110 = 60 across and 42 - 12 = 30 down. The window is looked up again afterwards, as
    // the first result serves as the position to compare with.
    session.drag({before->window_rect.left + 110, before->window_rect.top + 12},
                 {before->window_rect.left + 170, before->window_rect.top + 42});
    const auto after = session.find_title("Demo - First Window");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->window_rect.left, before->window_rect.left + 60);
    EXPECT_EQ(after->window_rect.top, before->window_rect.top + 30);
    EXPECT_TRUE(after->active);
}

}  // namespace
