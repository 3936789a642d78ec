// The raster faces' glyphs, read from their compressed font files once at build time and
// compiled in, so a start decompresses and parses no font file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gdi/glyph.h"

namespace session::gdi {

struct PackedGlyph {
    std::int16_t advance, left, top;
    std::uint8_t width, rows;
    std::uint32_t offset;  // first bit of its image in the face's bits, rows one after another
};

struct PackedFace {
    const char* file;           // as the font table names it
    const PackedGlyph* glyphs;  // 256, by ANSI character
    const std::uint8_t* bits;   // most significant bit first
};

// The packed glyphs of the font table's raster entry `index`; nullptr when its font file was
// missing at build time (the file is then looked for at run time).
const PackedFace* packed_raster_face(std::size_t index);

Glyph unpack_glyph(const PackedFace& face, BYTE ch);

}  // namespace session::gdi
