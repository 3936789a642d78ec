// A module's image resources as GDI objects: LoadBitmap, and the loader that LoadIcon and
// LoadCursor use for an instance's own icons and cursors.
#include "gdi/icons.h"
#include "kernel/resource.h"
#include "kernel/resource_formats.h"
#include "win16/kernel.h"
#include "win16/resource.h"

namespace {

// Reads the image resource `name` of `type`; the loaded copy is freed again before returning.
bool read_image(HINSTANCE instance, LPCSTR name, LPCSTR type, session::PixelImage* out) {
    HRSRC found = FindResource(instance, name, type);
    if (!found) return false;
    HGLOBAL memory = LoadResource(instance, found);
    if (!memory) return false;
    const void* bytes = LockResource(memory);
    bool ok = bytes && session::parse_pixel_image(bytes, SizeofResource(instance, found), out);
    if (bytes) UnlockResource(memory);
    FreeResource(memory);
    return ok;
}

WORD load_icon_or_cursor(HINSTANCE instance, LPCSTR name, bool cursor) {
    session::PixelImage image;
    if (!read_image(instance, name, cursor ? RT_CURSOR : RT_ICON, &image)) return 0;
    if (cursor)
        return session::gdi::create_cursor_from_pixels(
            image.width, image.height, image.pixels.data(), image.mask.data(), image.hot_spot);
    return session::gdi::create_icon_from_pixels(image.width, image.height, image.pixels.data(),
                                                 image.mask.data());
}

}  // namespace

void session::install_resource_image_loader() {
    gdi::set_resource_icon_loader(load_icon_or_cursor);
}

HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap) {
    // The system's own bitmaps (instance 0, OBM_*) are not offered.
    if (hinst == 0 || lpszBitmap == nullptr) return 0;
    session::PixelImage image;
    if (!read_image(hinst, lpszBitmap, RT_BITMAP, &image)) return 0;
    return session::gdi::create_bitmap_from_pixels(image.width, image.height, image.pixels.data(),
                                                   false);
}
