// Activation and focus: which window is active and focused after clicks, SetFocus, hiding and
// destroying, and the activation messages between tasks.
#include "unit/user/session_fixture.h"

using fixture::SessionTest;

namespace {

// The title strip and position matter to the tests: each window is 200 by 150 with its top at 0,
// so one at x = 0 spans 0 to 200 and one at x = 300 starts well clear of it. WS_VISIBLE shows it
// on creation, so the window made last becomes the active one. The class "LOG" has to be
// registered first.
HWND overlapped(LPCSTR title, int x) {
    return CreateWindow("LOG", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 0, 200, 150, 0, 0, 1,
                        nullptr);
}

// A window with a child field that has the focus.
HWND with_focused_field(LPCSTR title, HWND* field) {
    // Activation gives the focus to the top-level window itself, so the explicit SetFocus is what
    // moves it on to the child. The child's handle goes back through field, since the return value
    // is the top-level window.
    HWND w = overlapped(title, 0);
    *field = CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, w, 0, 1, nullptr);
    SetFocus(*field);
    return w;
}

}  // namespace

TEST_F(SessionTest, ClickingAnInactiveWindowActivatesItAndTellsBothTasks) {
    HWND first = 0, second = 0;
    HTASK t1 = looping_task(
        [&] {
            fixture::register_class("LOG");
            first = overlapped("first", 0);
        },
        "ONE");
    HTASK t2 = looping_task(
        [&] {
            fixture::register_class("LOG");
            second = overlapped("second", 300);
        },
        "TWO");
    // The second task made its window last, so it holds the activation. The log is cleared after
    // this check, so creation messages cannot pass for the effects of the click.
    ASSERT_EQ(GetActiveWindow(), second);
    fixture::log().clear();
    // The point (100, 100) lies inside first, which covers x from 0 to 200, and left of second,
    // which starts at x = 300.
    session::driver::mouse_button(session::driver::MouseButton::Left, true, 100, 100);
    session::driver::mouse_button(session::driver::MouseButton::Left, false, 100, 100);
    idle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    EXPECT_EQ(GetTopWindow(0), first);
    bool told_first = false, told_second = false, click_active = false;
    for (const fixture::Logged& e : fixture::log()) {
        // The two tasks get mirrored messages: the one gaining activation sees a nonzero wParam
        // and the other task's handle in the low word of lParam, the one losing it sees zero and
        // the gaining task's handle.
        if (e.message == WM_ACTIVATEAPP && e.hwnd == first && e.wParam && LOWORD(e.lParam) == t2)
            told_first = true;
        if (e.message == WM_ACTIVATEAPP && e.hwnd == second && !e.wParam && LOWORD(e.lParam) == t1)
            told_second = true;
        // WA_CLICKACTIVE tells a mouse activation from one made by a call, and the low word of
        // lParam names the window that lost the activation.
        if (e.message == WM_ACTIVATE && e.hwnd == first && e.wParam == WA_CLICKACTIVE)
            click_active = LOWORD(e.lParam) == second;
    }
    EXPECT_TRUE(told_first);
    EXPECT_TRUE(told_second);
    EXPECT_TRUE(click_active);
    // The comparison is exact: one question about activating, then one button message, in that
    // order. A click that activates a window is still delivered to it.
    EXPECT_EQ(fixture::messages_of(first, {WM_MOUSEACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN}));
}

TEST_F(SessionTest, FocusMovesWithSetFocusAndLeavesDestroyedWindows) {
    HWND a = 0, b = 0, child = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("a", 0);
        b = overlapped("b", 300);
        child = CreateWindow("LOG", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 0, 1, nullptr);
    });
    ASSERT_EQ(GetActiveWindow(), b);
    // SetFocus returns the previous focus window. That was b, because activating a top-level
    // window had also given it the focus.
    HWND before = 0;
    task([&] {
        fixture::log().clear();
        before = SetFocus(child);  // activates its top-level window on the way
    });
    EXPECT_EQ(before, b);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(GetActiveWindow(), a);
    // A count of exactly one catches a focus change that is announced twice, once for the
    // activation of a and once for the move to its child.
    EXPECT_EQ(fixture::messages_of(b, {WM_KILLFOCUS}).size(), 1u);
    EXPECT_EQ(fixture::messages_of(child, {WM_SETFOCUS}).size(), 1u);
    task([&] { EnableWindow(child, FALSE); });
    EXPECT_EQ(GetFocus(), 0);  // a disabled window gives up the focus
    task([&] { EXPECT_EQ(SetFocus(child), 0); });
    // Destroying a takes its child along and leaves b as the only top-level window to inherit
    // activation and focus.
    task([&] { DestroyWindow(a); });
    EXPECT_EQ(GetActiveWindow(), b);  // the next window in z-order
    EXPECT_EQ(GetFocus(), b);
    // With b hidden no visible window remains, so the active window is expected to be none and not
    // the hidden one.
    task([&] { ShowWindow(b, SW_HIDE); });
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(SessionTest, LastActivePopupAndCaptureFollowTheirWindows) {
    HWND owner = 0, pop = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        owner = overlapped("owner", 0);
        pop =
            CreateWindow("LOG", "pop", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner, 0, 1, nullptr);
        // The capture is set on the popup so that destroying it below has to clear two things at
        // once: the owner's record of its last active popup and the mouse capture.
        SetCapture(pop);
    });
    EXPECT_EQ(GetLastActivePopup(owner), pop);
    EXPECT_EQ(GetCapture(), pop);
    task([&] { DestroyWindow(pop); });
    // Without a live popup the function returns the window it was asked about, not 0.
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetActiveWindow(), owner);  // the owner takes over
}

TEST_F(SessionTest, SysModalWindowKeepsActivation) {
    HWND a = 0, modal = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("a", 0);
        modal = overlapped("modal", 300);
        SetSysModalWindow(modal);
        // The order counts: modal is already system-modal when this call asks for a, so the
        // request must have no effect.
        SetActiveWindow(a);
    });
    EXPECT_EQ(GetSysModalWindow(), modal);
    EXPECT_EQ(GetActiveWindow(), modal);
}

TEST_F(SessionTest, OwnedPopupsHideWithAnIconicOwnerAndModalOwnersBringTheirPopupForward) {
    HWND owner = 0, pop = 0, other = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        owner = overlapped("owner", 0);
        pop =
            CreateWindow("LOG", "pop", WS_POPUP | WS_VISIBLE, 40, 40, 50, 50, owner, 0, 1, nullptr);
        // This window stays clear of the owner and its popup, with its left edge at 400, so it can
        // take the activation later without covering the point that is clicked.
        other = overlapped("other", 400);
    });
    task([&] { ShowWindow(owner, SW_MINIMIZE); });
    EXPECT_FALSE(IsWindowVisible(pop));
    task([&] { ShowWindow(owner, SW_RESTORE); });
    EXPECT_TRUE(IsWindowVisible(pop));
    // The popup turns modal: its owner is disabled; a click there beeps and activates the popup.
    task([&] {
        // Activating pop records it as the owner's last active popup, and activating other then
        // takes the activation out of the group. The click below therefore has to bring pop back,
        // which it could not show if pop were still active.
        EnableWindow(owner, FALSE);
        SetActiveWindow(pop);
        SetActiveWindow(other);
    });
    ASSERT_EQ(GetActiveWindow(), other);
    // Only the difference is checked, so beeps from earlier in the session do not matter.
    unsigned beeps = session::driver::beep_count();
    // The point (150, 120) is inside the owner, which covers 200 by 150, but outside the popup,
    // which spans 40 to 90 both ways.
    session::driver::mouse_button(session::driver::MouseButton::Left, true, 150, 120);
    session::driver::mouse_button(session::driver::MouseButton::Left, false, 150, 120);
    idle();
    EXPECT_EQ(GetActiveWindow(), pop);
    // One press and one release together give a single beep.
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_TRUE(fixture::messages_of(owner, {WM_LBUTTONDOWN}).empty());
}

TEST_F(SessionTest, SysModalWindowTakesAllInput) {
    HWND a = 0, modal = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("a", 0);
        modal = overlapped("modal", 300);
        SetSysModalWindow(modal);
    });
    fixture::log().clear();
    // The click is aimed at a, which covers (100, 100), while modal starts at x = 300. The key has
    // no position, so it shows where the keyboard goes.
    session::driver::mouse_button(session::driver::MouseButton::Left, true, 100, 100);
    session::driver::mouse_button(session::driver::MouseButton::Left, false, 100, 100);
    session::driver::key_event('K', true);
    idle();
    EXPECT_TRUE(fixture::messages_of(a, {WM_LBUTTONDOWN, WM_KEYDOWN}).empty());
    EXPECT_EQ(fixture::messages_of(modal, {WM_KEYDOWN}).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), modal);
}

TEST_F(SessionTest, AltTabAndAltEscSwitchBetweenTopLevelWindows) {
    HWND a = 0, b = 0, c = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("a", 0);
        b = overlapped("b", 100);
        c = overlapped("c", 200);
    });
    ASSERT_EQ(GetActiveWindow(), c);
    // Feeds pairs of virtual key and down state, then calls idle() once, so a whole key sequence
    // is queued before the result is checked.
    auto keys = [&](std::initializer_list<std::pair<BYTE, bool>> list) {
        for (auto [vk, down] : list) session::driver::key_event(vk, down);
        idle();
    };
    fixture::log().clear();
    // The z-order is c, b, a, so one Tab picks b. That raises b and gives b, c, a.
    keys({{VK_MENU, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_MENU, false}});
    EXPECT_EQ(GetActiveWindow(), b);
    // Two Tabs under one held Alt step past c to a, and the order becomes a, b, c.
    keys({{VK_MENU, true},
          {VK_TAB, true},
          {VK_TAB, false},
          {VK_TAB, true},
          {VK_TAB, false},
          {VK_MENU, false}});
    EXPECT_EQ(GetActiveWindow(), a);
    // Alt+Esc goes to the next window, b, and sends the one it leaves to the bottom, giving b, c,
    // a. That is why a is checked as the last window.
    keys({{VK_MENU, true}, {VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_MENU, false}});
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
    // The switching keys never reach the programs.
    for (const fixture::Logged& e : fixture::log()) {
        // Keys pressed while Alt is down arrive as WM_SYSKEYDOWN, so that is where a leaked Tab or
        // Escape would show up.
        if (e.message != WM_SYSKEYDOWN) continue;
        EXPECT_NE(e.wParam, VK_TAB);
        EXPECT_NE(e.wParam, VK_ESCAPE);
    }
}

TEST_F(SessionTest, ClosingTheActiveWindowPassesIconsOverForTheNextRealWindowOrTheDesktop) {
    HWND below = 0, icon = 0, top = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        below = overlapped("below", 0);
        icon = overlapped("icon", 100);
        // Minimizes without touching the activation. The z-order must end up as top, icon, below,
        // so that simply taking the next window would wrongly choose the icon; the second
        // assertion below guards this setup.
        ShowWindow(icon, SW_SHOWMINNOACTIVE);
        top = overlapped("top", 200);
    });
    ASSERT_EQ(GetActiveWindow(), top);
    ASSERT_EQ(GetWindow(top, GW_HWNDNEXT), icon);
    task([&] { DestroyWindow(top); });
    EXPECT_EQ(GetActiveWindow(), below);
    EXPECT_EQ(GetFocus(), below);
    task([&] { DestroyWindow(below); });
    EXPECT_EQ(GetActiveWindow(), 0);  // only an icon left: the desktop has the activation
    EXPECT_EQ(GetFocus(), 0);
}

// Minimizing the last real window leaves its icon active, without the focus; Enter opens it.
TEST_F(SessionTest, MinimizingTheLastWindowKeepsItsIconActive_EnterOpensIt) {
    HWND a = 0, field = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = with_focused_field("a", &field);
    });
    task([&] { ShowWindow(a, SW_MINIMIZE); });
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), 0);
    session::driver::key_event(VK_RETURN, true);
    session::driver::key_event(VK_RETURN, false);
    idle();
    EXPECT_FALSE(IsIconic(a));
    EXPECT_EQ(GetActiveWindow(), a);
    // The focus comes back to the window itself, not to the field that held it before the window
    // was minimized.
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(SessionTest, RestoringTheActiveIconGivesItTheFocus) {
    HWND a = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("a", 0);
        // Gives the activation somewhere to go when a is minimized, so that a has to be activated
        // again explicitly as an icon.
        overlapped("b", 300);
        ShowWindow(a, SW_MINIMIZE);
        SetActiveWindow(a);  // as a click on the icon does
    });
    ASSERT_EQ(GetActiveWindow(), a);
    // Active and focused are separate states here: an active icon has no focus until it is
    // restored.
    ASSERT_EQ(GetFocus(), 0);
    task([&] { ShowWindow(a, SW_RESTORE); });
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(SessionTest, DestroyingTheFocusWindowTellsItFirstAndGivesTheFocusToItsParent) {
    HWND a = 0, field = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = with_focused_field("a", &field);
    });
    ASSERT_EQ(GetFocus(), field);
    fixture::log().clear();
    task([&] { DestroyWindow(field); });
    // The order shows that the field is told of the lost focus before WM_DESTROY, while its handle
    // is still valid.
    EXPECT_EQ(fixture::messages_of(field, {WM_KILLFOCUS, WM_DESTROY}),
              (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY}));
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(fixture::messages_of(a, {WM_SETFOCUS}).size(), 1u);
}

// A program's own system-modal box (a popup that makes itself system-modal) goes away with
// DestroyWindow: the window that was active before has the keys again.
TEST_F(SessionTest, DestroyingTheSystemModalWindowGivesTheActivationBack) {
    HWND a = 0, box = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        a = overlapped("a", 0);
        overlapped("b", 300);
        // b was made last and would be active, so a is activated by hand. It is then the window
        // that the activation must return to.
        SetActiveWindow(a);
        // The box is made without WS_VISIBLE, so it is already system-modal when ShowWindow first
        // shows and activates it.
        box =
            CreateWindow("LOG", "box", WS_POPUP | WS_CAPTION, 100, 100, 200, 80, 0, 0, 1, nullptr);
        SetSysModalWindow(box);
        ShowWindow(box, SW_SHOW);
    });
    ASSERT_EQ(GetActiveWindow(), box);
    task([&] { DestroyWindow(box); });
    EXPECT_EQ(GetSysModalWindow(), 0);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
}

namespace {

// Shared between the test and the window procedure: the answer to WM_QUERYOPEN, false to stay an
// icon. The test sets it back to false at its end because it outlives the test.
bool g_may_open = false;
LRESULT guarded_open(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This class has its own procedure, so it must record its messages itself for messages_of to
    // find them.
    fixture::log().push_back(fixture::Logged{hwnd, msg, wParam, lParam});
    if (msg == WM_QUERYOPEN) return g_may_open;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

// An icon above the active window in the z-order (as a program's icon at start-up): Alt+Tab
// goes from the active window to it, shows its title meanwhile, and asks before opening it.
TEST_F(SessionTest, AltTabStartsFromTheActiveWindowAndOpensIconsOnlyWhenTheyAgree) {
    HWND a = 0, icon = 0;
    looping_task([&] {
        fixture::register_class("LOG");
        fixture::register_class("GUARD", guarded_open);
        a = overlapped("a", 0);
        // Left without WS_VISIBLE so that creation does not activate it. The first show is then as
        // an icon, on top in z-order but inactive.
        icon = CreateWindow("GUARD", "Guarded", WS_OVERLAPPEDWINDOW, 300, 0, 200, 150, 0, 0, 1,
                            nullptr);
        ShowWindow(icon, SW_SHOWMINNOACTIVE);
    });
    ASSERT_EQ(GetActiveWindow(), a);
    ASSERT_EQ(GetTopWindow(0), icon);
    fixture::log().clear();
    // Alt stays down across the first idle(), because the switch box exists only while it is held
    // and the activation moves only on its release.
    session::driver::key_event(VK_MENU, true);
    session::driver::key_event(VK_TAB, true);
    session::driver::key_event(VK_TAB, false);
    idle();
    EXPECT_NE(FindWindow("#32771", "Guarded"), 0);  // the switch box names the next window
    EXPECT_EQ(GetActiveWindow(), a);
    session::driver::key_event(VK_MENU, false);
    idle();
    EXPECT_EQ(FindWindow("#32771", nullptr), 0);
    EXPECT_EQ(GetActiveWindow(), icon);
    EXPECT_EQ(fixture::messages_of(icon, {WM_QUERYOPEN}).size(), 1u);
    EXPECT_TRUE(IsIconic(icon));  // it said no
    g_may_open = true;
    session::driver::key_event(VK_MENU, true);
    session::driver::key_event(VK_TAB, true);
    session::driver::key_event(VK_TAB, false);
    session::driver::key_event(VK_MENU, false);
    idle();
    EXPECT_EQ(GetActiveWindow(), a);  // from the icon on, the next is a
    // The third switch goes from a back to the icon, this time with g_may_open set, so the same
    // question is answered with yes.
    session::driver::key_event(VK_MENU, true);
    session::driver::key_event(VK_TAB, true);
    session::driver::key_event(VK_TAB, false);
    session::driver::key_event(VK_MENU, false);
    idle();
    EXPECT_EQ(GetActiveWindow(), icon);
    EXPECT_FALSE(IsIconic(icon));  // now it agrees and opens
    g_may_open = false;
}
