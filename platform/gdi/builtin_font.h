// The built-in 8 x 16 fixed font: drawn when a font file is missing, and the face of
// "Fixedsys" and "Terminal".
#pragma once

#include <array>

#include "win16/types.h"

namespace session::gdi {

inline constexpr int kBuiltinWidth = 8;
inline constexpr int kBuiltinHeight = 16;
inline constexpr int kBuiltinAscent = 14;

// Sixteen rows of one character, bit 7 the leftmost pixel; characters without a glyph show a
// hollow box.
std::array<BYTE, kBuiltinHeight> builtin_glyph(BYTE ch);

}  // namespace session::gdi
