// Bounded text editing, blank trimming, packed strings and blank lists.
#include "shell/core/strutil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(StrSplice, ReplacesClipsAndCutsToCapacity) {
    struct Case {
        const char* what;
        const char* start;
        int capacity, position, cDelete;
        const char* insert;
        const char* expected;
        BOOL fits;
    };
    // Capacity includes the terminator. In the last row 8 leaves 7 characters: "abc" and the tail
    // "def" take 6, so one character of "1234" fits. The inserted text is cut, not the tail.
    const Case cases[] = {
        {"insert in the middle", "abef", 10, 2, 0, "cd", "abcdef", TRUE},
        {"replace", "abXXef", 10, 2, 2, "cd", "abcdef", TRUE},
        {"delete only", "abcdef", 10, 1, 3, "", "aef", TRUE},
        {"position clipped to the end", "ab", 10, 50, 0, "cd", "abcd", TRUE},
        {"negative position is the start", "cd", 10, -3, 0, "ab", "abcd", TRUE},
        {"delete count clipped", "abcdef", 10, 4, 99, "", "abcd", TRUE},
        {"full buffer inserts what fits", "abcdefg", 10, 7, 0, "hijk", "abcdefghi", FALSE},
        {"full buffer keeps the tail", "abcdefghi", 10, 3, 0, "XY", "abcdefghi", FALSE},
        {"exactly full", "abc", 6, 3, 0, "de", "abcde", TRUE},
        {"cut in the middle keeps the tail", "abcdef", 8, 3, 0, "1234", "abc1def", FALSE},
    };
    for (const Case& c : cases) {
        char buf[32];
        // The filler acts as a guard. No start text reaches index capacity, so a changed byte
        // there can only come from StrSplice.
        std::memset(buf, '#', sizeof buf);
        std::strcpy(buf, c.start);
        BOOL fits =
            StrSplice(buf, c.capacity, c.position, c.cDelete, c.insert, (int)std::strlen(c.insert));
        EXPECT_STREQ(buf, c.expected) << c.what;
        EXPECT_EQ(fits, c.fits) << c.what;
        EXPECT_EQ(buf[c.capacity], '#') << c.what << ": wrote past the capacity";
    }
}

TEST(StrSplice, InsertAppendCopyReportOverflow) {
    // Room for five characters. An append that does not fit keeps what it can, "de", and returns
    // FALSE.
    char buf[6] = "";
    EXPECT_TRUE(StrCopy(buf, sizeof buf, "abc"));
    EXPECT_FALSE(StrAppend(buf, sizeof buf, "def"));
    EXPECT_STREQ(buf, "abcde");
    EXPECT_FALSE(StrCopy(buf, sizeof buf, "123456789"));
    EXPECT_STREQ(buf, "12345");
    EXPECT_TRUE(StrCopy(buf, sizeof buf, "ac"));
    EXPECT_TRUE(StrInsert(buf, sizeof buf, 1, "b"));
    EXPECT_STREQ(buf, "abc");
}

TEST(Blanks, CutSkipAndTrim) {
    char text[] = "prog.exe arg one";
    // Overwrites the blank with a terminator and returns its address, so the caller can put the
    // blank back and recover the full line. Without a blank it returns null and there is nothing
    // to restore.
    LPSTR cut = CutAtBlank(text);
    ASSERT_NE(cut, nullptr);
    EXPECT_STREQ(text, "prog.exe");
    *cut = ' ';
    EXPECT_STREQ(text, "prog.exe arg one");
    char none[] = "single";
    EXPECT_EQ(CutAtBlank(none), nullptr);

    EXPECT_STREQ(SkipBlanks("   x y"), "x y");
    // The function under test is a column of the table, so one loop covers all three. An all-blank
    // text and an empty one are the edge cases.
    struct Case {
        const char* start;
        void (*edit)(LPSTR);
        const char* expected;
    };
    const Case cases[] = {
        {"  a b  ", RemoveLeadingBlanks, "a b  "},
        {"  a b  ", RemoveTrailingBlanks, "  a b"},
        {"  a b  ", TrimBlanks, "a b"},
        {"    ", TrimBlanks, ""},
        {"", TrimBlanks, ""},
    };
    for (const Case& c : cases) {
        char buf[16];
        std::strcpy(buf, c.start);
        c.edit(buf);
        EXPECT_STREQ(buf, c.expected) << "[" << c.start << "]";
    }
}

TEST(PackedStrings, CopyAdvanceAndFindNth) {
    char run[32];
    // Returns the position just past the terminator, where the next string goes.
    LPSTR at = CopyAndAdvance(run, "one");
    at = CopyAndAdvance(at, "");
    at = CopyAndAdvance(at, "three");
    // Text plus terminator for each: "one" 4, the empty string 1 and "three" 6.
    EXPECT_EQ(at - run, 4 + 1 + 6);
    EXPECT_STREQ(NthString(run, 1), "one");
    // An empty string counts as an entry and does not end the run, so callers must know how many
    // strings there are.
    EXPECT_STREQ(NthString(run, 2), "");
    EXPECT_STREQ(NthString(run, 3), "three");
    EXPECT_EQ(NextString(run), run + 4);
}

TEST(BlankList, FindsEqualOrNextEntry) {
    struct Case {
        const char* list;
        const char* entry;
        WORD expected;
    };
    // The result is a byte offset, with BL_FOUND added on an exact match regardless of case.
    // Otherwise it is where the entry would go in sorted order: CAB belongs before COM at 4, and
    // ZIP at the end, 12. The list must be sorted for this.
    const Case cases[] = {
        {"BAT COM EXE ", "COM", 4 | BL_FOUND},
        {"BAT COM EXE ", "com", 4 | BL_FOUND},
        {"BAT COM EXE ", "BAT", 0 | BL_FOUND},
        {"BAT COM EXE ", "CAB", 4},
        {"BAT COM EXE ", "AAA", 0},
        {"BAT COM EXE ", "ZIP", 12},
        {"", "TXT", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInBlankList(c.list, c.entry), c.expected) << c.list << " / " << c.entry;
}

}  // namespace
