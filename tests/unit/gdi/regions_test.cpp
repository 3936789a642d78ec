// Regions and clipping: the combination modes, region queries, and drawing clipped to the
// visible region of a screen DC and to the clip region of any DC.
#include "gdi/region.h"
#include "gdi_fixture.h"

namespace {

using Regions = GdiTest;

// Two overlapping squares: A = [0,10)x[0,10), B = [5,15)x[5,15).
TEST_F(Regions, CombineRgn_EveryModeGivesItsSetOperation) {
    struct Case {
        int mode;
        int result;
        bool in_a_only, in_both, in_b_only;
    };
    // The probes (2,2), (7,7) and (12,12) lie in A only, in both and in B only. AND leaves the
    // single rectangle [5,10)x[5,10), while OR, XOR and DIFF leave shapes that need several
    // rectangles, hence COMPLEXREGION. RGN_COPY ignores B and returns A, which includes the shared
    // part.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, false, true, false}, {RGN_OR, COMPLEXREGION, true, true, true},
        {RGN_XOR, COMPLEXREGION, true, false, true}, {RGN_DIFF, COMPLEXREGION, true, false, false},
        {RGN_COPY, SIMPLEREGION, true, true, false},
    };
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    for (const Case& c : cases) {
        // CombineRgn writes into an existing region, so an empty one is created to receive the
        // result.
        HRGN out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.result) << "mode " << c.mode;
        EXPECT_EQ(bool(PtInRegion(out, 2, 2)), c.in_a_only) << "mode " << c.mode;
        EXPECT_EQ(bool(PtInRegion(out, 7, 7)), c.in_both) << "mode " << c.mode;
        EXPECT_EQ(bool(PtInRegion(out, 12, 12)), c.in_b_only) << "mode " << c.mode;
        DeleteObject(out);
    }
    // An empty intersection is a valid result, NULLREGION, whereas an unknown mode or a null
    // second source is an ERROR.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    HRGN far = CreateRectRgn(20, 20, 30, 30);
    EXPECT_EQ(CombineRgn(out, a, far, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, b, 99), ERROR);
    EXPECT_EQ(CombineRgn(out, a, 0, RGN_OR), ERROR);
}

TEST_F(Regions, Queries_AnswerBoxesEqualityAndOffsets) {
    HRGN r = CreateRectRgn(10, 20, 0, 5);  // corners in any order
    RECT box{};
    EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 20);
    EXPECT_FALSE(PtInRegion(r, 10, 5)) << "right and bottom edges are outside";
    // The region is [0,10)x[5,20), so this probe overlaps it in the single pixel (9,19). The next
    // one starts at x = 10 and merely touches the excluded right edge.
    RECT probe{9, 19, 40, 40};
    EXPECT_TRUE(RectInRegion(r, &probe));
    RECT miss{10, 0, 40, 40};
    EXPECT_FALSE(RectInRegion(r, &miss));
    // Moving by (5,-5) gives [5,15)x[0,15), the rectangle `same` is built from.
    EXPECT_EQ(OffsetRgn(r, 5, -5), SIMPLEREGION);
    RECT moved{5, 0, 15, 15};
    HRGN same = CreateRectRgnIndirect(&moved);
    EXPECT_TRUE(EqualRgn(r, same));
    // SetRectRgn replaces the contents behind the handle, so the same handle now compares unequal.
    SetRectRgn(same, 0, 0, 1, 1);
    EXPECT_FALSE(EqualRgn(r, same));
    EXPECT_EQ(GetRgnBox(0, &box), ERROR);
    EXPECT_FALSE(PtInRegion(0, 0, 0));
}

TEST_F(Regions, RegionOf_SharesTheRegionWithTheWindowManager) {
    HRGN r = CreateRectRgn(1, 2, 3, 4);
    const pixman_region32_t* p = session::gdi::region_of(r);
    ASSERT_NE(p, nullptr);
    session::gdi::Region bigger(RECT{0, 0, 8, 8});
    // The handle stays and its area changes: (7,7) was outside the original [1,3)x[2,4) and is
    // inside afterwards.
    EXPECT_TRUE(session::gdi::set_region(r, bigger.get()));
    EXPECT_TRUE(PtInRegion(r, 7, 7));
    HRGN copy = session::gdi::create_region(bigger.get());
    EXPECT_TRUE(EqualRgn(r, copy));
    // A valid handle to another kind of object is not a region either.
    EXPECT_EQ(session::gdi::region_of(GetStockObject(WHITE_BRUSH)), nullptr);
}

TEST_F(Regions, ScreenDc_DrawsOnlyInsideItsVisibleRegion) {
    // The visible region is in screen coordinates, a 10 x 10 square and a separate 5 x 5 one,
    // while drawing is relative to the DC origin at screen (10,10). The fill below therefore spans
    // screen 0 to 50 and only the two squares turn red.
    session::gdi::Region visible(RECT{10, 10, 20, 20});
    pixman_region32_union_rect(visible.get(), visible.get(), 30, 10, 5, 5);
    HDC dc = session::gdi::create_screen_dc(POINT{10, 10}, visible.get());
    fill(dc, RECT{-10, -10, 40, 40}, kRed);
    // A DC for the whole display shows what reached the screen outside the visible region too;
    // (25,12) lies in the gap between the squares.
    HDC whole = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(count_color(whole, RECT{0, 0, 64, 48}, kRed), 100 + 25);
    EXPECT_EQ(GetPixel(whole, 25, 12), kBlack);
    RECT clip{};
    // The clip box is in DC coordinates and spans the gap: screen 10 to 35 becomes 0 to 25.
    EXPECT_EQ(GetClipBox(dc, &clip), COMPLEXREGION);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, 25);
    session::gdi::Region moved(RECT{0, 0, 5, 5});
    // Origin and visible region are replaced together, after which the same DC can paint only the
    // new 5 x 5 square.
    session::gdi::set_screen_dc_geometry(dc, POINT{0, 0}, moved.get());
    fill(dc, RECT{0, 0, 64, 48}, kBlue);
    EXPECT_EQ(count_color(whole, RECT{0, 0, 64, 48}, kBlue), 25);
    session::gdi::delete_screen_dc(dc);
    EXPECT_EQ(session::gdi::screen_dc_visible(dc), nullptr);
}

TEST_F(Regions, ClipRegion_LimitsDrawingAndComposesWithClipRects) {
    HDC dc = memory_dc(20, 20);
    HRGN r = CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(SelectClipRgn(dc, r), SIMPLEREGION);
    DeleteObject(r);  // the DC keeps its own copy
    // Each call narrows the current clip region. Cutting [0,5)x[0,10) from the 10 x 10 square
    // leaves [5,10)x[0,10), and intersecting with the top five rows leaves [5,10)x[0,5), or 25
    // pixels.
    EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 5, 10), SIMPLEREGION);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 5), SIMPLEREGION);
    fill(dc, RECT{0, 0, 20, 20}, kWhite);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 20, 20}, kWhite), 25);
    EXPECT_EQ(GetPixel(dc, 0, 0), kInvalid) << "GetPixel outside the clip region";
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 5);
    // A null region removes the clipping, so pixels that were unreadable before can be checked:
    // (0,0) was never painted and (7,2) was.
    SelectClipRgn(dc, 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 7, 2), kWhite);
}

TEST_F(Regions, ExcludeClipRect_FirstCutStartsFromTheWholeDc) {
    HDC dc = memory_dc(4, 1);
    // No clip region has been selected yet, so the cut is taken from the full 4 x 1 surface and
    // leaves columns 0 and 2 to 3, two separate pieces.
    EXPECT_EQ(ExcludeClipRect(dc, 1, 0, 2, 1), COMPLEXREGION);
    fill(dc, RECT{0, 0, 4, 1}, kWhite);
    // Reading column 1 needs the clip gone, since GetPixel gives kInvalid outside it.
    SelectClipRgn(dc, 0);
    EXPECT_EQ(row(dc, 0, 0, 4), (std::vector<COLORREF>{kWhite, kBlack, kWhite, kWhite}));
}

TEST_F(Regions, FillFrameInvertRgn_PaintTheRegionShape) {
    HDC dc = memory_dc(10, 10);
    HRGN r = CreateRectRgn(1, 1, 6, 6);
    HRGN extra = CreateRectRgn(4, 4, 9, 9);
    // `r` is both a source and the destination. The squares share [4,6)x[4,6), 4 pixels that the
    // count below must not include twice.
    CombineRgn(r, r, extra, RGN_OR);
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_TRUE(FillRgn(dc, r, red));
    EXPECT_EQ(count_color(dc, RECT{0, 0, 10, 10}, kRed), 25 + 25 - 4);
    EXPECT_TRUE(InvertRgn(dc, extra));
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0, 255, 255));
    HDC framed = memory_dc(10, 10);
    HRGN square = CreateRectRgn(0, 0, 6, 6);
    // A one-pixel frame of a 6 x 6 square is 36 pixels less the inner 4 x 4, which makes 20.
    EXPECT_TRUE(FrameRgn(framed, square, red, 1, 1));
    EXPECT_EQ(count_color(framed, RECT{0, 0, 10, 10}, kRed), 20);
    EXPECT_EQ(GetPixel(framed, 3, 3), kBlack);
    EXPECT_FALSE(FillRgn(dc, 0, red));
}

}  // namespace
