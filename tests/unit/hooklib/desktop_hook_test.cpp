// The desktop subclass (presses that open a menu, its three states, the subclass test under
// another program's subclass) and the message hooks that close an open launch menu.
#include <gtest/gtest.h>

#include "hook_session.h"
#include "kernel/clock.h"

namespace {

using namespace hook_test;

// The point must stay clear of the session's windows, or the press would go to one of them instead
// of the desktop procedure. The tests also expect these numbers back in lParam.
const int kDeskX = 30, kDeskY = 420;  // a desktop point no window covers

// Another program's desktop subclass; each records the presses that reach it.
FARPROC belowPrev, abovePrev;
// Globals outlive a single test, so SetUp empties both lists before each one.
std::vector<Seen> belowSeen, aboveSeen;

// Installed before the library, so it sees only the presses the library passes on. An empty
// belowSeen after a click means the press was swallowed.
LRESULT BelowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (is_mouse_press(message)) belowSeen.push_back(Seen{hWnd, message, wParam, lParam});
    return CallWindowProc(belowPrev, hWnd, message, wParam, lParam);
}
// Installed after the library, so it sees each press first. Its list proves that a press arrived
// even when the library then swallows it.
LRESULT AboveProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (is_mouse_press(message)) aboveSeen.push_back(Seen{hWnd, message, wParam, lParam});
    return CallWindowProc(abovePrev, hWnd, message, wParam, lParam);
}

FARPROC desktop_proc() {
    return (FARPROC)GetWindowLong(GetDesktopWindow(), GWL_WNDPROC);
}

// The new procedure calls through the returned value, so the caller has to store it before the
// desktop receives its next message.
FARPROC subclass_desktop(WNDPROC proc) {
    FARPROC prev = desktop_proc();
    SetWindowLong(GetDesktopWindow(), GWL_WNDPROC, (LONG)MakeProcInstance(proc, 0));
    return prev;
}

// Once the library has subclassed too, the chain runs from DESKTOPPROC to BelowProc to the
// original procedure. The tests judge a press by where in this chain it stops.
class DesktopClick : public HookSession {
  protected:
    void SetUp() override {
        belowSeen.clear();
        aboveSeen.clear();
        HookSession::SetUp();
        // Read before BelowProc goes in, otherwise it would hold BelowProc and not the bottom of
        // the chain.
        in_main([] { original = desktop_proc(); });
        // A program that subclassed the desktop before the library shows what is passed on.
        in_peer([] { belowPrev = subclass_desktop(BelowProc); });
    }

    // The first three values are the menus for the left, middle and right button, 0 for none.
    // fDesktopClick adds or removes the subclass, and quals names the keys that must be held.
    static void set_buttons(WORD lb, WORD mb, WORD rb, WORD fDesktopClick, WORD quals) {
        in_main([=] { DLL_SETBUTTONS(lb, mb, rb, fDesktopClick, quals); });
    }
    static bool is_subclassed(HWND hWnd) {
        BOOL result = FALSE;
        in_main([&] { result = ISWINDOWSUBCLASSED(hWnd); });
        return result != FALSE;
    }

    static inline FARPROC original;
};

TEST_F(DesktopClick, SetButtonsSubclassesAndUnsubclasses) {
    set_buttons(1, 0, 0, 1, 0);
    EXPECT_EQ(DLL_ISDESKTOPSUBCLASSED(), 1);
    EXPECT_EQ(desktop_proc(), MakeProcInstance(DESKTOPPROC, 0));
    EXPECT_TRUE(is_subclassed(GetDesktopWindow()));
    EXPECT_EQ(g.hWndDesktop, GetDesktopWindow());

    set_buttons(1, 0, 0, 1, 0);  // applying the preferences again does not chain twice
    // A second subclass would have saved DESKTOPPROC as its own predecessor, and the first message
    // passed on would then recurse without end.
    EXPECT_EQ(g.prevDesktopProc, MakeProcInstance(BelowProc, 0));

    set_buttons(1, 0, 0, 0, 0);
    EXPECT_EQ(DLL_ISDESKTOPSUBCLASSED(), 0);
    EXPECT_EQ(desktop_proc(), MakeProcInstance(BelowProc, 0));
    EXPECT_FALSE(is_subclassed(GetDesktopWindow()));
    EXPECT_EQ(g.hWndDesktop, 0);
}

TEST_F(DesktopClick, SubclassTestIsFalseOnOtherWindows) {
    set_buttons(1, 0, 0, 1, 0);
    EXPECT_FALSE(is_subclassed(hPeer));
    EXPECT_FALSE(is_subclassed(hMain));
}

// quals is what the preferences ask for and held is what is really pressed, so a row can make the
// two disagree.
struct PressCase {
    const char* what;
    BYTE lb, mb, rb;
    WORD quals;              // the qualifiers chosen
    std::vector<BYTE> held;  // the keys held while pressing
    MouseButton button;
    WPARAM how;  // 0: passed on to the desktop
};

class DesktopPress : public DesktopClick, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DesktopPress, OpensMenuOrPassesOn) {
    const PressCase& c = GetParam();
    set_buttons(c.lb, c.mb, c.rb, 1, c.quals);
    click(kDeskX, kDeskY, c.button, c.held);

    std::vector<Seen> invoked = received(UM_INVOKEMENU);
    // A press has exactly one outcome: a message to hMain, or delivery to BelowProc. Each branch
    // checks that the other did not happen as well.
    if (c.how != 0) {
        ASSERT_EQ(invoked.size(), 1u) << c.what;
        EXPECT_EQ(invoked[0].hwnd, hMain) << c.what;
        EXPECT_EQ(invoked[0].wParam, c.how) << c.what;
        // The position travels in lParam with x in the low word and y in the high word: (30, 420)
        // is 0x01A4001E.
        EXPECT_EQ(LOWORD(invoked[0].lParam), kDeskX) << c.what;
        EXPECT_EQ(HIWORD(invoked[0].lParam), kDeskY) << c.what;
        EXPECT_TRUE(belowSeen.empty()) << c.what << ": the press is swallowed";
    } else {
        EXPECT_TRUE(invoked.empty()) << c.what;
        ASSERT_EQ(belowSeen.size(), 1u) << c.what;
        EXPECT_EQ(LOWORD(belowSeen[0].lParam), kDeskX) << c.what << ": passed on unchanged";
    }
}

// The last digit of the code is 2 for the desktop, where the caption icon uses 1; the first digit
// again names the menu. The keys must match exactly: one key too many, as in Alt+Shift for Alt,
// counts as no match, just like one too few.
const PressCase kPressCases[] = {
    {"left opens the launch menu", 1, 0, 0, 0, {}, MouseButton::Left, 0x02},
    {"middle opens the Options menu", 0, 2, 0, 0, {}, MouseButton::Middle, 0x22},
    {"right opens the Tasks menu", 0, 0, 3, 0, {}, MouseButton::Right, 0x12},
    {"left assigned the Tasks menu", 3, 0, 0, 0, {}, MouseButton::Left, 0x12},
    {"Ctrl chosen and held", 1, 0, 0, HK_CTRL, {VK_CONTROL}, MouseButton::Left, 0x02},
    {"Ctrl+Shift chosen and held",
     0,
     0,
     2,
     HK_CTRL | HK_SHIFT,
     {VK_CONTROL, VK_SHIFT},
     MouseButton::Right,
     0x22},
    {"Alt chosen and held", 1, 0, 0, HK_ALT, {VK_MENU}, MouseButton::Left, 0x02},
    {"Alt chosen, Alt+Shift held", 1, 0, 0, HK_ALT, {VK_MENU, VK_SHIFT}, MouseButton::Left, 0},
    {"Alt chosen, Shift held", 1, 0, 0, HK_ALT, {VK_SHIFT}, MouseButton::Left, 0},
    {"Ctrl chosen, nothing held", 1, 0, 0, HK_CTRL, {}, MouseButton::Left, 0},
    {"nothing chosen, Ctrl held", 1, 0, 0, 0, {VK_CONTROL}, MouseButton::Left, 0},
    {"button unassigned", 0, 2, 3, 0, {}, MouseButton::Left, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DesktopPress, ::testing::ValuesIn(kPressCases));

TEST_F(DesktopClick, PressOfTheOpenMenusHowIsSwallowed) {
    set_buttons(1, 0, 3, 1, 0);
    // 0x02 is the code a left press on the desktop produces with menu 1. The right press further
    // down gives 0x12, which differs, so it is not taken for a repeat.
    DLL_SETINVOKEDHOW(0x02);
    click(kDeskX, kDeskY, MouseButton::Left);
    EXPECT_TRUE(received(UM_INVOKEMENU).empty());
    EXPECT_TRUE(belowSeen.empty());

    // Another button's menu still opens.
    click(kDeskX, kDeskY, MouseButton::Right);
    ASSERT_EQ(received(UM_INVOKEMENU).size(), 1u);
    EXPECT_EQ(received(UM_INVOKEMENU)[0].wParam, 0x12);
}

struct DelayCase {
    DWORD waited;
    bool opens;
};

class DesktopPressDelay : public DesktopClick, public ::testing::WithParamInterface<DelayCase> {};

// The press waits in the queue while the clock moves on, as in a busy system.
TEST_P(DesktopPressDelay, LatePressOpensNothing) {
    set_buttons(1, 0, 0, 1, 0);
    session::driver::mouse_move(kDeskX, kDeskY);
    // Drains the queue first, so the press is the only input waiting when the clock is moved.
    session::driver::run_until_idle();
    session::driver::mouse_button(MouseButton::Left, true, kDeskX, kDeskY);
    // The press already carries its own time but is not dispatched until the next
    // run_until_idle(), so it arrives exactly this many milliseconds old. The limit is sharp: 999
    // still opens the menu, 1000 does not.
    session::clock::set_virtual_time(session::driver::tick_count() + GetParam().waited);
    session::driver::run_until_idle();
    session::driver::mouse_button(MouseButton::Left, false, kDeskX, kDeskY);
    session::driver::run_until_idle();

    EXPECT_EQ(received(UM_INVOKEMENU).size(), GetParam().opens ? 1u : 0u);
    EXPECT_TRUE(belowSeen.empty()) << "swallowed either way";
}

INSTANTIATE_TEST_SUITE_P(Table, DesktopPressDelay,
                         ::testing::Values(DelayCase{0, true}, DelayCase{999, true},
                                           DelayCase{1000, false}, DelayCase{5000, false}));

TEST_F(DesktopClick, UnderAnotherSubclassItStaysChainedButInactive) {
    set_buttons(1, 0, 0, 1, 0);
    in_peer([] { abovePrev = subclass_desktop(AboveProc); });
    EXPECT_TRUE(is_subclassed(GetDesktopWindow())) << "seen through the other procedure";

    // The library cannot take its procedure out without cutting off AboveProc, so it stays in the
    // chain and only forwards. The subclassed state stays 1 while g.hWndDesktop goes to 0.
    set_buttons(1, 0, 0, 0, 0);
    EXPECT_EQ(DLL_ISDESKTOPSUBCLASSED(), 1) << "not unchained from under the other procedure";
    EXPECT_EQ(desktop_proc(), MakeProcInstance(AboveProc, 0));
    EXPECT_EQ(g.hWndDesktop, 0);
    click(kDeskX, kDeskY, MouseButton::Left);
    EXPECT_TRUE(received(UM_INVOKEMENU).empty());
    EXPECT_EQ(belowSeen.size(), 1u) << "forwarded down the chain";

    // Switching desktop clicks on again re-activates the procedure in place.
    set_buttons(1, 0, 0, 1, 0);
    EXPECT_EQ(desktop_proc(), MakeProcInstance(AboveProc, 0));
    // Still BelowProc. Subclassing again from the top would have saved AboveProc, which itself
    // calls DESKTOPPROC, and so closed the chain into a loop.
    EXPECT_EQ(g.prevDesktopProc, MakeProcInstance(BelowProc, 0));
    // Moves past the double-click time, so the next click on the same spot is not paired with the
    // first one.
    session::driver::advance_clock(1000);
    click(kDeskX, kDeskY, MouseButton::Left);
    EXPECT_EQ(received(UM_INVOKEMENU).size(), 1u);
    // AboveProc saw both presses. BelowProc saw only the first, from while the library was
    // inactive.
    EXPECT_EQ(aboveSeen.size(), 2u);
    EXPECT_EQ(belowSeen.size(), 1u);
}

TEST_F(DesktopClick, SubclassTestFailsOnceAnotherProgramUnchainedUs) {
    set_buttons(1, 0, 0, 1, 0);
    // A program that restores the procedure it saw first cuts the library out.
    in_peer([] { SetWindowLong(GetDesktopWindow(), GWL_WNDPROC, (LONG)belowPrev); });
    EXPECT_FALSE(is_subclassed(GetDesktopWindow()));
    // The library's saved predecessor is BelowProc, which is no longer in the chain. Writing it
    // back now would undo the other program's change, so the desktop must still have its original
    // procedure.
    set_buttons(1, 0, 0, 0, 0);
    EXPECT_EQ(DLL_ISDESKTOPSUBCLASSED(), 0);
    EXPECT_EQ(desktop_proc(), original);
}

// The message hooks of an open launch menu.
class MenuHooks : public HookSession {
  protected:
    void SetUp() override {
        HookSession::SetUp();
        // Names hPane as the window to be told about outside clicks. The hooks observe two things:
        // mouse presses and window activation.
        in_main([] { DLL_INSTALLLMENUMSGHOOKS(hPane); });
    }
    static size_t outside_clicks() { return received(UM_MENUOUTSIDECLICK, hPane).size(); }
    static RECT rect_of(HWND hWnd) {
        RECT r;
        GetWindowRect(hWnd, &r);
        return r;
    }
};

// The window is given by address because the table is built before a session has created its
// windows. The handle is read only when the test runs.
struct OutsideCase {
    const char* what;
    HWND* window;
    int dx, dy;  // from the window's top-left corner
    MouseButton button;
    bool dblclk;
    size_t closes;  // UM_MENUOUTSIDECLICK posted
};

class MenuHooksPress : public MenuHooks, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(MenuHooksPress, PostsOutsideClicksOnly) {
    const OutsideCase& c = GetParam();
    RECT r = rect_of(*c.window);
    if (c.dblclk)
        double_click(r.left + c.dx, r.top + c.dy, c.button);
    else
        click(r.left + c.dx, r.top + c.dy, c.button);
    EXPECT_EQ(outside_clicks(), c.closes) << c.what;
    // The hook never takes a press away from its window.
    size_t presses = 0;
    // A double click counts as two presses, and each must reach the window even when it also posts
    // a message.
    for (const Seen& m : seen) presses += is_mouse_press(m.message) && m.hwnd == *c.window;
    EXPECT_EQ(presses, c.dblclk ? 2u : 1u) << c.what;
}

// hPeer is already active when the session starts, so a press there posts once. The dialog is not,
// so its press posts once for the click and once for the activation it causes.
const OutsideCase kOutsideCases[] = {
    {"another program's client area", &hPeer, 100, 100, MouseButton::Left, false, 1},
    {"another program's caption", &hPeer, 100, 10, MouseButton::Left, false, 1},
    {"right button elsewhere", &hPeer, 100, 100, MouseButton::Right, false, 1},
    {"middle button elsewhere", &hPeer, 100, 100, MouseButton::Middle, false, 1},
    {"double click elsewhere", &hPeer, 100, 100, MouseButton::Left, true, 2},
    {"the program's own dialog (press and activation)", &hDialog, 100, 60, MouseButton::Left, false,
     2},
    {"the pane", &hPane, 50, 50, MouseButton::Left, false, 0},
    {"the pane's child control", &hPaneChild, 10, 50, MouseButton::Left, false, 0},
    {"double click in the pane", &hPane, 50, 50, MouseButton::Left, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, MenuHooksPress, ::testing::ValuesIn(kOutsideCases));

TEST_F(MenuHooks, ActivatingAnotherWindowPosts) {
    // Takes the activation away from hPeer first, so that activating it below is a real change.
    // The check in between shows that activating the pane itself posts nothing.
    in_main([] { SetActiveWindow(hPane); });
    ASSERT_EQ(outside_clicks(), 0u);
    in_peer([] { SetActiveWindow(hPeer); });
    EXPECT_EQ(outside_clicks(), 1u);
}

TEST_F(MenuHooks, ActivatingTheProgramsOwnWindowPostsUnlessItIsAPane) {
    in_main([] { SetActiveWindow(hPane); });
    EXPECT_EQ(outside_clicks(), 0u);
    // The dialog belongs to the same program as the pane and still counts as outside: what matters
    // is whether the window is a pane, not whose it is.
    in_main([] { SetActiveWindow(hDialog); });
    EXPECT_EQ(outside_clicks(), 1u);
}

TEST_F(MenuHooks, RemovedHooksPostNothing) {
    in_main([] { DLL_REMOVELMENUMSGHOOKS(); });
    EXPECT_EQ(g.fLMenuMsgHooksInstalled, 0);
    RECT r = rect_of(hPeer);
    click(r.left + 100, r.top + 100);
    in_peer([] { SetActiveWindow(hPeer); });
    EXPECT_EQ(outside_clicks(), 0u);
}

// The second install replaces the target window. Had it added another hook, the single press would
// have been posted twice.
TEST_F(MenuHooks, InstallingAgainOnlyRetargets) {
    HWND first = hPane;
    in_main([] { DLL_INSTALLLMENUMSGHOOKS(hDialog); });
    RECT r = rect_of(hPeer);
    click(r.left + 100, r.top + 100);
    EXPECT_EQ(received(UM_MENUOUTSIDECLICK, first).size(), 0u);
    EXPECT_EQ(received(UM_MENUOUTSIDECLICK, hDialog).size(), 1u) << "one hook, one post";
}

// Hooks another program set before the menu opened keep seeing every message.
FARPROC peerPrevGetMsg, peerPrevCallWnd;
int peerPresses, peerActivations;

// Sees messages as they are taken from the queue, which is where mouse presses show up. It hands
// on each call, whatever nCode is, so the hooks after it keep working.
LRESULT PeerGetMsgHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == 0 && is_mouse_press(((const MSG*)lParam)->message)) ++peerPresses;
    return DefHookProc(nCode, wParam, lParam, &peerPrevGetMsg);
}
// Sees sent messages, the way WM_ACTIVATE travels; these never pass through the queue hook above.
LRESULT PeerCallWndHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == 0 && ((const CWPSTRUCT*)lParam)->message == WM_ACTIVATE) ++peerActivations;
    return DefHookProc(nCode, wParam, lParam, &peerPrevCallWnd);
}

using MenuHookChain = HookSession;

TEST_F(MenuHookChain, EarlierHooksKeepSeeingEveryMessage) {
    peerPresses = peerActivations = 0;
    in_peer([] {
        // The newest hook is called first, so the library's hooks, installed next, run before
        // these. The counters rise only if the library passes each call on.
        peerPrevGetMsg = SetWindowsHook(WH_GETMESSAGE, MakeProcInstance(PeerGetMsgHook, 0));
        peerPrevCallWnd = SetWindowsHook(WH_CALLWNDPROC, MakeProcInstance(PeerCallWndHook, 0));
    });
    in_main([] { DLL_INSTALLLMENUMSGHOOKS(hPane); });
    // With the pane active, the click on hPeer changes the activation as well, hence two posts
    // instead of one.
    in_main([] { SetActiveWindow(hPane); });
    RECT r;
    GetWindowRect(hPeer, &r);
    click(r.left + 100, r.top + 100);
    EXPECT_EQ(received(UM_MENUOUTSIDECLICK, hPane).size(), 2u) << "the press and the activation";
    EXPECT_EQ(peerPresses, 1);
    // A lower bound, because one change of activation sends WM_ACTIVATE both to the window that
    // loses it and to the one that gains it.
    EXPECT_GE(peerActivations, 2);
}

}  // namespace
