// Helpers shared by the drawing calls: filling logical rectangles with a brush and a raster
// code, and the current pen and brush of a DC.
#pragma once

#include "gdi/raster.h"

namespace session::gdi {

// Fills a rectangle given in logical coordinates, clipped to the DC.
void fill_logical(DCObject& dc, const RECT& rc, const Pattern& pattern, BYTE code);
// Fills a rectangle given in surface coordinates, clipped to the DC.
void fill_surface(DCObject& dc, const RECT& rc, const Pattern& pattern, BYTE code);

// The selected objects, falling back to the defaults when one was deleted meanwhile.
const LOGPEN& current_pen(const DCObject& dc);
HBRUSH current_brush(const DCObject& dc);

inline constexpr BYTE kPatCopy = 0xF0;
inline constexpr BYTE kDstInvert = 0x55;

}  // namespace session::gdi
