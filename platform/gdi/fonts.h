// Realized fonts: Windows font mapping from a LOGFONT to a face of the font table, the
// metrics it reports and its mono glyph images: the raster faces' packed at build time, the
// TrueType faces' rendered with FreeType on first use.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/font_table.h"
#include "gdi/glyph.h"
#include "gdi/packed_fonts.h"

namespace session::gdi {

struct RealFont {
    std::string face;
    int height = 0;
    int ascent = 0;
    int internal_leading = 0;
    int ave_width = 0;
    int max_width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    int pitch_family = 0;  // FIXED_PITCH or VARIABLE_PITCH with the family
    bool truetype = false;
    const PackedFace* packed = nullptr;  // a raster face's glyphs, packed at build time
    void* ft_face = nullptr;             // else its FreeType face; neither: the built-in font

    // The glyph of an ANSI character; characters the font lacks show the default character.
    const Glyph& glyph(BYTE ch);
    int advance(BYTE ch) { return glyph(ch).advance; }
    void fill_metrics(TEXTMETRIC& tm) const;

  private:
    std::array<std::optional<Glyph>, 256> cache_;
    Glyph load(BYTE ch) const;
};

// The font a LOGFONT maps to; the same request always answers the same font.
RealFont& realize_font(const LOGFONT& lf);
// The selected font of a DC (the system font when it was deleted) and its LOGFONT.
RealFont& dc_font(DCObject& dc);
const LOGFONT& dc_logfont(DCObject& dc);

}  // namespace session::gdi
