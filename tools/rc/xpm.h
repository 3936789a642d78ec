// Reader of XPM3 pixel art: the text images that bitmaps, icons and cursors are kept in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrc {

struct XpmImage {
    int width = 0;
    int height = 0;
    bool has_hot_spot = false;
    int hot_x = 0;
    int hot_y = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB; 0 where transparent
    std::vector<std::uint8_t> mask;     // 1 where the colour is "None"
    bool transparent = false;           // some pixel is "None"
};

// Colours are "None" or #RGB, #RRGGBB, #RRRRGGGGBBBB, taken from each colour's "c" key.
// Throws CompileError as "file:line: message".
XpmImage read_xpm(const std::string& path);

}  // namespace vrc
