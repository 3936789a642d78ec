// Reading one ANSI character's mono image from a FreeType face, with stand-ins for the code
// page 1252 characters an ISO 8859-1 font does not have.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "gdi/glyph.h"
#include "kernel/codepage.h"

namespace session::gdi {

namespace {

// Maps an ANSI character to Unicode, finds a glyph for it in the face and copies the rendered
// one-bit image out as one byte per pixel. The search goes from the character itself to its plain
// look-alike, where 0 means there is none, and last to '?'. The result owns its pixels, because
// the face's glyph slot is overwritten by the next load.
unsigned latin1_stand_in(unsigned u) {
    switch (u) {
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x2039:
        case 0x203A:
            return '\'';
        case 0x201C:
        case 0x201D:
        case 0x201E:
            return '"';
        case 0x2013:
        case 0x2014:
            return '-';
        case 0x2022:
            return 0xB7;
        case 0x02DC:
            return '~';
        case 0x02C6:
            return '^';
        case 0x0160:
            return 'S';
        case 0x0161:
            return 's';
        case 0x017D:
            return 'Z';
        case 0x017E:
            return 'z';
        case 0x0178:
            return 'Y';
        default:
            return 0;
    }
}

}  // namespace

Glyph load_ft_glyph(FT_Face face, BYTE ch) {
    Glyph g;
    unsigned u = unsigned(ansi_to_unicode(ch));
    FT_UInt index = FT_Get_Char_Index(face, u);
    if (index == 0 && latin1_stand_in(u)) index = FT_Get_Char_Index(face, latin1_stand_in(u));
    if (index == 0) index = FT_Get_Char_Index(face, '?');
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    // FreeType gives the advance in 1/64 pixel; adding 32 before the shift rounds to the nearest
    // pixel, so 480 (7.5 pixels) becomes 512 >> 6 = 8.
    g.advance = int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    g.bits.assign(std::size_t(g.width * g.rows), 0);
    const FT_Bitmap& bm = slot->bitmap;
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            // Mono rows hold eight pixels a byte, leftmost in the top bit: x = 10 reads byte 1
            // shifted right by 5. Other modes are read as one byte per pixel.
            bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1)
                                                           : row[x] >= 128;
            g.bits[std::size_t(y * g.width + x)] = ink ? 1 : 0;
        }
    }
    return g;
}

}  // namespace session::gdi
