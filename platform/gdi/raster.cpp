// Raster operations over clipped rectangles: brushes made into patterns, the generic loop of
// every ternary code, and the row kernels that the common cases take instead.
#include "gdi/raster.h"

#include <algorithm>
#include <vector>

#include "gdi/raster_rows.h"

namespace session::gdi {

namespace {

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
            p.image = std::make_unique<Pattern::Image>();
            Pattern::Image& image = *p.image;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool line = (kHatches[style][y] >> (7 - x)) & 1;
                    image.pixels[std::size_t(y * 8 + x)] = line ? fg : bg;
                    image.opaque[std::size_t(y * 8 + x)] = line;
                }
            return p;
        }
        case BS_PATTERN:
        case BS_DIBPATTERN: {
            p.solid = false;
            p.image = std::make_unique<Pattern::Image>();
            Pattern::Image& image = *p.image;
            std::uint32_t fg = pixel_of(dc.state.text_color, mono);
            std::uint32_t bg = pixel_of(dc.state.bk_color, mono);
            for (std::size_t i = 0; i < b->pattern.size(); ++i) {
                std::uint32_t v = b->pattern[i];
                if (b->pattern_mono)
                    image.pixels[i] = v ? bg : fg;
                else
                    image.pixels[i] = mono ? pixel_of(color_of(v), true) : v;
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

namespace {

RasterPaths& chosen_paths() {
    static RasterPaths paths = RasterPaths::Fast;
    return paths;
}

// The boxes of a clip region inside the destination rectangle and the canvas, visited in
// place: nothing is copied however large the region.
class ClippedBoxes {
  public:
    ClippedBoxes(const Canvas& canvas, const Region& clip, const RECT& dest)
        : clip_(clip),
          bounds_{std::max(dest.left, 0), std::max(dest.top, 0), std::min(dest.right, canvas.width),
                  std::min(dest.bottom, canvas.height)} {}
    template <class Visit>
    void each(Visit visit) const {
        if (bounds_.left < bounds_.right && bounds_.top < bounds_.bottom)
            for_each_box(clip_, bounds_, visit);
    }

  private:
    const Region& clip_;
    RECT bounds_;
};

const std::uint32_t* source_at(const SourceView* source, const RECT& dest, int x, int y) {
    if (!source) return nullptr;
    return source->pixels + std::size_t(y - dest.top) * std::size_t(source->stride) +
           (x - dest.left);
}

// Eight rows of `value(pattern pixel index)` laid out so that any run of up to `width` pixels
// starting anywhere is one stretch of a row: element k lies where (x - org.x) & 7 == k & 7.
class PeriodicRows {
  public:
    template <class Value>
    PeriodicRows(const Pattern& pattern, int width, Value value)
        : org_(pattern.org), span_(width + 8), rows_(std::size_t(span_) * 8) {
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < span_; ++k)
                rows_[std::size_t(r * span_ + k)] = value(r * 8 + (k & 7));
    }
    const std::uint32_t* at(int x, int y) const {
        return &rows_[std::size_t(((y - org_.y) & 7) * span_ + ((x - org_.x) & 7))];
    }

  private:
    POINT org_;
    int span_;
    std::vector<std::uint32_t> rows_;
};

// The generic loop: the pattern pixel by pixel, a missing source as zeros, and masked patterns
// through a scratch row so that only their opaque pixels change.
void generic_rect(Canvas& canvas, const ClippedBoxes& boxes, const RECT& dest, BYTE code,
                  const Pattern* pattern, const SourceView* source) {
    RowFn fn = generic_row(code);
    int width = dest.right - dest.left;
    std::vector<std::uint32_t> zeros;
    std::vector<std::uint32_t> pat_row(std::size_t(width), pattern ? pattern->color : 0);
    std::vector<std::uint32_t> result;
    bool masked = pattern && pattern->masked && rop_uses_pattern(code);
    if (!source) zeros.assign(std::size_t(width), 0);
    if (masked) result.resize(std::size_t(width));
    boxes.each([&](const RECT& box) {
        int n = box.right - box.left;
        for (int y = box.top; y < box.bottom; ++y) {
            std::uint32_t* d = &canvas.at(box.left, y);
            const std::uint32_t* s = source ? source_at(source, dest, box.left, y) : zeros.data();
            if (pattern && !pattern->solid)
                for (int i = 0; i < n; ++i) pat_row[std::size_t(i)] = pattern->at(box.left + i, y);
            if (!masked) {
                fn(d, s, pat_row.data(), n);
                continue;
            }
            std::copy(d, d + n, result.begin());
            fn(result.data(), s, pat_row.data(), n);
            for (int i = 0; i < n; ++i)
                if (pattern->image->opaque[std::size_t(pattern->index(box.left + i, y))])
                    d[i] = result[std::size_t(i)];
        }
    });
}

// One colour along every row (a solid brush, or a code that ignores the pattern): the code
// reduces to masks once for the whole rectangle.
void uniform_rect(Canvas& canvas, const ClippedBoxes& boxes, const RECT& dest, BYTE code,
                  std::uint32_t pattern, const SourceView* source) {
    MaskedRop op = reduce_rop(code, pattern);
    boxes.each([&](const RECT& box) {
        PixelBlock block{&canvas.at(box.left, box.top), canvas.width, box.right - box.left,
                         box.bottom - box.top};
        masked_rop_block(block, source_at(source, dest, box.left, box.top),
                         source ? source->stride : 0, op);
    });
}

// A patterned brush without source: each of the 64 pattern pixels reduces the code to masks
// (transparent hatch gaps to "keep"), laid out as rows.
void pattern_rect(Canvas& canvas, const ClippedBoxes& boxes, const RECT& dest, BYTE code,
                  const Pattern& pattern) {
    std::array<MaskedRop, 64> ops;
    for (std::size_t i = 0; i < 64; ++i) {
        if (pattern.masked && !pattern.image->opaque[i]) {
            ops[i].and_x = 0xFFFFFFFFu;
            continue;
        }
        ops[i] = reduce_rop(code, pattern.image->pixels[i]);
    }
    int width = dest.right - dest.left;
    PeriodicRows and_rows(pattern, width, [&](int i) { return ops[std::size_t(i)].and_x; });
    PeriodicRows xor_rows(pattern, width, [&](int i) { return ops[std::size_t(i)].xor_x; });
    boxes.each([&](const RECT& box) {
        for (int y = box.top; y < box.bottom; ++y)
            and_xor_row(&canvas.at(box.left, y), and_rows.at(box.left, y), xor_rows.at(box.left, y),
                        box.right - box.left);
    });
}

// A patterned brush with a source: the generic loop of the code, fed whole pattern rows.
void pattern_source_rect(Canvas& canvas, const ClippedBoxes& boxes, const RECT& dest, BYTE code,
                         const Pattern& pattern, const SourceView& source) {
    RowFn fn = generic_row(code);
    PeriodicRows rows(pattern, dest.right - dest.left,
                      [&](int i) { return pattern.image->pixels[std::size_t(i)]; });
    boxes.each([&](const RECT& box) {
        for (int y = box.top; y < box.bottom; ++y)
            fn(&canvas.at(box.left, y), source_at(&source, dest, box.left, y), rows.at(box.left, y),
               box.right - box.left);
    });
}

}  // namespace

void set_raster_paths(RasterPaths paths) {
    chosen_paths() = paths;
}

RasterPaths raster_paths() {
    return chosen_paths();
}

void raster_rect(Canvas& canvas, const Region& clip, const RECT& dest, BYTE code,
                 const Pattern* pattern, const SourceView* source) {
    if (!canvas.pixels || dest.right <= dest.left || dest.bottom <= dest.top) return;
    bool uses_pattern = rop_uses_pattern(code);
    if (pattern && pattern->null && uses_pattern) return;
    ClippedBoxes boxes(canvas, clip, dest);
    if (raster_paths() == RasterPaths::GenericOnly) {
        generic_rect(canvas, boxes, dest, code, pattern, source);
        return;
    }
    if (!pattern || pattern->solid || !uses_pattern)
        uniform_rect(canvas, boxes, dest, code, pattern ? pattern->color : 0, source);
    else if (!source)
        pattern_rect(canvas, boxes, dest, code, *pattern);
    else if (!pattern->masked)
        pattern_source_rect(canvas, boxes, dest, code, *pattern, *source);
    else
        generic_rect(canvas, boxes, dest, code, pattern, source);
}

void raster_pixel(Canvas& canvas, const Region& clip, int x, int y, std::uint32_t pen, int rop2) {
    if (!canvas.pixels || x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    if (!pixman_region32_contains_point(const_cast<pixman_region32_t*>(clip.get()), x, y, nullptr))
        return;
    std::uint32_t zero = 0;
    generic_row(rop2_as_rop3(rop2))(&canvas.at(x, y), &zero, &pen, 1);
}

}  // namespace session::gdi
