// Panes driven from the keyboard: moving the selection, type-select, Escape in a submenu,
// the choose-or-open rule and ChooseItem's three paths, and the release rules of tracking.
#include "lmenu_fixture.h"
#include "shell/core/state.h"
#include "shell/launchmenu/sources.h"
#include "shell/menu/config.h"
#include "shell/menu/itemquery.h"

namespace lmtest {
namespace {

class Navigation : public LaunchMenuTest {
  protected:
    void SetUp() override {
        LaunchMenuTest::SetUp();
        std::filesystem::create_directories(root / "DOCS");
        in_program([this] {
            NewTree();
            apps = AddItem(TOPMENU_NODE, NewGroupItem("Apps"));
            AddItem(apps, NewProgramItem("Alpha", "alpha.exe", "", "", ""));
            AddItem(TOPMENU_NODE, NewShortItem(IK_DIVIDER));
            calc = AddItem(TOPMENU_NODE, NewProgramItem("Calc", "calc.exe", "", "", ""));
            AddItem(TOPMENU_NODE, NewProgramItem("Clock", "clock.exe", "", "", ""));
            AddItem(TOPMENU_NODE, NewShortItem(IK_DIVIDER));
            drive = AddItem(TOPMENU_NODE, NewDirectoryItem("c:\\docs", "*.txt"));
        });
    }
    static int current() { return state(innermost()).current; }
    static std::string BrowsePath() {
        std::string path;
        in_program([&] { path = browsePath; });
        return path;
    }
    int apps = 0, calc = 0, drive = 0;
};

struct KeyCase {
    std::vector<WORD> keys;
    int expected;
};

TEST_F(Navigation, ArrowsHomeEnd_SkipDividersAndStopAtTheEnds) {
    const KeyCase cases[] = {
        {{}, 1},
        {{VK_DOWN}, 3},
        {{VK_DOWN, VK_DOWN, VK_DOWN}, 6},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 6},  // no wrap-around
        {{VK_UP}, 1},
        {{VK_END}, 6},
        {{VK_END, VK_UP}, 4},
        {{VK_END, VK_HOME}, 1},
        {{VK_RIGHT}, 1},  // one column: nothing happens
    };
    for (const KeyCase& c : cases) {
        invoke(HOW_EXPLICIT, 0);
        for (WORD vk : c.keys) menuKey(vk);
        EXPECT_EQ(current(), c.expected) << "after " << c.keys.size() << " keys";
        in_program([] { CloseLaunchMenu(); });
    }
}

TEST_F(Navigation, InvokeMenu_ChoosesTheMenuByHowCodeAndClosesAnOpenOne) {
    const struct {
        WORD how;
        LPARAM lParam;
        WORD menuId;
    } cases[] = {
        {HOW_EXPLICIT, 0, 1},
        {HOW_EXPLICIT, 0x4001, 0x4001},
        {HOW_EXPLICIT, 2, 2},
        {HOW_ICON | HOW_TASKS, 0, 0x4000},
        {HOW_ICON | HOW_OPTIONS, 0, 0x4001},
        {HOW_POINT, MAKELPARAM(50, 60), 1},
        {HOW_POINT | HOW_TASKS, MAKELPARAM(50, 60), 0x4000},
        {HOW_CENTRED, 0, 1},
    };
    // A task for the Tasks menu to list.
    in_other_task([] {
        CreateWindow("BUTTON", "Task", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0x0B20,
                     nullptr);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    for (const auto& c : cases) {
        invoke(c.how, c.lParam);  // the previous case's menu is still open
        EXPECT_EQ(paneCount(), 1);
        EXPECT_EQ(state(innermost()).menuId, c.menuId) << std::hex << c.how;
        EXPECT_EQ(hook.invokedHow, c.how);
    }
}

TEST_F(Navigation, TypeSelect_CyclesThroughMatchingNamesWithoutExecuting) {
    invoke(HOW_EXPLICIT, 0);
    const std::pair<WORD, int> steps[] = {{'C', 3}, {'C', 4}, {'C', 3}, {'Z', 3}, {'A', 1}};
    for (auto [vk, expected] : steps) {
        menuKey(vk);
        EXPECT_EQ(current(), expected) << (char)vk;
    }
    EXPECT_TRUE(hook.posted.empty());
    EXPECT_EQ(paneCount(), 1);
}

TEST_F(Navigation, EscapeInASubmenu_ClosesOnlyThatSubmenu) {
    invoke(HOW_EXPLICIT, 0);
    HWND root = innermost();
    menuKey(VK_SPACE);
    ASSERT_EQ(paneCount(), 2);
    HWND sub = innermost();
    EXPECT_NE(sub, root);
    EXPECT_EQ(state(sub).menuId, apps);
    EXPECT_EQ(state(sub).current, 1);
    EXPECT_EQ(hook.hooksFor, sub);
    menuKey(VK_ESCAPE);
    EXPECT_EQ(paneCount(), 1);
    EXPECT_EQ(innermost(), root);
    EXPECT_EQ(hook.hooksFor, root);
    EXPECT_EQ(state(root).current, 1);
    menuKey(VK_ESCAPE);
    EXPECT_EQ(paneCount(), 0);
    EXPECT_EQ(innermost(), 0);
    EXPECT_EQ(hook.invokedHow, 0);
}

TEST_F(Navigation, Enter_OpensAGroupExecutesAProgramAfterTheMenuClosed) {
    invoke(HOW_EXPLICIT, 0);
    EXPECT_EQ(hook.invokedHow, HOW_EXPLICIT);
    menuKey(VK_RETURN);  // the group opens, it never executes
    EXPECT_EQ(paneCount(), 2);
    menuKey(VK_ESCAPE);
    menuKey(VK_DOWN);
    menuKey(VK_RETURN);
    EXPECT_EQ(paneCount(), 0);
    ASSERT_EQ(hook.posted.size(), 1u);
    EXPECT_EQ(hook.posted[0].message, (UINT)UM_LAUNCHITEM);
    EXPECT_EQ(hook.posted[0].wParam, (WPARAM)calc);
}

TEST_F(Navigation, ChooseItem_ChosenSubmenuReplacingSubmenuAndExecute) {
    // Chosen: the directory item opens its listing as a child, with the browse path set.
    invoke(HOW_EXPLICIT, 0);
    HWND root = innermost();
    menuKey(VK_END);
    menuKey(VK_RETURN);
    ASSERT_EQ(paneCount(), 2);
    EXPECT_EQ(state(innermost()).menuId, 0x1000 | drive);
    EXPECT_EQ(BrowsePath(), "c:\\docs");
    // Replacing: "Open..." of the actions pane replaces that pane by the listing.
    menuKey(VK_ESCAPE);
    in_program([] { SetBrowsePath("c:\\"); });
    menuKey(VK_SPACE);
    EXPECT_EQ(state(innermost()).menuId, 0x2000 | drive);
    menuKey(VK_RETURN);
    EXPECT_EQ(paneCount(), 2);
    MenuPane listing = state(innermost());
    EXPECT_EQ(listing.menuId, 0x1000 | drive);
    EXPECT_EQ(state(root).child, listing.parent->child);
    EXPECT_EQ(BrowsePath(), "c:\\docs");
    // A replacing submenu chosen in a root pane opens as a new root menu.
    in_program([this] { CloseLaunchMenu(); });
    invoke(HOW_EXPLICIT, 0x2000 | drive);
    menuKey(VK_RETURN);
    EXPECT_EQ(paneCount(), 1);
    EXPECT_EQ(state(innermost()).menuId, 0x1000 | drive);
    EXPECT_EQ(state(innermost()).parent, nullptr);
    // ".." replaces that root listing by the parent's, again as a root menu.
    menuKey(VK_RETURN);
    EXPECT_EQ(paneCount(), 1);
    EXPECT_EQ(state(innermost()).parent, nullptr);
    EXPECT_EQ(BrowsePath(), "c:\\");
    EXPECT_TRUE(hook.posted.empty());
}

TEST_F(Navigation, ExecutingADirectoryItem_OpensItsListingWithTheBrowsePathSet) {
    in_program([this] {
        SetBrowsePath("c:\\");
        QueryItem(IK_DIRECTORY, IQ_EXECUTE, drive);  // as its hot key does
    });
    ASSERT_EQ(paneCount(), 1);
    EXPECT_EQ(state(innermost()).menuId, 0x1000 | drive);
    EXPECT_EQ(BrowsePath(), "c:\\docs");
}

TEST_F(Navigation, AGreyedCommandBeepsAndTheMenuStaysOpen) {
    invoke(HOW_EXPLICIT, 0x4001);
    unsigned beeps = session::driver::beep_count();
    menuKey(VK_RETURN);  // "Configuration..." waits for its dialog
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_EQ(paneCount(), 1);
}

// The first release after the menu was called up: pressed and released in place keeps the
// menu open with item 1 selected; elsewhere the usual release rules apply.
struct ReleaseCase {
    const char* name;
    WORD how;
    BYTE moved;
    POINT release;  // screen point
    bool overItem;  // the pointer rests on item 3 of the pane
    bool staysOpen;
    int current;
};

TEST_F(Navigation, FirstRelease_AnchorModeRules) {
    hook.stickyRect = RECT{100, 100, 118, 118};
    const ReleaseCase cases[] = {
        {"point, not moved", HOW_POINT, 0, {10, 10}, false, true, 1},
        {"point, moved onto an item", HOW_POINT, 1, {0, 0}, true, false, 0},
        {"icon, released on the icon", HOW_ICON, 0, {105, 105}, false, true, 1},
        {"icon, released elsewhere", HOW_ICON, 0, {300, 300}, false, false, 0},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        hook.posted.clear();
        invoke(c.how, MAKELPARAM(200, 200));
        HWND pane = innermost();
        in_program([&] {
            MenuPane* p = PaneOf(pane);
            p->button = 1;
            p->current = 0;
            p->moved = c.moved;
            if (c.overItem) {
                p->hitPane = p;
                p->hitItem = 3;
                p->current = 3;
            }
            POINT client = c.release;
            if (c.overItem) {
                RECT r = ItemRect(p, 3);
                client = POINT{r.left + 5, r.top + 2};
            } else {
                ScreenToClient(pane, &client);
            }
            OnButtonUp(p, 1, client.x, client.y);
        });
        EXPECT_EQ(paneCount() == 1, c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(current(), c.current);
            EXPECT_EQ(hook.hooksFor, pane);
        }
        if (c.overItem) {
            EXPECT_EQ(hook.posted.size(), 1u);  // Calc was executed
        }
        in_program([] { CloseLaunchMenu(); });
    }
}

}  // namespace
}  // namespace lmtest
