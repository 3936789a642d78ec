// OwnerList: item metrics from the list's font, and what Begin and End item draw and answer.
#include "shell/core/ownerlist.h"

#include <algorithm>
#include <string>

#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell_task.h"

namespace shelltest {
namespace {

// The first five fields pick the font and state what it must measure; the last three are what
// SetupOwnerList should derive from it under the given flags.
struct MetricsCase {
    const char* face;
    int points;
    int height, ascent, leading;  // the font's metrics, checked first
    BYTE flags;
    WORD itemHeight, iconLine, textOffset;
};

// Courier and Tms Rmn 8 have a small ascent: with icons the text moves down so that the icon
// line keeps 6 pixels above it, and one more when shifted.
const MetricsCase kMetrics[] = {
    {"Courier", 8, 10, 8, 0, 0, 10, 4, 0},
    {"Courier", 8, 10, 8, 0, OL_ICONS, 13, 7, 3},
    {"Courier", 8, 10, 8, 0, OL_PADDED, 12, 5, 1},
    {"Courier", 8, 10, 8, 0, OL_ICONS | OL_PADDED, 14, 7, 3},
    {"Tms Rmn", 8, 11, 8, 0, OL_ICONS, 14, 7, 3},
    {"Helv", 8, 12, 10, 1, OL_ICONS, 12, 6, 0},
    {"Helv", 8, 12, 10, 1, OL_ICONS | OL_MENUCOLORS | OL_DIVIDERTOP, 12, 6, 0},
    {"Helv", 24, 35, 28, 1, OL_ICONS, 35, 15, 0},
};

class OwnerListSetUp : public ShellTask, public ::testing::WithParamInterface<MetricsCase> {};

TEST_P(OwnerListSetUp, ItemMetricsFollowTheFontAndFlags) {
    const MetricsCase& c = GetParam();
    in_program([&] {
        // Converts points to pixels, rounding to the nearest by working in half pixels. At 96 dpi,
        // 8 points give 16 * 96 / 72 = 21, then (21 + 1) / 2 = 11. The minus sign asks for a
        // character height, without the internal leading, instead of a cell height.
        int height = -((c.points * 2 * GetDeviceCaps(DR.hdcMem, LOGPIXELSY) / 72 + 1) / 2);
        HFONT font =
            CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face);
        ASSERT_NE(font, 0);
        HGDIOBJ old = SelectObject(DR.hdcMem, font);
        TEXTMETRIC tm;
        GetTextMetrics(DR.hdcMem, &tm);
        // The memory DC is shared with the program, so its own font goes back before
        // SetupOwnerList runs, and the font created here is free to be deleted at the end.
        SelectObject(DR.hdcMem, old);
        // CreateFont can settle for a substitute face without failing. The expected item metrics
        // mean nothing for another font, so a mismatch ends the case here.
        ASSERT_EQ(tm.tmHeight, c.height);
        ASSERT_EQ(tm.tmAscent, c.ascent);
        ASSERT_EQ(tm.tmInternalLeading, c.leading);

        OwnerList ol{};
        SetupOwnerList(&ol, font, c.flags);
        EXPECT_EQ(ol.font, font);
        EXPECT_EQ(ol.flags, c.flags);
        EXPECT_EQ(ol.itemHeight, c.itemHeight);
        EXPECT_EQ(ol.iconLine, c.iconLine);
        EXPECT_EQ(ol.textOffset, c.textOffset);
        // No item has been drawn yet, so there is no list edge to remember; the combo box test
        // below shows the first item setting it.
        EXPECT_EQ(ol.editOrigin, OL_NO_ORIGIN);
        if (c.flags & OL_ICONS) {
            // The 12-pixel icon centred on the icon line fits inside the item.
            EXPECT_GE(ol.iconLine, MICON_H / 2);
            // Some rows just fit: Courier with icons has 13 - 7 = 6 pixels below the line, Helv 8
            // has 12 - 6 = 6. One pixel less in the item height would cut the icon.
            EXPECT_GE(ol.itemHeight - ol.iconLine, MICON_H / 2);
        }
        DeleteObject(font);
    });
}

INSTANTIATE_TEST_SUITE_P(Fonts, OwnerListSetUp, ::testing::ValuesIn(kMetrics),
                         [](const ::testing::TestParamInfo<MetricsCase>& info) {
                             // Test names may not contain blanks, so "Tms Rmn" becomes "TmsRmn".
                             // The flags have to be part of the name because Courier 8 appears
                             // four times and names must be unique.
                             std::string name = info.param.face;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name + std::to_string(info.param.points) + "Flags" +
                                    std::to_string(info.param.flags);
                         });

// Begin item on a 100 x 20 bitmap: the fill colour it leaves and its answer.
struct ItemCase {
    // Used as the test name, so it must be unique and made of letters and digits.
    const char* what;
    UINT ctlType;
    int itemID;
    UINT action, state;
    BYTE flags;
    BOOL draws;
    int fill;  // colour-table index of the fill, -1 when nothing is filled
    WORD variant;
};

// Selection wins over the menu colours, giving the highlight and variant 4 instead of 2. An item
// ID of -1 stands for an empty list or field: it is filled with the window colour even if marked
// selected, and the answer is not to draw. A pure focus change fills nothing, yet also answers
// FALSE.
const ItemCase kItems[] = {
    {"PlainItemOnTheWindowColour", ODT_LISTBOX, 3, ODA_DRAWENTIRE, 0, 0, TRUE, CLR_WINDOW, 0},
    {"MenuColours", ODT_LISTBOX, 3, ODA_DRAWENTIRE, 0, OL_MENUCOLORS, TRUE, CLR_MENU, 2},
    {"SelectedOnTheHighlight", ODT_LISTBOX, 3, ODA_SELECT, ODS_SELECTED, OL_MENUCOLORS, TRUE,
     CLR_HIGHLIGHT, 4},
    {"EmptyListDrawnUnselected", ODT_LISTBOX, -1, ODA_DRAWENTIRE, ODS_SELECTED | ODS_FOCUS, 0,
     FALSE, CLR_WINDOW, 0},
    {"FocusChangeOnlyFillsNothing", ODT_LISTBOX, 3, ODA_FOCUS, ODS_FOCUS, 0, FALSE, -1, 0},
    {"MenuItem", ODT_MENU, 7, ODA_DRAWENTIRE, ODS_SELECTED, 0, TRUE, CLR_HIGHLIGHT, 4},
    {"EmptyComboField", ODT_COMBOBOX, -1, ODA_DRAWENTIRE, 0, 0, FALSE, CLR_WINDOW, 0},
};

class OwnerListItems : public ShellTask, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(OwnerListItems, BeginItem_FillsWithTheVariantAndAnswersWhetherToDraw) {
    const ItemCase& c = GetParam();
    in_program([&] {
        HDC dc = CreateCompatibleDC(0);
        HBITMAP bm = CreateBitmap(100, 20, 1, 32, nullptr);
        HGDIOBJ oldBm = SelectObject(dc, bm);
        // The bitmap is first painted in a colour that the fills are not expected to use, so the
        // case with fill -1 can tell an untouched item from one that was filled.
        const COLORREF untouched = RGB(1, 2, 3);
        HBRUSH marker = CreateSolidBrush(untouched);
        RECT all{0, 0, 100, 20};
        FillRect(dc, &all, marker);
        OwnerList ol{};
        SetupOwnerList(&ol, S.hfDialog, c.flags);
        ol.variant = 0;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = c.ctlType;
        // -1 wraps to the largest UINT, the value an owner-drawn control passes when it has no
        // item.
        dis.itemID = (UINT)c.itemID;
        dis.itemAction = c.action;
        dis.itemState = c.state;
        dis.hDC = dc;
        dis.rcItem = RECT{0, 0, 100, 20};
        EXPECT_EQ(BeginOwnerItem(&ol, &dis), c.draws);
        // The pixel is taken from the middle, well away from the edge where a focus rectangle may
        // be drawn.
        EXPECT_EQ(GetPixel(dc, 50, 10), c.fill < 0 ? untouched : DR.colors[c.fill]);
        EXPECT_EQ(ol.variant, c.variant);
        // An ODA_FOCUS action counts as focused whatever the state bits say, because drawing the
        // rectangle a second time is how it is taken away.
        EXPECT_EQ(ol.focused, (c.state & ODS_FOCUS) || (c.action == ODA_FOCUS) ? 1 : 0);
        // End is called even when Begin answered FALSE. The empty list with focus has nothing to
        // draw but still gets its rectangle here.
        EndOwnerItem(&ol);
        // The focus rectangle is drawn at the edge of the item when focused.
        bool edgeChanged = GetPixel(dc, 0, 0) != (c.fill < 0 ? untouched : DR.colors[c.fill]);
        EXPECT_EQ(edgeChanged, ol.focused != 0);
        // The DC gets its font back.
        EXPECT_EQ((HFONT)SelectObject(dc, GetStockObject(SYSTEM_FONT)),
                  (HFONT)GetStockObject(SYSTEM_FONT));
        SelectObject(dc, oldBm);
        DeleteObject(bm);
        DeleteObject(marker);
        DeleteDC(dc);
    });
}

INSTANTIATE_TEST_SUITE_P(Items, OwnerListItems, ::testing::ValuesIn(kItems),
                         [](const ::testing::TestParamInfo<ItemCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(ShellTask, OwnerList_ComboSelectionFieldIsShiftedToTheListsEdge) {
    in_program([] {
        HDC dc = CreateCompatibleDC(0);
        HBITMAP bm = CreateBitmap(200, 40, 1, 32, nullptr);
        HGDIOBJ oldBm = SelectObject(dc, bm);
        OwnerList ol{};
        SetupOwnerList(&ol, S.hfDialog, OL_ICONS);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = dc;
        dis.itemID = 0;
        dis.rcItem = RECT{10, 0, 150, 16};  // the first item drawn: a list item
        EXPECT_TRUE(BeginOwnerItem(&ol, &dis));
        EndOwnerItem(&ol);
        // The first item drawn sets the origin, so the order matters: the list item has to come
        // before the selection field.
        EXPECT_EQ(ol.editOrigin, 10);
        EXPECT_EQ(ol.rcItem.left, 10);
        dis.rcItem = RECT{13, 20, 150, 36};  // the selection field, further in
        EXPECT_TRUE(BeginOwnerItem(&ol, &dis));
        EndOwnerItem(&ol);
        // The field's own left edge is added to the remembered one and a border width taken off:
        // 10 + 13 - 1 = 22 with a border of 1.
        EXPECT_EQ(ol.rcItem.left, 10 + 13 - GetSystemMetrics(SM_CXBORDER));
        // Drawing the field must not replace the origin, or later items would be placed against
        // the wrong edge.
        EXPECT_EQ(ol.editOrigin, 10);
        SelectClipRgn(dc, 0);
        SelectObject(dc, oldBm);
        DeleteObject(bm);
        DeleteDC(dc);
    });
}

// The state is passed on as the item state, and nearTop says which of the two possible rows the
// line should be on.
struct DividerCase {
    const char* what;
    BYTE flags;
    UINT state;
    int brush;  // colour-table index of the line
    bool nearTop;
};

// The selected row carries OL_MENUCOLORS too, so it shows the highlight text colour taking
// precedence over the frame colour.
const DividerCase kDividers[] = {
    {"WindowListInWindowText", 0, 0, CLR_WINDOWTEXT, false},
    {"MenuListInFrameColour", OL_MENUCOLORS, 0, CLR_WINDOWFRAME, false},
    {"SelectedInHighlightText", OL_MENUCOLORS, ODS_SELECTED, CLR_HIGHLIGHTTEXT, false},
    {"NearTheTopWithFlag8", OL_DIVIDERTOP, 0, CLR_WINDOWTEXT, true},
};

class OwnerListDividers : public ShellTask, public ::testing::WithParamInterface<DividerCase> {};

TEST_P(OwnerListDividers, DrawDivider_DrawsOneLineAcrossTheItem) {
    const DividerCase& c = GetParam();
    in_program([&] {
        HDC dc = CreateCompatibleDC(0);
        HBITMAP bm = CreateBitmap(60, 30, 1, 32, nullptr);
        HGDIOBJ oldBm = SelectObject(dc, bm);
        OwnerList ol{};
        SetupOwnerList(&ol, S.hfDialog, c.flags | OL_ICONS);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = 1;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.state;
        dis.hDC = dc;
        // The item starts at 5,4 and not at the origin, so a line placed from the corner of the DC
        // instead of the item would be caught.
        dis.rcItem = RECT{5, 4, 55, 4 + ol.itemHeight};
        ASSERT_TRUE(BeginOwnerItem(&ol, &dis));
        DrawOwnerDivider(&ol);
        // With OL_DIVIDERTOP the line is 2 pixels below the item's top, here row 6; otherwise it
        // runs along the icon line.
        const int want = 4 + (c.nearTop ? 2 : ol.iconLine);
        const COLORREF line = DR.colors[c.brush];
        // The wanted row must hold all 50 pixels of the item's width and the other rows none. This
        // works because the line colour differs from the fill, and it is done before EndOwnerItem
        // so that nothing drawn there is counted.
        for (int y = 4; y < 4 + ol.itemHeight; y++) {
            int onLine = 0;
            for (int x = 5; x < 55; x++) onLine += GetPixel(dc, x, y) == line;
            EXPECT_EQ(onLine, y == want ? 50 : 0) << "row " << y;
        }
        EndOwnerItem(&ol);
        SelectObject(dc, oldBm);
        DeleteObject(bm);
        DeleteDC(dc);
    });
}

INSTANTIATE_TEST_SUITE_P(Dividers, OwnerListDividers, ::testing::ValuesIn(kDividers),
                         [](const ::testing::TestParamInfo<DividerCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(ShellTask, OwnerList_ItemWidthLeavesRoomForTheIcon) {
    in_program([] {
        OwnerList ol{};
        SetupOwnerList(&ol, S.hfDialog, OL_ICONS);
        // The text is measured in the dialog font that was given to the list; the width would
        // differ under whatever font the shared DC holds.
        HGDIOBJ old = SelectObject(DR.hdcMem, S.hfDialog);
        int text = LOWORD(GetTextExtent(DR.hdcMem, "Accessories", 11));
        // The old font goes back first, so OwnerItemWidth gets no help from this test and has to
        // measure in the list's font by itself.
        SelectObject(DR.hdcMem, old);
        EXPECT_EQ(OwnerItemWidth(&ol, "Accessories"), text + 24);
        // Null text is a case of its own with a width of 20, not an empty text with the 24 added.
        EXPECT_EQ(OwnerItemWidth(&ol, nullptr), 20);
    });
}

}  // namespace
}  // namespace shelltest
