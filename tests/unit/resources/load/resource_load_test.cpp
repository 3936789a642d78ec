// A module's bitmaps, icons and cursors through LoadBitmap, LoadIcon and LoadCursor: the pixels,
// the transparent mask and the hot spot come from the compiled images.
#include <gtest/gtest.h>

#include "gdi/icons.h"
#include "gdi/screen.h"
#include "kernel/resource.h"
#include "sample_ids.h"
#include "win16/gdi.h"
#include "win16/resource.h"

// The compiled sample script, defined elsewhere and registered for an instance by the fixture.
extern const session::ResourceTable sample_resources;

namespace {

// An arbitrary handle; it gets its meaning from the registration in SetUp.
constexpr HINSTANCE kInstance = 0x0321;

class ResourceImages : public ::testing::Test {
  protected:
    // Starts each test with a fresh screen and GDI state, then connects the sample table and the
    // loader that turns its images into GDI objects.
    void SetUp() override {
        session::gdi::init_screen(64, 48);
        session::gdi::reset_gdi();
        session::register_module_resources(kInstance, &sample_resources);
        session::install_resource_image_loader();
    }
    // Takes out the icon loader before the resources go, so neither outlasts the test.
    void TearDown() override {
        session::gdi::set_resource_icon_loader(nullptr);
        session::reset_resources();
    }
};

TEST_F(ResourceImages, LoadBitmap_GivesTheImagePixels) {
    // The named and the numbered bitmap are both expected to hold the same 3 by 2 picture.
    for (LPCSTR name : {static_cast<LPCSTR>("MONO"), MAKEINTRESOURCE(IDB_NUMBERED)}) {
        HBITMAP bitmap = LoadBitmap(kInstance, name);
        ASSERT_NE(bitmap, 0);
        BITMAP info{};
        ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        EXPECT_EQ(info.bmBitsPixel, 32);
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
        // The bitmap leaves the DC first, since GDI does not delete a bitmap that is still
        // selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST_F(ResourceImages, LoadIcon_KeepsTheTransparentMask) {
    // The leading space belongs to the name, while case does not matter.
    HICON icon = LoadIcon(kInstance, " vantrell");
    ASSERT_NE(icon, 0);
    session::gdi::CursorImage image;
    ASSERT_TRUE(session::gdi::cursor_image(icon, image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // A mask of 1 with pixel 0 keeps the background, so the diagonal is transparent and the other
    // two pixels are drawn.
    const BYTE mask[] = {1, 0, 0, 1};
    const std::uint32_t pixels[] = {0, 0x0000FF, 0x008000, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.and_mask[i], mask[i]) << i;
        EXPECT_EQ(image.xor_pixels[i], pixels[i]) << i;
    }
}

// Repeated loads share one handle, whatever the case of the name.
TEST_F(ResourceImages, LoadIcon_AgainAnswersTheSameHandleUntilItIsDestroyed) {
    HICON icon = LoadIcon(kInstance, " VANTRELL");
    ASSERT_NE(icon, 0);
    EXPECT_EQ(LoadIcon(kInstance, " VANTRELL"), icon);
    HCURSOR cursor = LoadCursor(kInstance, "HAND");
    EXPECT_EQ(LoadCursor(kInstance, "hand"), cursor);
    EXPECT_NE(cursor, icon);

    ASSERT_TRUE(DestroyIcon(icon));
    // The loader must not answer with the destroyed handle. The test reads the image instead of
    // comparing handles, because a new icon could get the same number.
    HICON again = LoadIcon(kInstance, " VANTRELL");
    session::gdi::CursorImage image;
    ASSERT_TRUE(session::gdi::cursor_image(again, image));
    EXPECT_EQ(image.width, 2);
}

// The coordinates 1 and 2 differ and are not zero, so a swapped or defaulted hot spot would show.
TEST_F(ResourceImages, LoadCursor_TakesTheHotSpotFromTheImage) {
    HCURSOR cursor = LoadCursor(kInstance, "HAND");
    ASSERT_NE(cursor, 0);
    session::gdi::CursorImage image;
    ASSERT_TRUE(session::gdi::cursor_image(cursor, image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.hotspot.x, 1);
    EXPECT_EQ(image.hotspot.y, 2);
}

TEST_F(ResourceImages, MissingOrMistypedImages_AnswerNull) {
    EXPECT_EQ(LoadBitmap(kInstance, "NOSUCH"), 0);
    EXPECT_EQ(LoadBitmap(kInstance, "HAND"), 0);  // a cursor, not a bitmap
    EXPECT_EQ(LoadBitmap(0, "MONO"), 0);
    EXPECT_EQ(LoadBitmap(kInstance, nullptr), 0);
    EXPECT_EQ(LoadIcon(kInstance, "HAND"), 0);
    // The reverse mix-up: an icon's name asked for as a cursor.
    EXPECT_EQ(LoadCursor(kInstance, " VANTRELL"), 0);
    EXPECT_EQ(LoadIcon(0x0999, " VANTRELL"), 0);  // an instance without resources
}

}  // namespace
