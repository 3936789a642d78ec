// Edit controls: the text buffer's selection, limit, case, caret movement and line arithmetic,
// and the EDIT window's EM_ messages and notifications.
#include <gtest/gtest.h>

#include "unit/controls/control_fixture.h"
#include "user/controls/edit_buffer.h"
#include "win16/controls.h"

using session::controls::CaseRule;
using session::controls::EditBuffer;
using session::controls::Extend;
using session::controls::Lines;

// A false return means the text was cut to fit, not that nothing went in, so callers must not take
// it as "unchanged".
TEST(EditBuffer, ReplaceSelection_StopsAtTheLimit) {
    EditBuffer edit(Lines::Single);
    edit.set_limit(5);
    EXPECT_TRUE(edit.replace_selection("abc"));
    // Three of the five places are taken, so "defg" is cut to "de" and the caret lands behind it,
    // at 5.
    EXPECT_FALSE(edit.replace_selection("defg"));
    EXPECT_EQ(edit.text(), "abcde");
    EXPECT_EQ(edit.caret(), 5);
    // Replacing a selection frees its room first.
    edit.set_selection(1, 4);
    // The buffer is full, but taking out "bcd" leaves two characters, so all three of "XYZ" fit
    // and the result is true.
    EXPECT_TRUE(edit.replace_selection("XYZ"));
    EXPECT_EQ(edit.text(), "aXYZe");
    EXPECT_TRUE(edit.modified());
}

TEST(EditBuffer, ReplaceSelection_NeverSplitsALineBreakAtTheLimit) {
    EditBuffer edit(Lines::Multiple);
    edit.set_limit(3);
    // After "ab" one place is left, enough for the CR but not for its LF. The pair goes in whole
    // or not at all, and the insertion ends there: "cd" is not tried either.
    EXPECT_FALSE(edit.replace_selection("ab\r\ncd"));
    EXPECT_EQ(edit.text(), "ab");
}

TEST(EditBuffer, LimitZero_MeansTheLargest) {
    EditBuffer edit(Lines::Single);
    edit.set_limit(0);
    // The result is the largest 16-bit value, so a position in the text still fits in a WORD.
    EXPECT_EQ(edit.limit(), 65535);
}

TEST(EditBuffer, CaseRulesAndSingleLine_ApplyToEveryInsertion) {
    // The first case uses a character above 0x7F, so the case rule has to cover more than ASCII.
    // The last two differ only in the line mode: a single-line buffer drops the break and what
    // follows it.
    struct Case {
        Lines lines;
        CaseRule rule;
        const char* typed;
        const char* expected;
    } cases[] = {
        {Lines::Single, CaseRule::Upper, "Mixed \xe9", "MIXED \xc9"},
        {Lines::Single, CaseRule::Lower, "MiXeD", "mixed"},
        {Lines::Single, CaseRule::AsTyped, "one\r\ntwo", "one"},
        {Lines::Multiple, CaseRule::AsTyped, "one\r\ntwo", "one\r\ntwo"},
    };
    for (const auto& c : cases) {
        EditBuffer edit(c.lines, c.rule);
        edit.replace_selection(c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed;
        // Both ways in must filter alike. This call also has to clear the modified flag, which the
        // insertion before it has set.
        edit.set_text(c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed;
        EXPECT_FALSE(edit.modified());
    }
}

TEST(EditBuffer, SetSelection_FollowsTheWin16Rules) {
    EditBuffer edit(Lines::Single);
    edit.set_text("hello");
    // The ends may come in either order: sel_start and sel_end are sorted to 1 and 4, while the
    // caret keeps the second argument, 1.
    edit.set_selection(4, 1);  // caret at the end given
    EXPECT_EQ(edit.sel_start(), 1);
    EXPECT_EQ(edit.sel_end(), 4);
    EXPECT_EQ(edit.caret(), 1);
    edit.set_selection(2, -1);  // -1: to the end
    EXPECT_EQ(edit.selected_text(), "llo");
    edit.set_selection(0, 99);  // clipped
    EXPECT_EQ(edit.sel_end(), 5);
    // The caret expected below, 5, is left over from the clipped call before this one, so the
    // order of these calls matters.
    edit.set_selection(-1, 0);  // removes the selection, caret stays
    EXPECT_FALSE(edit.has_selection());
    EXPECT_EQ(edit.caret(), 5);
}

TEST(EditBuffer, BackspaceAndDelete_RemoveWholeLineBreaks) {
    EditBuffer edit(Lines::Multiple);
    edit.set_text("ab\r\ncd");
    // The CR is at 2 and the LF at 3, so 4 is just behind the break. Removing only the LF would
    // leave a lone CR in the text.
    edit.move_to(4, Extend::No);
    EXPECT_TRUE(edit.delete_back());
    EXPECT_EQ(edit.text(), "abcd");
    edit.set_text("ab\r\ncd");
    edit.move_to(2, Extend::No);
    EXPECT_TRUE(edit.delete_forward());
    EXPECT_EQ(edit.text(), "abcd");
    // The text is now "abcd". With no character on the side asked for, both deletes return false.
    edit.move_to(0, Extend::No);
    EXPECT_FALSE(edit.delete_back());
    edit.move_to(4, Extend::No);
    EXPECT_FALSE(edit.delete_forward());
}

TEST(EditBuffer, ShiftMovement_ExtendsFromTheAnchor) {
    EditBuffer edit(Lines::Single);
    edit.set_text("abcdef");
    edit.move_to(2, Extend::No);
    // The anchor stays at 2 while the caret moves, so this selects 2 to 5. The next move crosses
    // the anchor and selects 0 to 2; nothing of "cde" stays selected.
    edit.move_to(5, Extend::Yes);
    EXPECT_EQ(edit.selected_text(), "cde");
    edit.move_to(0, Extend::Yes);
    EXPECT_EQ(edit.selected_text(), "ab");
    EXPECT_EQ(edit.caret(), 0);
}

TEST(EditBuffer, WordMovement_StopsAtWordStarts) {
    EditBuffer edit(Lines::Multiple);
    // Offsets: "one" at 0, blanks at 3 and 4, "two" at 5, CR LF at 8 and 9, "three" at 10, end at
    // 15. A line end is a stop of its own, and at either end of the text the position stays put.
    edit.set_text("one  two\r\nthree");
    struct Case {
        int from;
        int left;
        int right;
    } cases[] = {
        {0, 0, 5},    // start of "one": right skips the spaces to "two"
        {2, 0, 5},    // inside "one"
        {5, 0, 8},    // start of "two": left goes back to "one", right to the line end
        {8, 5, 10},   // line end: right crosses the CR LF
        {10, 8, 15},  // start of "three": left goes back to the line end
        {15, 10, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edit.word_left(c.from), c.left) << c.from;
        EXPECT_EQ(edit.word_right(c.from), c.right) << c.from;
    }
}

TEST(EditBuffer, LineArithmetic_CountsCrLfLines) {
    EditBuffer edit(Lines::Multiple);
    // The breaks are at 2, 7 and 9, two characters each, so the lines start at 0, 4, 9 and 11. The
    // third line is empty but counts and has its own start.
    edit.set_text("ab\r\ncde\r\n\r\nf");
    EXPECT_EQ(edit.line_count(), 4);
    struct Case {
        int line;
        int index;
        int length;
        const char* text;
    } cases[] = {{0, 0, 2, "ab"}, {1, 4, 3, "cde"}, {2, 9, 0, ""}, {3, 11, 1, "f"}};
    for (const auto& c : cases) {
        EXPECT_EQ(edit.line_index(c.line), c.index) << c.line;
        // line_length_at takes a line number; line_length, tested further down, takes a character
        // position.
        EXPECT_EQ(edit.line_length_at(c.line), c.length) << c.line;
        EXPECT_EQ(edit.line_text(c.line), c.text) << c.line;
        EXPECT_EQ(edit.line_from_char(c.index), c.line) << c.line;
    }
    EXPECT_EQ(edit.line_index(4), -1);
    EXPECT_EQ(edit.line_from_char(3), 0);  // between CR and LF still belongs to line 0
    // A position past the end counts as the end, which is in the last line; a line number past the
    // end gives -1 instead.
    EXPECT_EQ(edit.line_from_char(99), 3);
    edit.move_to(5, Extend::No);
    // Here -1 stands for the caret's line: the caret at 5 is inside "cde", so the line is 1 and
    // its start 4.
    EXPECT_EQ(edit.line_from_char(-1), 1);
    EXPECT_EQ(edit.line_index(-1), 4);
}

// The line table is updated in place for changes inside a line; it must always agree with one
// made afresh from the text, also where a change makes or breaks a CR LF.
TEST(EditBuffer, LineTable_AfterEachChange_AgreesWithTheTextAfresh) {
    // The text from start to end is replaced by insert: equal ends make a plain insertion, an
    // empty insert a deletion. In "ab\rx\ncd", deleting the "x" at 3 brings CR and LF together, so
    // a break appears that nobody inserted.
    struct Case {
        const char* text;
        int start, end;
        const char* insert;
    } cases[] = {
        {"ab\r\ncd\r\nef", 4, 4, "xyz"},  // typing in the middle line moves the last
        {"ab\r\ncd\r\nef", 0, 1, ""},     // deleting in the first line
        {"ab\rcd\r\nef", 3, 3, "\n"},     // an LF after a lone CR makes a break
        {"ab\rx\ncd", 3, 4, ""},          // removing what stood between CR and LF
        {"ab\r\ncd", 2, 4, ""},           // removing a break joins two lines
        {"ab\r\ncd", 1, 6, "Q"},          // a selection across lines
        {"ab\r\n", 4, 4, "z"},            // typing on the empty last line
    };
    for (const Case& c : cases) {
        EditBuffer edit(Lines::Multiple);
        edit.set_text(c.text);
        edit.line_count();  // builds the table that the change then updates
        edit.set_selection(c.start, c.end);
        edit.replace_selection(c.insert);
        EditBuffer fresh(Lines::Multiple);
        fresh.set_text(edit.text().c_str());
        // The counts must match before the loop asks both buffers for the same line numbers, so a
        // mismatch ends the test here.
        ASSERT_EQ(edit.line_count(), fresh.line_count()) << c.text;
        for (int line = 0; line < fresh.line_count(); ++line) {
            EXPECT_EQ(edit.line_index(line), fresh.line_index(line)) << c.text << " " << line;
            EXPECT_EQ(edit.line_length_at(line), fresh.line_length_at(line)) << c.text;
        }
    }
}

TEST(EditBuffer, LineLengthMinusOne_CountsUnselectedCharactersOfSelectedLines) {
    EditBuffer edit(Lines::Multiple);
    edit.set_text("abcd\r\nefgh");
    edit.set_selection(2, 7);  // "cd\r\ne" selected: "ab" and "fgh" are left
    // Two characters before the selection and three behind it make 5; the CR LF is not counted.
    // With a position, as in the next check, the selection plays no part: 7 is in "efgh", so 4.
    EXPECT_EQ(edit.line_length(-1), 5);
    EXPECT_EQ(edit.line_length(7), 4);
    // With nothing selected, -1 gives the full length of the caret's line.
    edit.set_selection(1, 1);
    EXPECT_EQ(edit.line_length(-1), 4);
}

// ---- The EDIT window ----

namespace {

using controls_fixture::command_codes;
using controls_fixture::ControlTest;

// The control lives in the task that in_task starts, which goes on running its message loop. The
// helpers send their messages from a second, short task through run(), so each query has been
// answered when the helper returns.
class EditTest : public ControlTest {
  protected:
    // Each call starts a new task with its own parent window and gives the new control the focus,
    // so key() and type() go to the control made last.
    HWND make(DWORD style, LPCSTR text = "", int w = 150, int h = 20) {
        HWND e = 0;
        in_task([&] {
            e = child("EDIT", text, style | WS_BORDER, 10, 10, w, h, 6);
            SetFocus(e);
        });
        // Creating and focusing the control can already notify the parent. Clearing after in_task
        // has gone idle leaves only what the test itself causes.
        controls_fixture::notices().clear();
        return e;
    }
    // Text longer than 255 characters is cut by the buffer, so longer texts need a query of their
    // own.
    std::string text_of(HWND e) {
        std::string out;
        run([&] {
            char buf[256] = {};
            SendMessage(e, WM_GETTEXT, sizeof buf, LPARAM(buf));
            out = buf;
        });
        return out;
    }
    // The start is in the low word and the end in the high word, so results compare directly with
    // MAKELONG(start, end).
    DWORD selection(HWND e) {
        DWORD sel = 0;
        run([&] { sel = DWORD(SendMessage(e, EM_GETSEL, 0, 0)); });
        return sel;
    }
};

}  // namespace

TEST_F(EditTest, Typing_InsertsAndNotifiesUpdateBeforeChange) {
    HWND e = make(ES_AUTOHSCROLL);
    type("Hi");
    EXPECT_EQ(text_of(e), "Hi");
    // Each key gives its own pair, so two characters make four codes; the pairs are not merged.
    EXPECT_EQ(command_codes(e), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    run([&] { EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0)); });
}

TEST_F(EditTest, LimitText_StopsTypingAndSendsMaxText) {
    HWND e = make(ES_AUTOHSCROLL);
    run([&] { SendMessage(e, EM_LIMITTEXT, 3, 0); });
    type("abcd");
    EXPECT_EQ(text_of(e), "abc");
    std::vector<int> codes = command_codes(e);
    // Only the refused "d" may report; the three accepted characters must not.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 1);
}

TEST_F(EditTest, WithoutAutoHScroll_TakesOnlyWhatFits) {
    // Without ES_AUTOHSCROLL the width of the field, here 30 pixels, limits the text, not a
    // character count.
    HWND e = make(0, "", 30);
    type("wwwwwwwwwwwwwwwwww");
    std::string shown = text_of(e);
    // How many letters fit depends on the font, so the test asks only for some, but fewer than the
    // 18 typed.
    EXPECT_LT(shown.size(), 18u);
    EXPECT_FALSE(shown.empty());
    std::vector<int> codes = command_codes(e);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
}

TEST_F(EditTest, ShiftArrowsAndCtrlArrowsSelectWordsAndCharacters) {
    HWND e = make(ES_AUTOHSCROLL, "one two three");
    key(VK_END);
    key_with(VK_CONTROL, VK_LEFT);
    // "three" starts at 8, so one word to the left from the end, 13, stops there.
    EXPECT_EQ(selection(e), DWORD(MAKELONG(8, 8)));
    // Shift stays down over both arrows, so the anchor remains at 8 while the caret goes to 6.
    // That selects "o ", and deleting it joins "tw" and "three".
    session::driver::key_event(VK_SHIFT, true);
    key(VK_LEFT);
    key(VK_LEFT);
    session::driver::key_event(VK_SHIFT, false);
    idle();
    EXPECT_EQ(selection(e), DWORD(MAKELONG(6, 8)));
    key(VK_DELETE);
    EXPECT_EQ(text_of(e), "one twthree");
}

TEST_F(EditTest, CutAndPaste_GoThroughTheClipboard) {
    HWND e = make(ES_AUTOHSCROLL, "hello world");
    // Start and end travel in the low and high word of lParam, so this selects "hello".
    run([&] { SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 5)); });
    key_with(VK_CONTROL, 'X');
    EXPECT_EQ(text_of(e), " world");
    run([&] {
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        ASSERT_TRUE(OpenClipboard(0));
        // The clipboard owns this handle: it is locked and unlocked here but not freed. The
        // clipboard must be closed again before the control can open it to paste.
        HANDLE h = GetClipboardData(CF_TEXT);
        ASSERT_NE(h, 0);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "hello");
        GlobalUnlock(h);
        CloseClipboard();
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(-1, -1));
    });
    key(VK_END);
    key_with(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(text_of(e), " worldhello");
    // The whole paste is undone in one step, and the cut before it stays done.
    key_with(VK_CONTROL, 'Z');  // one level of undo
    EXPECT_EQ(text_of(e), " world");
}

TEST_F(EditTest, Clipboard_OpensOnceAndEmptyingTakesOwnership) {
    HWND e = make(0);
    run([&] {
        EXPECT_TRUE(OpenClipboard(e));
        // A second open fails even for the window that already has the clipboard open.
        EXPECT_FALSE(OpenClipboard(e));
        EXPECT_TRUE(EmptyClipboard());
        EXPECT_EQ(GetClipboardOwner(), e);
        EXPECT_EQ(CountClipboardFormats(), 0);
        EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
        EXPECT_TRUE(CloseClipboard());
        // Closing and emptying both need an open clipboard, so after the first close each of them
        // fails.
        EXPECT_FALSE(CloseClipboard());
        EXPECT_FALSE(EmptyClipboard());
        EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    });
}

TEST_F(EditTest, Uppercase_AndPassword) {
    HWND upper = make(ES_UPPERCASE | ES_AUTOHSCROLL);
    type("abc");
    EXPECT_EQ(text_of(upper), "ABC");
    // The new control takes the focus, so "pw" goes here and not to the upper-case one.
    HWND secret = make(ES_PASSWORD | ES_AUTOHSCROLL);
    type("pw");
    // The mask affects only what is drawn; WM_GETTEXT returns the characters as typed.
    EXPECT_EQ(text_of(secret), "pw");
    run([&] { EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*'); });
}

TEST_F(EditTest, MultiLine_LineMessagesAndTextWithCrLf) {
    HWND e = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", 150, 60);
    type("ab");
    key_with(VK_CONTROL, VK_RETURN);
    type("cde");
    EXPECT_EQ(text_of(e), "ab\r\ncde");
    run([&] {
        EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 4);
        // WPARAM(-1) asks for the caret's line. The caret is behind "cde", at 7, so the answer is
        // that line's start, 4.
        EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(-1), 0), 4);
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 5, 0), 1);
        // The 4 is a character position, not a line number: it lies in "cde", three long.
        EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 4, 0), 3);
        char line[8] = {};
        *reinterpret_cast<WORD*>(line) = sizeof line;
        // The buffer's first word tells the control how much room there is. The copied line has no
        // closing zero, which is why the string below is built with a length.
        EXPECT_EQ(SendMessage(e, EM_GETLINE, 1, LPARAM(line)), 3);
        EXPECT_EQ(std::string(line, 3), "cde");
        EXPECT_EQ(SendMessage(e, EM_GETLINE, 5, LPARAM(line)), 0);
        EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 7);
    });
    key(VK_UP);
    EXPECT_EQ(HIWORD(selection(e)), 2);  // up from the end of "cde" stops at the end of "ab"
}

TEST_F(EditTest, MultiLine_ScrollsToTheCaret) {
    HWND e = make(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, "", 150, 40);
    run([&] {
        // Five lines of three characters and a last one of one make 16, so position 16 is the end
        // of the text.
        SendMessage(e, WM_SETTEXT, 0, LPARAM("1\r\n2\r\n3\r\n4\r\n5\r\n6"));
        EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(-1, -1));
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(16, 16));
        EXPECT_GT(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        SendMessage(e, EM_SCROLL, SB_TOP, 0);
        EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        // The low word counts lines down and the high word goes sideways. The scroll bar counts in
        // lines too, so its position equals the first visible line, 2.
        EXPECT_TRUE(SendMessage(e, EM_LINESCROLL, 0, MAKELPARAM(2, 0)));
        EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
        EXPECT_EQ(GetScrollPos(e, SB_VERT), 2);
    });
}

TEST_F(EditTest, ReadOnly_RefusesTypingButTakesMessages) {
    HWND e = make(ES_READONLY | ES_AUTOHSCROLL, "fixed");
    type("x");
    EXPECT_EQ(text_of(e), "fixed");
    // ES_READONLY stops the keyboard only. The "!" lands in front because the caret is still at 0.
    run([&] { SendMessage(e, EM_REPLACESEL, 0, LPARAM("!")); });
    EXPECT_EQ(text_of(e), "!fixed");
}

TEST_F(EditTest, MultiLineWithoutSidewaysScrolling_WrapsAtWords) {
    HWND e = make(ES_MULTILINE, "", 80, 100);
    run([&] {
        SendMessage(e, WM_SETTEXT, 0, LPARAM("one two three four\r\nfive"));
        int lines = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
        EXPECT_GT(lines, 2);  // the first hard line no longer fits in 80 pixels
        // Every wrapped line but a hard line's last starts right after a blank.
        char text[64] = {};
        SendMessage(e, WM_GETTEXT, sizeof text, LPARAM(text));
        EXPECT_STREQ(text, "one two three four\r\nfive");  // no breaks are added to the text
        for (int line = 1; line < lines; ++line) {
            int start = int(SendMessage(e, EM_LINEINDEX, WPARAM(line), 0));
            ASSERT_GT(start, 0);
            EXPECT_TRUE(text[start - 1] == ' ' || text[start - 1] == '\n') << line;
        }
        // The first hard line has 18 characters and its break two, so "five" starts at 20 however
        // many times the text before it wraps.
        EXPECT_EQ(SendMessage(e, EM_LINEINDEX, WPARAM(lines - 1), 0), 20);  // "five"
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 20, 0), lines - 1);
    });
    // A field that scrolls sideways keeps each line whole.
    HWND wide = make(ES_MULTILINE | ES_AUTOHSCROLL, "", 80, 100);
    run([&] {
        SendMessage(wide, WM_SETTEXT, 0, LPARAM("one two three four"));
        EXPECT_EQ(SendMessage(wide, EM_GETLINECOUNT, 0, 0), 1);
    });
}

// Typing repaints only what it moved; what shows must be what a full repaint draws.
TEST_F(EditTest, RepaintAfterTyping_LooksLikeAFullRepaint) {
    // The cases cover tabs, wrapped text that flows on, joined lines and a single line. In the
    // third, the caret at 7 is just behind the first break: one backspace joins the lines, two
    // more delete "ts".
    struct Case {
        DWORD style;
        const char* text;
        int caret;
        const char* typed;
    } cases[] = {
        {ES_MULTILINE | ES_AUTOHSCROLL, "ab\tcd efgh\r\nsecond line", 2, "XY\tZ"},
        {ES_MULTILINE, "one two three four five six seven", 4, "longer words "},
        {ES_MULTILINE | ES_AUTOHSCROLL, "first\r\nsecond\r\nthird", 7, "\b\b\b"},
        {ES_AUTOHSCROLL, "single line", 6, "wide "},
    };
    for (const Case& c : cases) {
        HWND e = make(c.style, c.text, 120, 60);
        run([&] { SendMessage(e, EM_SETSEL, 0, MAKELPARAM(c.caret, c.caret)); });
        for (const char* p = c.typed; *p; ++p) {
            if (*p == '\b')
                key(VK_BACK);
            else
                type(std::string(1, *p));
        }
        // Reads the window point by point from another task, after the session has gone idle, so
        // the repaints caused by typing are done.
        auto pixels = [&] {
            std::vector<COLORREF> out;
            run([&] {
                HDC dc = GetDC(e);
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 120; ++x) out.push_back(GetPixel(dc, x, y));
                ReleaseDC(e, dc);
            });
            return out;
        };
        // This must be read before the invalidation below, which draws over whatever the partial
        // repaints left.
        std::vector<COLORREF> typed = pixels();
        run([&] {
            InvalidateRect(e, nullptr, TRUE);
            UpdateWindow(e);
        });
        EXPECT_EQ(typed, pixels()) << c.text;
        run([&] { DestroyWindow(e); });
    }
}

// A text may hold 65,535 characters: positions above 32,767 are positions, only 0xFFFF is -1.
TEST_F(EditTest, SelectionAndLineMessages_TakePositionsAbove32767) {
    HWND e = make(ES_MULTILINE | ES_AUTOHSCROLL, "", 150, 60);
    run([&] {
        SendMessage(e, EM_LIMITTEXT, 0, 0);
        std::string text(40000, 'a');
        // Two characters replace two, so the length stays 40000. The second line starts at 36002
        // and has 3998 characters.
        text.replace(36000, 2, "\r\n");
        SendMessage(e, WM_SETTEXT, 0, LPARAM(text.c_str()));
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(35000, 39000));
        DWORD sel = DWORD(SendMessage(e, EM_GETSEL, 0, 0));
        // Read as a signed 16-bit number, 35000 would be -30536 and could pass for a negative,
        // special value.
        EXPECT_EQ(LOWORD(sel), 35000);
        EXPECT_EQ(HIWORD(sel), 39000);
        EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 38000, 0), 1);
        EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 38000, 0), 40000 - 36002);
        SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));  // -1: to the end
        EXPECT_EQ(HIWORD(DWORD(SendMessage(e, EM_GETSEL, 0, 0))), 40000);
    });
}
