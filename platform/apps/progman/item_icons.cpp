// Item pictures: 4 bits a pixel in the display's 16 colours plus an AND mask, as the group file
// stores them.
#include "apps/progman/item_icons.h"

#include <cstdint>
#include <cstring>

namespace progman {
namespace {

#define ICON_SIZE 32
#define AND_BYTES 128
#define XOR_BYTES 512

const std::uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

constexpr BYTE BLACK = 0x0, NAVY = 0x4, TEAL = 0x6, SILVER = 0x7, WHITE = 0xF;

void SetPixel4(std::vector<BYTE>& plane, int x, int y, BYTE colour) {
    BYTE& pair = plane[(size_t)(y * ICON_SIZE + x) / 2];
    pair = x % 2 ? BYTE((pair & 0xF0) | colour) : BYTE((pair & 0x0F) | (colour << 4));
}

bool IsDosProgram(const std::string& command) {
    std::string program = command.substr(0, command.find(' '));
    size_t dot = program.find_last_of('.');
    if (dot == std::string::npos) return false;
    const char* extension = program.c_str() + dot;
    return lstrcmpi(extension, ".COM") == 0 || lstrcmpi(extension, ".BAT") == 0 ||
           lstrcmpi(extension, ".PIF") == 0;
}

}  // namespace

HICON CreateItemIcon(const Item& item) {
    if (item.and_plane.size() != AND_BYTES || item.xor_plane.size() != XOR_BYTES)
        return LoadIcon(0, IDI_APPLICATION);
    std::uint32_t pixels[ICON_SIZE * ICON_SIZE];
    for (int i = 0; i < ICON_SIZE * ICON_SIZE; i++) {
        BYTE pair = item.xor_plane[(size_t)i / 2];
        pixels[i] = kPalette[i % 2 ? pair & 0x0F : pair >> 4];
    }
    return CreateIcon(0, ICON_SIZE, ICON_SIZE, 1, 32, item.and_plane.data(), pixels);
}

void DrawDefaultPicture(Item* item) {
    bool dos = IsDosProgram(item->command);
    item->and_plane.assign(AND_BYTES, 0x00);
    item->xor_plane.assign(XOR_BYTES, 0x00);
    for (int y = 2; y < 30; y++)
        for (int x = 1; x < 31; x++) {
            bool frame = x == 1 || x == 30 || y == 2 || y == 29;
            BYTE body = dos ? BLACK : WHITE;
            BYTE colour = frame ? BLACK : y < 8 ? (dos ? TEAL : NAVY) : body;
            // A DOS screen shows a prompt line; a program window a menu bar.
            if (!frame && dos && y == 11 && x > 3 && x < 14) colour = SILVER;
            if (!frame && !dos && y == 8) colour = BLACK;
            SetPixel4(item->xor_plane, x, y, colour);
        }
    // Outside the picture the screen shows through.
    for (int y = 0; y < ICON_SIZE; y++)
        for (int x = 0; x < ICON_SIZE; x++)
            if (y < 2 || y >= 30 || x < 1 || x >= 31)
                item->and_plane[(size_t)(y * 4 + x / 8)] |= BYTE(0x80 >> (x % 8));
}

}  // namespace progman
