// The shared drawing resources: the colour table with its substitutions and the icon strip and
// glyph sheet prepared opaquely on their backgrounds.
#include "shell/core/drawing.h"

#include "shell/core/state.h"
#include "shell_task.h"

namespace shelltest {
namespace {

// The copy count also chooses the bitmap under test: 3 means the icon strip, anything else the
// glyph sheet. The backgrounds need one entry for each copy, left to right.
struct Prepared {
    const char* resource;
    int copies;
    std::vector<int> backgrounds;  // colour table index of each copy
};

class Drawing : public ShellTask {};

// Every pixel of each copy is the resource's pixel, except the transparent ones (the colour at
// 0,0), which take the copy's background.
TEST_F(Drawing, PreparedBitmaps_PutTransparentPixelsOnEachBackground) {
    const Prepared cases[] = {{"MICONS", 3, {CLR_WINDOW, CLR_MENU, CLR_HIGHLIGHT}},
                              {"BICONS", 1, {CLR_BTNFACE}}};
    in_program([&] {
        for (const Prepared& c : cases) {
            SCOPED_TRACE(c.resource);
            HBITMAP source = LoadBitmap(S.hInst, c.resource);
            ASSERT_NE(source, 0);
            HBITMAP prepared = c.copies == 3 ? DR.hbmIconStrip : DR.hbmGlyphs;
            BITMAP sb, pb;
            GetObject(source, sizeof sb, &sb);
            GetObject(prepared, sizeof pb, &pb);
            EXPECT_EQ(pb.bmWidth, sb.bmWidth * c.copies);
            EXPECT_EQ(pb.bmHeight, sb.bmHeight);
            EXPECT_EQ(pb.bmBitsPixel, sb.bmBitsPixel);
            HDC src = CreateCompatibleDC(0), dst = CreateCompatibleDC(0);
            HGDIOBJ oldSrc = SelectObject(src, source), oldDst = SelectObject(dst, prepared);
            COLORREF transparent = GetPixel(src, 0, 0);
            // The two seen counters keep the test from passing emptily: a resource with no
            // transparent pixel, or with nothing else, would leave one half of the rule untried.
            int wrong = 0, transparentSeen = 0, opaqueSeen = 0;
            for (int copy = 0; copy < c.copies; copy++)
                for (int y = 0; y < sb.bmHeight; y++)
                    for (int x = 0; x < sb.bmWidth; x++) {
                        COLORREF s = GetPixel(src, x, y);
                        COLORREF want = s == transparent ? DR.colors[c.backgrounds[copy]] : s;
                        (s == transparent ? transparentSeen : opaqueSeen)++;
                        // The order of the conditions matters: wrong counts the mismatches alone,
                        // and the first three of them are printed. The rest are still counted, so
                        // a wholly wrong bitmap fails without flooding the log.
                        if (GetPixel(dst, copy * sb.bmWidth + x, y) != want && wrong++ < 3)
                            ADD_FAILURE() << "copy " << copy << " at " << x << "," << y << ": "
                                          << std::hex << GetPixel(dst, copy * sb.bmWidth + x, y)
                                          << " instead of " << want;
                    }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(transparentSeen, 0);
            EXPECT_GT(opaqueSeen, 0);
            // Both bitmaps leave their DCs before the DCs go. The source was loaded here and is
            // deleted below; the prepared one belongs to DR and must survive, since drawing goes
            // on using it.
            SelectObject(src, oldSrc);
            SelectObject(dst, oldDst);
            DeleteDC(src);
            DeleteDC(dst);
            DeleteObject(source);
        }
    });
}

TEST_F(Drawing, BuildColors_HandsTheSheetAndButtonBrushesToTheHookLibrary) {
    in_program([] {
        // One call is already on record before the test does anything, made while the program
        // started. The rebuild below must add exactly one more.
        EXPECT_EQ(lastSetUpGdi.calls, 1);
        EXPECT_EQ(lastSetUpGdi.hdc, DR.hdcMem);
        EXPECT_EQ(lastSetUpGdi.glyphs, DR.hbmGlyphs);
        EXPECT_EQ(lastSetUpGdi.face, DR.brushes[CLR_BTNFACE]);
        EXPECT_EQ(lastSetUpGdi.highlight, DR.brushes[CLR_BTNHIGHLIGHT]);
        EXPECT_EQ(lastSetUpGdi.shadow, DR.brushes[CLR_BTNSHADOW]);
        EXPECT_EQ(lastSetUpGdi.frame, DR.brushes[CLR_WINDOWFRAME]);
        // A rebuild (a colour change) hands over the new sheet.
        ASSERT_TRUE(BuildColors(S.hInst, TRUE));
        EXPECT_EQ(lastSetUpGdi.calls, 2);
        EXPECT_EQ(lastSetUpGdi.glyphs, DR.hbmGlyphs);
        EXPECT_EQ(lastSetUpGdi.face, DR.brushes[CLR_BTNFACE]);
    });
}

TEST_F(Drawing, ColourTable_FollowsTheSystemColoursWithItsTwoSubstitutions) {
    in_program([] {
        // Gray text and window get the same colour, which is what triggers the substitution.
        // Window text gets a third colour, so the replacement can be told apart from both.
        const int which[] = {COLOR_GRAYTEXT, COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNHIGHLIGHT};
        const COLORREF colours[] = {RGB(10, 20, 30), RGB(10, 20, 30), RGB(1, 2, 3),
                                    RGB(200, 100, 50)};
        SetSysColors(4, which, colours);
        ASSERT_TRUE(BuildColors(S.hInst, TRUE));
        // Gray text that would vanish on the window colour becomes window text.
        EXPECT_EQ(DR.colors[CLR_GRAYTEXT], RGB(1, 2, 3));
        EXPECT_EQ(DR.colors[CLR_WINDOW], RGB(10, 20, 30));
        EXPECT_EQ(DR.colors[CLR_BTNHIGHLIGHT], RGB(200, 100, 50));
        EXPECT_EQ(DR.colors[CLR_BTNFACE], GetSysColor(COLOR_BTNFACE));
        // Before 3.10 there is no button-highlight colour: white.
        ASSERT_TRUE(BuildColors(S.hInst, FALSE));
        // The system colour is still RGB(200, 100, 50) from above, so white here shows that the
        // FALSE argument overrides it.
        EXPECT_EQ(DR.colors[CLR_BTNHIGHLIGHT], RGB(255, 255, 255));
        // Each brush paints its colour.
        HDC dc = CreateCompatibleDC(0);
        // At 32 bits per pixel the brush colour is stored exactly; a shallower bitmap could round
        // it and spoil the comparison.
        HBITMAP bm = CreateBitmap(1, 1, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        RECT one{0, 0, 1, 1};
        for (int i = 0; i < CLR_COUNT; i++) {
            FillRect(dc, &one, DR.brushes[i]);
            EXPECT_EQ(GetPixel(dc, 0, 0), DR.colors[i]) << "brush " << i;
        }
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    });
}

TEST_F(Drawing, DrawSmallIcon_CopiesTheIconOfTheVariantCentredOnThePoint) {
    in_program([] {
        HDC dc = CreateCompatibleDC(0);
        HBITMAP bm = CreateBitmap(40, 40, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        HDC strip = CreateCompatibleDC(0);
        for (int variant : {VARIANT_WINDOW, VARIANT_MENU, VARIANT_HIGHLIGHT})
            for (int n : {1, 6, 24}) {
                DrawSmallIcon(dc, 20, 20, variant, n);
                // The strip is selected here only after the drawing, which selects it itself.
                HGDIOBJ oldStrip = SelectObject(strip, DR.hbmIconStrip);
                // Icons are numbered from 1 and lie four to a row. Icon 6 gives column (6 - 1) % 4
                // = 1 and row 5 / 4 = 1; icon 24 gives column 3 and row 5. Each step of the
                // variant moves 32 pixels to the right in the strip.
                int sx = ((n - 1) % 4) * MICON_W + variant * 32, sy = ((n - 1) / 4) * MICON_H;
                int wrong = 0;
                // Centred on 20,20, the icon is expected with its top left corner at 12,14, which
                // is 8 pixels left of the point and 6 above it.
                for (int y = 0; y < MICON_H; y++)
                    for (int x = 0; x < MICON_W; x++)
                        wrong += GetPixel(dc, 12 + x, 14 + y) != GetPixel(strip, sx + x, sy + y);
                EXPECT_EQ(wrong, 0) << "variant " << variant << " icon " << n;
                // A bitmap can be selected into one DC at a time, so the strip is released here;
                // otherwise the next DrawSmallIcon could not select it.
                SelectObject(strip, oldStrip);
            }
        DeleteDC(strip);
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    });
}

TEST_F(Drawing, StockObjectsAndMetrics_AreHeldInTheirFixedOrder) {
    in_program([] {
        // The position in this array is the index into DR.stock, so reordering the STK_ constants
        // means reordering this list as well.
        const int stock[STK_COUNT] = {BLACK_BRUSH, DKGRAY_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH,
                                      WHITE_BRUSH, NULL_BRUSH,   BLACK_PEN,  WHITE_PEN,
                                      NULL_PEN,    SYSTEM_FONT};
        for (int i = 0; i < STK_COUNT; i++)
            EXPECT_EQ(DR.stock[i], GetStockObject(stock[i])) << "stock object " << i;
        // Each pair names its own index, so unlike the stock objects the order of these rows does
        // not matter.
        const std::pair<int, int> metrics[] = {
            {MET_CXSCREEN, SM_CXSCREEN},     {MET_CYSCREEN, SM_CYSCREEN},
            {MET_CXBORDER, SM_CXBORDER},     {MET_CYBORDER, SM_CYBORDER},
            {MET_CXFRAME, SM_CXFRAME},       {MET_CYFRAME, SM_CYFRAME},
            {MET_CXDLGFRAME, SM_CXDLGFRAME}, {MET_CYDLGFRAME, SM_CYDLGFRAME},
            {MET_CYCAPTION, SM_CYCAPTION},   {MET_CXICON, SM_CXICON},
            {MET_CYICON, SM_CYICON},         {MET_CXSIZE, SM_CXSIZE},
            {MET_CYSIZE, SM_CYSIZE},         {MET_CXVSCROLL, SM_CXVSCROLL},
        };
        for (const auto& [index, metric] : metrics)
            EXPECT_EQ(DR.metrics[index], GetSystemMetrics(metric)) << "metric " << index;
        // A fixed number beside the comparisons above, which would also hold if both sides were
        // wrong in the same way.
        EXPECT_EQ(DR.metrics[MET_CXSCREEN], 640);
        EXPECT_EQ(DR.checkMarkWidth, LOWORD(GetMenuCheckMarkDimensions()));
    });
}

}  // namespace
}  // namespace shelltest
