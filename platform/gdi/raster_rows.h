// The row loops of the raster operations: the generic loop of each ternary code, and kernels
// for codes whose pattern is one colour along the row, reduced to bit masks.
#pragma once

#include <cstdint>

#include "win16/types.h"

namespace session::gdi {

// d[i] = code(p[i], s[i], d[i]) for i < n, following the code's truth table.
using RowFn = void (*)(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t* p, int n);
RowFn generic_row(BYTE code);

// A ternary code with its pattern fixed, as masks: bit by bit every code is then
//   d' = (d & ((s & and_s) ^ and_x)) ^ ((s & xor_s) ^ xor_x)
// since for a fixed pattern bit the result is one of 0, 1, d, ~d for each source bit.
struct MaskedRop {
    std::uint32_t and_s = 0, and_x = 0, xor_s = 0, xor_x = 0;
    bool reads_source() const { return and_s != 0 || xor_s != 0; }
    bool reads_dest() const { return ((and_s | and_x) & 0xFFFFFFu) != 0; }
};
MaskedRop reduce_rop(BYTE code, std::uint32_t pattern);

// A block of `rows` rows of `n` pixels, each row `stride` pixels after the one before.
struct PixelBlock {
    std::uint32_t* pixels;
    int stride;
    int n;
    int rows;
};

// Applies a reduced code to a block; `s` (rows `s_stride` apart) may be null when the code
// reads no source.
void masked_rop_block(PixelBlock d, const std::uint32_t* s, int s_stride, const MaskedRop& op);

// d[i] = (d[i] & and_row[i]) ^ xor_row[i]: a code without source under a pattern, reduced
// pixel by pixel into the two rows; and an icon's mask and image.
void and_xor_row(std::uint32_t* d, const std::uint32_t* and_row, const std::uint32_t* xor_row,
                 int n);

// out[i] = in[i] == match ? if_equal : otherwise: the conversions of source rows between
// monochrome and colour.
void select_row(const std::uint32_t* in, std::uint32_t* out, int n, std::uint32_t match,
                std::uint32_t if_equal, std::uint32_t otherwise);

}  // namespace session::gdi
