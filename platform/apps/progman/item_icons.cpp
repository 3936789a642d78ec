// Item pictures: the planes the group file stores (4 bits a pixel in the display's 16
// colours, or monochrome from a one-plane display, each with an AND mask) made into icons,
// and the pictures this program draws itself.
#include "apps/progman/item_icons.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

namespace progman {
namespace {

#define ICON_SIZE 32
#define AND_BYTES 128
#define XOR_BYTES 512

const std::uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

constexpr BYTE BLACK = 0x0, NAVY = 0x4, TEAL = 0x6, SILVER = 0x7, WHITE = 0xF;
// Caption colours of the program-window pictures, after the DOS screen (picture 0).
const BYTE kCaptions[] = {NAVY, 0x1, 0x2, TEAL, 0x5, 0x3, 0x8, 0x9, 0xC};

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

void DrawWindowPicture(Item* item, bool dos, BYTE caption) {
    item->icon_header.clear();
    item->and_plane.assign(AND_BYTES, 0x00);
    item->xor_plane.assign(XOR_BYTES, 0x00);
    for (int y = 2; y < 30; y++)
        for (int x = 1; x < 31; x++) {
            bool frame = x == 1 || x == 30 || y == 2 || y == 29;
            BYTE body = dos ? BLACK : WHITE;
            BYTE colour = frame ? BLACK : y < 8 ? caption : body;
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

// The planes' form from the shape header (width, height, bytes a row, planes, bits a pixel);
// a 32 x 32 picture of 4 bits a pixel when there is no header.
struct PlaneForm {
    int width = ICON_SIZE, height = ICON_SIZE, bits = 4;
};

PlaneForm FormOf(const Item& item) {
    PlaneForm form;
    const std::vector<BYTE>& h = item.icon_header;
    if (h.size() >= 12) {
        form.width = h[4] | (h[5] << 8);
        form.height = h[6] | (h[7] << 8);
        form.bits = h[10] * h[11];
    }
    return form;
}

struct SharedIcon {
    HICON icon = 0;
    int users = 0;
};

// The shared icons of this instance by picture (shape header and both planes), and the
// picture of each icon.
thread_local std::map<std::string, SharedIcon> t_shared;
thread_local std::map<HICON, std::string> t_picture_of;

std::string PictureKey(const Item& item) {
    std::string key(item.icon_header.begin(), item.icon_header.end());
    key += '\0';
    key.append(item.and_plane.begin(), item.and_plane.end());
    key += '\0';
    key.append(item.xor_plane.begin(), item.xor_plane.end());
    return key;
}

}  // namespace

HICON ShareItemIcon(const Item& item) {
    std::string key = PictureKey(item);
    auto found = t_shared.find(key);
    if (found == t_shared.end()) {
        HICON icon = CreateItemIcon(item);
        // The system's application icon, for pictures this display cannot show, is no one's.
        if (icon == LoadIcon(0, IDI_APPLICATION)) return icon;
        found = t_shared.emplace(key, SharedIcon{icon, 0}).first;
        t_picture_of[icon] = key;
    }
    found->second.users++;
    return found->second.icon;
}

void ReleaseItemIcon(HICON icon) {
    auto picture = t_picture_of.find(icon);
    if (picture == t_picture_of.end()) return;  // the system's icon
    auto shared = t_shared.find(picture->second);
    if (--shared->second.users > 0) return;
    DestroyIcon(icon);
    t_shared.erase(shared);
    t_picture_of.erase(picture);
}

HICON CreateItemIcon(const Item& item) {
    PlaneForm form = FormOf(item);
    bool shown = form.width == ICON_SIZE && (form.height == ICON_SIZE || form.height == 16) &&
                 (form.bits == 1 || form.bits == 4);
    size_t rows = (size_t)form.height;
    size_t xor_row = form.bits == 4 ? 16 : 4;
    if (!shown || item.and_plane.size() < rows * 4 || item.xor_plane.size() < rows * xor_row)
        return LoadIcon(0, IDI_APPLICATION);
    std::uint32_t pixels[ICON_SIZE * ICON_SIZE];
    BYTE mask[AND_BYTES];
    for (int y = 0; y < ICON_SIZE; y++) {
        // A picture of 16 rows (from a display of half height) keeps its rows; below it the
        // screen shows through, as the items of such a group are laid out for short pictures.
        size_t row = (size_t)std::min(y, form.height - 1);
        if (y >= form.height) {
            std::memset(mask + y * 4, 0xFF, 4);
            for (int x = 0; x < ICON_SIZE; x++) pixels[y * ICON_SIZE + x] = 0;
            continue;
        }
        std::memcpy(mask + y * 4, item.and_plane.data() + row * 4, 4);
        for (int x = 0; x < ICON_SIZE; x++) {
            const BYTE* line = item.xor_plane.data() + row * xor_row;
            BYTE colour = form.bits == 4 ? BYTE(x % 2 ? line[x / 2] & 0x0F : line[x / 2] >> 4)
                          : (line[x / 8] & (0x80 >> (x % 8))) ? WHITE
                                                              : BLACK;
            pixels[y * ICON_SIZE + x] = kPalette[colour];
        }
    }
    return CreateIcon(0, ICON_SIZE, ICON_SIZE, 1, 32, mask, pixels);
}

int PictureHeight(const Item& item) {
    return FormOf(item).height == 16 ? 16 : ICON_SIZE;
}

void DrawDefaultPicture(Item* item) {
    DrawWindowPicture(item, IsDosProgram(item->command), IsDosProgram(item->command) ? TEAL : NAVY);
}

int PictureCount() {
    return 1 + (int)(sizeof kCaptions / sizeof kCaptions[0]);
}

void DrawPicture(Item* item, int index) {
    if (index <= 0)
        DrawWindowPicture(item, true, TEAL);
    else
        DrawWindowPicture(item, false, kCaptions[(index - 1) % (PictureCount() - 1)]);
    item->icon_index = (WORD)index;
}

}  // namespace progman
