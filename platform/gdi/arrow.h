// Arrow glyphs for scroll bars and menus: solid triangles drawn row by row, so that arrows in
// opposite directions are exact mirror images.
#pragma once

#include "win16/types.h"

namespace session::gdi {

enum class ArrowDirection { Up, Down, Left, Right };

// A triangle pointing `direction` with its one-pixel tip at `tip` (logical coordinates): the
// k-th row (or column) behind the tip spans 2k + 1 pixels, for k = 0 .. depth.
void draw_arrow(HDC hdc, POINT tip, int depth, ArrowDirection direction, COLORREF color);

}  // namespace session::gdi
