// A maximized group in Program Manager: its caption goes out of sight, its system-menu box and
// restore box stand in the frame's menu bar, the frame's caption names it; restoring brings
// everything back, and another group brought forward stays maximized.
#include "progman_session.h"

namespace apps_test {
namespace {

class ProgmanMaximized : public Progman {
  protected:
    void SetUp() override {
        start_progman();
        ASSERT_EQ(converse({"[CreateGroup(Tools)]", "[CreateGroup(Games)]"}).answers,
                  (std::vector<bool>{true, true}));
    }
    harness::WindowInfo group(const std::string& title) const {
        for (const auto& w : children_of(frame()))
            if (w.title == title) return w;
        ADD_FAILURE() << "no group " << title;
        return harness::WindowInfo{};
    }
    // The frame's menu bar as the user sees it: the boxes of a maximized group are there.
    struct Bar {
        int items = 0;
        HMENU first_popup = 0;
        UINT first_state = 0;
        UINT last_id = 0;
        UINT last_state = 0;
    };
    Bar bar() {
        Bar b;
        HWND hFrame = frame();
        run_task([&] {
            HMENU menu = GetMenu(hFrame);
            b.items = GetMenuItemCount(menu);
            b.first_popup = GetSubMenu(menu, 0);
            b.first_state = GetMenuState(menu, 0, MF_BYPOSITION);
            b.last_id = GetMenuItemID(menu, b.items - 1);
            b.last_state = GetMenuState(menu, UINT(b.items - 1), MF_BYPOSITION);
        });
        return b;
    }
    HMENU system_menu_of(HWND hGroup) {
        HMENU menu = 0;
        run_task([&] { menu = GetSystemMenu(hGroup, FALSE); });
        return menu;
    }
    std::string frame_title() const { return top_level_of_class("Progman")->title; }
};

}  // namespace

TEST_F(ProgmanMaximized, MaximizedGroupLendsItsBoxesToTheFrameUntilRestored) {
    const Bar plain = bar();
    ASSERT_EQ(plain.items, 3);  // File, Options, Window
    s().key("Alt+-");
    s().key("X");  // Ma&ximize from the group's own system menu
    const harness::WindowInfo games = group("Games");
    ASSERT_TRUE(games.maximized);
    EXPECT_EQ(frame_title(), "Program Manager - [Games]");
    // Its caption lies above the frame's client area, out of sight.
    const RECT frame_client = top_level_of_class("Progman")->client_rect;
    EXPECT_EQ(games.client_rect.top, frame_client.top);
    EXPECT_EQ(games.client_rect.left, frame_client.left);
    EXPECT_LT(games.window_rect.top + GetSystemMetrics(SM_CYCAPTION) - 1, frame_client.top);
    const Bar zoomed = bar();
    EXPECT_EQ(zoomed.items, 5);
    EXPECT_EQ(zoomed.first_popup, system_menu_of(games.hwnd));
    EXPECT_TRUE(zoomed.first_state & MF_BITMAP);
    EXPECT_EQ(zoomed.last_id, UINT(SC_RESTORE));
    EXPECT_EQ(zoomed.last_state & (MF_BITMAP | MF_HELP), UINT(MF_BITMAP | MF_HELP));

    // Alt+Hyphen opens the group's menu from the bar; its Restore brings everything back.
    s().key("Alt+-");
    s().key("R");
    EXPECT_FALSE(group("Games").maximized);
    EXPECT_EQ(frame_title(), "Program Manager");
    const Bar restored = bar();
    EXPECT_EQ(restored.items, 3);
    EXPECT_EQ(restored.last_id, plain.last_id);
}

// The restore box at the bar's right end, clicked, and the group's box there, double-clicked or
// its menu's Close chosen (which only makes a group an icon), reach the group.
TEST_F(ProgmanMaximized, TheBarsBoxesCommandTheGroup) {
    struct Case {
        const char* how;
        std::function<void(const RECT& frame_client)> act;
        bool minimized;
    };
    const Case cases[] = {
        {"a click on the restore box",
         [&](const RECT& c) { s().click(c.right - 4, c.top - GetSystemMetrics(SM_CYMENU) / 2); },
         false},
        {"a double click on the group's box",
         [&](const RECT& c) {
             s().double_click(c.left + 4, c.top - GetSystemMetrics(SM_CYMENU) / 2);
         },
         true},
        {"Close in the group's menu",
         [&](const RECT& c) {
             s().click(c.left + 4, c.top - GetSystemMetrics(SM_CYMENU) / 2);
             s().key("C");
         },
         true},
    };
    for (const Case& c : cases) {
        s().wait(1000);  // past the double-click time of the case before
        ASSERT_EQ(converse({"[ShowGroup(Games,3)]"}).answers, std::vector<bool>{true}) << c.how;
        ASSERT_TRUE(group("Games").maximized) << c.how;
        c.act(top_level_of_class("Progman")->client_rect);
        const harness::WindowInfo games = group("Games");
        EXPECT_FALSE(games.maximized) << c.how;
        EXPECT_EQ(games.minimized, c.minimized) << c.how;
        EXPECT_EQ(bar().items, 3) << c.how;
        ASSERT_EQ(converse({"[ShowGroup(Games,1)]"}).answers, std::vector<bool>{true}) << c.how;
    }
}

// Ctrl+F6 onto a group, open or an icon: it comes forward maximized, the one before is restored.
TEST_F(ProgmanMaximized, AnotherGroupBroughtForwardStaysMaximized) {
    for (const char* tools_shows : {"1", "7"}) {  // normal; an icon, the group in front kept
        ASSERT_EQ(converse({std::string("[ShowGroup(Tools,") + tools_shows + ")]",
                            "[ShowGroup(Games,3)]"})
                      .answers,
                  (std::vector<bool>{true, true}));
        s().key("Ctrl+F6");
        const harness::WindowInfo tools = group("Tools");
        EXPECT_TRUE(tools.maximized) << tools_shows;
        EXPECT_EQ(tools.z_order, 0) << tools_shows;
        const harness::WindowInfo games = group("Games");
        EXPECT_FALSE(games.maximized || games.minimized) << tools_shows;
        EXPECT_EQ(frame_title(), "Program Manager - [Tools]") << tools_shows;
        EXPECT_EQ(bar().first_popup, system_menu_of(tools.hwnd)) << tools_shows;
        EXPECT_EQ(bar().items, 5) << tools_shows;
        ASSERT_EQ(converse({"[ShowGroup(Tools,1)]"}).answers, std::vector<bool>{true});
    }
}

// A new size of the frame: the maximized group fills it again.
TEST_F(ProgmanMaximized, MaximizedGroupFollowsTheFramesSize) {
    ASSERT_EQ(converse({"[ShowGroup(Games,3)]"}).answers, std::vector<bool>{true});
    HWND hFrame = frame();
    run_task([&] { SetWindowPos(hFrame, 0, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER); });
    const RECT frame_client = top_level_of_class("Progman")->client_rect;
    const harness::WindowInfo games = group("Games");
    EXPECT_EQ(games.client_rect.top, frame_client.top);
    // Its scroll bars stand inside the frame's client area, at its right and bottom.
    RECT games_window = games.window_rect;
    EXPECT_EQ(games_window.right - GetSystemMetrics(SM_CXFRAME), frame_client.right);
    EXPECT_EQ(games_window.bottom - GetSystemMetrics(SM_CYFRAME), frame_client.bottom);
}

}  // namespace apps_test

namespace apps_test {

// A maximized group is kept so in its file, and the next Program Manager shows it maximized in
// front (though another group opens after it), restored to the place it had.
TEST_F(ProgmanMaximized, MaximizedGroupComesBackMaximized) {
    HWND hFrame = frame();
    HWND hTools = group("Tools").hwnd;
    run_task([=] { MoveWindow(hTools, 20, 30, 300, 150, TRUE); });
    ASSERT_EQ(converse({"[ShowGroup(Tools,3)]"}).answers, std::vector<bool>{true});
    run_task([=] { SendMessage(hFrame, WM_ENDSESSION, TRUE, 0); });
    progman::Group saved;
    run_task([&] { progman::read_group("C:\\WINDOWS\\TOOLS.GRP", &saved); });
    EXPECT_EQ(saved.show, SW_SHOWMAXIMIZED);
    EXPECT_EQ(saved.normal.left, 20);

    run_task([=] { DestroyWindow(hFrame); });
    ASSERT_FALSE(top_level_of_class("Progman"));
    ASSERT_GE(win_exec("PROGMAN.EXE"), 32u);
    ASSERT_NE(frame(), HWND(0));
    const harness::WindowInfo tools = group("Tools");
    EXPECT_TRUE(tools.maximized);
    EXPECT_EQ(tools.z_order, 0);
    EXPECT_FALSE(group("Games").maximized);
    EXPECT_EQ(frame_title(), "Program Manager - [Tools]");
    EXPECT_EQ(bar().items, 5);
    s().key("Alt+-");
    s().key("R");
    RECT restored = group("Tools").window_rect;
    MapWindowPoints(0, frame(), reinterpret_cast<POINT*>(&restored), 2);
    EXPECT_EQ(restored.left, 20);
    EXPECT_EQ(restored.right, 320);
}

}  // namespace apps_test
