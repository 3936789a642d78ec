// Icons and cursors: DrawIcon's AND-then-XOR, the system cursors and icons, the resource
// loader hook and the cursor image the front-end draws.
#include "gdi/icons.h"

#include <cstring>

#include "gdi_fixture.h"

namespace {

using Icons = GdiTest;

// Four pixels: clear (AND 1, XOR 0), black, white and inverting (AND 1, XOR white).
struct FourPixels {
    // Image pixels are 0xRRGGBB, while a COLORREF has red in its low byte. The mask below holds
    // one byte per pixel at the same index.
    std::uint32_t image[4] = {0, 0, 0xFFFFFF, 0xFFFFFF};
    BYTE mask[4] = {1, 0, 0, 1};
};

TEST_F(Icons, DrawIcon_AndsTheMaskThenXorsTheImage) {
    FourPixels art;
    HICON icon = session::gdi::create_icon_from_pixels(4, 1, art.image, art.mask);
    ASSERT_NE(icon, 0);
    HDC dc = memory_dc(4, 1, false, RGB(0x20, 0x40, 0x60));
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    // The last pixel keeps the screen and is XORed with white: 0x20 becomes 0xDF, 0x40 becomes
    // 0xBF and 0x60 becomes 0x9F.
    EXPECT_EQ(row(dc, 0, 0, 4), (std::vector<COLORREF>{RGB(0x20, 0x40, 0x60), kBlack, kWhite,
                                                       RGB(0xDF, 0xBF, 0x9F)}));
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is dead after DestroyIcon, so drawing with it must fail.
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
}

TEST_F(Icons, CreateIcon_TakesMonoMasksAndColourImages) {
    // Mask rows are padded to 16 bits, so two pixels still take two bytes. The highest bit is the
    // leftmost pixel.
    const BYTE and_bits[] = {0x80, 0x00};  // first pixel keeps the screen
    const std::uint32_t xor_bits[] = {0, 0xFF0000};
    HICON icon = CreateIcon(0, 2, 1, 1, 32, and_bits, xor_bits);
    ASSERT_NE(icon, 0);
    HDC dc = memory_dc(2, 1, false, kBlue);
    DrawIcon(dc, 0, 0, icon);
    EXPECT_EQ(row(dc, 0, 0, 2), (std::vector<COLORREF>{kBlue, kRed}));
    // A depth of 8 bits is refused with 0 rather than converted.
    EXPECT_EQ(CreateIcon(0, 2, 1, 1, 8, and_bits, xor_bits), 0);
    EXPECT_FALSE(DestroyCursor(icon)) << "an icon is not a cursor";
}

TEST_F(Icons, CreateCursor_KeepsItsHotSpotForTheFrontEnd) {
    // Two rows of two bytes each. The zero AND mask makes the cursor opaque, and the single XOR
    // bit makes its top-left pixel white and the other three black.
    const BYTE and_bits[] = {0x00, 0x00, 0x00, 0x00};
    const BYTE xor_bits[] = {0x80, 0x00, 0x00, 0x00};
    HCURSOR cursor = CreateCursor(0, 1, 1, 2, 2, and_bits, xor_bits);
    ASSERT_NE(cursor, 0);
    session::gdi::CursorImage image;
    ASSERT_TRUE(session::gdi::cursor_image(cursor, image));
    EXPECT_EQ(image.hotspot.x, 1);
    EXPECT_EQ(image.width, 2);
    session::gdi::Surface target{4, 4, std::vector<std::uint32_t>(16, 0x123456)};
    session::gdi::draw_cursor(target, cursor, POINT{2, 2});
    // The hot spot lands on the given point, so the image starts at 2 - 1 = 1 in both directions.
    // Point 2, 2 then shows the image's black lower-right pixel.
    EXPECT_EQ(target.pixels[1 * 4 + 1], 0xFFFFFFu) << "the image's top-left, one above-left";
    EXPECT_EQ(target.pixels[2 * 4 + 2], 0u);
    EXPECT_EQ(target.pixels[0], 0x123456u);
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_FALSE(session::gdi::cursor_image(cursor, image));
}

TEST_F(Icons, SystemCursorsAndIcons_LoadOncePerBoot) {
    for (LPCSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZE, IDC_ICON,
                      IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS}) {
        HCURSOR c = LoadCursor(0, id);
        ASSERT_NE(c, 0);
        // A second load must answer the same handle instead of making another cursor.
        EXPECT_EQ(LoadCursor(0, id), c);
        session::gdi::CursorImage image;
        ASSERT_TRUE(session::gdi::cursor_image(c, image));
        EXPECT_EQ(image.width, 32);
        int opaque = 0;
        // Counts the pixels that can affect the screen: AND 0 replaces what is there, and a
        // non-zero XOR changes it. AND 1 with XOR 0 is clear.
        for (int i = 0; i < 32 * 32; ++i) opaque += image.and_mask[i] == 0 || image.xor_pixels[i];
        EXPECT_GT(opaque, 10) << "cursor " << std::uintptr_t(id);
        EXPECT_LT(image.hotspot.x, 32);
    }
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON i = LoadIcon(0, id);
        ASSERT_NE(i, 0);
        HDC dc = memory_dc(32, 32, false, RGB(0, 128, 0));
        DrawIcon(dc, 0, 0, i);
        // Icons are judged by their effect, as the pixels that no longer have the green
        // background.
        int changed = 32 * 32 - count_color(dc, RECT{0, 0, 32, 32}, RGB(0, 128, 0));
        EXPECT_GT(changed, 100) << "icon " << std::uintptr_t(id);
    }
    session::gdi::CursorImage arrow;
    session::gdi::cursor_image(LoadCursor(0, IDC_ARROW), arrow);
    EXPECT_EQ(arrow.hotspot.x, 0);
    EXPECT_EQ(arrow.hotspot.y, 0);
    // An unknown system number and a name without a module both give 0 instead of some default
    // image.
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    EXPECT_EQ(LoadIcon(0, "NAMED"), 0);
    EXPECT_NE(LoadIcon(0, IDI_HAND), LoadCursor(0, IDC_IBEAM));
}

// Guards against remembered handles surviving a reset, when the same numbers may stand for other
// images.
TEST_F(Icons, SystemImages_AreRemadeAfterAResetInAnyOrder) {
    LoadCursor(0, IDC_ARROW);
    LoadCursor(0, IDC_IBEAM);
    session::gdi::reset_gdi();
    // Loaded in another order, the new handles reuse the old numbers for other cursors.
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_NE(wait, arrow);
    session::gdi::CursorImage image;
    ASSERT_TRUE(session::gdi::cursor_image(arrow, image));
    EXPECT_EQ(image.hotspot.x, 0) << "the arrow's hot spot is its tip";
    EXPECT_EQ(image.hotspot.y, 0);
}

// The loader is a plain function pointer and carries no data of its own, so the handle it answers
// is passed through this global.
WORD g_loaded = 0;
WORD fake_loader(HINSTANCE instance, LPCSTR name, bool cursor) {
    // The name is compared last, after the instance and kind match, because an LPCSTR may hold a
    // resource number instead of a pointer to text.
    return instance == 5 && !cursor && std::strcmp(name, "APPICON") == 0 ? g_loaded : 0;
}

TEST_F(Icons, ModuleIcons_ComeFromTheRegisteredLoader) {
    // The loader is a global setting, so it is cleared here and again at the end to keep it from
    // reaching other tests.
    session::gdi::set_resource_icon_loader(nullptr);
    EXPECT_EQ(LoadIcon(5, "APPICON"), 0) << "no loader yet";
    FourPixels art;
    g_loaded = session::gdi::create_icon_from_pixels(4, 1, art.image, art.mask);
    session::gdi::set_resource_icon_loader(&fake_loader);
    EXPECT_EQ(LoadIcon(5, "APPICON"), g_loaded);
    EXPECT_EQ(LoadCursor(5, "APPICON"), 0);
    session::gdi::set_resource_icon_loader(nullptr);
}

TEST_F(Icons, BitmapFromPixels_MakesSelectableBitmaps) {
    const std::uint32_t pixels[] = {0xFF0000, 0x000000, 0x0000FF, 0x123456};
    HBITMAP colour = session::gdi::create_bitmap_from_pixels(2, 2, pixels, false);
    HBITMAP mono = session::gdi::create_bitmap_from_pixels(2, 2, pixels, true);
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, colour);
    EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
    SelectObject(dc, mono);
    // Pixels are given row by row from the top. In the monochrome copy, blue and 0x123456 both
    // become white, while black stays black.
    EXPECT_EQ(row(dc, 1, 0, 2), (std::vector<COLORREF>{kWhite, kWhite}));
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
    // A zero width gives no bitmap at all, so callers can test the handle.
    EXPECT_EQ(session::gdi::create_bitmap_from_pixels(0, 2, pixels, false), 0);
}

}  // namespace
