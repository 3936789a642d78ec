// Edit controls: the text buffer's selection, limit, case, caret movement and line arithmetic,
// and the EDIT window's EM_ messages and notifications.
#include <gtest/gtest.h>

#include "user/controls/edit_buffer.h"
#include "win16/controls.h"

using session::controls::CaseRule;
using session::controls::EditBuffer;
using session::controls::Extend;
using session::controls::Lines;

TEST(EditBuffer, ReplaceSelection_StopsAtTheLimit) {
    EditBuffer edit(Lines::Single);
    edit.set_limit(5);
    EXPECT_TRUE(edit.replace_selection("abc"));
    EXPECT_FALSE(edit.replace_selection("defg"));
    EXPECT_EQ(edit.text(), "abcde");
    EXPECT_EQ(edit.caret(), 5);
    // Replacing a selection frees its room first.
    edit.set_selection(1, 4);
    EXPECT_TRUE(edit.replace_selection("XYZ"));
    EXPECT_EQ(edit.text(), "aXYZe");
    EXPECT_TRUE(edit.modified());
}

TEST(EditBuffer, ReplaceSelection_NeverSplitsALineBreakAtTheLimit) {
    EditBuffer edit(Lines::Multiple);
    edit.set_limit(3);
    EXPECT_FALSE(edit.replace_selection("ab\r\ncd"));
    EXPECT_EQ(edit.text(), "ab");
}

TEST(EditBuffer, LimitZero_MeansTheLargest) {
    EditBuffer edit(Lines::Single);
    edit.set_limit(0);
    EXPECT_EQ(edit.limit(), 65535);
}

TEST(EditBuffer, CaseRulesAndSingleLine_ApplyToEveryInsertion) {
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
        edit.set_text(c.typed);
        EXPECT_EQ(edit.text(), c.expected) << c.typed;
        EXPECT_FALSE(edit.modified());
    }
}

TEST(EditBuffer, SetSelection_FollowsTheWin16Rules) {
    EditBuffer edit(Lines::Single);
    edit.set_text("hello");
    edit.set_selection(4, 1);  // caret at the end given
    EXPECT_EQ(edit.sel_start(), 1);
    EXPECT_EQ(edit.sel_end(), 4);
    EXPECT_EQ(edit.caret(), 1);
    edit.set_selection(2, -1);  // -1: to the end
    EXPECT_EQ(edit.selected_text(), "llo");
    edit.set_selection(0, 99);  // clipped
    EXPECT_EQ(edit.sel_end(), 5);
    edit.set_selection(-1, 0);  // removes the selection, caret stays
    EXPECT_FALSE(edit.has_selection());
    EXPECT_EQ(edit.caret(), 5);
}

TEST(EditBuffer, BackspaceAndDelete_RemoveWholeLineBreaks) {
    EditBuffer edit(Lines::Multiple);
    edit.set_text("ab\r\ncd");
    edit.move_to(4, Extend::No);
    EXPECT_TRUE(edit.delete_back());
    EXPECT_EQ(edit.text(), "abcd");
    edit.set_text("ab\r\ncd");
    edit.move_to(2, Extend::No);
    EXPECT_TRUE(edit.delete_forward());
    EXPECT_EQ(edit.text(), "abcd");
    edit.move_to(0, Extend::No);
    EXPECT_FALSE(edit.delete_back());
    edit.move_to(4, Extend::No);
    EXPECT_FALSE(edit.delete_forward());
}

TEST(EditBuffer, ShiftMovement_ExtendsFromTheAnchor) {
    EditBuffer edit(Lines::Single);
    edit.set_text("abcdef");
    edit.move_to(2, Extend::No);
    edit.move_to(5, Extend::Yes);
    EXPECT_EQ(edit.selected_text(), "cde");
    edit.move_to(0, Extend::Yes);
    EXPECT_EQ(edit.selected_text(), "ab");
    EXPECT_EQ(edit.caret(), 0);
}

TEST(EditBuffer, WordMovement_StopsAtWordStarts) {
    EditBuffer edit(Lines::Multiple);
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
        EXPECT_EQ(edit.line_length_at(c.line), c.length) << c.line;
        EXPECT_EQ(edit.line_text(c.line), c.text) << c.line;
        EXPECT_EQ(edit.line_from_char(c.index), c.line) << c.line;
    }
    EXPECT_EQ(edit.line_index(4), -1);
    EXPECT_EQ(edit.line_from_char(3), 0);  // between CR and LF still belongs to line 0
    EXPECT_EQ(edit.line_from_char(99), 3);
    edit.move_to(5, Extend::No);
    EXPECT_EQ(edit.line_from_char(-1), 1);
    EXPECT_EQ(edit.line_index(-1), 4);
}

TEST(EditBuffer, LineLengthMinusOne_CountsUnselectedCharactersOfSelectedLines) {
    EditBuffer edit(Lines::Multiple);
    edit.set_text("abcd\r\nefgh");
    edit.set_selection(2, 7);  // "cd\r\ne" selected: "ab" and "fgh" are left
    EXPECT_EQ(edit.line_length(-1), 5);
    EXPECT_EQ(edit.line_length(7), 4);
    edit.set_selection(1, 1);
    EXPECT_EQ(edit.line_length(-1), 4);
}
