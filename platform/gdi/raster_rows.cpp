// Row loops of the raster operations. This file is compiled for vectorisation: these loops
// are where drawing spends its time.
#include "gdi/raster_rows.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <utility>

namespace session::gdi {

namespace {

// Wide fills go through wmemset, whose character is a pixel.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));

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

template <unsigned R>
void row(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, int n) {
    for (int i = 0; i < n; ++i) d[i] = apply<R>(p[i], s[i], d[i]);
}

template <std::size_t... I>
constexpr std::array<RowFn, 256> make_rows(std::index_sequence<I...>) {
    return {&row<unsigned(I)>...};
}

constexpr std::array<RowFn, 256> kRows = make_rows(std::make_index_sequence<256>{});

// Each kernel runs over a whole block, so that narrow boxes (frame lines, the strips of
// overlapped windows) cost one call, not one per row. Blocks come by value: their fields must
// not look as if the stores could change them, or the loops would not vectorise.
void fill(PixelBlock d, std::uint32_t value) {
    if (d.n >= 32) {  // wide rows: the C library's fills use the widest stores there are
        for (int y = 0; y < d.rows; ++y)
            std::wmemset(
                reinterpret_cast<wchar_t*>(d.pixels + std::size_t(y) * std::size_t(d.stride)),
                wchar_t(value), std::size_t(d.n));
        return;
    }
    if (d.n == 1) {  // a frame's vertical line: one store a row, no loop set-up
        for (int y = 0; y < d.rows; ++y) d.pixels[std::size_t(y) * std::size_t(d.stride)] = value;
        return;
    }
    for (int y = 0; y < d.rows; ++y) {
        std::uint32_t* __restrict line = d.pixels + std::size_t(y) * std::size_t(d.stride);
        for (int i = 0; i < d.n; ++i) line[i] = value;
    }
}

void map_dest(PixelBlock d, std::uint32_t and_x, std::uint32_t xor_x) {
    for (int y = 0; y < d.rows; ++y) {
        std::uint32_t* __restrict line = d.pixels + std::size_t(y) * std::size_t(d.stride);
        for (int i = 0; i < d.n; ++i) line[i] = (line[i] & and_x) ^ xor_x;
    }
}

void copy_source(PixelBlock d, const std::uint32_t* s, int s_stride) {
    for (int y = 0; y < d.rows; ++y)
        std::memcpy(d.pixels + std::size_t(y) * std::size_t(d.stride),
                    s + std::size_t(y) * std::size_t(s_stride),
                    std::size_t(d.n) * sizeof(std::uint32_t));
}

void map_source(PixelBlock d, const std::uint32_t* s, int s_stride, std::uint32_t xor_s,
                std::uint32_t xor_x) {
    for (int y = 0; y < d.rows; ++y) {
        std::uint32_t* __restrict line = d.pixels + std::size_t(y) * std::size_t(d.stride);
        const std::uint32_t* __restrict in = s + std::size_t(y) * std::size_t(s_stride);
        for (int i = 0; i < d.n; ++i) line[i] = (in[i] & xor_s) ^ xor_x;
    }
}

void combine(PixelBlock d, const std::uint32_t* s, int s_stride, const MaskedRop op) {
    for (int y = 0; y < d.rows; ++y) {
        std::uint32_t* __restrict line = d.pixels + std::size_t(y) * std::size_t(d.stride);
        const std::uint32_t* __restrict in = s + std::size_t(y) * std::size_t(s_stride);
        for (int i = 0; i < d.n; ++i) {
            std::uint32_t v = in[i];
            line[i] = (line[i] & ((v & op.and_s) ^ op.and_x)) ^ ((v & op.xor_s) ^ op.xor_x);
        }
    }
}

}  // namespace

RowFn generic_row(BYTE code) {
    return kRows[code];
}

// Bit P*4 + S*2 + D of a code is its result for pattern P, source S and destination D, so
// for source and destination bits s, d the result is the pattern where both table bits
// P=1 and P=0 are set, its complement where only the P=0 bit is.
MaskedRop reduce_rop(BYTE code, std::uint32_t pattern) {
    const std::uint32_t all = 0xFFFFFFu;
    auto result = [&](unsigned s, unsigned d) {
        bool with_p = (code >> (4 + s * 2 + d)) & 1, without_p = (code >> (s * 2 + d)) & 1;
        return ((with_p ? pattern : 0u) | (without_p ? ~pattern : 0u)) & all;
    };
    std::uint32_t r00 = result(0, 0), r01 = result(0, 1), r10 = result(1, 0), r11 = result(1, 1);
    MaskedRop op;
    op.xor_x = r00;
    op.xor_s = r00 ^ r10;
    op.and_x = r00 ^ r01;
    op.and_s = (r00 ^ r01) ^ (r10 ^ r11);
    return op;
}

void masked_rop_block(PixelBlock d, const std::uint32_t* s, int s_stride, const MaskedRop& op) {
    if (!s || !op.reads_source()) {
        if (op.reads_dest())
            map_dest(d, op.and_x, op.xor_x);
        else
            fill(d, op.xor_x);
        return;
    }
    if (op.reads_dest())
        combine(d, s, s_stride, op);
    else if (op.xor_s == 0xFFFFFFu && op.xor_x == 0)
        copy_source(d, s, s_stride);
    else
        map_source(d, s, s_stride, op.xor_s, op.xor_x);
}

void and_xor_row(std::uint32_t* __restrict d, const std::uint32_t* __restrict and_row,
                 const std::uint32_t* __restrict xor_row, int n) {
    for (int i = 0; i < n; ++i) d[i] = (d[i] & and_row[i]) ^ xor_row[i];
}

void select_row(const std::uint32_t* __restrict in, std::uint32_t* __restrict out, int n,
                std::uint32_t match, std::uint32_t if_equal, std::uint32_t otherwise) {
    for (int i = 0; i < n; ++i) out[i] = in[i] == match ? if_equal : otherwise;
}

}  // namespace session::gdi
