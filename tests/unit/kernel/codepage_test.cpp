// Code pages 1252 and 437: case of accented letters, the packed-character forms, classification,
// and ANSI/OEM conversion with its round trips and unmappable characters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "win16/kernel.h"

namespace {

// The last row needs its own check because its letters do not follow the usual distance of 0x20
// between cases: 0x9A to 0x8A is 0x10, and 0xFF to 0x9F is 0x60.
TEST(CodePage, AnsiUpperAndLower_ConvertAccentedLetters) {
    struct Case {
        const char* lower;
        const char* upper;
    } cases[] = {
        {"abc xyz 09!", "ABC XYZ 09!"},
        {"\xE0\xE9\xEE\xF5\xFC\xE7\xF1\xE6\xF8\xE5\xFE\xF0\xFD",   // àéîõüçñæøåþðý
         "\xC0\xC9\xCE\xD5\xDC\xC7\xD1\xC6\xD8\xC5\xDE\xD0\xDD"},  // ÀÉÎÕÜÇÑÆØÅÞÐÝ
        {"\x9A\x9C\xFF", "\x8A\x8C\x9F"},                          // šœÿ / ŠŒŸ
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::strcpy(buffer, c.lower);
        // The string is converted in place and the same pointer comes back. Lowering the result
        // must then restore the first text.
        EXPECT_EQ(AnsiUpper(buffer), buffer);
        EXPECT_STREQ(buffer, c.upper);
        EXPECT_EQ(AnsiLower(buffer), buffer);
        EXPECT_STREQ(buffer, c.lower);
    }
}

TEST(CodePage, AnsiUpper_LeavesCaselessCharacters) {
    // ß has no capital; ÷ and × are not letters; the symbols of the upper half stay.
    char text[] = "\xDF\xF7\xD7\xB5\xA9\xAA";
    // A plain rule of adding or taking 0x20 would fail here: it would turn 0xF7 into 0xD7 and
    // back, as the two signs lie exactly that far apart.
    AnsiUpper(text);
    EXPECT_STREQ(text, "\xDF\xF7\xD7\xB5\xA9\xAA");
    AnsiLower(text);
    EXPECT_STREQ(text, "\xDF\xF7\xD7\xB5\xA9\xAA");
}

TEST(CodePage, PackedCharacter_ConvertedInTheLowByteOfThePointer) {
    // These calls take either a string or, when the pointer's high part is zero, a single
    // character in its low byte. The two lambdas build and read that second form, so no memory is
    // addressed.
    auto packed = [](BYTE c) { return reinterpret_cast<LPSTR>(std::uintptr_t(c)); };
    auto unpack = [](LPSTR p) { return BYTE(reinterpret_cast<std::uintptr_t>(p)); };
    EXPECT_EQ(unpack(AnsiUpper(packed('q'))), 'Q');
    EXPECT_EQ(unpack(AnsiLower(packed(0xC9))), 0xE9);
    EXPECT_EQ(unpack(AnsiUpper(packed('7'))), '7');
    EXPECT_EQ(AnsiUpperChar('\xE4'), '\xC4');
    EXPECT_EQ(AnsiLowerChar('Z'), 'z');
}

TEST(CodePage, Buff_ConvertsExactlyTheGivenLength) {
    char text[] = "abc\0def";
    // The length decides, not the terminator: 7 covers the zero byte in the middle and the letters
    // behind it. Comparing 8 bytes includes the final terminator. The later call with 2 lowers
    // only "AB" and leaves 'C'.
    EXPECT_EQ(AnsiUpperBuff(text, 7), 7);
    EXPECT_EQ(std::memcmp(text, "ABC\0DEF", 8), 0);
    EXPECT_EQ(AnsiLowerBuff(text, 2), 2);
    EXPECT_EQ(std::memcmp(text, "abC\0DEF", 8), 0);
}

// The buffer forms take runs of plain ASCII in blocks: every byte value, at every offset and
// with lengths that end inside a block, must come out as the one-character forms give it, and
// nothing past the length may change.
TEST(CodePage, Buff_AgreesWithTheCharacterFormsAtEveryOffset) {
    // Two rounds of 1 to 255 give 510 bytes, so each nonzero value occurs at least twice, at
    // different places relative to a block. Zero is left out.
    std::string all;
    for (int round = 0; round < 2; ++round)
        for (int c = 1; c < 256; ++c) all += char(c);
    // The characters @, [, ` and { stand directly before and after the two letter ranges in ASCII,
    // so a range test that is off by one changes one of them.
    all.insert(40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{abcdefghijklmnopqrstuvwxyz");  // a long ASCII run
    for (size_t offset = 0; offset < 9; ++offset) {
        // The last length reaches from the offset to the end of the text; the short ones leave a
        // tail that must stay as it was.
        for (size_t length : {size_t(1), size_t(7), size_t(9), size_t(31), all.size() - offset}) {
            std::string lower = all, upper = all;
            EXPECT_EQ(AnsiLowerBuff(lower.data() + offset, UINT(length)), length);
            EXPECT_EQ(AnsiUpperBuff(upper.data() + offset, UINT(length)), length);
            for (size_t i = 0; i < all.size(); ++i) {
                // Bytes before the offset and after the length are expected unchanged, so a block
                // that writes too far is caught on either side.
                bool inside = i >= offset && i < offset + length;
                char wantLower = inside ? AnsiLowerChar(all[i]) : all[i];
                char wantUpper = inside ? AnsiUpperChar(all[i]) : all[i];
                // An assertion stops at the first wrong byte, which keeps one fault from printing
                // hundreds of failures.
                ASSERT_EQ(lower[i], wantLower) << "byte " << i << " offset " << offset;
                ASSERT_EQ(upper[i], wantUpper) << "byte " << i << " offset " << offset;
            }
        }
    }
}

TEST(CodePage, Classification_OfAnsiCharacters) {
    struct Case {
        BYTE c;
        BOOL alpha, alnum, upper, lower;
    } cases[] = {
        {'a', 1, 1, 0, 1},  {'Z', 1, 1, 1, 0},  {'5', 0, 1, 0, 0},  {'_', 0, 0, 0, 0},
        {0xC4, 1, 1, 1, 0}, {0xE4, 1, 1, 0, 1}, {0xDF, 1, 1, 0, 1}, {0xD7, 0, 0, 0, 0},
        {0xF7, 0, 0, 0, 0}, {0xA9, 0, 0, 0, 0}, {0x8A, 1, 1, 1, 0}, {0xB2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.c));
        char ch = char(c.c);
        EXPECT_EQ(IsCharAlpha(ch), c.alpha);
        EXPECT_EQ(IsCharAlphaNumeric(ch), c.alnum);
        EXPECT_EQ(IsCharUpper(ch), c.upper);
        EXPECT_EQ(IsCharLower(ch), c.lower);
    }
}

TEST(CodePage, AnsiToOem_MapsSharedCharactersToTheirOemCodes) {
    struct Case {
        BYTE ansi, oem;
    } cases[] = {
        {'A', 'A'},   {0xE9, 0x82}, {0xC7, 0x80}, {0xFC, 0x81}, {0xC4, 0x8E}, {0xF1, 0xA4},
        {0xDF, 0xE1}, {0xA3, 0x9C}, {0xB0, 0xF8}, {0xBD, 0xAB}, {0xA0, 0xFF}, {0xA7, 0x15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ansi));
        char ansi[2] = {char(c.ansi), 0};
        char oem[2] = {};
        AnsiToOem(ansi, oem);
        EXPECT_EQ(BYTE(oem[0]), c.oem);
        char back[2] = {};
        OemToAnsi(oem, back);
        EXPECT_EQ(BYTE(back[0]), c.ansi);
    }
}

TEST(CodePage, AnsiToOem_UnmappableFallsBackToBaseLetterOrUnderscore) {
    struct Case {
        BYTE ansi;
        char oem;
    } cases[] = {
        {0xC0, 'A'}, {0xC1, 'A'}, {0xC8, 'E'}, {0xD5, 'O'}, {0xE3, 'a'}, {0xF5, 'o'},
        {0x8A, 'S'}, {0xA9, 'c'}, {0x93, '"'}, {0x96, '-'}, {0xBE, '_'}, {0xA4, '_'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ansi));
        char ansi[2] = {char(c.ansi), 0};
        char oem[2] = {};
        AnsiToOem(ansi, oem);
        EXPECT_EQ(oem[0], c.oem);
    }
}

TEST(CodePage, OemToAnsi_BoxDrawingBecomesLinesAndCorners) {
    const char oem[] = "\xDA\xC4\xBF\xB3\xBA\xCD\xC5\xB1\xE3";
    // Each character converts to exactly one byte, so a buffer of the source's size, terminator
    // included, is enough.
    char ansi[sizeof oem];
    OemToAnsi(oem, ansi);
    EXPECT_STREQ(ansi, "+-+||=+__");
}

TEST(CodePage, RoundTrip_PrintableAsciiAndSharedLettersSurvive) {
    std::string text;
    for (int c = 0x20; c < 0x7F; ++c) text += char(c);
    text += "\xE0\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF6\xF9\xFB\xFC\xC9\xC5\xC6\xD1";
    std::string oem(text.size(), 0);
    // The buffer forms work by length and add no terminator, so both targets are sized to the text
    // beforehand.
    AnsiToOemBuff(text.data(), oem.data(), UINT(text.size()));
    std::string back(text.size(), 0);
    OemToAnsiBuff(oem.data(), back.data(), UINT(oem.size()));
    EXPECT_EQ(back, text);
}

TEST(CodePage, AnsiToOem_InPlaceConvertsWholeString) {
    char text[] = "caf\xE9 na\xEFve";
    // Source and target may be the same buffer, since one byte is read for each byte written and
    // the text never grows.
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "caf\x82 na\x8Bve");
}

TEST(CodePage, AnsiNextAndPrev_StopAtTheEnds) {
    const char text[] = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    // At the terminator AnsiNext stays where it is, and AnsiPrev does not go before the start, so
    // loops built on them cannot leave the string.
    EXPECT_EQ(AnsiNext(text + 2), text + 2);
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text);
}

}  // namespace
