// Lines, shapes and rectangle fills: end points, outlines and interiors, the focus rectangle,
// inversion, hatches and the alignment of pattern brushes to the brush origin.
#include "gdi_fixture.h"

namespace {

using Shapes = GdiTest;

TEST_F(Shapes, LineTo_LeavesOutTheEndPointAndMovesThePosition) {
    HDC dc = memory_dc(8, 8);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    MoveTo(dc, 1, 1);
    EXPECT_TRUE(LineTo(dc, 5, 1));
    EXPECT_EQ(row(dc, 1, 0, 6),
              (std::vector<COLORREF>{kBlack, kWhite, kWhite, kWhite, kWhite, kBlack}));
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(5, 1)));
    LineTo(dc, 5, 5);
    EXPECT_EQ(GetPixel(dc, 5, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 5, 4), kWhite);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack);
    SelectObject(dc, GetStockObject(NULL_PEN));
    LineTo(dc, 0, 5);
    EXPECT_EQ(count_color(dc, RECT{0, 5, 5, 6}, kWhite), 0);
}

TEST_F(Shapes, XorLine_DrawnTwiceRestores) {
    HDC dc = memory_dc(8, 8, false, kRed);
    SetROP2(dc, R2_NOT);
    for (int k = 0; k < 2; ++k) {
        MoveTo(dc, 0, 0);
        LineTo(dc, 7, 5);
    }
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kRed), 64);
}

TEST_F(Shapes, Rectangle_OutlinesWithThePenAndFillsWithTheBrush) {
    HDC dc = memory_dc(8, 8);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    EXPECT_TRUE(Rectangle(dc, 1, 1, 6, 5));
    EXPECT_EQ(row(dc, 1, 0, 7),
              (std::vector<COLORREF>{kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack}));
    EXPECT_EQ(row(dc, 2, 0, 7),
              (std::vector<COLORREF>{kBlack, kWhite, kRed, kRed, kRed, kWhite, kBlack}));
    EXPECT_EQ(GetPixel(dc, 3, 4), kWhite);
    EXPECT_EQ(GetPixel(dc, 3, 5), kBlack);
    HDC bare = memory_dc(8, 8);
    SelectObject(bare, GetStockObject(NULL_PEN));
    SelectObject(bare, red);
    Rectangle(bare, 1, 1, 6, 5);
    EXPECT_EQ(count_color(bare, RECT{0, 0, 8, 8}, kRed), 4 * 3) << "one smaller without a pen";
}

TEST_F(Shapes, Ellipse_StaysInsideItsBoxAndIsSymmetric) {
    HDC dc = memory_dc(12, 12);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, CreateSolidBrush(kRed));
    EXPECT_TRUE(Ellipse(dc, 1, 1, 11, 9));
    EXPECT_EQ(count_color(dc, RECT{0, 0, 12, 1}, kBlack), 12);
    EXPECT_EQ(count_color(dc, RECT{0, 9, 12, 12}, kBlack), 36);
    EXPECT_EQ(GetPixel(dc, 1, 1), kBlack) << "corners stay clear";
    EXPECT_EQ(GetPixel(dc, 6, 5), kRed);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), GetPixel(dc, 11 - x, y)) << x << "," << y;
}

// Pixels whose centres lie inside are filled: x + y < 7 for this triangle.
TEST_F(Shapes, Polygon_FillsPixelsWhoseCentresAreInside) {
    HDC dc = memory_dc(10, 10);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, CreateSolidBrush(kRed));
    const POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    EXPECT_TRUE(Polygon(dc, tri, 3));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), x + y < 7 ? kRed : kBlack) << x << "," << y;
}

TEST_F(Shapes, FocusRect_IsDottedAndDrawingItTwiceRestores) {
    HDC dc = memory_dc(10, 10, false, kBlue);
    RECT r{1, 1, 9, 9};
    DrawFocusRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 0)) << "blue XOR white";
    EXPECT_EQ(GetPixel(dc, 2, 1), kBlue) << "every other pixel";
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(255, 255, 0));
    EXPECT_EQ(GetPixel(dc, 4, 4), kBlue) << "inside untouched";
    DrawFocusRect(dc, &r);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 10, 10}, kBlue), 100);
}

TEST_F(Shapes, FrameAndInvertRect_TouchTheEdgeOrEverything) {
    HDC dc = memory_dc(6, 6);
    RECT r{1, 1, 5, 5};
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_EQ(FrameRect(dc, &r, red), 1);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 6, 6}, kRed), 12);
    EXPECT_EQ(GetPixel(dc, 2, 2), kBlack);
    InvertRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
}

TEST_F(Shapes, HatchBrush_FillsGapsOnlyWhenOpaque) {
    HDC dc = memory_dc(8, 8, false, kBlue);
    SelectObject(dc, CreateHatchBrush(HS_HORIZONTAL, kRed));
    SetBkColor(dc, kWhite);
    SetBkMode(dc, TRANSPARENT);
    PatBlt(dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kRed), 8);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kBlue), 56);
    SetBkMode(dc, OPAQUE);
    PatBlt(dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kWhite), 56);
}

// A pattern with one white pixel at its top-left corner shows where the pattern starts.
class PatternBrush : public GdiTest {
  protected:
    void SetUp() override {
        GdiTest::SetUp();
        HBITMAP bits = CreateBitmap(8, 8, 1, 1, nullptr);
        HDC dc = CreateCompatibleDC(0);
        SelectObject(dc, bits);
        SetPixel(dc, 0, 0, kWhite);
        DeleteDC(dc);
        brush = CreatePatternBrush(bits);
        DeleteObject(bits);  // the brush keeps its own copy
    }
    HBRUSH brush = 0;
};

TEST_F(PatternBrush, FollowsTheBrushOriginAndTheDcColours) {
    HDC dc = memory_dc(16, 16);
    SetTextColor(dc, kRed);  // pattern 0 bits
    SetBkColor(dc, kWhite);  // pattern 1 bits
    RECT all{0, 0, 16, 16};
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 8, 8), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 0), kRed);
    EXPECT_EQ(count_color(dc, all, kWhite), 4);
    UnrealizeObject(brush);
    SetBrushOrg(dc, 3, 2);
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 3, 2), kWhite);
    EXPECT_EQ(GetPixel(dc, 11, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
}

TEST_F(PatternBrush, AlignsToTheScreenOnScreenDcs) {
    session::gdi::Region visible(RECT{0, 0, 64, 48});
    HDC dc = session::gdi::create_screen_dc(POINT{5, 6}, visible.get());
    SetBkColor(dc, kWhite);
    RECT r{0, 0, 16, 16};
    FillRect(dc, &r, brush);
    EXPECT_EQ(GetPixel(dc, 3, 2), kWhite) << "screen (8, 8)";
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
    session::gdi::delete_screen_dc(dc);
}

}  // namespace
