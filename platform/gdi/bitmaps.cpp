// Bitmaps and blits: CreateBitmap and friends, bitmap bits, SetPixel/GetPixel, BitBlt and
// StretchBlt with the Windows rules for blits between monochrome and colour.
#include "gdi/bitmaps.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "gdi/draw.h"
#include "gdi/raster_rows.h"
#include "gdi/screen.h"

namespace session::gdi {

HBITMAP new_bitmap(int width, int height, int bits_pixel, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0) {
        width = height = 1;
        bits_pixel = 1;
        pixels = nullptr;
    }
    // Far beyond any screen; refusing it keeps a wild size from exhausting memory.
    constexpr long kMaxPixels = 1L << 24;
    if (long(width) * long(height) > kMaxPixels) return 0;
    auto bm = std::make_unique<BitmapObject>();
    bm->width = width;
    bm->height = height;
    bm->bits_pixel = bits_pixel == 1 ? 1 : 32;
    std::size_t n = std::size_t(width) * std::size_t(height);
    if (pixels)
        bm->pixels.assign(pixels, pixels + n);
    else
        bm->pixels.assign(n, 0);
    if (bm->mono())
        for (auto& p : bm->pixels) p = (p & 0xFFFFFFu) != 0 ? 0xFFFFFFu : 0u;
    else
        for (auto& p : bm->pixels) p &= 0xFFFFFFu;
    return add_object(std::move(bm));
}

std::vector<std::uint32_t> unpack_mono(int width, int height, const void* bits) {
    std::vector<std::uint32_t> out(std::size_t(width) * std::size_t(height), 0);
    const BYTE* b = static_cast<const BYTE*>(bits);
    std::size_t stride = std::size_t((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((b[std::size_t(y) * stride + std::size_t(x / 8)] >> (7 - x % 8)) & 1)
                out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0xFFFFFFu;
    return out;
}

}  // namespace session::gdi

using namespace session::gdi;

namespace {

// Converts a source pixel into the destination's format: monochrome to colour through the
// destination's text (0) and background (1) colours, colour to monochrome by comparing with
// the source's background colour (equal -> 1).
struct Conversion {
    enum class Kind { Same, MonoToColor, ColorToMono } kind = Kind::Same;
    std::uint32_t fg = 0, bg = 0, src_bk = 0;

    std::uint32_t operator()(std::uint32_t v) const {
        switch (kind) {
            case Kind::MonoToColor:
                return v ? bg : fg;
            case Kind::ColorToMono:
                return v == src_bk ? 0xFFFFFFu : 0u;
            default:
                return v;
        }
    }

    // The same over a row, through the vectorised loops.
    void row(const std::uint32_t* in, std::uint32_t* out, int n) const {
        switch (kind) {
            case Kind::MonoToColor:
                select_row(in, out, n, 0u, fg, bg);
                return;
            case Kind::ColorToMono:
                select_row(in, out, n, src_bk, 0xFFFFFFu, 0u);
                return;
            default:
                std::copy(in, in + n, out);
        }
    }
};

Conversion conversion(DCObject& dest, bool dest_mono, DCObject& src, bool src_mono) {
    Conversion c;
    if (src_mono && !dest_mono) {
        c.kind = Conversion::Kind::MonoToColor;
        c.fg = pixel_of(dest.state.text_color, false);
        c.bg = pixel_of(dest.state.bk_color, false);
    } else if (!src_mono && dest_mono) {
        c.kind = Conversion::Kind::ColorToMono;
        c.src_bk = pixel_of(src.state.bk_color, false);
    }
    return c;
}

// An unscaled source: source surface = destination surface + (dx, dy).
struct Shift {
    int dx, dy;
};

// The blit shared by BitBlt and StretchBlt. `sample` is a Shift, or `sample(i, j, source)`
// answers the source pixel for destination offset (i, j) in the source's own format;
// `source_area` limits the destination to where the source has pixels (surface coordinates
// of the destination).
template <class Sample>
BOOL blit(DCObject& dest, const RECT& dest_logical, DCObject* src, const RECT& source_area,
          BYTE code, Sample sample) {
    Canvas dc = canvas_of(dest);
    if (!dc.pixels) return FALSE;
    RECT d = to_surface(dest, dest_logical);
    Region clip = effective_clip(dest, d);
    if (src) clip.intersect_rect(source_area);
    if (clip.empty()) return TRUE;
    RECT box = clip.box();
    Pattern pattern;
    if (rop_uses_pattern(code)) pattern = realize_brush(dest, current_brush(dest), dc.mono);
    if (!src) {
        raster_rect(dc, clip, box, code, &pattern, nullptr);
        return TRUE;
    }
    Canvas sc = canvas_of(*src);
    if (!sc.pixels) return FALSE;
    Conversion convert = conversion(dest, dc.mono, *src, sc.mono);
    int w = box.right - box.left, h = box.bottom - box.top;
    if constexpr (std::is_same_v<Sample, Shift>) {
        // Unscaled from another canvas without conversion: the loops read the source in place.
        if (convert.kind == Conversion::Kind::Same && sc.pixels != dc.pixels &&
            raster_paths() == RasterPaths::Fast) {
            SourceView view{&sc.at(box.left + sample.dx, box.top + sample.dy), sc.width};
            raster_rect(dc, clip, box, code, &pattern, &view);
            return TRUE;
        }
    }
    // Otherwise the source is copied first (converted, sampled), so that blits within one
    // canvas may overlap.
    std::vector<std::uint32_t> buffer(std::size_t(w) * std::size_t(h));
    for (int j = 0; j < h; ++j) {
        std::uint32_t* out = &buffer[std::size_t(j) * std::size_t(w)];
        if constexpr (std::is_same_v<Sample, Shift>) {
            // Unscaled: the clip already lies inside the source, so whole rows copy.
            const std::uint32_t* in = &sc.at(box.left + sample.dx, box.top + j + sample.dy);
            convert.row(in, out, w);
        } else {
            for (int i = 0; i < w; ++i)
                out[i] = convert(sample(box.left + i - d.left, box.top + j - d.top, sc));
        }
    }
    SourceView view{buffer.data(), w};
    raster_rect(dc, clip, box, code, &pattern, &view);
    return TRUE;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32) return 0;
    if (!bits || width == 0 || height == 0) return new_bitmap(width, height, bitsPerPixel, nullptr);
    if (bitsPerPixel == 1) {
        auto pixels = unpack_mono(width, height, bits);
        return new_bitmap(width, height, 1, pixels.data());
    }
    if (bitsPerPixel == 32)
        return new_bitmap(width, height, 32, static_cast<const std::uint32_t*>(bits));
    return new_bitmap(width, height, 32, nullptr);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
    if (!bitmap) return 0;
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

// Compatible with what the DC draws on: a memory DC holding a monochrome bitmap (as every new
// memory DC does) makes monochrome bitmaps, as on Windows.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DCObject* dc = find_dc(hdc);
    if (!dc || width < 0 || height < 0) return 0;
    bool mono = dc->dc_kind == DCKind::Memory && canvas_of(*dc).mono;
    return new_bitmap(width, height, mono ? 1 : 32, nullptr);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
    BitmapObject* bm = lookup<BitmapObject>(bitmap);
    if (!bm || !bits || count <= 0) return 0;
    int stride = bitmap_width_bytes(*bm);
    std::size_t total = std::size_t(stride) * std::size_t(bm->height);
    std::size_t n = std::min(total, std::size_t(count));
    BYTE* out = static_cast<BYTE*>(bits);
    if (!bm->mono()) {
        std::memcpy(out, bm->pixels.data(), n);
        return LONG(n);
    }
    std::vector<BYTE> packed(total, 0);
    for (int y = 0; y < bm->height; ++y)
        for (int x = 0; x < bm->width; ++x)
            if (bm->pixels[std::size_t(y * bm->width + x)])
                packed[std::size_t(y * stride + x / 8)] |= BYTE(0x80 >> (x % 8));
    std::memcpy(out, packed.data(), n);
    return LONG(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
    BitmapObject* bm = lookup<BitmapObject>(bitmap);
    if (!bm || !bits || bm->stock) return 0;
    int stride = bitmap_width_bytes(*bm);
    std::size_t total = std::size_t(stride) * std::size_t(bm->height);
    std::size_t n = std::min(total, std::size_t(count));
    if (!bm->mono()) {
        std::memcpy(bm->pixels.data(), bits, n);
        for (auto& p : bm->pixels) p &= 0xFFFFFFu;
        return LONG(n);
    }
    for (int y = 0; y < bm->height; ++y)
        for (int x = 0; x < bm->width; ++x) {
            std::size_t at = std::size_t(y * stride + x / 8);
            if (at >= n) return LONG(n);
            bool white = (static_cast<const BYTE*>(bits)[at] >> (7 - x % 8)) & 1;
            bm->pixels[std::size_t(y * bm->width + x)] = white ? 0xFFFFFFu : 0u;
        }
    return LONG(n);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0xFFFFFFFFu;
    Canvas c = canvas_of(*dc);
    POINT p = to_surface(*dc, x, y);
    if (!c.pixels || !clip_contains(*dc, p)) return 0xFFFFFFFFu;
    std::uint32_t v = pixel_of(color & 0xFFFFFFu, c.mono);
    c.at(p.x, p.y) = v;
    return color_of(v);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0xFFFFFFFFu;
    Canvas c = canvas_of(*dc);
    POINT p = to_surface(*dc, x, y);
    if (!c.pixels || !clip_contains(*dc, p)) return 0xFFFFFFFFu;
    return color_of(c.at(p.x, p.y));
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    DCObject* d = find_dc(dest);
    if (!d) return FALSE;
    BYTE code = rop3_code(rop);
    DCObject* s = nullptr;
    if (rop_uses_source(code)) {
        s = find_dc(src);
        if (!s) return FALSE;
    }
    RECT r = ordered_rect(x, y, x + width, y + height);
    POINT s0 = s ? to_surface(*s, xSrc, ySrc) : POINT{0, 0};
    POINT d0 = to_surface(*d, r.left, r.top);
    RECT area{};
    if (s) {
        Canvas sc = canvas_of(*s);
        area = RECT{d0.x - s0.x, d0.y - s0.y, d0.x - s0.x + sc.width, d0.y - s0.y + sc.height};
    }
    return blit(*d, r, s, area, code, Shift{s0.x - d0.x, s0.y - d0.y});
}

// Source pixels [a, b) of a span that destination pixel k of n stretches over (at least one).
struct SourceSpan {
    int first, last;
};
SourceSpan span_of(int k, int n, int source_size, bool flip) {
    int a = int(long(k) * source_size / n), b = int(long(k + 1) * source_size / n);
    if (b <= a) b = a + 1;
    if (flip) return SourceSpan{source_size - b, source_size - a};
    return SourceSpan{a, b};
}

// Stretching: COLORONCOLOR takes one pixel per destination pixel; when shrinking,
// BLACKONWHITE ANDs the pixels it drops into the one it keeps (black survives on white) and
// WHITEONBLACK ORs them. Negative sizes mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    if (width == srcWidth && height == srcHeight)
        return BitBlt(dest, x, y, width, height, src, xSrc, ySrc, rop);
    DCObject* d = find_dc(dest);
    if (!d) return FALSE;
    BYTE code = rop3_code(rop);
    DCObject* s = nullptr;
    if (rop_uses_source(code)) {
        s = find_dc(src);
        if (!s) return FALSE;
    }
    if (width == 0 || height == 0) return TRUE;
    RECT r = ordered_rect(x, y, x + width, y + height);
    RECT sr = ordered_rect(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
    POINT s0 = s ? to_surface(*s, sr.left, sr.top) : POINT{0, 0};
    int dw = r.right - r.left, dh = r.bottom - r.top;
    int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    bool flip_x = (width < 0) != (srcWidth < 0), flip_y = (height < 0) != (srcHeight < 0);
    if (s && (sw == 0 || sh == 0)) return TRUE;
    int mode = d->state.stretch_mode;
    RECT area = to_surface(*d, r);
    return blit(*d, r, s, area, code, [&](int i, int j, Canvas& sc) {
        SourceSpan xs = span_of(i, dw, sw, flip_x), ys = span_of(j, dh, sh, flip_y);
        if (mode == COLORONCOLOR) xs.last = xs.first + 1, ys.last = ys.first + 1;
        std::uint32_t v = mode == WHITEONBLACK ? 0u : 0xFFFFFFu;
        for (int sy = ys.first; sy < ys.last; ++sy)
            for (int sx = xs.first; sx < xs.last; ++sx) {
                std::uint32_t p = sc.at(std::clamp(s0.x + sx, 0, sc.width - 1),
                                        std::clamp(s0.y + sy, 0, sc.height - 1));
                v = mode == WHITEONBLACK ? (v | p) : (v & p);
            }
        return v;
    });
}

namespace session::gdi {

void screen_copy(const RECT& src, POINT dest, const pixman_region32_t* clip) {
    Surface& s = screen();
    int w = src.right - src.left, h = src.bottom - src.top;
    if (w <= 0 || h <= 0 || s.pixels.empty()) return;
    std::vector<std::uint32_t> buffer(std::size_t(w) * std::size_t(h), 0);
    Region readable(RECT{0, 0, s.width, s.height});
    int x0 = std::max(src.left, 0), x1 = std::min(src.right, s.width);
    for (int sy = std::max(src.top, 0); sy < std::min(src.bottom, s.height) && x0 < x1; ++sy) {
        const std::uint32_t* row = &s.pixels[std::size_t(sy) * std::size_t(s.width)];
        std::copy(row + x0, row + x1,
                  &buffer[std::size_t(sy - src.top) * std::size_t(w) + std::size_t(x0 - src.left)]);
    }
    RECT target{dest.x, dest.y, dest.x + w, dest.y + h};
    Region area(clip);
    if (!clip) area = Region(target);
    area.intersect(readable);
    // Pixels whose source lay off the screen keep what they had.
    Region source_on_screen(RECT{0, 0, s.width, s.height});
    source_on_screen.translate(dest.x - src.left, dest.y - src.top);
    area.intersect(source_on_screen);
    Canvas c{s.pixels.data(), s.width, s.height, false};
    SourceView view{buffer.data(), w};
    raster_rect(c, area, target, 0xCC, nullptr, &view);
}

}  // namespace session::gdi
