// Breaking text into lines that fit a width, and measuring text on a memory DC.
#include "shell/core/textmeasure.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every character 10 pixels wide.
int TenEach(LPCSTR, int cch, void*) {
    return 10 * cch;
}

TEST(FitLine, BreaksAtBlanksNewlinesOrInsideLongWords) {
    struct Case {
        const char* text;
        int width;
        int count, lineWidth;
    };
    const Case cases[] = {
        {"short", 100, 5, 50},            // all of it
        {"one two three", 100, 7, 70},    // "one two" ends at the blank before three
        {"one two three", 130, 13, 130},  // exactly fits
        {"one\ntwo", 100, 3, 30},         // a newline ends the line
        {"abcdefghijkl", 50, 5, 50},      // a long word is broken inside
        {"abcdefghijkl more", 50, 5, 50},
        {" leading blank word", 50, 5, 50},  // a blank at the start is no break
        {"two  spaces here", 80, 3, 30},     // the break is at the first blank of a run
        {"", 100, 0, 0},
        {"\nnext", 100, 0, 0},
        {"x", 5, 1, 10},  // never less than one character
    };
    for (const Case& c : cases) {
        int lineWidth = -1;
        EXPECT_EQ(FitLineWith(TenEach, nullptr, c.width, c.text, &lineWidth), c.count)
            << "[" << c.text << "] in " << c.width;
        EXPECT_EQ(lineWidth, c.lineWidth) << "[" << c.text << "] in " << c.width;
    }
}

TEST(TextWidth, MeasuresInTheGivenFontAndPutsTheOldOneBack) {
    hdcShared = CreateCompatibleDC(0);
    ASSERT_NE(hdcShared, 0);
    HFONT system = (HFONT)GetStockObject(SYSTEM_FONT);
    HGDIOBJ before = SelectObject(hdcShared, GetStockObject(ANSI_FIXED_FONT));
    int one = TextWidth(system, "W");
    EXPECT_GT(one, 0);
    EXPECT_EQ(TextWidth(system, "WWW"), 3 * one);
    EXPECT_EQ(TextWidth(system, ""), 0);
    EXPECT_GT(FontHeight(system), 0);
    EXPECT_EQ(SelectObject(hdcShared, before), GetStockObject(ANSI_FIXED_FONT));
    int width = 0;
    EXPECT_EQ(FitLine(system, 2 * one, "WW WW", &width), 2);
    EXPECT_EQ(width, 2 * one);
    DeleteDC(hdcShared);
    hdcShared = 0;
}

}  // namespace
