// Bitmap creation shared by the Bitmap calls, icons and the resource loader.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/objects.h"

namespace session::gdi {

// A new bitmap: monochrome when `bits_pixel` is 1, else 32-bit colour; pixels are taken from
// `pixels` (0x00RRGGBB, width x height) when given, else black. 0 when no handle is left.
HBITMAP new_bitmap(int width, int height, int bits_pixel, const std::uint32_t* pixels);

// Unpacks word-aligned, most-significant-bit-first monochrome rows (1 = white).
std::vector<std::uint32_t> unpack_mono(int width, int height, const void* bits);

}  // namespace session::gdi
