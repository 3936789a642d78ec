// Icons and cursors: creating and destroying them, DrawIcon, the system cursors and icons
// behind LoadCursor/LoadIcon, and the cursor image for the front-end.
#include "gdi/icons.h"

#include <map>

#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/raster_rows.h"
#include "gdi/system_art.h"

namespace session::gdi {

namespace {

// Keeps icons and cursors as one kind of object in the GDI handle table, told apart by a flag, and
// draws both by ANDing the screen with a mask and XORing the image in. The creation calls end in
// make_icon, which copies the pixels, so callers keep ownership of their buffers. Loading splits
// by instance: a module's resources go to the registered loader, a null instance to system_handle,
// which builds an image on first request and remembers its handle. The two cursor calls meant for
// the front-end hold the object lock while they read.
ResourceIconLoader& resource_loader() {
    static ResourceIconLoader loader = nullptr;
    return loader;
}

HICON make_icon(int width, int height, const std::uint32_t* xor_pixels, const BYTE* and_mask,
                bool cursor, POINT hotspot, bool stock) {
    // Beyond these checks, both arrays must hold width x height elements; their length cannot be
    // tested here.
    if (width <= 0 || height <= 0 || !xor_pixels || !and_mask) return 0;
    auto icon = std::make_unique<IconObject>();
    icon->width = width;
    icon->height = height;
    icon->cursor = cursor;
    icon->hotspot = hotspot;
    icon->stock = stock;
    std::size_t n = std::size_t(width) * std::size_t(height);
    icon->xor_pixels.assign(xor_pixels, xor_pixels + n);
    for (auto& p : icon->xor_pixels) p &= 0xFFFFFFu;
    icon->and_mask.resize(n);
    icon->and_pixels.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        icon->and_mask[i] = and_mask[i] ? 1 : 0;
        // The same mask widened to a pixel value, so that DrawIcon can hand whole rows to
        // and_xor_row: 1 becomes 0xFFFFFF and keeps the screen, 0 clears it.
        icon->and_pixels[i] = and_mask[i] ? 0xFFFFFFu : 0u;
    }
    return add_object(std::move(icon));
}

// The system cursor or icon of an id, made once per boot.
WORD system_handle(WORD id, bool cursor) {
    static std::map<std::pair<WORD, bool>, WORD> made;
    // The flag belongs in the key because a cursor and an icon can share a number, as IDC_ARROW
    // and IDI_APPLICATION do.
    auto key = std::make_pair(id, cursor);
    auto it = made.find(key);
    if (it != made.end()) {
        IconObject* icon = lookup<IconObject>(it->second);
        // The table may have been reset since: the handle must still hold this image.
        if (icon && icon->system_id == id && icon->cursor == cursor) return it->second;
    }
    Art art;
    if (!(cursor ? system_cursor_art(id, art) : system_icon_art(id, art))) return 0;
    WORD h = make_icon(art.width, art.height, art.xor_pixels.data(), art.and_mask.data(), cursor,
                       art.hotspot, true);
    if (IconObject* icon = lookup<IconObject>(h)) icon->system_id = id;
    // If make_icon failed, this stores 0. Handle 0 never finds an object, so the next request
    // misses in the lookup above and tries again.
    made[key] = h;
    return h;
}

WORD load(HINSTANCE instance, LPCSTR name, bool cursor) {
    if (!name) return 0;
    if (instance) {
        ResourceIconLoader loader = resource_loader();
        return loader ? loader(instance, name, cursor) : 0;
    }
    // Without an instance the name must be a number in pointer form, as MAKEINTRESOURCE makes it;
    // a string finds nothing here.
    if (!IS_INTRESOURCE(name)) return 0;
    return system_handle(WORD(reinterpret_cast<std::uintptr_t>(name)), cursor);
}

BOOL destroy(WORD handle, bool cursor) {
    IconObject* icon = lookup<IconObject>(handle);
    // An icon handle given to DestroyCursor, or a cursor handle given to DestroyIcon, answers
    // FALSE and the object stays.
    if (!icon || icon->cursor != cursor) return FALSE;
    if (icon->stock) return TRUE;  // system images stay; destroying them is harmless
    return remove_object(handle) ? TRUE : FALSE;
}

std::vector<BYTE> mask_from_mono(int width, int height, const void* bits) {
    std::vector<std::uint32_t> px = unpack_mono(width, height, bits);
    std::vector<BYTE> mask(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) mask[i] = px[i] ? 1 : 0;
    return mask;
}

}  // namespace

HICON create_icon_from_pixels(int width, int height, const std::uint32_t* xor_pixels,
                              const BYTE* and_mask) {
    return make_icon(width, height, xor_pixels, and_mask, false, POINT{0, 0}, false);
}

HCURSOR create_cursor_from_pixels(int width, int height, const std::uint32_t* xor_pixels,
                                  const BYTE* and_mask, POINT hotspot) {
    return make_icon(width, height, xor_pixels, and_mask, true, hotspot, false);
}

HBITMAP create_bitmap_from_pixels(int width, int height, const std::uint32_t* pixels,
                                  bool monochrome) {
    if (width <= 0 || height <= 0 || !pixels) return 0;
    return new_bitmap(width, height, monochrome ? 1 : 32, pixels);
}

void set_resource_icon_loader(ResourceIconLoader loader) {
    resource_loader() = loader;
}

bool cursor_image(HCURSOR cursor, CursorImage& out) {
    auto lock = lock_objects();
    IconObject* icon = lookup<IconObject>(cursor);
    if (!icon) return false;
    // The pointers lead into the icon's own arrays, not to copies, and hold only while the object
    // exists. The lock taken above ends on return, but it is recursive, so a caller can hold it
    // across this call and its own reading.
    out = CursorImage{icon->width, icon->height, icon->hotspot, icon->and_mask.data(),
                      icon->xor_pixels.data()};
    return true;
}

void draw_cursor(Surface& target, HCURSOR cursor, POINT pos) {
    auto lock = lock_objects();
    IconObject* icon = lookup<IconObject>(cursor);
    if (!icon) return;
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            // The hot spot lands on `pos`: at (100, 50) with hot spot (4, 2), the image's first
            // pixel goes to (96, 48). Pixels that fall off the target are skipped one by one.
            int sx = pos.x - icon->hotspot.x + x, sy = pos.y - icon->hotspot.y + y;
            if (sx < 0 || sy < 0 || sx >= target.width || sy >= target.height) continue;
            std::size_t i = std::size_t(y * icon->width + x);
            std::uint32_t& d = target.pixels[std::size_t(sy * target.width + sx)];
            // Mask 0 shows the image pixel. Mask 1 with a black image pixel leaves the screen as
            // it is, and mask 1 with white inverts it.
            d = ((icon->and_mask[i] ? d : 0u) ^ icon->xor_pixels[i]) & 0xFFFFFFu;
        }
}

}  // namespace session::gdi

using namespace session::gdi;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    return load(instance, name, true);
}
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    return load(instance, name, false);
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPixel, const void* andBits,
                 const void* xorBits) {
    if (width <= 0 || height <= 0 || planes != 1 || !andBits || !xorBits) return 0;
    if (bitsPixel != 1 && bitsPixel != 32) return 0;
    std::vector<BYTE> mask = mask_from_mono(width, height, andBits);
    if (bitsPixel == 1) {
        std::vector<std::uint32_t> image = unpack_mono(width, height, xorBits);
        return create_icon_from_pixels(width, height, image.data(), mask.data());
    }
    // 32-bit pixels are taken as they lie, row after row without padding, so xorBits must hold
    // width x height values; make_icon clears their top byte.
    return create_icon_from_pixels(width, height, static_cast<const std::uint32_t*>(xorBits),
                                   mask.data());
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int width, int height,
                     const void* andBits, const void* xorBits) {
    if (width <= 0 || height <= 0 || !andBits || !xorBits) return 0;
    std::vector<BYTE> mask = mask_from_mono(width, height, andBits);
    std::vector<std::uint32_t> image = unpack_mono(width, height, xorBits);
    return create_cursor_from_pixels(width, height, image.data(), mask.data(),
                                     POINT{xHotSpot, yHotSpot});
}

BOOL DestroyIcon(HICON icon) {
    return destroy(icon, false);
}
BOOL DestroyCursor(HCURSOR cursor) {
    return destroy(cursor, true);
}

// AND with the mask, then XOR with the image, as Windows draws icons; box by box of the clip
// inside the icon, so that a clipped-out icon costs nothing.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DCObject* dc = find_dc(hdc);
    IconObject* ic = lookup<IconObject>(icon);
    if (!dc || !ic) return FALSE;
    Canvas canvas = canvas_of(*dc);
    if (!canvas.pixels) return FALSE;
    POINT at = to_surface(*dc, x, y);
    RECT bounds{at.x, at.y, at.x + ic->width, at.y + ic->height};
    Region area = effective_clip(*dc, bounds);
    std::vector<std::uint32_t> mono_image;
    const std::uint32_t* image = ic->xor_pixels.data();
    // A mono surface holds only 0 and 0xFFFFFF, so the image is converted into a copy first. The
    // AND mask already has just these two values and serves both cases.
    if (canvas.mono) {
        mono_image.resize(ic->xor_pixels.size());
        for (std::size_t k = 0; k < mono_image.size(); ++k)
            mono_image[k] = pixel_of(color_of(ic->xor_pixels[k]), true);
        image = mono_image.data();
    }
    for_each_box(area, bounds, [&](const RECT& box) {
        for (int sy = box.top; sy < box.bottom; ++sy) {
            // Index of the box's first pixel within the icon, which relies on the box lying inside
            // `bounds`. For a 32-pixel-wide icon at (10, 20), a box starting at x = 14 on row 23
            // gives 3 * 32 + 4 = 100.
            std::size_t k = std::size_t((sy - at.y) * ic->width + (box.left - at.x));
            and_xor_row(&canvas.at(box.left, sy), &ic->and_pixels[k], &image[k],
                        box.right - box.left);
        }
    });
    return TRUE;
}
