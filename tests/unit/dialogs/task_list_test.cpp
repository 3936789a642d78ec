// The Task List: how it is opened (Ctrl+Esc, a double click on the desktop, "Switch To..."),
// what it lists, and what its buttons do to the chosen window.
#include <string>
#include <vector>

#include "host/window_query.h"
#include "unit/controls/control_fixture.h"

using controls_fixture::ControlTest;

namespace {

// Opens the Task List by key, mouse and system command, chooses entries, presses its buttons by id
// and checks what happened to the windows. SetUp() adds two windows to the fixture's parent(), of
// which only the titled one joins it in the list. dialog() and list() look their windows up afresh
// at each call, so entries(), select() and press() need an open Task List. A button closes it,
// which is why tests press Ctrl+Esc again before the next one.
class TaskList : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        in_task([this] {
            other_ = CreateWindow("PARENT", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200,
                                  200, 150, 0, 0, 1, nullptr);
            CreateWindow("PARENT", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 220, 100, 100, 0, 0,
                         1, nullptr);  // no title: not listed
            // Creating the other windows may have moved the activation, and the list opens with
            // the active window chosen, so parent() is activated last.
            SetActiveWindow(parent());
        });
    }
    HWND dialog() { return FindWindow("#32770", "Task List"); }
    HWND list() { return GetDlgItem(dialog(), 100); }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        int n = int(SendMessage(list(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char text[64] = {};
            SendMessage(list(), LB_GETTEXT, WPARAM(i), LPARAM(text));
            out.push_back(text);
        }
        return out;
    }
    void select(const char* title) {
        // Starting at -1 searches from the top, and the match is on the whole title, not a prefix.
        int at = int(SendMessage(list(), LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(title)));
        SendMessage(list(), LB_SETCURSEL, WPARAM(at), 0);
    }
    void press(int id) {
        run([&] {
            // Sends the notification a clicked button gives its dialog: the id in wParam, the
            // button's handle and BN_CLICKED in lParam.
            SendMessage(dialog(), WM_COMMAND, WPARAM(id),
                        MAKELPARAM(GetDlgItem(dialog(), id), BN_CLICKED));
        });
    }
    HWND other_ = 0;
};

}  // namespace

TEST_F(TaskList, CtrlEscOpensItWithTheTitledWindowsAndTheActiveOneChosen) {
    key_with(VK_CONTROL, VK_ESCAPE);
    ASSERT_NE(dialog(), 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Other", "Parent"}));
    // Index 1 is "Parent", the window SetUp() left active.
    EXPECT_EQ(SendMessage(list(), LB_GETCURSEL, 0, 0), 1);
    for (int id : {101, 102, IDCANCEL, 103, 104, 105}) EXPECT_NE(GetDlgItem(dialog(), id), 0) << id;
    key(VK_ESCAPE);
    EXPECT_EQ(dialog(), 0);
}

TEST_F(TaskList, DesktopDoubleClickAndSwitchToOfTheSystemMenuOpenIt) {
    // Two clicks at one point in quick succession make the double click; the point has to lie on
    // bare desktop, clear of the windows.
    ControlTest::click(POINT{600, 20});
    ControlTest::click(POINT{600, 20});
    ASSERT_NE(dialog(), 0);
    key(VK_ESCAPE);
    EXPECT_EQ(dialog(), 0);
    run([&] { DefWindowProc(other_, WM_SYSCOMMAND, SC_TASKLIST, 0); });
    EXPECT_NE(dialog(), 0);
}

TEST_F(TaskList, SwitchToActivatesAndEndTaskClosesTheChosenWindow) {
    key_with(VK_CONTROL, VK_ESCAPE);
    select("Other");
    press(101);
    EXPECT_EQ(dialog(), 0);
    run([&] { EXPECT_EQ(GetActiveWindow(), other_); });
    key_with(VK_CONTROL, VK_ESCAPE);
    select("Other");
    press(102);
    EXPECT_EQ(dialog(), 0);
    // other_ still holds the old handle, which must no longer name a window.
    EXPECT_FALSE(IsWindow(other_));
}

TEST_F(TaskList, CascadeAndTileArrangeTheOpenWindows) {
    key_with(VK_CONTROL, VK_ESCAPE);
    press(104);  // Tile: side by side over the screen above the icon row
    RECT a, b;
    GetWindowRect(parent(), &a);
    GetWindowRect(other_, &b);
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    EXPECT_NE(a.top, b.top);
    key_with(VK_CONTROL, VK_ESCAPE);
    press(103);  // Cascade: each a caption lower than the one behind it
    GetWindowRect(parent(), &a);
    GetWindowRect(other_, &b);
    EXPECT_EQ(a.right - a.left, b.right - b.left);
    // Which of the two windows lies behind is left open, so only the size of the step is compared.
    EXPECT_EQ(std::abs(a.top - b.top),
              GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME));
}

// The window dump carries the list's items, so scripts can check them with `expect window`.
TEST_F(TaskList, TheDumpAndExpectationsSeeTheListsItems) {
    key_with(VK_CONTROL, VK_ESCAPE);
    // Stays empty if no window matches the list box, which the assertion below catches before the
    // fields are read.
    std::optional<session::driver::WindowInfo> shown;
    session::driver::for_each_window([&](const session::driver::WindowInfo& w) {
        if (w.hwnd == list()) shown = w;
    });
    ASSERT_TRUE(shown && shown->list);
    EXPECT_EQ(shown->list->count, 2);
    EXPECT_EQ(shown->list->selection, 1);
    EXPECT_EQ(shown->list->items, (std::vector<std::string>{"Other", "Parent"}));
    host::WindowQuery query;
    query.class_name = "LISTBOX";
    query.items = 2;
    query.selected = "Parent";
    query.item = "Other";
    EXPECT_TRUE(host::find_window(query));
    query.item = "Nothing";
    EXPECT_FALSE(host::find_window(query));
    // Dropping the failed item condition leaves the count and the selection as the list conditions
    // that a button cannot meet.
    query.item.reset();
    query.class_name = "BUTTON";  // no list: list conditions fail
    EXPECT_FALSE(host::find_window(query));
    key(VK_ESCAPE);
}
