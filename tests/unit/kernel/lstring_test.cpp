// The lstr functions: copying with caps, and the ordering of lstrcmp and lstrcmpi.
#include <gtest/gtest.h>

#include <cstring>

#include "win16/kernel.h"

namespace {

// Checks the ordering of lstrcmp and lstrcmpi with tables of string pairs, and the copying
// functions on one small buffer. The table loops pass each result through sign, because only the
// direction of a comparison matters, not its size. Read together, the tables describe one order:
// letters decide first, then accents, then case, while punctuation sorts below digits and digits
// below letters. Hyphens and apostrophes stand apart and break ties only.
int sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// cmp and cmpi must be -1, 0 or 1, since they are compared with the output of sign.
struct Order {
    const char* a;
    const char* b;
    int cmp;   // lstrcmp
    int cmpi;  // lstrcmpi
};

TEST(LString, Compare_CaseIsOnlyATieBreaker) {
    // A byte comparison would fail here: 'a' is 0x61 and 'B' is 0x42, yet "a" must sort first. In
    // "aB" against "Ab" the letters tie, so the first case difference decides, and lower case
    // comes first.
    const Order cases[] = {
        {"abc", "abc", 0, 0},       {"abc", "ABC", -1, 0},
        {"ABC", "abc", 1, 0},       {"a", "B", -1, -1},
        {"B", "a", 1, 1},           {"Apple", "apple", 1, 0},
        {"apple", "Applf", -1, -1}, {"ab", "abc", -1, -1},
        {"", "a", -1, -1},          {"", "", 0, 0},
        {"Zeta", "alpha", 1, 1},    {"aB", "Ab", -1, 0},
    };
    for (const Order& o : cases) {
        SCOPED_TRACE(testing::Message() << o.a << " vs " << o.b);
        EXPECT_EQ(sign(lstrcmp(o.a, o.b)), o.cmp);
        EXPECT_EQ(sign(lstrcmpi(o.a, o.b)), o.cmpi);
    }
}

TEST(LString, Compare_AccentedLettersSortBesideTheirBase) {
    // Some literals are split because a hex escape takes in every hex digit that follows:
    // "\xFCber" would read 'b' and 'e' as part of the number.
    const Order cases[] = {
        {"\xE9", "e", 1, 1},                 // é after e
        {"\xE9", "f", -1, -1},               // é before f
        {"r\xE9sum\xE9", "resume", 1, 1},    // accent decides after the letters
        {"r\xE9sum\xE9", "resumf", -1, -1},  // letters decide first
        {"\xC9t\xE9", "\xE9t\xE9", 1, 0},    // Été vs été: case only
        {"\xFC"
         "ber",
         "uber", 1, 1},  // ü after u ...
        {"\xFC"
         "ber",
         "ubes", -1, -1},     // ... but before the next base letter
        {"\xF1", "n", 1, 1},  // ñ
        {"\xF1", "o", -1, -1},
        {"\xC7", "c", 1, 1},  // Ç
        {"\xC7"
         "a",
         "d", -1, -1},
        {"\xE0", "\xE1", 1, 1},  // accents among themselves: à after á
    };
    for (const Order& o : cases) {
        SCOPED_TRACE(testing::Message() << o.a << " vs " << o.b);
        EXPECT_EQ(sign(lstrcmp(o.a, o.b)), o.cmp);
        EXPECT_EQ(sign(lstrcmpi(o.a, o.b)), o.cmpi);
    }
}

TEST(LString, Compare_PunctuationBeforeDigitsBeforeLetters) {
    // Ascending order; every neighbouring pair must compare that way.
    const char* ascending[] = {"\x01", " ", "!", "\"", "#", "$",    "%", "&", "(",  ")", "*",
                               ",",    ".", "/", ":",  ";", "?",    "@", "[", "\\", "]", "^",
                               "_",    "`", "{", "|",  "}", "~",    "+", "<", "=",  ">", "\xA9",
                               "0",    "1", "9", "a",  "A", "\xE1", "b", "z"};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "'" << ascending[i] << "' < '" << ascending[i + 1] << "'");
        EXPECT_LT(lstrcmp(ascending[i], ascending[i + 1]), 0);
        // The swapped call catches a comparison that returns the same sign whatever the order.
        EXPECT_GT(lstrcmp(ascending[i + 1], ascending[i]), 0);
    }
    // With the hyphen left out of the first comparison, the space meets the 'M' of "Manager" and
    // sorts lower.
    EXPECT_LT(lstrcmpi("Program Manager", "Program-Manager"), 0);
    EXPECT_LT(lstrcmpi("file_2", "file10"), 0);  // '_' is punctuation, so before a digit
}

TEST(LString, Compare_HyphenAndApostropheCountOnlyWhenAllElseIsEqual) {
    // "co-op" against "cooq" is decided as "coop" against "cooq", so the hyphen has no say there.
    const Order cases[] = {
        {"coop", "co-op", -1, -1}, {"co-op", "cooq", -1, -1}, {"co-op", "coo", 1, 1},
        {"cant", "can't", -1, -1}, {"can't", "canu", -1, -1}, {"co-op", "CO-OP", -1, 0},
        {"Co-op", "coop", 1, 1},   {"a-b", "ab-", -1, -1},    {"a-b", "a'b", 1, 1},
        {"-", "", 1, 1},           {"-", "'", 1, 1},          {"--", "-", 1, 1},
    };
    for (const Order& o : cases) {
        SCOPED_TRACE(testing::Message() << o.a << " vs " << o.b);
        EXPECT_EQ(sign(lstrcmp(o.a, o.b)), o.cmp);
        EXPECT_EQ(sign(lstrcmpi(o.a, o.b)), o.cmpi);
        EXPECT_EQ(sign(lstrcmp(o.b, o.a)), -o.cmp);
    }
}

TEST(LString, Copy_CapsAndTerminates) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // The cap counts the terminator: 5 allows four characters and a NUL, and leaves index 5
    // untouched.
    EXPECT_EQ(lstrcpyn(buffer, "abcdefghij", 5), buffer);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'x');
    lstrcpyn(buffer, "ab", 8);
    EXPECT_STREQ(buffer, "ab");
    // A cap of 1 has room for the NUL alone.
    lstrcpyn(buffer, "zz", 1);
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(lstrcpy(buffer, "abc"), buffer);
    EXPECT_EQ(lstrcat(buffer, "de"), buffer);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(lstrlen(buffer), 5);
    EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
