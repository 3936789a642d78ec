// "Vantrell: Run" in the running session: a typed command runs through the launch engine and
// enters the history of ten, which the command list offers with each entry's directory and size.
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

constexpr int kCommand = 100, kDirectory = 102, kSize = 108;

class RunDialog : public VantshelSession {
  protected:
    void open() {
        session::driver::spawn_task("OPENER", 0, [] {
            PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 32, 0);
        });
        session::driver::run_until_idle();
    }
    std::optional<WindowInfo> box() { return dialog("Vantrell: Run"); }
    std::optional<WindowInfo> control(int id) {
        std::optional<WindowInfo> d = box();
        if (!d) return std::nullopt;
        return find([&](const WindowInfo& w) { return w.parent == d->hwnd && w.id == id; });
    }
    // The command combo box's list, newest first.
    std::vector<std::string> history() {
        std::optional<WindowInfo> combo = control(kCommand);
        if (!combo) return {};
        std::vector<std::string> out;
        HWND h = combo->hwnd;
        session::driver::spawn_task("READER", 0, [h, &out] {
            int n = (int)SendMessage(h, CB_GETCOUNT, 0, 0);
            for (int i = 0; i < n; i++) {
                char text[128] = "";
                SendMessage(h, CB_GETLBTEXT, i, (LPARAM)(LPSTR)text);
                out.push_back(text);
            }
        });
        session::driver::run_until_idle();
        return out;
    }
    // Types a command (and a size, 0 Normal .. 2 Maximized) into a fresh dialog and runs it.
    void run(const std::string& command, int size = 0) {
        open();
        ASSERT_TRUE(box());
        host::type_text(command);
        if (size > 0) {
            HWND sizes = control(kSize)->hwnd;
            session::driver::spawn_task(
                "SIZER", 0, [sizes, size] { SendMessage(sizes, CB_SETCURSEL, size, 0); });
            session::driver::run_until_idle();
        }
        keys({VK_RETURN});
    }
    // A control's text as the program reads it (GetWindowText), and a list's selection.
    std::string text_of(int id) {
        HWND h = control(id)->hwnd;
        std::string out;
        session::driver::spawn_task("READER", 0, [h, &out] {
            char text[128] = "";
            GetWindowText(h, text, sizeof text);
            out = text;
        });
        session::driver::run_until_idle();
        return out;
    }
    int selection_of(int id) {
        HWND h = control(id)->hwnd;
        int out = -2;
        session::driver::spawn_task("READER", 0,
                                    [h, &out] { out = (int)SendMessage(h, CB_GETCURSEL, 0, 0); });
        session::driver::run_until_idle();
        return out;
    }
    void close_notepads() {
        session::driver::spawn_task("CLOSER", 0, [] {
            while (HWND w = FindWindow("Notepad", nullptr)) DestroyWindow(w);
        });
        session::driver::run_until_idle();
    }
};

TEST_F(RunDialog, ARunCommandOpensItsProgramAndEntersTheHistoryOnce) {
    boot();
    run("  notepad c:\\docs\\todo.txt");
    EXPECT_FALSE(box());  // closed after a successful run
    EXPECT_TRUE(find([](const WindowInfo& w) { return w.title == "Notepad - TODO.TXT"; }));
    run("notepad c:\\docs\\todo.txt");
    run("notepad c:\\docs\\todo.txt", 2);  // another size: another entry
    open();
    EXPECT_EQ(history(), (std::vector<std::string>{"notepad c:\\docs\\todo.txt",
                                                   "notepad c:\\docs\\todo.txt"}));
}

TEST_F(RunDialog, TheEleventhCommandDropsTheOldest) {
    boot();
    for (int i = 0; i <= 10; i++) {
        run("notepad c:\\docs\\n" + std::to_string(i) + ".txt");
        keys({VK_RETURN});  // Yes to Notepad's question whether to create the missing file
        close_notepads();
    }
    open();
    std::vector<std::string> h = history();
    ASSERT_EQ(h.size(), 10u);
    EXPECT_EQ(h.front(), "notepad c:\\docs\\n10.txt");
    EXPECT_EQ(h.back(), "notepad c:\\docs\\n1.txt");
}

// Enter with a blank command meets the greyed Run button, which only beeps (as Windows does
// for a disabled default button); Escape closes.
TEST_F(RunDialog, RunIsGreyedWhileTheCommandIsBlank) {
    boot();
    open();
    ASSERT_TRUE(control(IDOK));
    EXPECT_FALSE(control(IDOK)->enabled);
    host::type_text("  ");
    EXPECT_FALSE(control(IDOK)->enabled);
    host::type_text("x");
    EXPECT_TRUE(control(IDOK)->enabled);
    keys({VK_BACK});
    const unsigned beeps = session::driver::beep_count();
    keys({VK_RETURN});
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_TRUE(box());
    keys({VK_ESCAPE});
    EXPECT_FALSE(box());
}

TEST_F(RunDialog, AHistoryEntryBringsItsDirectoryAndSizeAndTheDialogReopensWhereItWas) {
    boot();
    run("notepad", 2);
    close_notepads();
    open();
    const RECT first = box()->window_rect;
    keys({VK_MENU, VK_DOWN});  // the list
    keys({VK_DOWN});
    keys({VK_RETURN});
    EXPECT_EQ(text_of(kCommand), "notepad");
    EXPECT_EQ(selection_of(kSize), 2);  // Maximized
    EXPECT_EQ(text_of(kDirectory), "");
    EXPECT_TRUE(control(IDOK)->enabled);
    // Moved and closed, it opens again where it was.
    HWND d = box()->hwnd;
    session::driver::spawn_task(
        "MOVER", 0, [d] { SetWindowPos(d, 0, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
    session::driver::run_until_idle();
    keys({VK_ESCAPE});
    EXPECT_FALSE(box());
    open();
    EXPECT_EQ(box()->window_rect.left, 20);
    EXPECT_EQ(box()->window_rect.top, 30);
    EXPECT_NE(first.left, 20);
}

}  // namespace
