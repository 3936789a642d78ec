// The GDI handle table: every pen, brush, font, bitmap, region, palette, device context, icon
// and cursor lives here under a 16-bit handle; lookups check the kind so a wrong or stale
// handle is simply not found.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "gdi/region_value.h"
#include "win16/gdi.h"

namespace session::gdi {

enum class ObjectKind : BYTE { Pen, Brush, Font, Bitmap, Region, Palette, DC, Icon };

struct Object {
    explicit Object(ObjectKind k) : kind(k) {}
    virtual ~Object() = default;
    ObjectKind kind;
    bool stock = false;
};

struct PenObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Pen;
    PenObject() : Object(kKind) {}
    LOGPEN log{};
};

struct BrushObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Brush;
    BrushObject() : Object(kKind) {}
    LOGBRUSH log{};
    // BS_PATTERN: the 8 x 8 pattern copied from the bitmap at creation (0x00RRGGBB values),
    // and whether it came from a monochrome bitmap (then it is drawn in the DC's colours).
    // Other brushes have none, so that the solid brushes made for every fill stay small.
    std::vector<std::uint32_t> pattern;
    bool pattern_mono = false;
};

struct RealFont;

struct FontObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Font;
    FontObject() : Object(kKind) {}
    LOGFONT log{};
    RealFont* realized = nullptr;  // what `log` maps to, once asked; realized fonts never go
};

// Pixels are 0x00RRGGBB; a monochrome bitmap holds only 0 (black, bit 0) and 0xFFFFFF (bit 1).
struct BitmapObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;
    BitmapObject() : Object(kKind) {}
    int width = 0;
    int height = 0;
    int bits_pixel = 1;
    std::vector<std::uint32_t> pixels;
    HDC selected_in = 0;
    bool mono() const { return bits_pixel == 1; }
};

// Bytes per row as GetBitmapBits lays them out: word-aligned bits, or four bytes a pixel.
inline int bitmap_width_bytes(const BitmapObject& bm) {
    return bm.mono() ? ((bm.width + 15) / 16) * 2 : bm.width * 4;
}

struct RegionObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Region;
    RegionObject() : Object(kKind) {}
    Region region;
};

struct PaletteObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Palette;
    PaletteObject() : Object(kKind) {}
};

// Icons and cursors: a per-pixel AND mask (0 or 1) and the XOR image (0x00RRGGBB).
struct IconObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::Icon;
    IconObject() : Object(kKind) {}
    int width = 0;
    int height = 0;
    bool cursor = false;
    POINT hotspot{0, 0};
    WORD system_id = 0;  // the IDC_/IDI_ number of a system cursor or icon
    std::vector<BYTE> and_mask;
    std::vector<std::uint32_t> xor_pixels;
    std::vector<std::uint32_t> and_pixels;  // and_mask as pixel masks (0xFFFFFF keeps), for drawing
};

struct DCObject;

// Adds an object and answers its handle, or 0 when the table is full.
HANDLE add_object(std::unique_ptr<Object> object);
// Removes an object (never a stock object); false when the handle names none.
bool remove_object(HANDLE handle);
Object* find_object(HANDLE handle);

template <class T>
T* lookup(HANDLE handle) {
    Object* o = find_object(handle);
    if (!o || o->kind != T::kKind) return nullptr;
    return static_cast<T*>(o);
}

// The stock objects by GetStockObject index, and the 1 x 1 monochrome bitmap that a new memory
// DC holds.
HGDIOBJ stock_object(int index);
HBITMAP stock_bitmap();
// Drops every object and makes the stock objects again.
void reset_objects();

// Held by code outside the running task (the front-end drawing the cursor) while it reads
// objects; the table's own calls take it too.
std::unique_lock<std::recursive_mutex> lock_objects();

}  // namespace session::gdi
