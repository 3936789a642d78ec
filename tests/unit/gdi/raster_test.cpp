// Raster operations: every ternary code against its truth table, the named codes, and the
// binary codes of pens.
#include <functional>

#include "gdi_fixture.h"

namespace {

// Column i of the fixture holds pattern bit (i >> 2), source bit (i >> 1) and destination bit
// i, so the eight columns cover every combination.
class RasterTest : public GdiTest {
  protected:
    // Builds a one-row source and a brush that stays selected in `dest`, because BitBlt takes its
    // pattern from the destination DC's brush. Column 5, binary 101, gets a white pattern, a black
    // source and, after reset_dest, a white destination.
    void SetUp() override {
        GdiTest::SetUp();
        dest = memory_dc(8, 1);
        src = memory_dc(8, 1);
        HBITMAP pattern_bits = CreateBitmap(8, 8, 1, 32, nullptr);
        HDC pat = CreateCompatibleDC(0);
        SelectObject(pat, pattern_bits);
        for (int i = 0; i < 8; ++i) {
            // All eight pattern rows are alike, so the result does not depend on which row of the
            // brush lines up with the single row of `dest`.
            for (int y = 0; y < 8; ++y) SetPixel(pat, i, y, (i >> 2) & 1 ? kWhite : kBlack);
            SetPixel(src, i, 0, (i >> 1) & 1 ? kWhite : kBlack);
        }
        // The bitmap leaves its DC before a brush is made from it.
        DeleteDC(pat);
        brush = CreatePatternBrush(pattern_bits);
        SelectObject(dest, brush);
    }

    // A blit overwrites its own destination operand, so the row has to be rewritten before each
    // one. Odd columns are white, which read as bits is 0xAA.
    void reset_dest() {
        for (int i = 0; i < 8; ++i) SetPixel(dest, i, 0, i & 1 ? kWhite : kBlack);
    }

    // The result bits of a blit with `rop`, column i in bit i.
    unsigned blit_bits(DWORD rop) {
        reset_dest();
        EXPECT_TRUE(BitBlt(dest, 0, 0, 8, 1, src, 0, 0, rop));
        unsigned bits = 0;
        for (int i = 0; i < 8; ++i) {
            COLORREF c = GetPixel(dest, i, 0);
            // A pixel of some third colour would otherwise pass silently as a 0 bit.
            EXPECT_TRUE(c == kWhite || c == kBlack) << "column " << i;
            if (c == kWhite) bits |= 1u << i;
        }
        return bits;
    }

    HDC dest = 0, src = 0;
    HBRUSH brush = 0;
};

// A ternary code is its own truth table: bit i is the result for the operand combination that
// column i holds, so the bits read back must equal the code. For 0xCC the source is white in
// columns 2, 3, 6 and 7, which gives 0xCC again. The shift puts the code in the high word and
// leaves the low word zero.
TEST_F(RasterTest, EveryTernaryCode_FollowsItsTruthTable) {
    for (unsigned code = 0; code < 256; ++code)
        EXPECT_EQ(blit_bits(DWORD(code) << 16), code) << "code " << std::hex << code;
}

TEST_F(RasterTest, NamedCodes_ComputeTheirOperations) {
    using Op = std::function<bool(bool p, bool s, bool d)>;
    struct Case {
        const char* name;
        DWORD rop;
        Op op;
    };
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, [](bool, bool s, bool) { return s; }},
        {"SRCPAINT", SRCPAINT, [](bool, bool s, bool d) { return s || d; }},
        {"SRCAND", SRCAND, [](bool, bool s, bool d) { return s && d; }},
        {"SRCINVERT", SRCINVERT, [](bool, bool s, bool d) { return s != d; }},
        {"SRCERASE", SRCERASE, [](bool, bool s, bool d) { return s && !d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](bool, bool s, bool) { return !s; }},
        {"NOTSRCERASE", NOTSRCERASE, [](bool, bool s, bool d) { return !(s || d); }},
        {"MERGECOPY", MERGECOPY, [](bool p, bool s, bool) { return p && s; }},
        {"MERGEPAINT", MERGEPAINT, [](bool, bool s, bool d) { return !s || d; }},
        {"PATCOPY", PATCOPY, [](bool p, bool, bool) { return p; }},
        {"PATPAINT", PATPAINT, [](bool p, bool s, bool d) { return p || !s || d; }},
        {"PATINVERT", PATINVERT, [](bool p, bool, bool d) { return p != d; }},
        {"DSTINVERT", DSTINVERT, [](bool, bool, bool d) { return !d; }},
        {"BLACKNESS", BLACKNESS, [](bool, bool, bool) { return false; }},
        {"WHITENESS", WHITENESS, [](bool, bool, bool) { return true; }},
    };
    // The expected byte comes from evaluating the operation on the same operand bits the columns
    // hold. For MERGEPAINT, `!s || d` is true in columns 0, 1, 3, 4, 5 and 7, which makes 0xBB.
    for (const Case& c : cases) {
        unsigned expected = 0;
        for (int i = 0; i < 8; ++i)
            if (c.op((i >> 2) & 1, (i >> 1) & 1, i & 1)) expected |= 1u << i;
        EXPECT_EQ(blit_bits(c.rop), expected) << c.name;
    }
}

// The second blit works on the result of the first. The XOR gives 0x77 in every channel, and the
// AND with `b` then gives 0x65, 0x43 and 0x21, so the second check also tells the channels apart.
TEST_F(RasterTest, ColourBlits_CombineEachChannelBitwise) {
    HDC a = memory_dc(1, 1, false, RGB(0x12, 0x34, 0x56));
    HDC b = memory_dc(1, 1, false, RGB(0x65, 0x43, 0x21));
    BitBlt(a, 0, 0, 1, 1, b, 0, 0, SRCINVERT);
    EXPECT_EQ(GetPixel(a, 0, 0), RGB(0x12 ^ 0x65, 0x34 ^ 0x43, 0x56 ^ 0x21));
    BitBlt(a, 0, 0, 1, 1, b, 0, 0, SRCAND);
    EXPECT_EQ(GetPixel(a, 0, 0),
              RGB((0x12 ^ 0x65) & 0x65, (0x34 ^ 0x43) & 0x43, (0x56 ^ 0x21) & 0x21));
}

// PatBlt has no source DC to read, so SRCCOPY must fail, while BLACKNESS needs neither source nor
// pattern.
TEST_F(RasterTest, PatBlt_RefusesCodesThatReadASource) {
    EXPECT_FALSE(PatBlt(dest, 0, 0, 8, 1, SRCCOPY));
    EXPECT_TRUE(PatBlt(dest, 0, 0, 8, 1, BLACKNESS));
    EXPECT_EQ(count_color(dest, RECT{0, 0, 8, 1}, kBlack), 8);
}

TEST_F(RasterTest, TransparentHatch_LeavesItsGapsOnlyForCodesThatReadThePattern) {
    HDC dc = memory_dc(8, 8, false, kBlack);
    SelectObject(dc, CreateHatchBrush(HS_HORIZONTAL, kRed));
    SetBkMode(dc, TRANSPARENT);
    PatBlt(dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kRed), 8);  // the one hatch line
    // The 56 black gap pixels turn white and the 8 red ones cyan. Had the transparent gaps been
    // honoured here, they would have stayed black.
    PatBlt(dc, 0, 0, 8, 8, DSTINVERT);                      // ignores the brush entirely
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kWhite), 56);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, RGB(0, 255, 255)), 8);
}

TEST_F(RasterTest, PenCodes_CombinePenAndDestination) {
    using Op = std::function<bool(bool p, bool d)>;
    // Indexed by code - 1, because the R2 codes start at 1. The index is again a truth table, with
    // the result for pen p and destination d in bit 2p + d: R2_COPYPEN is 13, index 12 is binary
    // 1100, and that is true exactly when p is.
    const Op ops[16] = {
        [](bool, bool) { return false; },       [](bool p, bool d) { return !(p || d); },
        [](bool p, bool d) { return !p && d; }, [](bool p, bool) { return !p; },
        [](bool p, bool d) { return p && !d; }, [](bool, bool d) { return !d; },
        [](bool p, bool d) { return p != d; },  [](bool p, bool d) { return !(p && d); },
        [](bool p, bool d) { return p && d; },  [](bool p, bool d) { return p == d; },
        [](bool, bool d) { return d; },         [](bool p, bool d) { return !p || d; },
        [](bool p, bool) { return p; },         [](bool p, bool d) { return p || !d; },
        [](bool p, bool d) { return p || d; },  [](bool, bool) { return true; },
    };
    HDC dc = memory_dc(2, 2);
    HPEN white = CreatePen(PS_SOLID, 1, kWhite);
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
        SetROP2(dc, code);
        for (int pen = 0; pen < 2; ++pen) {
            SelectObject(dc, pen ? white : GetStockObject(BLACK_PEN));
            // Pixel x holds destination value x, and both are rewritten because the previous line
            // changed them.
            SetPixel(dc, 0, 0, kBlack);
            SetPixel(dc, 1, 0, kWhite);
            MoveTo(dc, 0, 0);
            // The end point is not drawn, so a line to x = 2 covers pixels 0 and 1.
            LineTo(dc, 2, 0);
            for (int d = 0; d < 2; ++d)
                EXPECT_EQ(GetPixel(dc, d, 0), ops[code - 1](pen, d) ? kWhite : kBlack)
                    << "R2 code " << code << " pen " << pen << " dest " << d;
        }
    }
}

}  // namespace
