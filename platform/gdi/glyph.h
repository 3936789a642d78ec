// One character's mono image as text drawing uses it, and its reading from a FreeType face
// (used at run time for TrueType faces and at build time to pack the raster faces).
#pragma once

#include <vector>

#include "win16/types.h"

typedef struct FT_FaceRec_* FT_Face;

namespace session::gdi {

struct Glyph {
    int advance = 0;
    int left = 0;  // x of the image relative to the pen position
    int top = 0;   // rows of the image above the baseline
    int width = 0;
    int rows = 0;
    std::vector<BYTE> bits;  // width x rows, 1 = ink
};

// The glyph of an ANSI character in `face` at its selected size; a character the face lacks
// shows a stand-in or '?'. An empty glyph when FreeType cannot render it.
Glyph load_ft_glyph(FT_Face face, BYTE ch);

}  // namespace session::gdi
