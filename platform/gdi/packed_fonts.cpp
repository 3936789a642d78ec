// Unpacking a glyph of a packed raster face.
#include "gdi/packed_fonts.h"

namespace session::gdi {

// Turns one character's packed entry into a Glyph, reading its bits in one run across byte and row
// borders: bit 13 is byte 1 shifted right by 2.
Glyph unpack_glyph(const PackedFace& face, BYTE ch) {
    const PackedGlyph& p = face.glyphs[ch];
    Glyph g;
    g.advance = p.advance;
    g.left = p.left;
    g.top = p.top;
    g.width = p.width;
    g.rows = p.rows;
    g.bits.resize(std::size_t(g.width) * std::size_t(g.rows));
    for (std::size_t i = 0; i < g.bits.size(); ++i) {
        std::size_t bit = p.offset + i;
        g.bits[i] = (face.bits[bit / 8] >> (7 - bit % 8)) & 1;
    }
    return g;
}

}  // namespace session::gdi
