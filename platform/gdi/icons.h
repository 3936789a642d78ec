// Icons and cursors for the rest of the session: making them from decoded pixels (resources),
// the loader that LoadIcon/LoadCursor use for a module's own resources, and the cursor image
// the front-end draws on top of the framebuffer.
#pragma once

#include <cstdint>

#include "gdi/screen.h"
#include "win16/gdi.h"

namespace session::gdi {

// `xor_pixels` are 0x00RRGGBB, `and_mask` one byte per pixel (1 = keep the screen); both
// width x height, row-major. Answer 0 when no handle is left or an argument is invalid.
HICON create_icon_from_pixels(int width, int height, const std::uint32_t* xor_pixels,
                              const BYTE* and_mask);
HCURSOR create_cursor_from_pixels(int width, int height, const std::uint32_t* xor_pixels,
                                  const BYTE* and_mask, POINT hotspot);
// A bitmap from 0x00RRGGBB pixels; monochrome bitmaps take non-black pixels as white.
HBITMAP create_bitmap_from_pixels(int width, int height, const std::uint32_t* pixels,
                                  bool monochrome);

// Loads a module's icon or cursor resource (LoadIcon/LoadCursor with an instance); answers 0
// when there is none. Until one is registered those calls fail.
using ResourceIconLoader = WORD (*)(HINSTANCE instance, LPCSTR name, bool cursor);
void set_resource_icon_loader(ResourceIconLoader loader);

struct CursorImage {
    int width = 0;
    int height = 0;
    POINT hotspot{0, 0};
    const BYTE* and_mask = nullptr;
    const std::uint32_t* xor_pixels = nullptr;
};
// The image of an icon or cursor; false for an invalid handle.
bool cursor_image(HCURSOR cursor, CursorImage& out);
// Draws a cursor with its hot spot at `pos` onto `target` (a copy of the screen the front-end
// shows): AND with the mask, then XOR with the image.
void draw_cursor(Surface& target, HCURSOR cursor, POINT pos);

}  // namespace session::gdi
