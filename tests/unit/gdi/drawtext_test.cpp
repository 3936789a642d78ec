// DrawText: measuring and wrapping lines, alignment in the rectangle, tabs, clipping and the
// '&' mnemonic prefix.
#include <cstring>

#include "gdi_fixture.h"

namespace {

// Works with white text on a black bitmap and a transparent background, so counting white pixels
// counts the ink of the text alone.
class DrawTextTest : public GdiTest {
  protected:
    void SetUp() override {
        // Must come first: it resets the object table, and a DC made earlier would be lost.
        GdiTest::SetUp();
        dc = memory_dc(120, 60);
        SetTextColor(dc, kWhite);
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        line = tm.tmHeight;
    }
    // GetTextExtent packs the width into the low word and the height into the high word.
    int width(const char* s) { return LOWORD(GetTextExtent(dc, s, int(std::strlen(s)))); }
    // The ink of the row just under the baseline, where underlines go.
    int underline_ink(int left, int right, int top) {
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        int y = top + tm.tmAscent + 1;
        return count_color(dc, RECT{left, y, right, y + 1}, kWhite);
    }
    HDC dc = 0;
    int line = 0;
};

TEST_F(DrawTextTest, CalcRect_MeasuresOneLineWithoutDrawing) {
    // A 1 x 1 rectangle away from the corner, so the measured size has to replace right and bottom
    // rather than happen to match them.
    RECT r{10, 10, 11, 11};
    EXPECT_EQ(DrawText(dc, "Hello", -1, &r, DT_SINGLELINE | DT_CALCRECT), line);
    EXPECT_EQ(r.right - r.left, width("Hello"));
    EXPECT_EQ(r.bottom - r.top, line);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 120, 60}, kWhite), 0);
}

TEST_F(DrawTextTest, WordBreak_WrapsAtSpacesToFitTheWidth) {
    int two_words = width("aaa bbb");
    // The two spare pixels do not hold a third word, so the text breaks as "aaa bbb" and "ccc".
    // The narrow rectangle below fits one word to a line.
    RECT r{0, 0, two_words + 2, 0};
    EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK | DT_CALCRECT), 2 * line);
    EXPECT_EQ(r.right, two_words) << "the widest line, without the trailing space";
    RECT narrow{0, 0, width("aaa") + 1, 0};
    EXPECT_EQ(DrawText(dc, "aaa bbb ccc", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 3 * line);
    // Without DT_WORDBREAK only the line ends in the text count. CR LF is one break, not two,
    // giving three lines.
    RECT breaks{0, 0, 200, 0};
    EXPECT_EQ(DrawText(dc, "one\r\ntwo\nthree", -1, &breaks, DT_CALCRECT), 3 * line);
    EXPECT_EQ(breaks.right, width("three"));
}

TEST_F(DrawTextTest, Alignment_PlacesTheLineInTheRectangle) {
    int w = width("Hi");
    struct Case {
        UINT format;
        int left, top;
    };
    // Each expected corner is worked out for a 100 x 40 rectangle and given to TextOut on a second
    // DC, so glyph shapes need not be known here.
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, 0, 0},
        {DT_RIGHT | DT_SINGLELINE, 100 - w, 0},
        {DT_CENTER | DT_SINGLELINE, (100 - w) / 2, 0},
        {DT_VCENTER | DT_SINGLELINE, 0, (40 - line) / 2},
        {DT_BOTTOM | DT_SINGLELINE, 0, 40 - line},
    };
    HDC reference = memory_dc(120, 60);
    SetTextColor(reference, kWhite);
    SetBkMode(reference, TRANSPARENT);
    for (const Case& c : cases) {
        // Both bitmaps are cleared, or text from the previous alignment would remain in the
        // comparison.
        fill(dc, RECT{0, 0, 120, 60}, kBlack);
        fill(reference, RECT{0, 0, 120, 60}, kBlack);
        RECT r{0, 0, 100, 40};
        DrawText(dc, "Hi", 2, &r, c.format);
        TextOut(reference, c.left, c.top, "Hi", 2);
        for (int y = 0; y < 60; ++y)
            ASSERT_EQ(row(dc, y, 0, 120), row(reference, y, 0, 120))
                << "format " << c.format << " row " << y;
    }
}

TEST_F(DrawTextTest, Prefix_UnderlinesTheMnemonicAndDoubledAmpersandIsLiteral) {
    RECT r{0, 0, 120, 20};
    DrawText(dc, "&File", -1, &r, DT_SINGLELINE);
    int f = width("F");
    // Ink equal to the full advance width means the line has no gaps. It works because no letter
    // of "File" reaches below the baseline.
    EXPECT_EQ(underline_ink(0, f, 0), f) << "the F is underlined";
    EXPECT_EQ(underline_ink(f, 120, 0), 0) << "only the F";
    RECT calc{0, 0, 0, 0};
    DrawText(dc, "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right, width("File")) << "the prefix takes no room";

    // Removes the underline of the first text, which would otherwise be counted for "A&&B".
    fill(dc, RECT{0, 0, 120, 60}, kBlack);
    DrawText(dc, "A&&B", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.right, width("A&B"));
    DrawText(dc, "A&&B", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(underline_ink(0, 120, 0), 0);

    RECT raw{0, 0, 0, 0};
    // With DT_NOPREFIX the ampersand is measured as a character. Treated as a prefix, it would
    // leave only the width of "AB".
    DrawText(dc, "A&B", -1, &raw, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(raw.right, width("A&B"));
}

TEST_F(DrawTextTest, Clipping_KeepsTextInsideUnlessNoClip) {
    RECT r{0, 0, 5, 20};
    // The clipped call has to run first, because nothing clears the bitmap between the two and
    // DT_NOCLIP leaves ink outside.
    DrawText(dc, "WWWW", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(count_color(dc, RECT{5, 0, 120, 60}, kWhite), 0);
    EXPECT_GT(count_color(dc, r, kWhite), 0);
    DrawText(dc, "WWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(count_color(dc, RECT{5, 0, 120, 60}, kWhite), 0);
}

TEST_F(DrawTextTest, ExpandTabs_StepsEightAverageCharacters) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT r{0, 0, 0, 0};
    DrawText(dc, "a\tb", -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
    // The "a" ends before the first tab stop, so "b" starts exactly at eight average widths.
    EXPECT_EQ(r.right, 8 * tm.tmAveCharWidth + width("b"));
}

}  // namespace
