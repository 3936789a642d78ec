// A module's image resources as GDI objects: LoadBitmap, and the loader that LoadIcon and
// LoadCursor use for an instance's own icons and cursors.
#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "gdi/icons.h"
#include "kernel/resource.h"
#include "kernel/resource_formats.h"
#include "user/window_state.h"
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

// Whether a handle still holds this image: the GDI may have been reset, or the program may
// have destroyed the icon, since it was made.
bool holds_image(WORD handle, const session::PixelImage& image) {
    session::gdi::CursorImage held;
    if (!session::gdi::cursor_image(handle, held)) return false;
    return held.width == image.width && held.height == image.height &&
           held.hotspot.x == image.hot_spot.x && held.hotspot.y == image.hot_spot.y &&
           std::equal(image.pixels.begin(), image.pixels.end(), held.xor_pixels) &&
           std::equal(image.mask.begin(), image.mask.end(), held.and_mask);
}

// As in Windows, loading an instance's icon or cursor again answers the same handle, so
// controls that load one for every dialog do not use up the handle table.
WORD load_icon_or_cursor(HINSTANCE instance, LPCSTR name, bool cursor) {
    static std::mutex lock;
    static std::map<std::tuple<HINSTANCE, HRSRC, bool>, WORD> loaded;
    LPCSTR type = cursor ? RT_CURSOR : RT_ICON;
    session::PixelImage image;
    if (!read_image(instance, name, type, &image)) return 0;
    std::lock_guard guard(lock);
    WORD& handle = loaded[{instance, FindResource(instance, name, type), cursor}];
    if (handle && holds_image(handle, image)) return handle;
    if (cursor)
        handle = session::gdi::create_cursor_from_pixels(
            image.width, image.height, image.pixels.data(), image.mask.data(), image.hot_spot);
    else
        handle = session::gdi::create_icon_from_pixels(image.width, image.height,
                                                       image.pixels.data(), image.mask.data());
    return handle;
}

// The maker of the system's own bitmaps (the window layer draws them in its look).
using SystemBitmapMaker = HBITMAP (*)(UINT id);
SystemBitmapMaker& system_bitmap_maker() {
    static SystemBitmapMaker maker = nullptr;
    return maker;
}

}  // namespace

void session::user::set_system_bitmap_maker(HBITMAP (*maker)(UINT id)) {
    system_bitmap_maker() = maker;
}

void session::install_resource_image_loader() {
    gdi::set_resource_icon_loader(load_icon_or_cursor);
}

HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap) {
    if (lpszBitmap == nullptr) return 0;
    if (hinst == 0) {
        SystemBitmapMaker make = system_bitmap_maker();
        return make && IS_INTRESOURCE(lpszBitmap) ? make(UINT(std::uintptr_t(lpszBitmap))) : 0;
    }
    session::PixelImage image;
    if (!read_image(hinst, lpszBitmap, RT_BITMAP, &image)) return 0;
    return session::gdi::create_bitmap_from_pixels(image.width, image.height, image.pixels.data(),
                                                   false);
}
