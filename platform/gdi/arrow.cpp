// Arrow glyphs: one fill per row of the triangle, in a solid colour.
#include "gdi/arrow.h"

#include "gdi/draw.h"

namespace session::gdi {

void draw_arrow(HDC hdc, POINT tip, int depth, ArrowDirection direction, COLORREF color) {
    DCObject* dc = find_dc(hdc);
    // A negative depth draws nothing, while depth 0 still draws the tip.
    if (!dc || depth < 0) return;
    Pattern ink = solid_pattern(pixel_of(color, canvas_of(*dc).mono));
    for (int k = 0; k <= depth; ++k) {
        RECT row{};
        switch (direction) {
            case ArrowDirection::Up:
                // Right and bottom edges are exclusive, hence the + 1. With the tip at (10, 5) and
                // k = 2 the row is {8, 7, 13, 8}: five pixels wide and one high.
                row = RECT{tip.x - k, tip.y + k, tip.x + k + 1, tip.y + k + 1};
                break;
            case ArrowDirection::Down:
                row = RECT{tip.x - k, tip.y - k, tip.x + k + 1, tip.y - k + 1};
                break;
            case ArrowDirection::Left:
                // Sideways arrows swap the axes: each step fills a column one pixel wide and 2k +
                // 1 high.
                row = RECT{tip.x + k, tip.y - k, tip.x + k + 1, tip.y + k + 1};
                break;
            case ArrowDirection::Right:
                row = RECT{tip.x - k, tip.y - k, tip.x - k + 1, tip.y + k + 1};
                break;
        }
        fill_logical(*dc, row, ink, kPatCopy);
    }
}

}  // namespace session::gdi
