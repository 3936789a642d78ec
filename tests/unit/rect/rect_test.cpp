// Rectangle arithmetic: edges are exclusive on the right and bottom, empty results are zeroed.
#include "win16/rect.h"

#include <gtest/gtest.h>

namespace {

bool same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b);
}

TEST(Rect, PtInRect_ExcludesRightAndBottomEdges) {
    RECT r{10, 10, 20, 20};
    EXPECT_TRUE(PtInRect(&r, POINT{10, 10}));
    EXPECT_TRUE(PtInRect(&r, POINT{19, 19}));
    EXPECT_FALSE(PtInRect(&r, POINT{20, 15}));
    EXPECT_FALSE(PtInRect(&r, POINT{15, 20}));
}

struct TwoRects {
    RECT a, b;
    BOOL intersects;
    RECT intersection, united, difference;
};

const TwoRects kPairs[] = {
    // overlapping corners
    {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}, {0, 0, 15, 15}, {0, 0, 10, 10}},
    // touching edges do not intersect
    {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}, {0, 0, 20, 10}, {0, 0, 10, 10}},
    // b covers the top strip of a: the difference is the bottom strip
    {{0, 0, 10, 10}, {-5, -5, 15, 4}, TRUE, {0, 0, 10, 4}, {-5, -5, 15, 10}, {0, 4, 10, 10}},
    // b covers the right strip of a
    {{0, 0, 10, 10}, {6, -1, 12, 11}, TRUE, {6, 0, 10, 10}, {0, -1, 12, 11}, {0, 0, 6, 10}},
    // an empty b leaves the union to a
    {{0, 0, 10, 10}, {3, 3, 3, 8}, FALSE, {0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 10, 10}},
};

TEST(Rect, IntersectUnionSubtract_Table) {
    for (const TwoRects& c : kPairs) {
        RECT out;
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
        EXPECT_TRUE(same(out, c.intersection));
        EXPECT_TRUE(UnionRect(&out, &c.a, &c.b));
        EXPECT_TRUE(same(out, c.united));
        EXPECT_TRUE(SubtractRect(&out, &c.a, &c.b));
        EXPECT_TRUE(same(out, c.difference));
    }
}

TEST(Rect, SubtractRect_FullyCoveredIsEmpty) {
    RECT a{0, 0, 10, 10}, b{-1, -1, 11, 11}, out{1, 2, 3, 4};
    EXPECT_FALSE(SubtractRect(&out, &a, &b));
    EXPECT_TRUE(IsRectEmpty(&out));
}

TEST(Rect, NullPointersAreRefused) {
    RECT r{0, 0, 1, 1};
    EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
    EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    OffsetRect(nullptr, 1, 1);  // nothing happens
}

}  // namespace
