// Lines, shapes and rectangle fills: end points, outlines and interiors, the focus rectangle,
// inversion, hatches and the alignment of pattern brushes to the brush origin.
#include <string>

#include "gdi/arrow.h"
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
    // Starts at the position the first line left, (5,1). That line skipped the pixel and this one
    // paints it, so joined lines have no gap and draw no joint twice.
    LineTo(dc, 5, 5);
    EXPECT_EQ(GetPixel(dc, 5, 1), kWhite);
    EXPECT_EQ(GetPixel(dc, 5, 4), kWhite);
    EXPECT_EQ(GetPixel(dc, 5, 5), kBlack);
    // A null pen paints nothing along row 5, where a visible pen would have left ink.
    SelectObject(dc, GetStockObject(NULL_PEN));
    LineTo(dc, 0, 5);
    EXPECT_EQ(count_color(dc, RECT{0, 5, 5, 6}, kWhite), 0);
}

TEST_F(Shapes, XorLine_DrawnTwiceRestores) {
    HDC dc = memory_dc(8, 8, false, kRed);
    // R2_NOT inverts the destination whatever the pen colour is, so two passes over the same
    // pixels cancel out.
    SetROP2(dc, R2_NOT);
    for (int k = 0; k < 2; ++k) {
        // The position has to be set again in each pass, because LineTo moved it to the line's
        // end.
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
    // Right and bottom are exclusive: the outline runs along columns 1 and 5 and rows 1 and 4,
    // which leaves columns 2 to 4 of rows 2 and 3 for the brush.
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
    // Without a pen the fill covers columns 1 to 4 and rows 1 to 3, so it does not grow into the
    // space the outline would have taken.
    Rectangle(bare, 1, 1, 6, 5);
    EXPECT_EQ(count_color(bare, RECT{0, 0, 8, 8}, kRed), 4 * 3) << "one smaller without a pen";
}

TEST_F(Shapes, Ellipse_StaysInsideItsBoxAndIsSymmetric) {
    HDC dc = memory_dc(12, 12);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    SelectObject(dc, CreateSolidBrush(kRed));
    // The box covers columns 1 to 10 and rows 1 to 8, so row 0 and rows 9 to 11 must stay black:
    // 12 and 36 pixels.
    EXPECT_TRUE(Ellipse(dc, 1, 1, 11, 9));
    EXPECT_EQ(count_color(dc, RECT{0, 0, 12, 1}, kBlack), 12);
    EXPECT_EQ(count_color(dc, RECT{0, 9, 12, 12}, kBlack), 36);
    EXPECT_EQ(GetPixel(dc, 1, 1), kBlack) << "corners stay clear";
    EXPECT_EQ(GetPixel(dc, 6, 5), kRed);
    // Left and right halves are compared by pairing column x with 11 - x, so 1 goes with 10 and 5
    // with 6.
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 11; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), GetPixel(dc, 11 - x, y)) << x << "," << y;
}

// Pixels are sampled at their coordinates, left and top edges in, right and bottom edges out:
// x + y < 8 for this triangle.
TEST_F(Shapes, Polygon_FillsFromTheLeftEdgeUpToTheRightEdge) {
    HDC dc = memory_dc(10, 10);
    // With no outline, the fill rule alone decides which pixels are set. Row 0 gets columns 0 to 7
    // and row 7 only column 0.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, CreateSolidBrush(kRed));
    const POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
    EXPECT_TRUE(Polygon(dc, tri, 3));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(GetPixel(dc, x, y), x + y < 8 ? kRed : kBlack) << x << "," << y;
}

// The red pixels of a 13 x 13 bitmap as rows of '#' and '.'.
std::vector<std::string> red_rows(HDC dc) {
    std::vector<std::string> rows;
    for (int y = 0; y < 13; ++y) {
        std::string r;
        for (int x = 0; x < 13; ++x) r += GetPixel(dc, x, y) == RGB(255, 0, 0) ? '#' : '.';
        rows.push_back(r);
    }
    return rows;
}

// Reversing the order of the rows mirrors the picture top to bottom.
std::vector<std::string> flipped(std::vector<std::string> rows) {
    return {rows.rbegin(), rows.rend()};
}

// Swaps x and y, which turns a picture pointing up into one pointing left. It needs at least one
// row, and no row longer than the first, whose length sets the number of output rows.
std::vector<std::string> transposed(const std::vector<std::string>& rows) {
    std::vector<std::string> out(rows[0].size(), std::string(rows.size(), '.'));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) out[x][y] = rows[y][x];
    return out;
}

// Fill and outline meet: a triangle outlined in the brush's colour is solid whichever way it
// points, and the four directions are mirror images of each other.
TEST_F(Shapes, OutlinedPolygon_IsSolidAndMirrorsInEveryDirection) {
    // Pen and brush have the same colour because a fill alone leaves out the right and bottom
    // edges; the outline adds them and makes the shape symmetric.
    auto draw = [&](POINT a, POINT b, POINT c) {
        HDC dc = memory_dc(13, 13);
        SelectObject(dc, CreateSolidBrush(kRed));
        SelectObject(dc, CreatePen(PS_SOLID, 1, kRed));
        const POINT tri[] = {a, b, c};
        Polygon(dc, tri, 3);
        return red_rows(dc);
    };
    // The tip is at row 3 and the base on row 7, columns 2 to 10. Each row down adds a pixel on
    // both sides, so the base is 9 wide.
    std::vector<std::string> up = draw({6, 3}, {2, 7}, {10, 7});
    EXPECT_EQ(
        up, (std::vector<std::string>{
                ".............", ".............", ".............", "......#......", ".....###.....",
                "....#####....", "...#######...", "..#########..", ".............", ".............",
                ".............", ".............", "............."}));
    // Flipping 13 rows sends y to 12 - y: the tip moves from row 3 to 9 and the base from row 7 to
    // 5.
    EXPECT_EQ(draw({6, 9}, {2, 5}, {10, 5}), flipped(up)) << "down";
    EXPECT_EQ(draw({3, 6}, {7, 2}, {7, 10}), transposed(up)) << "left";
    // The flip has to come first. It puts the tip at (6,9), and transposing gives (9,6). Flipping
    // the rows after transposing would leave the triangle pointing left.
    EXPECT_EQ(draw({9, 6}, {5, 2}, {5, 10}), transposed(flipped(up))) << "right";
}

TEST_F(Shapes, DrawArrow_IsTheSameTriangleInEveryDirection) {
    using session::gdi::ArrowDirection;
    // The size of 4 is the distance from tip to base: with the tip on row 3 the base falls on row
    // 7 and is 2 * 4 + 1 = 9 pixels wide.
    auto draw = [&](POINT tip, ArrowDirection direction) {
        HDC dc = memory_dc(13, 13);
        session::gdi::draw_arrow(dc, tip, 4, direction, kRed);
        return red_rows(dc);
    };
    std::vector<std::string> up = draw({6, 3}, ArrowDirection::Up);
    EXPECT_EQ(up[3], "......#......");
    EXPECT_EQ(up[7], "..#########..");
    EXPECT_EQ(up[8], ".............");
    EXPECT_EQ(draw({6, 9}, ArrowDirection::Down), flipped(up));
    EXPECT_EQ(draw({3, 6}, ArrowDirection::Left), transposed(up));
    EXPECT_EQ(draw({9, 6}, ArrowDirection::Right), transposed(flipped(up)));
    // The tip and rows are logical coordinates: a moved origin moves the arrow.
    HDC dc = memory_dc(13, 13);
    // Logical x = -1 now falls on device column 0, so a tip at logical 5 lands on device column 6,
    // where the first arrow had it.
    SetWindowOrg(dc, -1, 0);
    session::gdi::draw_arrow(dc, {5, 3}, 4, ArrowDirection::Up, kRed);
    // GetPixel also takes logical coordinates, so the origin is restored before the pixels are
    // compared.
    SetWindowOrg(dc, 0, 0);
    EXPECT_EQ(red_rows(dc), up);
}

TEST_F(Shapes, FocusRect_IsDottedAndDrawingItTwiceRestores) {
    HDC dc = memory_dc(10, 10, false, kBlue);
    RECT r{1, 1, 9, 9};
    // The dots are XORed along the inside edge of the rectangle, on pixels 1, 3 and so on of the
    // top row. Since XOR undoes itself, the second call below restores every blue pixel.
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
    // The frame lies inside the rectangle: 4 x 4 pixels less the inner 2 x 2 gives 12.
    EXPECT_EQ(FrameRect(dc, &r, red), 1);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 6, 6}, kRed), 12);
    EXPECT_EQ(GetPixel(dc, 2, 2), kBlack);
    // Unlike the frame, inversion covers the interior too. The black inside becomes white, the red
    // edge cyan, and (0,0) outside the rectangle keeps its colour.
    InvertRect(dc, &r);
    EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
}

TEST_F(Shapes, HatchBrush_FillsGapsOnlyWhenOpaque) {
    HDC dc = memory_dc(8, 8, false, kBlue);
    SelectObject(dc, CreateHatchBrush(HS_HORIZONTAL, kRed));
    // The background colour is set before the transparent fill, so the blue that survives in the
    // gaps shows that the mode, not the colour, decides whether they are painted.
    SetBkColor(dc, kWhite);
    SetBkMode(dc, TRANSPARENT);
    PatBlt(dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kRed), 8);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kBlue), 56);
    // In opaque mode the same brush paints the 56 gap pixels in the background colour.
    SetBkMode(dc, OPAQUE);
    PatBlt(dc, 0, 0, 8, 8, PATCOPY);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 8, 8}, kWhite), 56);
}

// A pattern with one white pixel at its top-left corner shows where the pattern starts.
class PatternBrush : public GdiTest {
  protected:
    // A monochrome bitmap is used so that the DC's text and background colours decide what the
    // pattern looks like. The drawing DC goes first, because a bitmap still selected in a DC can't
    // be deleted.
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
    // An 8 x 8 pattern repeats four times in 16 x 16 pixels, with one white corner in each tile.
    EXPECT_EQ(count_color(dc, all, kWhite), 4);
    // A brush is unrealized before its origin is changed, so that the next fill aligns it afresh.
    UnrealizeObject(brush);
    // Pattern corners now fall on (3,2) and, 8 further on, (11,10). Pixel (0,0) shows pattern
    // column 5, row 6, which is a 0 bit and so red.
    SetBrushOrg(dc, 3, 2);
    FillRect(dc, &all, brush);
    EXPECT_EQ(GetPixel(dc, 3, 2), kWhite);
    EXPECT_EQ(GetPixel(dc, 11, 10), kWhite);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
}

// With no brush origin set, tiles start at screen multiples of 8, not at the DC's own corner. DC
// (0,0) is screen (5,6), which falls inside a tile and takes the default black text colour.
// Neighbouring windows painted with one brush therefore join without a seam.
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
