// The launch menu joined with the program and the hook library in a whole session: hot keys,
// the caption icon and the desktop press open it; the program's boxes hold hot keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "harness/vantshel_files.h"
#include "harness/whole_session.h"
#include "hooklib/dll/vanthook.h"
#include "host/default_session.h"
#include "host/screenshot.h"
#include "host/session_input.h"
#include "host/session_start.h"
#include "kernel/loader.h"
#include "kernel/memory.h"
#include "kernel/module_table.h"
#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "user/controls/register.h"
#include "user/driver.h"

namespace {

namespace fs = std::filesystem;
using session::driver::MouseButton;
using session::driver::WindowInfo;

class MenuSession : public harness::WholeSession {
  protected:
    // Built-in hot keys Ctrl+Alt+key for the (slot, key) pairs; the rest as a fresh start has it.
    void WritePreferences(std::initializer_list<std::pair<int, BYTE>> keys,
                          bool showHotKeys = false) {
        Preferences p = harness::plain_preferences();
        p.fMenuHotKeys = showHotKeys;
        for (auto [slot, key] : keys) p.hotKeys[slot] = harness::ctrl_alt(key);
        write_file(c("WINDOWS/VANTSHEL.PRF"), harness::preferences_file(p));
    }

    // VANTSHEL.CFG with the groups "Sixty" and "Many" of 60 and 300 programs.
    void WriteBigGroups() {
        session::reset_memory();
        SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
        InsertCopy(0, 0, NewShortItem(IK_TOPMENU));
        for (auto [name, count] : {std::pair<const char*, int>{"Sixty", 60}, {"Many", 300}}) {
            int group = InsertCopy(TOPMENU_NODE, 0, NewGroupItem(name));
            for (int i = 1; i <= count; i++) {
                std::string item = "Item " + std::to_string(i);
                InsertCopy(group, 0, NewProgramItem(item.c_str(), "notepad.exe", "", "", ""));
            }
        }
        HGLOBAL tree = hConfigTree;
        hConfigTree = 0;  // handed over: the file's writer frees it
        write_file(c("WINDOWS/VANTSHEL.CFG"), harness::config_file(tree));
    }
    static const WindowInfo& Widest(const std::vector<WindowInfo>& all) {
        const WindowInfo* widest = &all[0];
        for (const WindowInfo& w : all)
            if (w.window_rect.right - w.window_rect.left >
                widest->window_rect.right - widest->window_rect.left)
                widest = &w;
        return *widest;
    }
    // Screenshots for a person to look at, kept in the temporary folder.
    static void Shot(const std::string& name) {
        fs::path dir = fs::temp_directory_path() / "vantrell-launchmenu-shots";
        fs::create_directories(dir);
        std::string error;
        EXPECT_TRUE(host::write_screenshot((dir / name).string(), error)) << error;
    }

    static std::vector<WindowInfo> all_of(const std::function<bool(const WindowInfo&)>& match) {
        std::vector<WindowInfo> all;
        session::driver::for_each_window([&](const WindowInfo& w) {
            if (match(w)) all.push_back(w);
        });
        return all;
    }
    static std::vector<WindowInfo> panes() {
        return all_of([](const WindowInfo& w) { return w.class_name == "LMENU" && w.visible; });
    }
    static std::optional<WindowInfo> active() {
        std::vector<WindowInfo> a = all_of([](const WindowInfo& w) { return w.active; });
        return a.empty() ? std::nullopt : std::optional<WindowInfo>(a[0]);
    }
    static std::vector<WindowInfo> boxes() {
        return all_of([](const WindowInfo& w) {
            return w.class_name == "#32770" && w.title == "Vantrell" && w.visible;
        });
    }
};

TEST_F(MenuSession, HotKey_OpensTheRootPaneCentredAndTheActiveWindowStaysActive) {
    boot();
    std::optional<WindowInfo> before = active();
    ASSERT_TRUE(before);
    keys({VK_CONTROL, VK_MENU, 'S'});
    std::vector<WindowInfo> open = panes();
    ASSERT_EQ(open.size(), 1u);
    const RECT r = open[0].window_rect;
    EXPECT_NEAR((r.left + r.right) / 2, 320, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 240, 1);
    EXPECT_EQ(active()->hwnd, before->hwnd);
    // The keyboard hook feeds the pane: Down, Space open the Tasks submenu; Escape closes it.
    keys({VK_DOWN});
    keys({VK_SPACE});
    EXPECT_EQ(panes().size(), 2u);
    keys({VK_ESCAPE});
    EXPECT_EQ(panes().size(), 1u);
    keys({VK_ESCAPE});
    EXPECT_TRUE(panes().empty());
}

TEST_F(MenuSession, CtrlEsc_ClosesTheWholeMenuAndOpensTheTaskList) {
    boot();
    keys({VK_CONTROL, VK_MENU, 'S'});
    keys({VK_DOWN});
    keys({VK_SPACE});
    ASSERT_EQ(panes().size(), 2u);
    keys({VK_CONTROL, VK_ESCAPE});
    EXPECT_TRUE(panes().empty());
    EXPECT_FALSE(
        all_of([](const WindowInfo& w) { return w.title == "Task List" && w.visible; }).empty());
}

TEST_F(MenuSession, CaptionIcon_OpensUnderTheIconAndAReleaseThereKeepsItOpen) {
    boot();
    session::driver::advance_clock(600);  // the housekeeping timer puts the icon on
    std::optional<WindowInfo> owner = active();
    ASSERT_TRUE(owner);
    ASSERT_EQ(g.hWndActive, owner->hwnd);
    RECT icon = g.rActiveIcon;
    int x = owner->window_rect.left + (icon.left + icon.right) / 2;
    int y = owner->window_rect.top + (icon.top + icon.bottom) / 2;
    host::mouse_action(host::MouseAction::Press, MouseButton::Left, x, y, {});
    std::vector<WindowInfo> open = panes();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].window_rect.left, owner->window_rect.left + icon.left - 1);
    EXPECT_EQ(open[0].window_rect.top, owner->window_rect.top + icon.bottom);
    host::mouse_action(host::MouseAction::Release, MouseButton::Left, x, y, {});
    EXPECT_EQ(panes().size(), 1u);
    EXPECT_EQ(active()->hwnd, owner->hwnd);
    // Open for clicks now: a press outside the menu closes it.
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, 600, 300, {});
    EXPECT_TRUE(panes().empty());
}

TEST_F(MenuSession, DesktopAltPress_MovedOntoAnItemAndReleasedChoosesIt) {
    boot();
    host::mouse_action(host::MouseAction::Press, MouseButton::Left, 600, 460, {VK_MENU});
    std::vector<WindowInfo> open = panes();
    ASSERT_EQ(open.size(), 1u);
    // "Drive C:", the fifth item after two dividers, opens its file listing when chosen.
    const RECT r = open[0].window_rect;
    int h = (r.bottom - r.top - 3 - 3 * 5) / 8;
    int y = r.top + 1 + 4 * h + 2 * 5 + h / 2;
    host::mouse_move(r.left + 20, y);
    host::mouse_action(host::MouseAction::Release, MouseButton::Left, r.left + 20, y, {});
    open = panes();
    ASSERT_EQ(open.size(), 2u);
    // C:\ lists three directories and three files.
    const WindowInfo& listing = open[0].window_rect.top == r.top ? open[1] : open[0];
    EXPECT_EQ(listing.window_rect.bottom - listing.window_rect.top, 3 + 6 * h);
}

TEST_F(MenuSession, Tracking_HoverOpensSubmenusAndAnotherRootItemTakesTrackingBack) {
    boot();
    host::mouse_action(host::MouseAction::Press, MouseButton::Left, 620, 300, {VK_MENU});
    ASSERT_EQ(panes().size(), 1u);
    const RECT root = panes()[0].window_rect;
    // The default tree: eight items (five, then the three imported groups) and three dividers.
    int h = (root.bottom - root.top - 3 - 3 * 5) / 8;
    int x = root.left + 30, options = root.top + 1 + h / 2, tasks = options + h;
    host::mouse_move(x, tasks);
    EXPECT_EQ(panes().size(), 1u);
    session::driver::advance_clock(150);  // the submenu timer
    ASSERT_EQ(panes().size(), 2u);
    RECT tasksPane = Widest(panes()).window_rect;
    // Back onto Options: the Tasks submenu closes, and Options opens after its delay.
    host::mouse_move(x, options);
    EXPECT_EQ(panes().size(), 1u);
    session::driver::advance_clock(150);
    ASSERT_EQ(panes().size(), 2u);
    RECT optionsPane = Widest(panes()).window_rect;
    EXPECT_GT(optionsPane.bottom - optionsPane.top, tasksPane.bottom - tasksPane.top);
    // Released on the item the submenu hangs from: it stays open for the keyboard.
    host::mouse_action(host::MouseAction::Release, MouseButton::Left, x, options, {});
    EXPECT_EQ(panes().size(), 2u);
    // Pressed outside, the whole menu closes.
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, 620, 20, {});
    EXPECT_TRUE(panes().empty());
}

TEST_F(MenuSession, TheSameDesktopButtonAgainClosesTheMenuAnotherOpensItsOwn) {
    boot();
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, 620, 300, {VK_MENU});
    ASSERT_EQ(panes().size(), 1u);
    host::mouse_action(host::MouseAction::Press, MouseButton::Left, 620, 300, {VK_MENU});
    EXPECT_TRUE(panes().empty());
    host::mouse_action(host::MouseAction::Release, MouseButton::Left, 620, 300, {VK_MENU});
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, 620, 300, {VK_MENU});
    ASSERT_EQ(panes().size(), 1u);
    RECT launch = panes()[0].window_rect;
    // The right button is the Tasks menu's: it replaces the open menu.
    host::mouse_action(host::MouseAction::Click, MouseButton::Right, 620, 300, {VK_MENU});
    ASSERT_EQ(panes().size(), 1u);
    EXPECT_NE(panes()[0].window_rect.bottom - panes()[0].window_rect.top,
              launch.bottom - launch.top);
}

TEST_F(MenuSession, ShownHotKeys_WidenTheOptionsMenuByTheirNames) {
    WritePreferences({{10, 'S'}, {4, 'E'}}, false);
    boot();
    keys({VK_CONTROL, VK_MENU, 'S'});
    keys({VK_RETURN});
    int plain = Widest(panes()).window_rect.right - Widest(panes()).window_rect.left;
    session::driver::shutdown();
    session::reset_modules();
    session::reset_loader();
    session::reset_drive_map();
    WritePreferences({{10, 'S'}, {4, 'E'}}, true);
    boot();
    keys({VK_CONTROL, VK_MENU, 'S'});
    keys({VK_RETURN});
    Shot("lmenu_hotkeys.png");
    int shown = Widest(panes()).window_rect.right - Widest(panes()).window_rect.left;
    EXPECT_GT(shown, plain + 40);  // "Ctrl+Alt+E" beside "Exit Windows"
}

TEST_F(MenuSession, WhileABoxIsUp_HotKeysOnlyBeepAndTheBoxGetsNoCaptionIcon) {
    WritePreferences({{4, 'E'}, {12, 'W'}, {10, 'S'}});
    boot();
    keys({VK_CONTROL, VK_MENU, 'E'});
    ASSERT_EQ(boxes().size(), 1u);
    HWND box = boxes()[0].hwnd;
    unsigned beeps = session::driver::beep_count();
    keys({VK_CONTROL, VK_MENU, 'E'});  // Exit Windows again: no second box
    keys({VK_CONTROL, VK_MENU, 'W'});  // Time Stamp: nothing typed, no button pressed
    keys({VK_CONTROL, VK_MENU, 'S'});  // the launch menu waits too
    EXPECT_EQ(session::driver::beep_count(), beeps + 3);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].hwnd, box);
    EXPECT_TRUE(panes().empty());
    session::driver::advance_clock(600);
    EXPECT_NE(g.hWndActive, box);
    keys({'N'});
    EXPECT_TRUE(boxes().empty());
    // Nothing is active once the box has gone; a click gives the keyboard back to a window.
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, 300, 30, {});
    keys({VK_CONTROL, VK_MENU, 'S'});
    EXPECT_EQ(panes().size(), 1u);
}

TEST_F(MenuSession, BigGroups_SpreadIntoColumnsAndScrollAllColumnsTogether) {
    WriteBigGroups();
    boot();
    keys({VK_CONTROL, VK_MENU, 'S'});
    keys({VK_SPACE});  // "Sixty"
    std::vector<WindowInfo> open = panes();
    ASSERT_EQ(open.size(), 2u);
    Shot("lmenu_sixty.png");
    const WindowInfo& sixty = Widest(open);
    EXPECT_EQ(sixty.window_rect.bottom - sixty.window_rect.top, 20 * 16 + 3);
    EXPECT_TRUE(all_of([&](const WindowInfo& w) { return w.parent == sixty.hwnd; }).empty());
    keys({VK_ESCAPE});
    keys({VK_DOWN});
    keys({VK_SPACE});  // "Many"
    open = panes();
    ASSERT_EQ(open.size(), 2u);
    const WindowInfo many = Widest(open);
    std::vector<WindowInfo> bar =
        all_of([&](const WindowInfo& w) { return w.parent == many.hwnd; });
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].class_name, "SCROLLBAR");
    EXPECT_EQ(bar[0].id, 100);
    Shot("lmenu_many.png");
    // Line, page and thumb: a click on the down arrow, below the thumb, and End.
    const RECT& b = bar[0].window_rect;
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, (b.left + b.right) / 2,
                       b.bottom - 4, {});
    Shot("lmenu_many_line.png");
    host::mouse_action(host::MouseAction::Click, MouseButton::Left, (b.left + b.right) / 2,
                       b.bottom - 40, {});
    Shot("lmenu_many_page.png");
    EXPECT_EQ(panes().size(), 2u);  // clicks on the scroll bar keep the menu open
    keys({VK_END});
    Shot("lmenu_many_end.png");
}

}  // namespace
