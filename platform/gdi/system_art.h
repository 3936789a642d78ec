// The pixel art of the system cursors and icons (our own designs in the Windows 3.1 manner):
// 32 x 32, cursors black and white with hot spots, icons in the 16 VGA colours.
#pragma once

#include <cstdint>
#include <vector>

#include "win16/types.h"

namespace session::gdi {

struct Art {
    int width = 32;
    int height = 32;
    POINT hotspot{0, 0};
    std::vector<BYTE> and_mask = std::vector<BYTE>(32 * 32, 1);
    std::vector<std::uint32_t> xor_pixels = std::vector<std::uint32_t>(32 * 32, 0);
};

// The art of a system cursor (IDC_ id) or icon (IDI_ id); false for an unknown id.
bool system_cursor_art(WORD id, Art& out);
bool system_icon_art(WORD id, Art& out);

}  // namespace session::gdi
