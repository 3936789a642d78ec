// The keyboard hook's filtering: which key-downs become hot keys for the main program, which
// reach the focused window, and what the open launch menu receives.
#include <gtest/gtest.h>

#include <vector>

#include "hooklib/dll/vanthook.h"
#include "user/driver.h"

namespace {

using session::driver::key_event;
using session::driver::run_until_idle;

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the two windows of the little host program received.
std::vector<Seen> mainSeen, focusSeen, menuSeen;
HWND hMain, hFocus, hMenu;

LRESULT RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::vector<Seen>* into = hWnd == hMain ? &mainSeen : hWnd == hMenu ? &menuSeen : &focusSeen;
    // With Alt held, keys arrive as their system forms; the tests count both alike.
    if (message == WM_SYSKEYDOWN) message = WM_KEYDOWN;
    if (message == WM_SYSKEYUP) message = WM_KEYUP;
    if (message >= WM_USER || message == WM_KEYDOWN || message == WM_KEYUP)
        into->push_back(Seen{message, wParam, lParam});
    // F12 on the focused window destroys the menu stand-in, from inside the program's task.
    if (message == WM_KEYDOWN && wParam == VK_F12 && hWnd == hFocus) DestroyWindow(hMenu);
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// A program with a main window (the hot-key receiver), a focused window and a stand-in for the
// launch-menu pane, which runs the hook library the way the main program does.
void HostProgram() {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = 1;
    wc.lpszClassName = "RECORDER";
    RegisterClass(&wc);
    hMain = CreateWindow("RECORDER", "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    hMenu = CreateWindow("RECORDER", "menu", WS_POPUP, 0, 0, 10, 10, 0, 0, 1, nullptr);
    hFocus = CreateWindow("RECORDER", "focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150,
                          0, 0, 1, nullptr);
    SetFocus(hFocus);
    LIBMAIN(1, 0, 0, nullptr);
    DLL_INIT(1, GetCurrentTask(), hMain);
    DLL_INSTALLKYBDHOOK();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    DLL_QUIT();
}

class KeyboardHook : public ::testing::Test {
  protected:
    void SetUp() override {
        mainSeen.clear();
        focusSeen.clear();
        menuSeen.clear();
        session::driver::boot({});
        session::driver::spawn_task("HOST", 1, HostProgram);
        run_until_idle();
        ASSERT_TRUE(IsWindow(hFocus));
    }
    void TearDown() override { session::driver::shutdown(); }

    // Presses the keys in order and releases them in reverse.
    static void press(std::initializer_list<BYTE> keys) {
        for (BYTE k : keys) key_event(k, true);
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) key_event(*k, false);
        run_until_idle();
    }

    static int count(const std::vector<Seen>& seen, UINT message, WPARAM wParam) {
        int n = 0;
        for (const Seen& s : seen) n += s.message == message && s.wParam == wParam;
        return n;
    }
};

struct FilterCase {
    const char* what;
    BYTE tableBits;  // hot-key table entry of 'K'
    std::vector<BYTE> held;
    BYTE enable, editing;
    bool hotKey;
};

class KeyboardHookFilter : public KeyboardHook, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(KeyboardHookFilter, PostsHotKeysAndPassesTheRest) {
    const FilterCase& c = GetParam();
    DLL_GETHOTKEYTABLE()[BYTE('K')] = c.tableBits;
    DLL_SETHOTKEYSENABLE(c.enable);
    DLL_SETEDITHOTKEY(c.editing);
    for (BYTE k : c.held) key_event(k, true);
    press({'K'});
    for (BYTE k : c.held) key_event(k, false);
    run_until_idle();

    EXPECT_EQ(count(mainSeen, UM_HOTKEY, 0), c.hotKey ? 1 : 0) << c.what;
    EXPECT_EQ(count(focusSeen, WM_KEYDOWN, 'K'), c.hotKey ? 0 : 1) << c.what;
    // The key-up of a hot key passes.
    EXPECT_EQ(count(focusSeen, WM_KEYUP, 'K'), 1) << c.what;
}

const FilterCase kFilterCases[] = {
    {"plain key in the table", 1 << 0, {}, 1, 0, true},
    {"Ctrl+K for Ctrl", 1 << 4, {VK_CONTROL}, 1, 0, true},
    {"Ctrl+Alt+K for Ctrl+Alt", 1 << 6, {VK_CONTROL, VK_MENU}, 1, 0, true},
    {"Ctrl+Shift+K when only Ctrl+K is a hot key", 1 << 4, {VK_CONTROL, VK_SHIFT}, 1, 0, false},
    {"Alt+K when only Ctrl+K is a hot key", 1 << 4, {VK_MENU}, 1, 0, false},
    {"hot keys disabled", 1 << 4, {VK_CONTROL}, 0, 0, false},
    {"a hot-key field is being edited", 1 << 4, {VK_CONTROL}, 1, 1, false},
    {"key not in the table", 0, {VK_CONTROL}, 1, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyboardHookFilter, ::testing::ValuesIn(kFilterCases));

TEST_F(KeyboardHook, HotKeyCodeCarriesQualifiersAndScanCode) {
    DLL_GETHOTKEYTABLE()[BYTE('K')] = 1 << 4;
    DLL_SETHOTKEYSENABLE(1);
    press({VK_CONTROL, 'K'});
    ASSERT_EQ(count(mainSeen, UM_HOTKEY, 0), 1);
    DWORD code = 0;
    for (const Seen& s : mainSeen)
        if (s.message == UM_HOTKEY) code = (DWORD)s.lParam;
    EXPECT_EQ(LOWORD(code), HK_CTRL | 'K');
    EXPECT_EQ(HIWORD(code) & 0xFF, MapVirtualKey('K', 0));
}

TEST_F(KeyboardHook, AutoRepeatFiresOnce) {
    DLL_GETHOTKEYTABLE()[BYTE('K')] = 1 << 0;
    DLL_SETHOTKEYSENABLE(1);
    key_event('K', true);
    key_event('K', true);
    key_event('K', true);
    key_event('K', false);
    run_until_idle();
    EXPECT_EQ(count(mainSeen, UM_HOTKEY, 0), 1);
    // The repeats are not hot keys any more, so they reach the focus.
    EXPECT_EQ(count(focusSeen, WM_KEYDOWN, 'K'), 2);
}

TEST_F(KeyboardHook, OpenMenuSwallowsEveryKeyAndGetsKeyDowns) {
    DLL_SETKYBDWINDOW(hMenu);
    press({VK_SHIFT, 'A'});
    key_event(VK_DOWN, true);
    key_event(VK_DOWN, true);  // a repeat still moves the menu
    key_event(VK_DOWN, false);
    run_until_idle();
    EXPECT_TRUE(focusSeen.empty());
    EXPECT_EQ(count(menuSeen, UM_MENUKEY, VK_SHIFT), 1);
    EXPECT_EQ(count(menuSeen, UM_MENUKEY, 'A'), 1);
    EXPECT_EQ(count(menuSeen, UM_MENUKEY, VK_DOWN), 2);
}

TEST_F(KeyboardHook, HotKeysFireFirstWhileMenuIsOpen) {
    DLL_GETHOTKEYTABLE()[BYTE('K')] = 1 << 0;
    DLL_SETHOTKEYSENABLE(1);
    DLL_SETKYBDWINDOW(hMenu);
    press({'K'});
    EXPECT_EQ(count(mainSeen, UM_HOTKEY, 0), 1);
    EXPECT_EQ(count(menuSeen, UM_MENUKEY, 'K'), 0);
}

TEST_F(KeyboardHook, EscapeIsRecordedUntilAsked) {
    EXPECT_EQ(DLL_WASESCPRESSED(), 0);
    DLL_SETKYBDWINDOW(hMenu);  // also while the menu uses Escape itself
    press({VK_ESCAPE});
    EXPECT_EQ(DLL_WASESCPRESSED(), 1);
    EXPECT_EQ(DLL_WASESCPRESSED(), 0);
}

TEST_F(KeyboardHook, PostsToDestroyedWindowsAreDropped) {
    DLL_GETHOTKEYTABLE()[BYTE('K')] = 1 << 0;
    DLL_SETHOTKEYSENABLE(1);
    press({VK_F12});
    ASSERT_FALSE(IsWindow(hMenu));
    DLL_SETKYBDWINDOW(hMenu);
    press({'K', 'J'});
    EXPECT_TRUE(menuSeen.empty());
}

}  // namespace
