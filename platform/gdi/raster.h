// Raster operations: the 256 ternary codes (blits and brushes) and the 16 binary codes (pens)
// as our own loops over canvas rows, clipped to a region.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gdi/dc.h"

namespace session::gdi {

// A brush made ready for one DC: 8 x 8 pixels in the canvas's format, aligned to `org`
// (surface coordinates). Hatches drawn with a transparent background leave their gaps alone.
struct Pattern {
    // The 64 pixels of a patterned brush, held apart: solid brushes have none, so a fill's
    // pattern is a few words to set up.
    struct Image {
        std::array<std::uint32_t, 64> pixels{};
        std::array<bool, 64> opaque{};
    };
    bool null = false;
    bool solid = true;
    std::uint32_t color = 0;
    bool masked = false;
    std::unique_ptr<Image> image;
    POINT org{0, 0};

    int index(int x, int y) const { return ((y - org.y) & 7) * 8 + ((x - org.x) & 7); }
    std::uint32_t at(int x, int y) const {
        return solid ? color : image->pixels[std::size_t(index(x, y))];
    }
};

Pattern realize_brush(DCObject& dc, HBRUSH brush, bool mono);
Pattern solid_pattern(std::uint32_t pixel);

// The ternary code of a ROP3 value (bits 16..23) and which operands it reads.
inline BYTE rop3_code(DWORD rop) {
    return BYTE((rop >> 16) & 0xFF);
}
inline bool rop_uses_source(BYTE code) {
    return ((code ^ (code >> 2)) & 0x33) != 0;
}
inline bool rop_uses_pattern(BYTE code) {
    return ((code ^ (code >> 4)) & 0x0F) != 0;
}
// The ternary code that applies a binary pen code with the pen as pattern.
BYTE rop2_as_rop3(int rop2);

// Pixels of a source already converted to the destination's format: `pixels[0]` lies at the
// destination rectangle's top-left; rows are `stride` apart.
struct SourceView {
    const std::uint32_t* pixels = nullptr;
    int stride = 0;
};

// Applies `code` to every pixel of `dest` (surface coordinates) inside `clip` and the canvas. A
// transparent hatch changes only the pixels of its lines, and only codes that read the pattern see
// it.
void raster_rect(Canvas& canvas, const Region& clip, const RECT& dest, BYTE code,
                 const Pattern* pattern, const SourceView* source);

// Common cases take row kernels, and blits read sources in place where they can; both must
// match the generic loop over copied sources bit for bit, and tests hold them to it by running
// the same drawing both ways.
enum class RasterPaths { Fast, GenericOnly };
void set_raster_paths(RasterPaths paths);
RasterPaths raster_paths();

// One pixel with a binary code, if it lies inside `clip`.
void raster_pixel(Canvas& canvas, const Region& clip, int x, int y, std::uint32_t pen, int rop2);

}  // namespace session::gdi
