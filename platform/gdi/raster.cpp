// The raster operation loops: one row function per ternary code, generated at compile time
// from the code's truth table (bit P*4 + S*2 + D of the code is the result for P, S, D).
#include "gdi/raster.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace session::gdi {

namespace {

template <unsigned R>
inline std::uint32_t apply(std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t r = 0;
    if constexpr ((R & 0x01) != 0) r |= ~p & ~s & ~d;
    if constexpr ((R & 0x02) != 0) r |= ~p & ~s & d;
    if constexpr ((R & 0x04) != 0) r |= ~p & s & ~d;
    if constexpr ((R & 0x08) != 0) r |= ~p & s & d;
    if constexpr ((R & 0x10) != 0) r |= p & ~s & ~d;
    if constexpr ((R & 0x20) != 0) r |= p & ~s & d;
    if constexpr ((R & 0x40) != 0) r |= p & s & ~d;
    if constexpr ((R & 0x80) != 0) r |= p & s & d;
    return r & 0x00FFFFFFu;
}

using RowFn = void (*)(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, int n);

template <unsigned R>
void row(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, int n) {
    for (int i = 0; i < n; ++i) d[i] = apply<R>(p[i], s[i], d[i]);
}

template <std::size_t... I>
constexpr std::array<RowFn, 256> make_rows(std::index_sequence<I...>) {
    return {&row<unsigned(I)>...};
}

constexpr std::array<RowFn, 256> kRows = make_rows(std::make_index_sequence<256>{});

// Hatch lines of the six hatch styles, one byte per row (bit 7 = leftmost pixel).
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

}  // namespace

Pattern solid_pattern(std::uint32_t pixel) {
    Pattern p;
    p.color = pixel;
    return p;
}

Pattern realize_brush(DCObject& dc, HBRUSH brush, bool mono) {
    Pattern p;
    BrushObject* b = lookup<BrushObject>(brush);
    if (!b || b->log.lbStyle == BS_NULL) {
        p.null = true;
        return p;
    }
    p.org = dc.state.brush_org;
    switch (b->log.lbStyle) {
        case BS_HATCHED: {
            int style = b->log.lbHatch >= 0 && b->log.lbHatch <= HS_DIAGCROSS ? b->log.lbHatch : 0;
            std::uint32_t fg = pixel_of(b->log.lbColor, mono);
            std::uint32_t bg = pixel_of(dc.state.bk_color, mono);
            p.solid = false;
            p.masked = dc.state.bk_mode == TRANSPARENT;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool line = (kHatches[style][y] >> (7 - x)) & 1;
                    p.pixels[std::size_t(y * 8 + x)] = line ? fg : bg;
                    p.opaque[std::size_t(y * 8 + x)] = line;
                }
            return p;
        }
        case BS_PATTERN:
        case BS_DIBPATTERN: {
            p.solid = false;
            std::uint32_t fg = pixel_of(dc.state.text_color, mono);
            std::uint32_t bg = pixel_of(dc.state.bk_color, mono);
            for (std::size_t i = 0; i < 64; ++i) {
                std::uint32_t v = b->pattern[i];
                if (b->pattern_mono)
                    p.pixels[i] = v ? bg : fg;
                else
                    p.pixels[i] = mono ? pixel_of(color_of(v), true) : v;
            }
            return p;
        }
        default:
            p.color = pixel_of(b->log.lbColor, mono);
            return p;
    }
}

BYTE rop2_as_rop3(int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
    unsigned table = unsigned(rop2 - 1);  // bit P*2 + D
    BYTE code = 0;
    for (unsigned i = 0; i < 8; ++i) {
        unsigned pbit = (i >> 2) & 1, dbit = i & 1;
        if ((table >> (pbit * 2 + dbit)) & 1) code = BYTE(code | (1u << i));
    }
    return code;
}

void raster_rect(Canvas& canvas, const Region& clip, const RECT& dest, BYTE code,
                 const Pattern* pattern, const SourceView* source) {
    if (!canvas.pixels || dest.right <= dest.left || dest.bottom <= dest.top) return;
    if (pattern && pattern->null && rop_uses_pattern(code)) return;
    Region area = clip;
    area.intersect_rect(dest);
    int n_rects = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(area.get(), &n_rects);
    RowFn fn = kRows[code];
    int width = dest.right - dest.left;
    std::vector<std::uint32_t> zeros;
    std::vector<std::uint32_t> pat_row(std::size_t(width), pattern ? pattern->color : 0);
    std::vector<std::uint32_t> result;
    bool masked = pattern && pattern->masked;
    if (!source) zeros.assign(std::size_t(width), 0);
    if (masked) result.resize(std::size_t(width));
    for (int b = 0; b < n_rects; ++b) {
        const pixman_box32_t& box = boxes[b];
        int n = box.x2 - box.x1;
        for (int y = box.y1; y < box.y2; ++y) {
            std::uint32_t* d = &canvas.at(box.x1, y);
            const std::uint32_t* s =
                source ? source->pixels + std::size_t(y - dest.top) * std::size_t(source->stride) +
                             (box.x1 - dest.left)
                       : zeros.data();
            if (pattern && !pattern->solid)
                for (int i = 0; i < n; ++i) pat_row[std::size_t(i)] = pattern->at(box.x1 + i, y);
            if (!masked) {
                if (code == 0xCC)  // SRCCOPY, the common case
                    std::copy(s, s + n, d);
                else
                    fn(d, s, pat_row.data(), n);
                continue;
            }
            std::copy(d, d + n, result.begin());
            fn(result.data(), s, pat_row.data(), n);
            for (int i = 0; i < n; ++i)
                if (pattern->opaque[std::size_t(pattern->index(box.x1 + i, y))])
                    d[i] = result[std::size_t(i)];
        }
    }
}

void raster_pixel(Canvas& canvas, const Region& clip, int x, int y, std::uint32_t pen, int rop2) {
    if (!canvas.pixels || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    if (!pixman_region32_contains_point(const_cast<pixman_region32_t*>(clip.get()), x, y, nullptr))
        return;
    std::uint32_t zero = 0;
    kRows[rop2_as_rop3(rop2)](&canvas.at(x, y), &zero, &pen, 1);
}

}  // namespace session::gdi
