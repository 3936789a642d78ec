// Icon titles: every visible icon has its title just below it, which moves, stacks and goes
// with the icon, stays inside the area the icon lies in, and stands on what surrounds the icon.
#include "user/icon_title.h"

#include "gdi/screen.h"
#include "unit/user/session_fixture.h"
#include "win16/gdi.h"

using fixture::pixel;
using fixture::SessionTest;

namespace {

// Whether any pixel of the rectangle has the colour.
bool shows(const RECT& r, std::uint32_t colour) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (pixel(x, y) == colour) return true;
    return false;
}

RECT title_rect(HWND icon) {
    RECT r{};
    GetWindowRect(session::user::icon_title_of(icon), &r);
    return r;
}

HWND overlapped(LPCSTR title, int x, DWORD extra = 0) {
    return CreateWindow("LOG", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE | extra, x, 0, 200, 150, 0,
                        0, 1, nullptr);
}

constexpr std::uint32_t kDesktop = 0x00C0C0C0;  // COLOR_BACKGROUND
constexpr std::uint32_t kText = 0x00000000;     // COLOR_WINDOWTEXT

}  // namespace

TEST_F(SessionTest, IconTitleMovesWithItsIconAndGoesWhenItOpens) {
    HWND a = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("Moving", 0);
        overlapped("Other", 300);
        ShowWindow(a, SW_SHOWMINNOACTIVE);
    });
    RECT icon, before = title_rect(a);
    GetWindowRect(a, &icon);
    ASSERT_FALSE(IsRectEmpty(&before));
    EXPECT_EQ(before.top, icon.bottom + 1);
    EXPECT_TRUE(shows(before, kText));
    task([&] { SetWindowPos(a, 0, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); });
    RECT after = title_rect(a);
    EXPECT_EQ(after.top, 200 + GetSystemMetrics(SM_CYICON) + 1);
    EXPECT_TRUE(shows(after, kText));
    EXPECT_FALSE(shows(before, kText));  // nothing left behind
    task([&] { ShowWindow(a, SW_RESTORE); });
    EXPECT_EQ(session::user::icon_title_of(a), 0);
    // The title is the system's: programs' enumerations do not meet it.
    int listed = 0;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT)) ++listed;
    EXPECT_EQ(listed, 2);
}

TEST_F(SessionTest, IconTitleStacksWithItsIconOverOtherWindows) {
    HWND icon = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        icon = overlapped("Floating", 0);
        ShowWindow(icon, SW_SHOWMINNOACTIVE);
        HWND big = overlapped("Big", 0, WS_MAXIMIZE);
        ShowWindow(big, SW_SHOWMAXIMIZED);
        SetWindowPos(icon, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
    EXPECT_TRUE(shows(title_rect(icon), kText));
}

// A document window's icon inside its program's window: a title there too, and the program
// window's background around the icon rather than the desktop's colour.
TEST_F(SessionTest, ChildIconHasATitleAndStandsOnItsParentsBackground) {
    HWND frame = 0, doc = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        WNDCLASS wc{};
        wc.lpfnWndProc = fixture::logging_proc;
        wc.hInstance = 1;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "DOC";
        RegisterClass(&wc);
        frame = CreateWindow("LOG", "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 50,
                             50, 400, 300, 0, 0, 1, nullptr);
        doc = CreateWindow("DOC", "Document",
                           WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 10, 10,
                           150, 100, frame, 0, 1, nullptr);
        ShowWindow(doc, SW_SHOWMINNOACTIVE);
    });
    HWND title = session::user::icon_title_of(doc);
    ASSERT_NE(title, 0);
    EXPECT_TRUE(IsChild(frame, title));
    RECT frame_client, t = title_rect(doc);
    GetClientRect(frame, &frame_client);
    MapWindowPoints(frame, 0, reinterpret_cast<POINT*>(&frame_client), 2);
    EXPECT_GE(t.top, frame_client.top);
    EXPECT_LE(t.bottom, frame_client.bottom);
    EXPECT_TRUE(shows(t, kText));
    RECT icon;
    GetWindowRect(doc, &icon);
    EXPECT_NE(pixel(icon.left, icon.bottom - 1), kDesktop);
}

// A title of three lines under an icon in the bottom row keeps to the screen.
TEST_F(SessionTest, LongIconTitleStaysOnTheScreen) {
    HWND a = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("A title long enough to wrap over three lines", 0);
        ShowWindow(a, SW_SHOWMINNOACTIVE);
    });
    RECT t = title_rect(a);
    EXPECT_FALSE(IsRectEmpty(&t));
    EXPECT_LE(t.bottom, GetSystemMetrics(SM_CYSCREEN));
}

// Move from an icon's system menu: the active icon has no focus, so its keys are system keys;
// the arrows and Enter move it, the title follows, and a later mouse move changes nothing.
TEST_F(SessionTest, KeyboardMoveOfAnIconTakesItsTitleAlong) {
    HWND a = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("Keyed", 0);
        overlapped("Other", 300);
        ShowWindow(a, SW_MINIMIZE);
        SetActiveWindow(a);
    });
    ASSERT_EQ(GetFocus(), 0);
    RECT before, title_before = title_rect(a);
    GetWindowRect(a, &before);
    task([&] { PostMessage(a, WM_SYSCOMMAND, SC_MOVE, 0); });
    for (BYTE vk : {BYTE(VK_RIGHT), BYTE(VK_RIGHT), BYTE(VK_UP), BYTE(VK_RETURN)}) {
        session::driver::key_event(vk, true);
        session::driver::key_event(vk, false);
    }
    idle();
    session::driver::mouse_move(500, 50);
    idle();
    RECT after;
    GetWindowRect(a, &after);
    EXPECT_EQ(after.left, before.left + 16);
    EXPECT_EQ(after.top, before.top - 8);
    RECT title_after = title_rect(a);
    EXPECT_EQ(title_after.top, title_before.top - 8);
    EXPECT_EQ(GetCapture(), 0);
}
