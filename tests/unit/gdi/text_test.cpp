// Fonts and text output: the metrics of the fixed font table, font mapping, extents, and
// where TextOut and ExtTextOut put ink and background.
#include <cstring>

#include "gdi/fonts.h"
#include "gdi_fixture.h"

namespace {

// Fixture helpers that ask a DC about the font selected in it, and that turn drawn pixels into
// strings so that glyph shapes can be compared as text.
class Text : public GdiTest {
  protected:
    // Metrics belong to the font selected in a DC, so a temporary one is made for each query. `tm`
    // starts zeroed and holds no stray values if the call fails.
    TEXTMETRIC metrics_of(HFONT font) {
        HDC dc = CreateCompatibleDC(0);
        SelectObject(dc, font);
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(dc, &tm));
        DeleteDC(dc);
        return tm;
    }
    // A negative `height` asks for a character height, which excludes internal leading, a positive
    // one for a cell height, and 0 for the default size. Width 0 leaves the width to the font
    // mapper.
    static HFONT font(const char* face, int height, int weight = FW_NORMAL, BYTE pitch = 0,
                      BYTE precision = OUT_DEFAULT_PRECIS) {
        return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, precision, 0, 0, pitch,
                          face);
    }
    static std::string face_of(HDC dc) {
        char name[LF_FACESIZE] = {};
        GetTextFace(dc, sizeof name, name);
        return name;
    }
    // The columns of `dc` in [0, width) holding any `color` pixel, as a bit string.
    static std::string ink_columns(HDC dc, int width, int height, COLORREF color) {
        // One character per column: '#' if any pixel from top to bottom has the colour. Only the
        // horizontal extent of the ink survives, not its shape.
        std::string out;
        for (int x = 0; x < width; ++x)
            out += count_color(dc, RECT{x, 0, x + 1, height}, color) ? '#' : '.';
        return out;
    }
};

TEST_F(Text, FontTable_MetricsAreThoseOfTheTable) {
    struct Case {
        const char* what;
        HFONT font;
        int height, ascent, ave_width, internal_leading;
        bool fixed;
    };
    // Raster fonts are not scaled, so a request picks a size from the table. -11 finds Helv with
    // 12 - 1 = 11 exactly, while -13 gets a Courier of 14 - 0 = 14.
    const Case cases[] = {
        {"System", HFONT(GetStockObject(SYSTEM_FONT)), 16, 13, 8, 2, false},
        {"Helv 8", font("Helv", -11), 12, 10, 5, 1, false},
        {"Helv 10 bold", font("Helv", -13, FW_BOLD), 16, 13, 8, 2, false},
        {"Courier 10", font("Courier", -13), 14, 11, 9, 0, true},
        {"Tms Rmn 12", font("Tms Rmn", -16), 17, 13, 7, 0, false},
        {"Fixedsys", HFONT(GetStockObject(SYSTEM_FIXED_FONT)), 16, 14, 8, 0, true},
    };
    for (const Case& c : cases) {
        TEXTMETRIC tm = metrics_of(c.font);
        EXPECT_EQ(tm.tmHeight, c.height) << c.what;
        EXPECT_EQ(tm.tmAscent, c.ascent) << c.what;
        // Ascent and descent must add up to the cell height, so descent needs no column of its
        // own.
        EXPECT_EQ(tm.tmDescent, c.height - c.ascent) << c.what;
        EXPECT_EQ(tm.tmAveCharWidth, c.ave_width) << c.what;
        EXPECT_EQ(tm.tmInternalLeading, c.internal_leading) << c.what;
        // Windows sets the low bit for variable pitch.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixed) << c.what;
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0) << c.what;
    }
}

TEST_F(Text, FontMapping_PicksFacesBySizeWeightAndFamily) {
    HDC dc = CreateCompatibleDC(0);
    struct Case {
        HFONT font;
        const char* face;
        int height;
    };
    // A known face name wins and the height then picks its size. For an unknown or empty name,
    // pitch and family choose instead: fixed pitch leads to Courier, the roman family to Tms Rmn,
    // and with nothing to go on the result is System.
    const Case cases[] = {
        {font("Helv", -19), "Helv", 20},  // 14 pt
        {font("helv", 16), "Helv", 16},   // cell height, any case of the name
        {font("Nonexistent", -13, FW_NORMAL, FIXED_PITCH), "Courier", 14},
        {font("", -13, FW_NORMAL, FF_ROMAN), "Tms Rmn", 15},
        {font("", 0), "System", 16},
    };
    // Selecting a font replaces the previous one, so face and height are both read from the DC
    // before the next round.
    for (const Case& c : cases) {
        SelectObject(dc, c.font);
        EXPECT_EQ(face_of(dc), c.face);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        EXPECT_EQ(tm.tmHeight, c.height) << c.face;
    }
    SelectObject(dc, font("Helv", -13, FW_BOLD));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

TEST_F(Text, TrueType_ScalesToTheRequestedCharacterHeight) {
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, font("DejaVu Sans", -20));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Outlines scale, so the height without internal leading is exactly the 20 asked for, where a
    // raster font could only offer its nearest size.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_EQ(face_of(dc), "DejaVu Sans");
    // No face is named, and the precision flag rules out raster fonts, so the swiss family must
    // lead to a TrueType face and not to Helv.
    SelectObject(dc, font("", -12, FW_NORMAL, FF_SWISS, OUT_TT_ONLY_PRECIS));
    EXPECT_EQ(face_of(dc), "DejaVu Sans");
}

TEST_F(Text, Extent_IsTheSumOfCharacterWidths) {
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, font("Helv", -11));
    int widths[3] = {};
    ASSERT_TRUE(GetCharWidth(dc, 'a', 'c', widths));
    // The extent packs the width into the low word and the cell height into the high word.
    DWORD ext = GetTextExtent(dc, "abc", 3);
    EXPECT_EQ(LOWORD(ext), widths[0] + widths[1] + widths[2]);
    EXPECT_EQ(HIWORD(ext), 12);
    // The extra space follows every character including the last, so three characters add 3 * 2 =
    // 6.
    SetTextCharacterExtra(dc, 2);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "abc", 3)), LOWORD(ext) + 6);
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "", 0)), 0);
    SelectObject(dc, font("Courier", -13));
    SetTextCharacterExtra(dc, 0);
    // In a fixed-pitch font narrow and wide letters advance equally.
    EXPECT_EQ(LOWORD(GetTextExtent(dc, "iiii", 4)), LOWORD(GetTextExtent(dc, "MMMM", 4)));
}

TEST_F(Text, TextOut_InksInsideTheCellAndFillsItWhenOpaque) {
    // The blue background belongs to neither the text nor its cell, so any pixel TextOut fails to
    // paint inside the cell makes the black and white counts fall short of the area.
    HDC dc = memory_dc(64, 20, false, kBlue);
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kWhite);
    DWORD ext = GetTextExtent(dc, "Hi", 2);
    ASSERT_TRUE(TextOut(dc, 2, 1, "Hi", 2));
    RECT cell{2, 1, 2 + LOWORD(ext), 1 + HIWORD(ext)};
    int ink = count_color(dc, cell, kBlack);
    EXPECT_GT(ink, 10);
    EXPECT_EQ(count_color(dc, cell, kBlack) + count_color(dc, cell, kWhite),
              LOWORD(ext) * HIWORD(ext))
        << "the whole cell is ink or background";
    EXPECT_EQ(count_color(dc, RECT{0, 0, 64, 20}, kBlack), ink) << "no ink outside the cell";

    HDC clear = memory_dc(64, 20, false, kBlue);
    // The same text in transparent mode must give the same ink and no white. Its text colour is
    // left at the default black.
    SetBkMode(clear, TRANSPARENT);
    TextOut(clear, 2, 1, "Hi", 2);
    EXPECT_EQ(count_color(clear, RECT{0, 0, 64, 20}, kBlack), ink);
    EXPECT_EQ(count_color(clear, RECT{0, 0, 64, 20}, kWhite), 0);
}

TEST_F(Text, TextOut_InksEveryGlyphImageWhole) {
    // Descenders, overhangs and a glyph reaching the top of the cell.
    const char* text = "gjWy|_Q";
    int n = int(std::strlen(text));
    // The expected picture is assembled from each font's own glyph bitmaps and then compared with
    // what TextOut drew, so an image cut off at the cell edge shows up as missing pixels.
    for (HFONT f : {font("System", 16, FW_BOLD), font("Helv", -11), font("Tms Rmn", -13)}) {
        HDC dc = memory_dc(80, 24, false, kWhite);
        SelectObject(dc, f);
        SetBkMode(dc, TRANSPARENT);
        ASSERT_TRUE(TextOut(dc, 3, 2, text, n));
        // A mask of the whole bitmap, with pixel (x, y) at y * 80 + x. The text must fit within 80
        // x 24, because the writes below are not range checked.
        std::vector<bool> want(80 * 24, false);
        session::gdi::RealFont& real = session::gdi::dc_font(*session::gdi::find_dc(dc));
        // Text is placed by its top edge, so the baseline is the ascent below y = 2. The start at
        // (3,2) leaves a margin for overhangs to the left.
        int pen = 3, baseline = 2 + real.ascent;
        for (int i = 0; i < n; ++i) {
            // `top` counts upwards from the baseline and `left` sideways from the pen. With an
            // ascent of 13 the baseline is row 15, and a glyph with `top` 9 starts at row 6. Only
            // set bits are written, so overlapping neighbours merge and don't erase each other.
            const session::gdi::Glyph& g = real.glyph(BYTE(text[i]));
            for (int y = 0; y < g.rows; ++y)
                for (int x = 0; x < g.width; ++x)
                    if (g.bits[std::size_t(y * g.width + x)])
                        want[std::size_t((baseline - g.top + y) * 80 + pen + g.left + x)] = true;
            // The pen moves by the advance, which can differ from the width of the image.
            pen += g.advance;
        }
        // Comparing every pixel finds stray ink as well as missing ink.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                EXPECT_EQ(GetPixel(dc, x, y) == kBlack, want[std::size_t(y * 80 + x)])
                    << real.face << " pixel " << x << "," << y;
    }
}

TEST_F(Text, TextAlign_RightAndBaselineMoveTheReferencePoint) {
    HDC left = memory_dc(64, 20), right = memory_dc(64, 20);
    for (HDC dc : {left, right}) SetTextColor(dc, kWhite), SetBkMode(dc, TRANSPARENT);
    DWORD ext = GetTextExtent(left, "Ab", 2);
    TextOut(left, 5, 0, "Ab", 2);
    TEXTMETRIC tm{};
    GetTextMetrics(right, &tm);
    // The reference point becomes the right end of the baseline. Passing x = 5 + width and y =
    // ascent puts the top-left corner back at (5,0), so both bitmaps must match row by row.
    SetTextAlign(right, TA_RIGHT | TA_BASELINE);
    TextOut(right, 5 + LOWORD(ext), tm.tmAscent, "Ab", 2);
    for (int y = 0; y < 20; ++y) EXPECT_EQ(row(left, y, 0, 64), row(right, y, 0, 64)) << y;
}

TEST_F(Text, UpdateCp_DrawsAtAndAdvancesThePosition) {
    HDC dc = memory_dc(64, 20);
    // With TA_UPDATECP the coordinates given to TextOut are ignored: drawing starts at x = 3, not
    // 50, and the position advances by the width of the text.
    SetTextAlign(dc, TA_UPDATECP);
    MoveTo(dc, 3, 0);
    TextOut(dc, 50, 50, "ab", 2);
    EXPECT_EQ(LOWORD(GetCurrentPosition(dc)), 3 + LOWORD(GetTextExtent(dc, "ab", 2)));
}

TEST_F(Text, ExtTextOut_OpaquesAndClipsToTheRectangle) {
    HDC dc = memory_dc(64, 20, false, kBlue);
    SetTextColor(dc, kBlack);
    SetBkColor(dc, kRed);
    // ETO_OPAQUE fills the rectangle with the background colour even though the mode is
    // transparent, so all 6 * 20 pixels end up black or red.
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, 6, 20};
    ASSERT_TRUE(ExtTextOut(dc, 2, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "WWW", 3, nullptr));
    EXPECT_EQ(count_color(dc, RECT{6, 0, 64, 20}, kBlack), 0) << "clipped at the right";
    EXPECT_GT(count_color(dc, r, kBlack), 0);
    EXPECT_EQ(count_color(dc, r, kBlack) + count_color(dc, r, kRed), 6 * 20);
    // The spacing array replaces the glyphs' own advances. The second "i" starts at column 10, so
    // columns 10 to 19 must repeat columns 0 to 9.
    const int dx[] = {10, 10};
    HDC spaced = memory_dc(64, 20);
    SetTextColor(spaced, kWhite);
    ExtTextOut(spaced, 0, 0, 0, nullptr, "ii", 2, dx);
    EXPECT_EQ(ink_columns(spaced, 20, 20, kWhite).substr(10), ink_columns(spaced, 10, 20, kWhite));
}

TEST_F(Text, TabbedTextOut_ExpandsTabsToTheGivenStops) {
    HDC dc = memory_dc(64, 20);
    const int stops[] = {30};
    // The tab moves to the stop at 30 whatever the width of "a", which is why that width is absent
    // from the expected sum. The query without drawing must return the same value.
    LONG ext = TabbedTextOut(dc, 0, 0, "a\tb", 3, 1, stops, 0);
    EXPECT_EQ(LOWORD(ext), 30 + LOWORD(GetTextExtent(dc, "b", 1)));
    EXPECT_EQ(GetTabbedTextExtent(dc, "a\tb", 3, 1, stops), DWORD(ext));
}

TEST_F(Text, EnumFonts_ReportsRasterSizesAndTrueTypeFaces) {
    HDC dc = CreateCompatibleDC(0);
    struct Seen {
        int raster = 0, truetype = 0;
        std::vector<int> heights;
    } seen;
    // The lambda captures nothing, so that it converts to a plain callback pointer; its results
    // travel through the LPARAM instead. Returning 1 asks for the next font.
    auto proc = [](const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data) {
        auto* s = reinterpret_cast<Seen*>(data);
        if (type & RASTER_FONTTYPE) ++s->raster, s->heights.push_back(lf->lfHeight);
        if (type & TRUETYPE_FONTTYPE) ++s->truetype;
        return 1;
    };
    // A named raster face is reported once for each size, in a list that starts with the smallest
    // cell checked here, 12. A null name gives one call per face instead.
    EnumFonts(dc, "Helv", proc, LPARAM(&seen));
    EXPECT_EQ(seen.raster, 6) << "one call per size";
    EXPECT_EQ(seen.heights.front(), 12);
    EXPECT_EQ(seen.truetype, 0);
    // The counters add up across calls, so they are cleared before each enumeration.
    seen = Seen{};
    EnumFonts(dc, "DejaVu Sans", proc, LPARAM(&seen));
    EXPECT_EQ(seen.raster, 0);
    EXPECT_EQ(seen.truetype, 1);
    seen = Seen{};
    EnumFonts(dc, nullptr, proc, LPARAM(&seen));
    EXPECT_EQ(seen.raster, 6) << "System, Helv, Tms Rmn, Courier, Fixedsys, Terminal";
    EXPECT_EQ(seen.truetype, 3);
    // Returning 0 ends the enumeration after the first font, and EnumFonts passes that value back.
    auto stop = [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
        ++*reinterpret_cast<int*>(data);
        return 0;
    };
    int calls = 0;
    EXPECT_EQ(EnumFonts(dc, nullptr, stop, LPARAM(&calls)), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(Text, BuiltinFont_DrawsGlyphsAndABoxForUnknownCharacters) {
    HDC dc = memory_dc(32, 16);
    SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    SetTextColor(dc, kWhite);
    SetBkMode(dc, TRANSPARENT);
    // 0x81 has no character in code page 1252, so the second cell must show the box.
    TextOut(dc, 0, 0, "I\x81", 2);
    // 'I' of the built-in font: a bar with serifs, centred in its 8-pixel cell.
    EXPECT_EQ(ink_columns(dc, 8, 16, kWhite), "..###...");
    EXPECT_EQ(ink_columns(dc, 16, 16, kWhite).substr(8), ".#####..");
    // The box is an outline 5 pixels wide: top and bottom edges two rows thick give 2 * (5 + 5) =
    // 20, and the two sides over the ten rows between give another 20.
    EXPECT_EQ(count_color(dc, RECT{8, 0, 16, 16}, kWhite), 2 * (5 + 5) + 2 * 5 * 2);
}

TEST_F(Text, AnsiCharacters_MapThroughCodePage1252) {
    // The raster fonts are ISO 8859-1: code page 1252 quotes show as plain quotes, characters
    // with no stand-in as the default character, Latin-1 letters as themselves.
    struct Case {
        const char* ansi;
        const char* same_as;
    };
    const Case cases[] = {{"\x93", "\""}, {"\x92", "'"}, {"\x96", "-"}, {"\x80", "?"}};
    // Draws one character in a fresh bitmap and returns every pixel, so two characters compare
    // equal only if they look identical.
    auto ink = [&](const char* s) {
        HDC dc = memory_dc(20, 20);
        SelectObject(dc, font("Helv", -13));
        SetTextColor(dc, kWhite);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 2, 0, s, 1);
        std::vector<std::vector<COLORREF>> rows;
        for (int y = 0; y < 20; ++y) rows.push_back(row(dc, y, 0, 20));
        return rows;
    };
    // The cast to BYTE makes a failure print the code as a positive number, such as 147 for 0x93,
    // even where char is signed.
    for (const Case& c : cases) EXPECT_EQ(ink(c.ansi), ink(c.same_as)) << int(BYTE(c.ansi[0]));
    // Guards against the whole upper half of the code page falling back to the default character.
    EXPECT_NE(ink("\xE9"), ink("?")) << "e acute has its own glyph";
}

TEST_F(Text, Underline_DrawsALineUnderTheRun) {
    HDC dc = memory_dc(64, 20);
    SetTextColor(dc, kWhite);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, CreateFont(-11, 0, 0, 0, 0, 0, TRUE, 0, 0, 0, 0, 0, 0, "Helv"));
    // Spaces have no ink of their own, so every white pixel belongs to the underline. A count
    // equal to the text width means a line one pixel thick that runs under both spaces.
    TextOut(dc, 0, 0, "  ", 2);
    DWORD ext = GetTextExtent(dc, "  ", 2);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 64, 20}, kWhite), LOWORD(ext));
}

}  // namespace
