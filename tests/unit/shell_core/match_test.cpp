// Wildcards, file-name patterns and include/exclude filter lists.
#include "shell/core/match.h"

#include <gtest/gtest.h>

namespace {

// One row for the tables below. pattern is a single wildcard, a file-name pattern or a whole
// filter list, depending on the function tested.
struct MatchCase {
    const char* pattern;
    const char* text;
    BOOL expected;
};

// The whole text has to match, so "a*c" fails on "abcd". A star may stand for nothing, while a
// question mark needs exactly one character.
TEST(MatchWildcard, StarsQuestionMarksAndCase) {
    const MatchCase cases[] = {
        {"*", "", TRUE},
        {"?", "", FALSE},
        {"", "", TRUE},
        {"", "a", FALSE},
        {"a*c", "abbbc", TRUE},
        {"a*c", "abcd", FALSE},
        {"*.TXT", "read.txt", TRUE},
        {"r??d", "read", TRUE},
        {"r??d", "red", FALSE},
        {"*a*b*", "xxaxxbxx", TRUE},
        {"*a*b", "ba", FALSE},
        {"**", "x", TRUE},
        {"abc*", "abc", TRUE},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.text), c.expected) << c.pattern << " " << c.text;
}

// The split is at the first dot: "x.tar.bz" has the extension "tar.bz", which "*.t*" matches and
// "*.b*" does not. A pattern without a dot asks for an empty extension, so "*" refuses "a.txt".
TEST(MatchFileName, NameAndExtensionSeparately) {
    const MatchCase cases[] = {
        {"*.*", "readme", TRUE},     {"*.*", "a.txt", TRUE},      {"*.", "readme", TRUE},
        {"*.", "a.txt", FALSE},      {"*", "a.txt", FALSE},       {"*.txt", "a.TXT", TRUE},
        {"a*.t?t", "abc.txt", TRUE}, {"a*.t?t", "abc.tx", FALSE}, {"*.b*", "x.tar.bz", FALSE},
        {"*.t*", "x.tar.bz", TRUE},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchFileName(c.pattern, c.text), c.expected) << c.pattern << " " << c.text;
}

// The last entry that matches decides. For "ab.txt" the list "*.txt -a*.txt ab*.txt" goes in, out
// and in again. A list that is blank or starts with an exclude accepts names no entry matches.
TEST(MatchFilter, IncludesThenExcludesInOrder) {
    const MatchCase cases[] = {
        {"-*.bak", "x.bak", FALSE},
        {"-*.bak", "x.txt", TRUE},
        {"*.* -*.tmp", "x.tmp", FALSE},
        {"*.* -*.tmp", "x.doc", TRUE},
        {"*.txt;*.doc", "a.doc", TRUE},
        {"*.txt,*.doc", "a.wri", FALSE},
        {"", "anything", TRUE},
        {"   ", "anything", TRUE},
        {"*.txt -a*.txt b*.txt", "a1.txt", FALSE},
        {"-*.txt a*.txt", "a1.txt", TRUE},  // an include after an exclude takes it back
        {"-*.txt a*.txt", "b1.txt", FALSE},
        {"*.txt -a*.txt ab*.txt", "ab.txt", TRUE},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchFilter(c.pattern, c.text), c.expected) << c.pattern << " " << c.text;
}

}  // namespace
