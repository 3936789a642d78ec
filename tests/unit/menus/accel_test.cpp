// Accelerators: which key messages an accelerator table turns into commands.
#include "user/accel.h"

#include <gtest/gtest.h>

#include "unit/controls/control_fixture.h"
#include "win16/user.h"

using session::accel::match;
using session::accel::Modifiers;

// Checks accelerators at two levels. First, match and create_table are tested on plain tables,
// with no window involved. Then a fixture spawns a task with a window, a menu and a message loop,
// sends it keys, and reads back the recorded notices to see which commands arrived. The menu's
// state matters in that second part, because it decides whether a matched key sends a command or
// is merely swallowed.
TEST(Accelerator, Match_ComparesKeysAndExactModifiers) {
    // Two entries share 'O' and differ only in modifiers, so a search must not settle for the
    // first entry whose key fits.
    const std::vector<ACCEL> table = {
        {FVIRTKEY | FCONTROL, 'O', 101},
        {FVIRTKEY, VK_F1, 102},
        {FVIRTKEY | FSHIFT | FCONTROL, 'O', 103},
        {0, 'x', 104},
        {FALT, 'x', 105},
        {FVIRTKEY | FALT, VK_F4, 106},
    };
    // The modifiers are listed as shift, control, alt. Since 0 stands for no match, no entry in
    // the table may use command 0. Shift is ignored for character entries, where the case of the
    // character already reflects it.
    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        Modifiers mods;
        int expected;  // the command, or 0 for no match
    } cases[] = {
        {"ctrl+O", WM_KEYDOWN, 'O', {false, true, false}, 101},
        {"ctrl+shift+O is another entry", WM_KEYDOWN, 'O', {true, true, false}, 103},
        {"plain O matches nothing", WM_KEYDOWN, 'O', {}, 0},
        {"F1 without modifiers", WM_KEYDOWN, VK_F1, {}, 102},
        {"shift+F1 needs its own entry", WM_KEYDOWN, VK_F1, {true, false, false}, 0},
        {"alt+F4 arrives as a system key", WM_SYSKEYDOWN, VK_F4, {false, false, true}, 106},
        {"key up never matches", WM_KEYUP, VK_F1, {}, 0},
        {"a character entry matches WM_CHAR", WM_CHAR, 'x', {}, 104},
        {"a character ignores shift", WM_CHAR, 'x', {true, false, false}, 104},
        {"a character entry does not match the virtual key", WM_KEYDOWN, 'X', {}, 0},
        {"alt+character matches WM_SYSCHAR", WM_SYSCHAR, 'x', {false, false, true}, 105},
        {"character is case-sensitive", WM_CHAR, 'X', {}, 0},
    };
    for (const auto& c : cases) {
        const ACCEL* hit = match(table, c.message, c.key, c.mods);
        EXPECT_EQ(hit == nullptr ? 0 : hit->cmd, c.expected) << c.name;
    }
}

TEST(Accelerator, CreateTable_DropsTheEndFlag) {
    // 0x80 is the end flag. The size passed in sets the number of entries, and the stored flags
    // come back as plain FVIRTKEY, so the last entry still matches.
    const ACCEL entries[] = {{FVIRTKEY, VK_F2, 1}, {FVIRTKEY | 0x80, VK_F3, 2}};
    HACCEL h = session::accel::create_table(entries, 2);
    ASSERT_NE(h, 0);
    const std::vector<ACCEL>* table = session::accel::find_table(h);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[1].fFlags, FVIRTKEY);
    EXPECT_NE(match(*table, WM_KEYDOWN, VK_F3, {}), nullptr);
    EXPECT_EQ(session::accel::find_table(HACCEL(h + 1)), nullptr);
}

// ---- TranslateAccelerator in a message loop ----

namespace {

// Gives each test a running task with its own window, and collects the commands that reach it.
class AcceleratorLoop : public controls_fixture::ControlTest {
  protected:
    // A task whose loop translates accelerators for its window, which has a menu bar with
    // command 101 enabled and 102 grayed.
    void start() {
        session::driver::spawn_task("ACCEL", 1, [this] {
            WNDCLASS wc{};
            wc.lpfnWndProc = controls_fixture::parent_proc;
            wc.hInstance = 1;
            wc.lpszClassName = "ACCELWND";
            RegisterClass(&wc);
            HMENU bar = CreateMenu();
            HMENU file = CreatePopupMenu();
            AppendMenu(file, MF_STRING, 101, "&Open\tCtrl+O");
            AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Print\tCtrl+P");
            AppendMenu(bar, MF_POPUP, file, "&File");
            window_ = CreateWindow("ACCELWND", "Accel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                   200, 0, bar, 1, nullptr);
            // SC_MINIMIZE and 103 are not in the menu built above, so these two entries cover
            // commands outside the menu bar.
            const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'O', 101},
                                     {FVIRTKEY | FCONTROL, 'P', 102},
                                     {FVIRTKEY | FALT, VK_F9, SC_MINIMIZE},
                                     {0, '!', 103}};
            HACCEL table = session::accel::create_table(entries, 4);
            harness::run_message_loop([this, table](MSG& msg) {
                // Returning false leaves the message to the loop's normal handling; true reports
                // it as used up.
                if (!TranslateAccelerator(window_, table, &msg)) return false;
                ++translated_;
                return true;
            });
        });
        // The task has to run up to its wait for messages before the notices are cleared. In the
        // other order, window creation would leave its own notices in the list and window_ might
        // still be 0.
        idle();
        controls_fixture::notices().clear();
    }
    // Keeps the order of arrival and drops other notices, so tests can compare whole sequences.
    std::vector<std::pair<UINT, WPARAM>> commands() {
        std::vector<std::pair<UINT, WPARAM>> out;
        for (const auto& n : controls_fixture::notices()) {
            if (n.message == WM_COMMAND || n.message == WM_SYSCOMMAND)
                out.push_back({n.message, n.wParam});
        }
        return out;
    }
    HWND window_ = 0;
    // Counts translated messages even when no command results, which tells a swallowed key from
    // one that never matched.
    int translated_ = 0;
};

}  // namespace

TEST_F(AcceleratorLoop, KeysBecomeCommandsOfTheWindow) {
    start();
    key_with(VK_CONTROL, 'O');
    type("!");
    using C = std::pair<UINT, WPARAM>;
    EXPECT_EQ(commands(), (std::vector<C>{{WM_COMMAND, 101}, {WM_COMMAND, 103}}));
    // A menu command's accelerator lets the window prepare its menu first.
    EXPECT_GE(controls_fixture::count_of(WM_INITMENU), 1);
    for (const auto& n : controls_fixture::notices()) {
        if (n.message == WM_COMMAND) {
            // The high word of lParam is 1 for an accelerator, which lets the window tell it from
            // a menu choice.
            EXPECT_EQ(HIWORD(n.lParam), 1);  // from an accelerator
        }
    }
}

TEST_F(AcceleratorLoop, GrayedMenuCommandIsSwallowed) {
    start();
    key_with(VK_CONTROL, 'P');
    EXPECT_TRUE(commands().empty());
    // The key counts as translated although its command is grayed, so it does not go on to the
    // window as ordinary input.
    EXPECT_EQ(translated_, 1);
}

TEST_F(AcceleratorLoop, SystemMenuCommandGoesOutAsSysCommand) {
    start();
    // Holding Alt makes the key arrive as a system key message, which the FALT entry needs.
    key_with(VK_MENU, VK_F9);
    using C = std::pair<UINT, WPARAM>;
    // The system command value selects WM_SYSCOMMAND instead of WM_COMMAND.
    EXPECT_EQ(commands(), (std::vector<C>{{WM_SYSCOMMAND, SC_MINIMIZE}}));
}
