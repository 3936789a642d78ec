// The binary resource formats the compiler writes (described in platform/kernel/resource.h):
// dialog templates, menu templates, accelerator tables, string blocks and images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rc/compiler.h"
#include "rc/xpm.h"

namespace vrc {

using Bytes = std::vector<std::uint8_t>;

struct DialogControl {
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exstyle = 0;
    std::uint8_t class_code = 0;  // 0x80.. for a predefined class, else 0 and class_name
    std::string class_name;
    bool text_is_ordinal = false;
    std::uint16_t text_ordinal = 0;
    std::string text;
};

struct Dialog {
    std::uint32_t style = 0;
    std::uint32_t exstyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    bool has_menu = false;
    ResourceKey menu;
    std::string class_name;
    std::string caption;
    bool has_font = false;
    std::uint16_t point_size = 0;
    std::string face;
    std::vector<DialogControl> controls;  // at most 255
};

struct MenuNode {
    std::uint16_t flags = 0;  // MF_* without MF_END
    std::uint16_t id = 0;
    std::string text;
    std::vector<MenuNode> items;  // a popup's items (flags has MF_POPUP)
};

struct Accelerator {
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
};

Bytes encode_dialog(const Dialog& dialog);
Bytes encode_menu(const std::vector<MenuNode>& items);  // items non-empty, popups non-empty
Bytes encode_accelerators(const std::vector<Accelerator>& entries);  // entries non-empty
Bytes encode_string_block(const std::array<std::string, 16>& strings);
Bytes encode_image(const XpmImage& image, bool with_hot_spot);

}  // namespace vrc
