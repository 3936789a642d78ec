// The fixed font table: the raster faces with their sizes and metrics, and the TrueType
// faces, with the font files they are drawn from. Metrics come from this table, never from
// the files, so layouts are the same on every machine.
#pragma once

#include <span>

#include "win16/gdi.h"

namespace session::gdi {

struct RasterEntry {
    const char* face;
    int points;
    int weight;
    int italic;
    int pitch_family;
    const char* file;  // under kRasterFontDir; nullptr for the built-in font
    int height;
    int ascent;
    int internal_leading;
    int ave_width;
    int max_width;
};

struct TrueTypeFace {
    const char* face;
    int pitch_family;
    const char* files[4];  // regular, bold, italic, bold italic; under kTrueTypeDir
};

inline constexpr const char* kRasterFontDir = "/usr/share/fonts/X11/";
inline constexpr const char* kTrueTypeDir = "/usr/share/fonts/truetype/dejavu/";

std::span<const RasterEntry> raster_fonts();
std::span<const TrueTypeFace> truetype_faces();

}  // namespace session::gdi
