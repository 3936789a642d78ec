// Typing text into the focused window as key strokes, and aligning brush origins with a
// window's screen position, in a booted session.
#include "shell/core/keys.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "user/driver.h"

namespace {

// One recorded key message. Defaulted equality compares all three fields, so a test can check a
// whole vector of strokes at once. lParam is held as a DWORD to match the values packed with
// MAKELONG.
struct Stroke {
    UINT message;
    WPARAM wParam;
    DWORD lParam;
    bool operator==(const Stroke&) const = default;
};

// Global because the window procedure is a plain function with no access to the fixture. SetUp
// empties it so strokes of an earlier test cannot leak in.
std::vector<Stroke> strokes;

// Records the three key messages in arrival order, then hands every message on to DefWindowProc.
LRESULT RecordKeys(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_KEYUP)
        strokes.push_back(Stroke{msg, wParam, (DWORD)lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        strokes.clear();
        session::driver::boot(session::driver::BootOptions{});
        session::driver::run_until_idle();
    }
    void TearDown() override { session::driver::shutdown(); }
    // Runs body in a task that owns a visible top-level window.
    void InTask(std::function<void(HWND)> body) {
        // The task holds its own copy of body. The run_until_idle below lets it run before InTask
        // returns, which tests that capture locals by reference depend on.
        session::driver::spawn_task("TEST", 1, [body] {
            WNDCLASS wc{};
            wc.lpfnWndProc = RecordKeys;
            wc.hInstance = 1;
            wc.lpszClassName = "KEYS";
            RegisterClass(&wc);
            HWND hwnd = CreateWindow("KEYS", "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 300,
                                     200, 0, 0, 1, nullptr);
            body(hwnd);
        });
        session::driver::run_until_idle();
    }
};

TEST_F(KeysTest, TypeText_SendsDownCharAndUpForEachCharacter) {
    InTask([](HWND hwnd) {
        SetFocus(hwnd);
        TypeText("a1");
    });
    // The scan code sits in the high word of lParam above a repeat count of 1. On key up, 0xC000
    // adds the previous-state and transition bits, 30 and 31.
    const DWORD scanA = MapVirtualKey('A', 0), scan1 = MapVirtualKey('1', 0);
    const std::vector<Stroke> expected = {
        {WM_KEYDOWN, 'A', (DWORD)MAKELONG(1, scanA)},
        {WM_CHAR, 'a', (DWORD)MAKELONG(1, scanA)},
        {WM_KEYUP, 'A', (DWORD)MAKELONG(1, scanA | 0xC000)},
        {WM_KEYDOWN, '1', (DWORD)MAKELONG(1, scan1)},
        {WM_CHAR, '1', (DWORD)MAKELONG(1, scan1)},
        {WM_KEYUP, '1', (DWORD)MAKELONG(1, scan1 | 0xC000)},
    };
    EXPECT_EQ(strokes, expected);
    // A scan code of 0 on both sides would make the comparison above pass without proving
    // anything.
    EXPECT_NE(scanA, 0u);
}

TEST_F(KeysTest, TypeText_NothingWithoutFocus) {
    InTask([](HWND) {
        SetFocus(0);
        TypeText("abc");
    });
    EXPECT_TRUE(strokes.empty());
}

TEST_F(KeysTest, AlignBrush_OriginAtTheWindowsScreenPosition) {
    POINT expected{}, got{};
    InTask([&](HWND hwnd) {
        HDC hdc = GetDC(hwnd);
        HBRUSH brush = (HBRUSH)GetStockObject(GRAY_BRUSH);
        AlignBrush(hwnd, hdc, brush);
        // SetBrushOrg returns the origin it replaces, which is the only use of this call: it reads
        // back what AlignBrush left in hdc.
        DWORD previous = SetBrushOrg(hdc, 0, 0);
        // The short casts keep the sign of a negative coordinate.
        got = POINT{(short)LOWORD(previous), (short)HIWORD(previous)};
        expected = POINT{0, 0};
        ClientToScreen(hwnd, &expected);
        ReleaseDC(hwnd, hdc);
    });
    EXPECT_EQ(got.x, expected.x);
    EXPECT_EQ(got.y, expected.y);
    // The window is created at x = 30 and its client area starts inside the frame, so the origin
    // must be that of the client area.
    EXPECT_GT(expected.x, 30);
}

}  // namespace
