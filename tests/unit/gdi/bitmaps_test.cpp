// Bitmaps and blits: conversions between monochrome and colour, bitmap bits, compatible
// bitmaps, stretching, overlapping blits and the rules on selecting bitmaps.
#include "gdi_fixture.h"

namespace {

using Bitmaps = GdiTest;

// The colours belong to the destination DC: the black pixel is a 0 bit and turns red, the white
// one is a 1 bit and turns blue.
TEST_F(Bitmaps, MonoToColour_ZeroTakesTextColourOneTakesBackground) {
    HDC mono = memory_dc(2, 1, true);
    SetPixel(mono, 0, 0, kBlack);
    SetPixel(mono, 1, 0, kWhite);
    HDC colour = memory_dc(2, 1);
    SetTextColor(colour, kRed);
    SetBkColor(colour, kBlue);
    ASSERT_TRUE(BitBlt(colour, 0, 0, 2, 1, mono, 0, 0, SRCCOPY));
    EXPECT_EQ(row(colour, 0, 0, 2), (std::vector<COLORREF>{kRed, kBlue}));
}

// Only equality with the source DC's background colour counts, not brightness. With blue as
// background, the blue pixel becomes white while the truly white one becomes black.
TEST_F(Bitmaps, ColourToMono_SourceBackgroundBecomesWhite) {
    HDC colour = memory_dc(3, 1);
    SetPixel(colour, 0, 0, kRed);
    SetPixel(colour, 1, 0, kBlue);
    SetPixel(colour, 2, 0, kWhite);
    SetBkColor(colour, kBlue);
    HDC mono = memory_dc(3, 1, true);
    ASSERT_TRUE(BitBlt(mono, 0, 0, 3, 1, colour, 0, 0, SRCCOPY));
    EXPECT_EQ(row(mono, 0, 0, 3), (std::vector<COLORREF>{kBlack, kWhite, kBlack}));
}

TEST_F(Bitmaps, MaskAndPaint_MakeTransparentGlyphs) {
    // The usual transparent copy: a mask from the transparent colour, then AND and OR.
    HDC image = memory_dc(2, 1);
    SetPixel(image, 0, 0, kRed);
    SetPixel(image, 1, 0, RGB(0, 255, 255));
    // With cyan as the background, the copy into the mask gives 0 for the red pixel and 1 for the
    // cyan one.
    SetBkColor(image, RGB(0, 255, 255));
    HDC mask = memory_dc(2, 1, true);
    BitBlt(mask, 0, 0, 2, 1, image, 0, 0, SRCCOPY);
    HDC screen = memory_dc(2, 1, false, kBlue);
    // Black text on white background expands the mask unchanged, so the AND blackens the screen
    // where red will go and keeps the blue beside it.
    SetTextColor(screen, kBlack);
    SetBkColor(screen, kWhite);
    BitBlt(screen, 0, 0, 2, 1, mask, 0, 0, SRCAND);
    // The colours are now swapped, so 1 expands to black and the AND wipes out cyan but keeps red.
    // This must wait until the mask is made, since that step needed cyan as the background.
    SetBkColor(image, kBlack);
    SetTextColor(image, kWhite);
    BitBlt(image, 0, 0, 2, 1, mask, 0, 0, SRCAND);  // clears the transparent pixel
    // Each pixel is now black in one of the two images, so OR joins them: black with red gives
    // red, blue with black gives blue.
    BitBlt(screen, 0, 0, 2, 1, image, 0, 0, SRCPAINT);
    EXPECT_EQ(row(screen, 0, 0, 2), (std::vector<COLORREF>{kRed, kBlue}));
}

TEST_F(Bitmaps, MonoBits_AreWordAlignedRowsMostSignificantBitFirst) {
    // Ten pixels need two bytes per row. 0xA0 sets pixels 0 and 2, and 0x40 in the second byte
    // sets pixel 9; the next two bytes leave row 1 black.
    const BYTE bits[] = {0xA0, 0x40, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00};
    HBITMAP bm = CreateBitmap(10, 2, 1, 1, bits);
    ASSERT_NE(bm, 0);
    BITMAP info{};
    ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, bm);
    EXPECT_EQ(row(dc, 0, 0, 10), (std::vector<COLORREF>{kWhite, kBlack, kWhite, kBlack, kBlack,
                                                        kBlack, kBlack, kBlack, kBlack, kWhite}));
    EXPECT_EQ(GetPixel(dc, 9, 1), kBlack);
    // Pixel 8 is the top bit of the second byte in its row, so drawing it must turn up as 0x80 in
    // out[3].
    SetPixel(dc, 8, 1, kWhite);
    BYTE out[4] = {};
    // Two rows of two bytes make four, and the count copied is the return value.
    EXPECT_EQ(GetBitmapBits(bm, sizeof out, out), 4);
    EXPECT_EQ(out[0], 0xA0);
    EXPECT_EQ(out[1], 0x40);
    EXPECT_EQ(out[3], 0x80);
    // 0xFF and the top two bits of 0xC0 cover all ten pixels of row 0. The bitmap is still
    // selected, so the counts below see the new bits through the DC.
    const BYTE back[4] = {0xFF, 0xC0, 0x00, 0x00};
    EXPECT_EQ(SetBitmapBits(bm, sizeof back, back), 4);
    EXPECT_EQ(count_color(dc, RECT{0, 0, 10, 1}, kWhite), 10);
    EXPECT_EQ(count_color(dc, RECT{0, 1, 10, 2}, kWhite), 0);
}

TEST_F(Bitmaps, CreateBitmap_RejectsBadArgumentsWithANullHandle) {
    // This would take 3,600,000,000 bytes, more than a signed 32-bit size can hold.
    EXPECT_EQ(CreateBitmap(30000, 30000, 1, 32, nullptr), 0) << "too large";
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), 0) << "one plane only";
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), 0);
    BITMAP info{};
    // The 32 bits per pixel asked for are dropped along with the zero size: the result has one bit
    // per pixel.
    GetObject(CreateBitmap(0, 0, 1, 32, nullptr), sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1) << "an empty size gives a 1 x 1 monochrome bitmap";
    EXPECT_EQ(info.bmBitsPixel, 1);
}

TEST_F(Bitmaps, CompatibleBitmap_FollowsWhatTheDcDrawsOn) {
    HDC fresh = CreateCompatibleDC(0);
    BITMAP info{};
    GetObject(CreateCompatibleBitmap(fresh, 4, 4), sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1) << "a new memory DC holds a monochrome bitmap";
    // The display DC draws in 32-bit colour, so the same call now gives a colour bitmap.
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, 0);
    GetObject(CreateCompatibleBitmap(display, 4, 4), sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 4);
}

TEST_F(Bitmaps, Select_ABitmapLivesInOneDcAndCannotBeDeletedThere) {
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    // The bitmap that was selected before is kept, because selecting it again is how bm is
    // released from the DC.
    HGDIOBJ old = SelectObject(a, bm);
    EXPECT_NE(old, 0);
    EXPECT_EQ(SelectObject(b, bm), 0);
    // Deletion is refused while bm is selected and leaves it intact. Once the old bitmap is back
    // in its place, the same call succeeds.
    EXPECT_FALSE(DeleteObject(bm));
    EXPECT_EQ(SelectObject(a, old), bm);
    EXPECT_TRUE(DeleteObject(bm));
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // A display DC draws on the screen itself and accepts no bitmap, not even a monochrome one
    // that is free.
    EXPECT_EQ(SelectObject(display, CreateBitmap(2, 2, 1, 1, nullptr)), 0);
}

TEST_F(Bitmaps, StretchBlt_ScalesAndMirrors) {
    HDC src = memory_dc(2, 1);
    SetPixel(src, 0, 0, kRed);
    SetPixel(src, 1, 0, kBlue);
    HDC dest = memory_dc(4, 2);
    // Each source pixel fills two columns and two rows, so row 1 shows the pair doubled.
    ASSERT_TRUE(StretchBlt(dest, 0, 0, 4, 2, src, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(row(dest, 1, 0, 4), (std::vector<COLORREF>{kRed, kRed, kBlue, kBlue}));
    // A negative width reads leftwards from x = 2, so source pixel 1 comes first and the image is
    // mirrored. The height of 1 limits the change to row 0.
    ASSERT_TRUE(StretchBlt(dest, 0, 0, 4, 1, src, 2, 0, -2, 1, SRCCOPY));
    EXPECT_EQ(row(dest, 0, 0, 4), (std::vector<COLORREF>{kBlue, kBlue, kRed, kRed}));
}

TEST_F(Bitmaps, StretchBlt_ShrinkModesKeepBlackOrWhite) {
    // One black pixel among whites, halved: which survives depends on the stretch mode.
    HDC src = memory_dc(4, 1, false, kWhite);
    // Halving pairs white with black for the first result and white with white for the second, so
    // only the first depends on the mode.
    SetPixel(src, 1, 0, kBlack);
    HDC dest = memory_dc(2, 1);
    struct Case {
        int mode;
        COLORREF first;
    };
    // BLACKONWHITE combines the pair with AND and black wins; WHITEONBLACK uses OR and white wins.
    // COLORONCOLOR drops pixels without combining them, and here the white one is kept.
    for (Case c :
         {Case{BLACKONWHITE, kBlack}, Case{WHITEONBLACK, kWhite}, Case{COLORONCOLOR, kWhite}}) {
        SetStretchBltMode(dest, c.mode);
        StretchBlt(dest, 0, 0, 2, 1, src, 0, 0, 4, 1, SRCCOPY);
        EXPECT_EQ(GetPixel(dest, 0, 0), c.first) << "mode " << c.mode;
        EXPECT_EQ(GetPixel(dest, 1, 0), kWhite) << "mode " << c.mode;
    }
}

TEST_F(Bitmaps, BlitWithinOneBitmap_HandlesOverlap) {
    HDC dc = memory_dc(5, 1);
    const COLORREF colours[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0),
                                RGB(5, 0, 0)};
    for (int i = 0; i < 5; ++i) SetPixel(dc, i, 0, colours[i]);
    // Source and destination overlap by three pixels. A plain copy from left to right would read
    // pixels it had just written and spread colours[0] across the row.
    BitBlt(dc, 1, 0, 4, 1, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(row(dc, 0, 0, 5),
              (std::vector<COLORREF>{colours[0], colours[0], colours[1], colours[2], colours[3]}));
}

TEST_F(Bitmaps, SourceOutsideItsBitmap_LeavesTheDestination) {
    HDC src = memory_dc(2, 1, false, kRed);
    HDC dest = memory_dc(4, 1, false, kBlue);
    // Four pixels are requested from a source two wide. The last two have nothing to copy, so they
    // stay blue and are not painted black.
    BitBlt(dest, 0, 0, 4, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(row(dest, 0, 0, 4), (std::vector<COLORREF>{kRed, kRed, kBlue, kBlue}));
}

TEST_F(Bitmaps, GetPixel_ReadsWhatWasDrawnOnTheScreen) {
    session::gdi::Region everything(RECT{0, 0, 64, 48});
    // The DC's origin is screen point (10, 5), so drawing at (0, 0) lands there.
    HDC dc = session::gdi::create_screen_dc(POINT{10, 5}, everything.get());
    // The right and bottom edges are excluded: (2, 2) is the last pixel painted and (3, 3) stays
    // black.
    fill(dc, RECT{0, 0, 3, 3}, kRed);
    EXPECT_EQ(GetPixel(dc, 2, 2), kRed);
    EXPECT_EQ(GetPixel(dc, 3, 3), kBlack);
    // The surface is 64 pixels wide and keeps red in the high byte of its 24-bit colour, whereas a
    // COLORREF has red in the low byte.
    EXPECT_EQ(session::gdi::screen().pixels[5 * 64 + 10], 0xFF0000u);
    // A second DC over the same place sees the same pixels.
    HDC other = session::gdi::create_screen_dc(POINT{0, 0}, everything.get());
    // This DC starts at the screen corner, so (11, 6) here is (1, 1) in the first one, inside the
    // red square.
    EXPECT_EQ(GetPixel(other, 11, 6), kRed);
    session::gdi::delete_screen_dc(dc);
    session::gdi::delete_screen_dc(other);
}

TEST_F(Bitmaps, ScreenCopy_MovesPixelsInsideTheClipOnly) {
    session::gdi::Surface& s = session::gdi::screen();
    for (int x = 0; x < 4; ++x) s.pixels[std::size_t(x)] = 0x000001u * std::uint32_t(x + 1);
    // The right edge is excluded, so only x = 1 and x = 2 may change.
    session::gdi::Region clip(RECT{1, 0, 3, 1});
    // The row 1, 2, 3, 4 moves one to the right over itself. Pixel 2 must get the original 2 and
    // not the 1 just written beside it, and pixel 3 is clipped and keeps its 4.
    session::gdi::screen_copy(RECT{0, 0, 4, 1}, POINT{1, 0}, clip.get());
    EXPECT_EQ(s.pixels[0], 1u);
    EXPECT_EQ(s.pixels[1], 1u);
    EXPECT_EQ(s.pixels[2], 2u);
    EXPECT_EQ(s.pixels[3], 4u) << "outside the clip";
}

TEST_F(Bitmaps, ScreenCopy_FromPartlyOffScreen_KeepsPixelsWhoseSourceIsOff) {
    session::gdi::Surface& s = session::gdi::screen();
    // Numbering from 1 gives every pixel its own value and none zero, so a blanked or misplaced
    // pixel is recognisable.
    auto original = [&](int x, int y) { return std::uint32_t(y * s.width + x + 1); };
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) s.pixels[std::size_t(y * s.width + x)] = original(x, y);
    // The 5 x 5 source hangs two columns off the left edge and two rows off the bottom. With no
    // clip given, only the missing source limits the copy.
    session::gdi::screen_copy(RECT{-2, s.height - 3, 3, s.height + 2}, POINT{10, 10}, nullptr);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            int sx = -2 + i, sy = s.height - 3 + j;
            // Columns 0 and 1 and rows 3 and 4 have no source, so 3 x 3 pixels are copied and the
            // other 16 keep their own values.
            bool on_screen = sx >= 0 && sy < s.height;
            EXPECT_EQ(s.pixels[std::size_t((10 + j) * s.width + 10 + i)],
                      on_screen ? original(sx, sy) : original(10 + i, 10 + j))
                << i << "," << j;
        }
}

}  // namespace
