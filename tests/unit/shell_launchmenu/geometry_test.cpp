// Pane geometry: compact and grid layouts with their row tables, columns and scroll bar,
// placement for every how code at the screen edges, and hit testing.
#include <string>

#include "lmenu_fixture.h"

namespace lmtest {
namespace {

// Items described by a pattern: 'x' an item 50 pixels wide, 'd' a divider.
thread_local std::string pattern;

// The menu id is ignored: the item count is the length of the pattern, one character per item.
int FakeOpen(WORD) {
    return (int)pattern.size();
}
int FakeWidth(WORD, int, OwnerList*) {
    return 50;
}
// Item numbers start at 1 while the string starts at 0, hence i - 1; item 0 must not be asked for.
BOOL FakeDivider(WORD, int i) {
    return pattern[i - 1] == 'd';
}
const MenuSource kFake = {.Open = FakeOpen, .ItemWidth = FakeWidth, .IsDivider = FakeDivider};

constexpr int kItemHeight = 16;

std::string Repeat(const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += unit;
    return s;
}

// Input and expected result of one layout; the cases fill it by position, so the order of the
// fields matters.
struct LayoutCase {
    const char* name;
    std::string items;
    ScreenSize screen;
    bool compact;
    int columns, perColumn, visibleRows, width, height;
};

class Geometry : public LaunchMenuTest {
  protected:
    // A laid-out pane record (no window) for the pattern on the screen.
    static MenuPane Laid(const std::string& items, ScreenSize screen,
                         std::vector<BYTE>* rows = nullptr) {
        // Pattern is thread_local, so it is set in the same in_program call that runs LayoutPane;
        // a value set on another thread would not reach the fakes. The row table is copied out
        // before FreeRowTable releases it, and only when the layout made one. The returned record
        // is for reading sizes and flags, not for calls that need the table.
        MenuPane p{};
        in_program([&] {
            pattern = items;
            p.source = &kFake;
            p.count = (int)items.size();
            p.draw.itemHeight = kItemHeight;
            LayoutPane(&p, screen);
            if (rows && p.rows) rows->assign(p.rows, p.rows + p.count);
            FreeRowTable(&p);
        });
        return p;
    }
};

TEST_F(Geometry, Layout_CompactGridOrScrolledByCountAndScreen) {
    const ScreenSize vga{640, 480, 17}, xga{1024, 768, 17};
    // A single column of 50-pixel items makes a pane 63 wide, each further column adds 61, and the
    // scroll bar adds 16. The height is 3 plus the visible rows. 60 items on 480 lines need three
    // columns because two would have 30 rows, 30 * 16 + 3 = 483; on 768 lines those 483 fit, but
    // one column of 963 does not.
    const LayoutCase cases[] = {
        {"five items", "xxxxx", vga, true, 1, 5, 5, 63, 3 + 5 * 16},
        {"dividers are 5 pixels", "xxdxx", vga, true, 1, 5, 5, 63, 3 + 4 * 16 + 5},
        // 35 rows would not fit as full rows, but 25 items and 10 short dividers do.
        {"short dividers keep one column", Repeat("xxxxxdd", 5), vga, true, 1, 35, 35, 63,
         3 + 25 * 16 + 10 * 5},
        {"60 items spread into columns", Repeat("x", 60), vga, false, 3, 20, 20, 63 + 2 * 61,
         20 * 16 + 3},
        {"dividers take full rows in the grid", Repeat("xd", 30), vga, false, 3, 20, 20,
         63 + 2 * 61, 20 * 16 + 3},
        {"a larger screen needs fewer columns", Repeat("x", 60), xga, false, 2, 30, 30, 63 + 61,
         30 * 16 + 3},
        // Ten columns still hold 30 rows of which 29 fit: the scroll bar widens the pane.
        {"300 items scroll", Repeat("x", 300), vga, false, 10, 30, 29, 63 + 9 * 61 + 16,
         29 * 16 + 3},
    };
    for (const LayoutCase& c : cases) {
        MenuPane p = Laid(c.items, c.screen);
        SCOPED_TRACE(c.name);
        EXPECT_EQ((p.draw.flags & OL_COMPACT) != 0, c.compact);
        EXPECT_EQ(p.columns, c.columns);
        EXPECT_EQ(p.perColumn, c.perColumn);
        EXPECT_EQ(p.visibleRows, c.visibleRows);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.columnWidth, 60);
    }
}

TEST_F(Geometry, RowTable_CountsTheDividersBeforeEachItem) {
    std::vector<BYTE> rows;
    Laid("xdxddx", ScreenSize{640, 480, 17}, &rows);
    // The high bit marks a divider and the low bits count the dividers before the item: the fifth
    // item, a divider after two others, gives 0x82, and the last item, after three, gives 0x03.
    EXPECT_EQ(rows, (std::vector<BYTE>{0x00, 0x80, 0x01, 0x81, 0x82, 0x03}));
}

TEST_F(Geometry, ItemRect_CompactRowsAndGridCells) {
    // The panes are laid out here and not through Laid, because Laid frees the row table before it
    // returns.
    in_program([] {
        pattern = "xxdxx";
        MenuPane p{};
        p.source = &kFake;
        p.count = 5;
        p.draw.itemHeight = kItemHeight;
        LayoutPane(&p, ScreenSize{640, 480, 17});
        RECT divider = ItemRect(&p, 3), after = ItemRect(&p, 4);
        // Rows start at y = 1 inside the frame: two items of 16 put the divider at 1 + 32 = 33,
        // and its 5 pixels end at 38, where item 4 begins.
        EXPECT_EQ(divider.top, 33);
        EXPECT_EQ(divider.bottom, 38);
        EXPECT_EQ(after.top, 38);
        EXPECT_EQ(after.bottom, 54);
        EXPECT_EQ(after.right, 61);
        FreeRowTable(&p);

        pattern = Repeat("x", 300);
        // Starting from an empty record keeps the compact flag and counts of the first layout out
        // of the second.
        p = MenuPane{};
        p.source = &kFake;
        p.count = 300;
        p.draw.itemHeight = kItemHeight;
        LayoutPane(&p, ScreenSize{640, 480, 17});
        p.scrollTop = 2;
        RECT cell = ItemRect(&p, 34);  // column 2, row 4: the second visible row
        // The second column starts at 1 + 61 = 62 and is 60 wide. Item 34 is the fourth of its
        // column, zero-based row 3, so with scrollTop 2 it is drawn at row 1.
        EXPECT_EQ(cell.left, 62);
        EXPECT_EQ(cell.right, 122);
        EXPECT_EQ(cell.top, 1 + 16);
    });
}

// Expected is -1 outside the pane, 0 inside it but on no selectable item, and otherwise the item
// number counted from 1.
struct HitCase {
    int x, y, expected;
};

TEST_F(Geometry, HitTest_OutsideFrameItemsAndDividers) {
    // This pane is 63 wide and 3 + 4 * 16 + 5 = 72 high, so x = 63 and y = 72 are the first points
    // outside. The rows end at y = 70, which makes 69 the last line of item 5.
    const HitCase compact[] = {
        {63, 5, -1}, {-1, 5, -1}, {5, 72, -1},  // outside
        {0, 5, 0},   {61, 5, 0},  {5, 70, 0},   // the frame and its shadow
        {5, 1, 1},   {5, 17, 2},  {5, 33, 0},   // item 1, item 2, the divider
        {5, 38, 4},  {5, 69, 5},
    };
    // With 30 items per column, the top of the second column is item 30 + 3 + 1 = 34. The 29
    // visible rows end at 1 + 29 * 16 = 465.
    const HitCase scrolled[] = {
        {5, 1, 4},    // row 0 is row 3 of column 1 with scrollTop 3
        {62, 1, 34},  // column 2
        {5, 465, 0},  // the bottom frame
    };
    in_program([&] {
        pattern = "xxdxx";
        MenuPane p{};
        p.source = &kFake;
        p.count = 5;
        p.draw.itemHeight = kItemHeight;
        LayoutPane(&p, ScreenSize{640, 480, 17});
        for (const HitCase& c : compact)
            EXPECT_EQ(HitTest(&p, c.x, c.y), c.expected) << c.x << "," << c.y;
        FreeRowTable(&p);
        pattern = Repeat("x", 300);
        p = MenuPane{};
        p.source = &kFake;
        p.count = 300;
        p.draw.itemHeight = kItemHeight;
        LayoutPane(&p, ScreenSize{640, 480, 17});
        p.scrollTop = 3;
        for (const HitCase& c : scrolled)
            EXPECT_EQ(HitTest(&p, c.x, c.y), c.expected) << c.x << "," << c.y;
    });
}

struct PlaceCase {
    const char* name;
    WORD how;  // 0 for a child pane
    int width, height;
    RECT rect;  // the parent's anchor, or the caption icon
    POINT point;
    POINT expected;
    BYTE anchorMode;
};

TEST_F(Geometry, Placement_EveryHowCodeAtTheScreenEdges) {
    const ScreenSize screen{640, 480, 17};
    // A child goes to the item's right - 10 and top - 1. At the edge it flips to left + 2 - width,
    // 560 + 2 - 100 = 462, but with the item at 10 that would be -88, so it is clamped to 640 -
    // 100 = 540. A pointer menu is offset by 4 pixels each way; centring takes half the
    // difference, (640 - 700) / 2 = -30 for the explicit menu.
    const PlaceCase cases[] = {
        {"child right of its item", 0, 100, 200, {100, 50, 200, 66}, {}, {190, 49}, 0},
        {"child flips left at the right edge", 0, 100, 200, {560, 50, 620, 66}, {}, {462, 49}, 0},
        {"child clamped when the left is worse", 0, 100, 200, {10, 50, 600, 66}, {}, {540, 49}, 0},
        {"child clamped at the bottom", 0, 100, 200, {100, 400, 200, 416}, {}, {190, 280}, 0},
        {"icon: below the icon", 1, 100, 200, {63, 24, 81, 42}, {}, {62, 42}, 1},
        {"icon: above when below does not fit",
         0x11,
         100,
         200,
         {63, 400, 81, 418},
         {},
         {62, 201},
         1},
        {"icon: right of it when neither fits",
         0x21,
         100,
         450,
         {63, 100, 81, 118},
         {},
         {81, 30},
         1},
        {"icon: clamped at the right edge", 1, 100, 200, {600, 24, 618, 42}, {}, {540, 42}, 1},
        {"point: right of and above the pointer", 2, 100, 200, {}, {300, 200}, {304, 196}, 2},
        {"point: left of the pointer at the right edge",
         0x12,
         100,
         200,
         {},
         {600, 200},
         {496, 196},
         2},
        {"point: vertical clamp only", 0x22, 600, 200, {}, {300, 470}, {304, 280}, 2},
        {"centred", 3, 100, 200, {}, {}, {270, 140}, 0},
        {"explicit menu: centred, no clamp", 4, 700, 200, {}, {}, {-30, 140}, 0},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Placement is tested on bare records with only a size, so widths that no layout here
        // produces, such as 700, can be tried.
        MenuPane parent{}, p{};
        p.width = c.width;
        p.height = c.height;
        // Only a child pane has a parent, and its rectangle then comes from the parent's anchor.
        if (c.how == 0) {
            parent.anchor = c.rect;
            p.parent = &parent;
        }
        Placement place = PlacePane(&p, c.how, c.point.x, c.point.y, c.rect, screen);
        EXPECT_EQ(place.origin.x, c.expected.x);
        EXPECT_EQ(place.origin.y, c.expected.y);
        EXPECT_EQ(place.anchorMode, c.anchorMode);
    }
}

}  // namespace
}  // namespace lmtest
