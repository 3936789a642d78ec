// Notepad: its window titled after the file, the text in its edit control, saving, instances
// that keep their own files, the menus' effect on the text, Time/Date, Find, and files too
// large for it.
#include <strings.h>

#include <string>
#include <vector>

#include "notepad_fixture.h"

namespace apps_test {
namespace {

// The tests start Notepad through win_exec or start_notepad, drive it with keys and typed text,
// and read the outcome from window titles, the edit control or the file on disk. Keys name no
// window and go to whichever one is active, so the order of steps matters: a message box left open
// would take the next key. WinExec reports errors as values below 32, so 32 is the lowest result
// that counts as started. In this first test the program is named in lower case and without its
// extension, and the show command has to reach the window.
TEST_F(Notepad, OpensTheFileNamedOnItsCommandLine_Maximized) {
    write_text("VANTSHEL\\README.TXT", "Read me\r\nfirst");
    EXPECT_GE(win_exec("notepad C:\\VANTSHEL\\README.TXT", SW_SHOWMAXIMIZED), 32u);
    auto w = top_level("Notepad - README.TXT");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->maximized);
    EXPECT_EQ(w->module, "NOTEPAD");
    EXPECT_EQ(edit_text(w->hwnd), "Read me\r\nfirst");
}

// The name is lower case both on disk and on the command line, so the capitals in the title cannot
// come from the input.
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
    // The caret starts before the first character, so the typed text lands in front of "hello".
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
    // Filled only after Notepad has read the file and taken the edit, so that the save is the step
    // that fails.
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
    // Started second, which makes B the active window that the typing below relies on.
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
    // Neither TRUE nor FALSE, so the check after Esc also proves that ExitWindows came back with
    // an answer and did not just leave the variable untouched.
    BOOL ended = -1;
    // The question holds ExitWindows up while run_task has already returned to the test. The
    // result arrives through the reference only once Esc has answered the box, so it must not be
    // checked earlier.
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
    // Enter takes the default button, Yes. The two checks belong together: the session may end
    // only with the changed text on disk.
    s().key("Enter");
    EXPECT_TRUE(session::driver::end_requested());
    EXPECT_EQ(read_text("DOC\\NOTE.TXT"), "xhello");
}

TEST_F(Notepad, MissingFile_AsksToCreateIt) {
    struct Case {
        const char* answer;
        const char* title;  // nullptr: Notepad ends
    };
    // The cases share one session and one path. The question must come up again in the second
    // round, so the table also shows that answering Yes does not create the file by itself;
    // NewFile_IsCreatedWhenSaved covers the save that does.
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
            // Nothing was typed, so the window closes without a question and the next case starts
            // with no Notepad running.
            run_task([hWnd = w->hwnd] { PostMessage(hWnd, WM_CLOSE, 0, 0); });
        }
        // Counted by window class and not by title, so a Notepad left open under any title is
        // found. After Esc this is the only check that the program ended.
        int notepads = 0;
        for (const auto& w : s().windows()) notepads += w.class_name == "Notepad";
        EXPECT_EQ(notepads, 0) << c.answer;
    }
}

TEST_F(Notepad, NewFile_IsCreatedWhenSaved) {
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\NEW.TXT"), 32u);
    // Answers Yes to the question about creating the file; without it the typed text would go to
    // the message box.
    s().key("Enter");
    s().type("fresh");
    s().key("Alt+F");
    s().key("S");
    EXPECT_EQ(read_text("NEW.TXT"), "fresh");
}

TEST_F(Notepad, EditMenu_ChangesTheText) {
    struct Case {
        std::vector<const char*> steps;  // key combos; "type:" types the rest
        const char* text;
    };
    // Delete, Cut, Copy and Undo in turn. In the second case the cut empties the text and two
    // pastes give it back twice. In the third, Ctrl+End drops the selection first; otherwise the
    // typed space would replace the selected text instead of following it.
    const Case cases[] = {
        {{"Alt+E", "A", "Alt+E", "L"}, ""},
        {{"Alt+E", "A", "Alt+E", "T", "Alt+E", "P", "Alt+E", "P"}, "hello worldhello world"},
        {{"Alt+E", "A", "Alt+E", "C", "Ctrl+End", "type: ", "Alt+E", "P"},
         "hello world hello world"},
        {{"type:x", "Alt+E", "U"}, "hello world"},
    };
    for (const Case& c : cases) {
        write_text("DOC\\NOTE.TXT", "hello world");
        HWND w = start_notepad("C:\\DOC\\NOTE.TXT", "Notepad - NOTE.TXT");
        ASSERT_TRUE(w);
        for (const char* step : c.steps) {
            std::string k = step;
            // rfind with position 0 matches only at the start, so this is a prefix test. The five
            // characters of the prefix are cut off: "type: " types a single space.
            if (k.rfind("type:", 0) == 0)
                s().type(k.substr(5));
            else
                s().key(k);
        }
        EXPECT_EQ(edit_text(w), c.text) << c.steps.size() << " steps to " << c.text;
        // Works whether or not the text still counts as changed, because N is pressed only when
        // the question appears.
        close_discarding(w);
    }
}

// Help's About opens the session's About box, named for Notepad, and closes with OK.
TEST_F(Notepad, AboutNamesNotepad) {
    HWND w = start_notepad("", "Notepad - (Untitled)");
    ASSERT_TRUE(w);
    s().key("Alt+H");
    s().key("A");
    auto about = top_level("About Notepad");
    ASSERT_TRUE(about);
    std::vector<std::string> texts;
    // The class name is compared without regard to case, and controls without text are skipped, so
    // that the first two entries are the lines of text.
    for (const auto& c : children_of(about->hwnd))
        if (strcasecmp(c.class_name.c_str(), "Static") == 0 && !c.title.empty())
            texts.push_back(c.title);
    // Must stop the test here, since the next lines index the first two entries.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Notepad");
    EXPECT_EQ(texts[1], "Version 3.1");
    s().key("Enter");
    EXPECT_FALSE(top_level("About Notepad"));
    close_discarding(w);
}

TEST_F(Notepad, PrintAndHelp_AreGreyed_EditCommandsFollowTheSelection) {
    HWND w = start_notepad("", "Notepad - (Untitled)");
    ASSERT_TRUE(w);
    const UINT greyed[] = {IDM_PRINT,     IDM_PAGESETUP,  IDM_PRINTSETUP,
                           IDM_HELPINDEX, IDM_HELPSEARCH, IDM_HELPHELP};
    for (UINT id : greyed) EXPECT_TRUE(menu_state(w, id) & MF_GRAYED) << id;
    for (UINT id : {IDM_NEW, IDM_OPEN, IDM_SAVE, IDM_SAVEAS, IDM_EXIT, IDM_SELECTALL, IDM_TIMEDATE,
                    IDM_FIND, IDM_FINDNEXT, IDM_ABOUT})
        EXPECT_FALSE(menu_state(w, id) & MF_GRAYED) << id;
    // Leaves something to undo but no selection, so Undo must be enabled while Cut, Copy and
    // Delete are grey.
    s().type("abc");
    s().key("Alt+E");  // the menu opens: WM_INITMENUPOPUP sets the states
    // The first Esc closes the popup and the second leaves the menu bar, so that later keys reach
    // the text again.
    s().key("Esc");
    s().key("Esc");
    for (UINT id : {IDM_CUT, IDM_COPY, IDM_DELETE}) EXPECT_TRUE(menu_state(w, id) & MF_GRAYED);
    EXPECT_FALSE(menu_state(w, IDM_UNDO) & MF_GRAYED);
    // Selects the "c". The menu has to be opened once more afterwards, because the states are
    // refreshed only when it opens.
    s().key("Shift+Left");
    s().key("Alt+E");
    s().key("Esc");
    s().key("Esc");
    for (UINT id : {IDM_CUT, IDM_COPY, IDM_DELETE}) EXPECT_FALSE(menu_state(w, id) & MF_GRAYED);
}

TEST_F(Notepad, WordWrap_KeepsTextSelectionAndChangesFlag) {
    write_text("DOC\\NOTE.TXT", "one two three four five six seven eight nine ten");
    HWND w = start_notepad("C:\\DOC\\NOTE.TXT", "Notepad - NOTE.TXT");
    ASSERT_TRUE(w);
    // Sets the changed flag and puts the caret at position 1, two of the things that switching the
    // wrap must keep.
    s().type("x");
    s().key("Alt+E");
    s().key("W");
    // Fetched after the switch because the result is a snapshot: style, title and rectangles are
    // those of the moment of the call.
    auto edit = edit_control(w);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->style & WS_HSCROLL);
    // The vertical scroll bar stays, drawn: the face of its up arrow right of the client area.
    EXPECT_EQ(s().pixel(edit->client_rect.right + 4, edit->client_rect.top + 4), 0x00C0C0C0u);
    EXPECT_EQ(edit->title, "xone two three four five six seven eight nine ten");
    EXPECT_TRUE(menu_state(w, IDM_WORDWRAP) & MF_CHECKED);
    s().type("y");  // the caret stayed after the x
    EXPECT_EQ(edit_text(w), "xyone two three four five six seven eight nine ten");
    // The change is still unsaved: closing asks.
    post_close(w);
    EXPECT_TRUE(top_level("Notepad"));
    s().key("N");
    s().key("Alt+E");
    EXPECT_FALSE(top_level("Notepad - NOTE.TXT"));
}

TEST_F(Notepad, TimeDate_FollowsTheIntlSettings) {
    struct Case {
        int hour, minute;
        const char* intl;
        const char* stamp;
    };
    // Midnight shows as 12 on the 12-hour clock, so 0:30 gives 12:30 AM. With iTime=1 and
    // iTLZero=1, 9:07 becomes 09:07, and the empty s1159 leaves nothing after it. In the last case
    // 13:45 stays on the 12-hour clock but takes the separator and suffix given: 1.45 pm.
    const Case cases[] = {
        {22, 5, "", "10:05 PM 12/25/26"},
        {0, 30, "", "12:30 AM 12/25/26"},
        {9, 7, "iTime=1\r\niTLZero=1\r\ns1159=\r\ns2359=\r\nsShortDate=dd.MM.yyyy\r\n",
         "09:07 25.12.2026"},
        {13, 45, "sTime=.\r\ns2359=pm\r\nsShortDate=yy-M-d\r\n", "1.45 pm 26-12-25"},
    };
    for (const Case& c : cases) {
        // The whole file is rewritten before Notepad starts, so no setting of the previous case
        // carries over.
        write_text("WINDOWS\\WIN.INI", std::string("[intl]\r\n") + c.intl);
        run_task([&] {
            // Day, month, year, weekday: 25 December 2026.
            dosdate_t date{25, 12, 2026, 0};
            dostime_t time{BYTE(c.hour), BYTE(c.minute), 0, 0};
            _dos_setdate(&date);
            _dos_settime(&time);
        });
        HWND w = start_notepad("", "Notepad - (Untitled)");
        ASSERT_TRUE(w);
        s().type("At ");
        s().key("F5");
        EXPECT_EQ(edit_text(w), std::string("At ") + c.stamp) << c.intl;
        close_discarding(w);
    }
}

TEST_F(Notepad, FindAndFindNext_SelectMatchesAndSayWhenThereAreNoMore) {
    // The matches start at 0, 8 and 19. The line break counts as two positions, 11 and 12, so
    // "three" begins at 13 and "ONE" at 19.
    write_text("NOTE.TXT", "One two one\r\nthree ONE");
    HWND w = start_notepad("C:\\NOTE.TXT", "Notepad - NOTE.TXT");
    ASSERT_TRUE(w);
    s().key("F3");  // nothing looked for yet: the Find dialog opens
    ASSERT_TRUE(top_level("Find"));
    s().type("one");
    s().key("Enter");
    EXPECT_EQ(selection(w), std::make_pair(0, 3));  // any case
    s().key("Esc");
    EXPECT_FALSE(top_level("Find"));
    s().key("F3");
    EXPECT_EQ(selection(w), std::make_pair(8, 11));
    s().key("F3");
    EXPECT_EQ(selection(w), std::make_pair(19, 22));
    // The search does not wrap round to the first match; it reports that there are no more.
    s().key("F3");
    auto box = top_level("Notepad");
    ASSERT_TRUE(box);
    EXPECT_EQ(message_text(box->hwnd), "Cannot find \"one\"");
    s().key("Enter");
    // Match Case and Up, from the end.
    s().key("Alt+S");
    s().key("F");
    s().key("Alt+C");
    s().key("Alt+U");
    s().key("Enter");
    // Going up from the selection at 19, "ONE" differs in case, so the match at 8 is the next. The
    // word was not typed again, so the dialog must have kept it.
    EXPECT_EQ(selection(w), std::make_pair(8, 11));
}

TEST_F(Notepad, FileTooLarge_IsRefusedWithAMessageAndNotCut) {
    write_text("BIG.TXT", std::string(70000, 'x'));
    // 65535 is the largest length that fits in 16 bits, and the largest that Notepad must still
    // accept.
    write_text("FITS.TXT", std::string(65535, 'y'));
    ASSERT_GE(win_exec("NOTEPAD.EXE C:\\BIG.TXT"), 32u);
    auto box = top_level("Notepad");
    ASSERT_TRUE(box);
    EXPECT_EQ(message_text(box->hwnd),
              "The file BIG.TXT is too large for Notepad.\n\nUse another editor to edit the file.");
    s().key("Enter");
    auto w = top_level("Notepad - (Untitled)");
    ASSERT_TRUE(w);
    EXPECT_EQ(edit_text(w->hwnd), "");
    // From File Open the document stays as it was.
    s().type("kept");
    s().key("Alt+F");
    s().key("O");
    ASSERT_TRUE(top_level("Notepad")) << "no question about the changed text";
    // Declines to save "kept", which lets File Open go on to its dialog.
    s().key("N");
    ASSERT_TRUE(top_level("Open"));
    s().type("big.txt");
    s().key("Enter");
    ASSERT_TRUE(top_level("Notepad"));
    s().key("Enter");
    EXPECT_EQ(edit_text(w->hwnd), "kept");
    // A file of the largest size is read whole.
    s().key("Alt+F");
    s().key("O");
    // The refused file left "kept" in place and still unsaved, so the same question comes again
    // and needs its answer before the name is typed.
    s().key("N");
    s().type("fits.txt");
    s().key("Enter");
    EXPECT_TRUE(top_level("Notepad - FITS.TXT"));
    EXPECT_EQ(edit_text(w->hwnd).size(), 65535u);
}

TEST_F(Notepad, NewWithChanges_AsksFirst) {
    write_text("NOTE.TXT", "hello");
    HWND w = start_notepad("C:\\NOTE.TXT", "Notepad - NOTE.TXT");
    ASSERT_TRUE(w);
    s().type("x");
    s().key("Alt+F");
    s().key("N");
    auto box = top_level("Notepad");
    ASSERT_TRUE(box);
    EXPECT_EQ(message_text(box->hwnd),
              "The text in the NOTE.TXT file has changed.\n\nDo you want to save the changes?");
    s().key("Esc");  // Cancel: nothing happens
    EXPECT_EQ(edit_text(w), "xhello");
    s().key("Alt+F");
    s().key("N");
    s().key("Enter");  // Yes: saved, then a new document
    EXPECT_EQ(read_text("NOTE.TXT"), "xhello");
    EXPECT_TRUE(top_level("Notepad - (Untitled)"));
    // Read through the same handle as before: New empties the existing window and does not open
    // another.
    EXPECT_EQ(edit_text(w), "");
}

}  // namespace
}  // namespace apps_test
