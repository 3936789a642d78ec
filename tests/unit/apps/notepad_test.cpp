// Notepad: its window titled after the file, the text in its edit control, saving, and
// instances that keep their own files.
#include "peer_session.h"

namespace apps_test {
namespace {

class Notepad : public PeerSession {
  protected:
    std::string edit_text(HWND notepad) const {
        for (const auto& w : children_of(notepad))
            if (w.class_name == "EDIT") return w.title;
        return "<no edit control>";
    }
};

TEST_F(Notepad, OpensTheFileNamedOnItsCommandLine_Maximized) {
    write_text("VANTSHEL\\README.TXT", "Read me\r\nfirst");
    EXPECT_GE(win_exec("notepad C:\\VANTSHEL\\README.TXT", SW_SHOWMAXIMIZED), 32u);
    auto w = top_level("Notepad - README.TXT");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->maximized);
    EXPECT_EQ(w->module, "NOTEPAD");
    EXPECT_EQ(edit_text(w->hwnd), "Read me\r\nfirst");
}

TEST_F(Notepad, FileNameInTheTitleIsUpperCase) {
    write_text("DOC\\memo.txt", "x");
    EXPECT_GE(win_exec("NOTEPAD.EXE c:\\doc\\memo.txt"), 32u);
    EXPECT_TRUE(top_level("Notepad - MEMO.TXT"));
}

TEST_F(Notepad, WithoutAFile_IsUntitled) {
    EXPECT_GE(win_exec("NOTEPAD.EXE"), 32u);
    auto w = top_level("Notepad - (Untitled)");
    ASSERT_TRUE(w);
    EXPECT_EQ(edit_text(w->hwnd), "");
}

TEST_F(Notepad, SaveFromTheFileMenu_WritesTheEditedText) {
    write_text("DOC\\NOTE.TXT", "hello");
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\NOTE.TXT"), 32u);
    s().type("abc ");
    s().key("Alt+F");
    s().key("S");
    EXPECT_EQ(read_text("DOC\\NOTE.TXT"), "abc hello");
}

// The save replaces the file whole: a drive that fills up keeps the old text.
TEST_F(Notepad, SaveOnAFullDrive_KeepsTheOldTextAndSaysSo) {
    write_text("DOC\\NOTE.TXT", "hello");
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\NOTE.TXT"), 32u);
    s().type("a longer text ");
    session::set_drive_state('C', session::DriveState::Full);
    s().key("Alt+F");
    s().key("S");
    EXPECT_TRUE(top_level("Notepad")) << "the message box";
    s().key("Enter");
    session::set_drive_state('C', session::DriveState::Normal);
    EXPECT_EQ(read_text("DOC\\NOTE.TXT"), "hello");
}

TEST_F(Notepad, TwoInstances_KeepTheirOwnFiles) {
    write_text("DOC\\A.TXT", "first");
    write_text("DOC\\B.TXT", "second");
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\A.TXT"), 32u);
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\B.TXT"), 32u);
    auto a = top_level("Notepad - A.TXT");
    auto b = top_level("Notepad - B.TXT");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(edit_text(a->hwnd), "first");
    EXPECT_EQ(edit_text(b->hwnd), "second");
    // B is active: what is typed and saved goes to B's file only.
    s().type("2nd ");
    s().key("Alt+F");
    s().key("S");
    EXPECT_EQ(read_text("DOC\\B.TXT"), "2nd second");
    EXPECT_EQ(read_text("DOC\\A.TXT"), "first");
}

TEST_F(Notepad, EndingTheSessionWithChanges_CancelKeepsTheSession) {
    write_text("DOC\\NOTE.TXT", "hello");
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\NOTE.TXT"), 32u);
    s().type("x");
    BOOL ended = -1;
    run_task([&] { ended = ExitWindows(0, 0); });
    // Notepad asks before it lets the session end.
    ASSERT_TRUE(top_level("Notepad")) << "no question from Notepad";
    s().key("Esc");
    EXPECT_EQ(ended, FALSE);
    EXPECT_FALSE(session::driver::end_requested());
    EXPECT_TRUE(top_level("Notepad - NOTE.TXT"));
    EXPECT_EQ(read_text("DOC\\NOTE.TXT"), "hello");
}

TEST_F(Notepad, EndingTheSessionWithChanges_YesSavesAndEnds) {
    write_text("DOC\\NOTE.TXT", "hello");
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\NOTE.TXT"), 32u);
    s().type("x");
    run_task([] { ExitWindows(0, 0); });
    ASSERT_TRUE(top_level("Notepad")) << "no question from Notepad";
    s().key("Enter");
    EXPECT_TRUE(session::driver::end_requested());
    EXPECT_EQ(read_text("DOC\\NOTE.TXT"), "xhello");
}

TEST_F(Notepad, MissingFile_AsksToCreateIt) {
    struct Case {
        const char* answer;
        const char* title;  // nullptr: Notepad ends
    };
    const Case cases[] = {{"Enter", "Notepad - NEW.TXT"},  // Yes, the default button
                          {"N", "Notepad - (Untitled)"},
                          {"Esc", nullptr}};
    for (const Case& c : cases) {
        ASSERT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\NEW.TXT"), 32u);
        auto question = top_level("Notepad");
        ASSERT_TRUE(question) << c.answer;
        s().key(c.answer);
        EXPECT_FALSE(top_level("Notepad")) << c.answer;
        if (c.title) {
            auto w = top_level(c.title);
            ASSERT_TRUE(w) << c.answer;
            run_task([hWnd = w->hwnd] { PostMessage(hWnd, WM_CLOSE, 0, 0); });
        }
        int notepads = 0;
        for (const auto& w : s().windows()) notepads += w.class_name == "Notepad";
        EXPECT_EQ(notepads, 0) << c.answer;
    }
}

TEST_F(Notepad, NewFile_IsCreatedWhenSaved) {
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\NEW.TXT"), 32u);
    s().key("Enter");
    s().type("fresh");
    s().key("Alt+F");
    s().key("S");
    EXPECT_EQ(read_text("NEW.TXT"), "fresh");
}

}  // namespace
}  // namespace apps_test
