// Rectangle fills: PatBlt, FillRect, FrameRect, InvertRect and DrawFocusRect.
#include "gdi/draw.h"

namespace session::gdi {

// Fills and frames rectangles by turning a brush into a Pattern and passing it on with a raster
// code. The calls check their handles, realize the brush for the canvas's depth and go through
// fill_logical, which converts to surface coordinates, to fill_surface, which clips and writes.
// The focus rectangle goes its own way and XORs single pixels.
void fill_surface(DCObject& dc, const RECT& rc, const Pattern& pattern, BYTE code) {
    Canvas canvas = canvas_of(dc);
    DrawingClip clip(dc, rc);
    raster_rect(canvas, clip.region(), rc, code, &pattern, nullptr);
}

void fill_logical(DCObject& dc, const RECT& rc, const Pattern& pattern, BYTE code) {
    fill_surface(dc, to_surface(dc, rc), pattern, code);
}

const LOGPEN& current_pen(const DCObject& dc) {
    // The reference points into the pen object, so it must not be kept past that pen's deletion.
    if (PenObject* p = lookup<PenObject>(dc.state.pen)) return p->log;
    return lookup<PenObject>(stock_object(BLACK_PEN))->log;
}

HBRUSH current_brush(const DCObject& dc) {
    if (lookup<BrushObject>(dc.state.brush)) return dc.state.brush;
    return stock_object(WHITE_BRUSH);
}

}  // namespace session::gdi

using namespace session::gdi;

namespace {

// DrawFocusRect's dotted line: every other pixel, XORed, so a second call restores.
void dotted_frame(DCObject& dc, const RECT& rc) {
    Canvas canvas = canvas_of(dc);
    Region clip = effective_clip(dc);
    RECT r = to_surface(dc, rc);
    if (r.right <= r.left || r.bottom <= r.top) return;
    const std::uint32_t all = 0xFFFFFFu;
    auto dot = [&](int x, int y) {
        // Parity is taken from surface coordinates, so the dots run on evenly around the corners.
        if (((x + y) & 1) == 0) raster_pixel(canvas, clip, x, y, all, R2_XORPEN);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a frame one pixel high, the bottom row is the top row; a second XOR would wipe out
        // the dots just drawn.
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    // Leaves out the corner rows, which the first loop has already XORed.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    BYTE code = rop3_code(rop);
    // There is no source bitmap here, so raster codes that need one are refused.
    if (rop_uses_source(code)) return FALSE;
    Pattern pattern = realize_brush(*dc, current_brush(*dc), canvas_of(*dc).mono);
    // Negative sizes extend the other way: x 10 with width -4 fills columns 6 to 9.
    fill_logical(*dc, ordered_rect(x, y, x + width, y + height), pattern, code);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !rect || !lookup<BrushObject>(brush)) return 0;
    fill_logical(*dc, *rect, realize_brush(*dc, brush, canvas_of(*dc).mono), kPatCopy);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !rect || !lookup<BrushObject>(brush)) return 0;
    const RECT& r = *rect;
    // An empty rectangle counts as success, with nothing drawn.
    if (r.right <= r.left || r.bottom <= r.top) return 1;
    Pattern p = realize_brush(*dc, brush, canvas_of(*dc).mono);
    fill_logical(*dc, RECT{r.left, r.top, r.right, r.top + 1}, p, kPatCopy);
    fill_logical(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, kPatCopy);
    fill_logical(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, kPatCopy);
    fill_logical(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, kPatCopy);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !rect) return;
    // The code inverts the destination whatever the pattern holds, so the 0 has no effect, and a
    // second call restores the pixels.
    fill_logical(*dc, *rect, solid_pattern(0), kDstInvert);
}

void DrawFocusRect(HDC hdc, const RECT* rect) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !rect) return;
    dotted_frame(*dc, *rect);
}
