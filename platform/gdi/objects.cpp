// The GDI handle table and the stock objects.
#include "gdi/objects.h"

#include "gdi/dc.h"

namespace session::gdi {

namespace {

// Owns the GDI objects in one vector whose index is the 16-bit handle, with slot 0 kept empty as
// the null handle. Removing an object empties its slot without shrinking the vector, and pointers
// from earlier lookups end with the object. Lookups and the stock getters first make sure that the
// stock objects exist. Changes run under one mutex, which must be recursive: make_stock_objects
// runs with it held and calls add_object, which locks again.
constexpr int kMaxObjects = 0xFFF0;

struct Table {
    std::vector<std::unique_ptr<Object>> slots{1};  // slot 0 is the null handle
    std::size_t next = 1;
    std::array<HGDIOBJ, SYSTEM_FIXED_FONT + 1> stock{};
    HBITMAP stock_bitmap = 0;
    bool ready = false;
};

Table& table() {
    static Table t;
    return t;
}

std::recursive_mutex& table_mutex() {
    static std::recursive_mutex m;
    return m;
}

HANDLE make_stock(std::unique_ptr<Object> o) {
    // Set before the object enters the table; the flag is what makes remove_object and
    // DeleteObject refuse it.
    o->stock = true;
    return add_object(std::move(o));
}

HANDLE stock_brush(UINT style, COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->log = LOGBRUSH{style, color, 0};
    return make_stock(std::move(b));
}

HANDLE stock_pen(UINT style, COLORREF color) {
    auto p = std::make_unique<PenObject>();
    p->log = LOGPEN{style, POINT{1, 0}, color};
    return make_stock(std::move(p));
}

HANDLE stock_font(LPCSTR face, int height, int weight, BYTE pitch, BYTE charset) {
    auto f = std::make_unique<FontObject>();
    f->log.lfHeight = height;
    f->log.lfWeight = weight;
    f->log.lfCharSet = charset;
    f->log.lfPitchAndFamily = pitch;
    // Stops one short of LF_FACESIZE, so the last element of the zeroed array still ends the name.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) f->log.lfFaceName[i] = face[i];
    return make_stock(std::move(f));
}

void make_stock_objects(Table& t) {
    t.ready = true;
    t.stock[WHITE_BRUSH] = stock_brush(BS_SOLID, RGB(255, 255, 255));
    t.stock[LTGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(192, 192, 192));
    t.stock[GRAY_BRUSH] = stock_brush(BS_SOLID, RGB(128, 128, 128));
    t.stock[DKGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(64, 64, 64));
    t.stock[BLACK_BRUSH] = stock_brush(BS_SOLID, RGB(0, 0, 0));
    t.stock[NULL_BRUSH] = stock_brush(BS_NULL, 0);
    t.stock[WHITE_PEN] = stock_pen(PS_SOLID, RGB(255, 255, 255));
    t.stock[BLACK_PEN] = stock_pen(PS_SOLID, RGB(0, 0, 0));
    t.stock[NULL_PEN] = stock_pen(PS_NULL, 0);
    t.stock[OEM_FIXED_FONT] =
        stock_font("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN, OEM_CHARSET);
    t.stock[ANSI_FIXED_FONT] =
        stock_font("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
    t.stock[ANSI_VAR_FONT] =
        stock_font("Helv", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    t.stock[SYSTEM_FONT] =
        stock_font("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    // Two indexes share one handle, so the system font has to be made before this line.
    t.stock[DEVICE_DEFAULT_FONT] = t.stock[SYSTEM_FONT];
    t.stock[SYSTEM_FIXED_FONT] =
        stock_font("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
    t.stock[DEFAULT_PALETTE] = make_stock(std::make_unique<PaletteObject>());
    auto bm = std::make_unique<BitmapObject>();
    // bits_pixel keeps its default of 1, which makes this a monochrome bitmap; its single pixel is
    // black.
    bm->width = bm->height = 1;
    bm->pixels.assign(1, 0);
    t.stock_bitmap = make_stock(std::move(bm));
}

// Lookups answer without the lock: the tasks that change the table run one at a time and
// lock their changes, and the one reader outside them (the front-end) holds the lock while it
// reads, so a lookup never meets a change in progress. Only making the stock objects on
// first use locks.
Table& ready_table() {
    Table& t = table();
    if (!t.ready) {
        auto lock = lock_objects();
        if (!t.ready) make_stock_objects(t);
    }
    return t;
}

}  // namespace

std::unique_lock<std::recursive_mutex> lock_objects() {
    return std::unique_lock<std::recursive_mutex>(table_mutex());
}

HANDLE add_object(std::unique_ptr<Object> object) {
    auto lock = lock_objects();
    Table& t = table();
    // Handles run from 1 to 0xFFF0. Until the vector has grown that far, a removed handle is not
    // given out again, so a stale one finds nothing unless the table is reset.
    if (t.slots.size() <= kMaxObjects) {
        t.slots.push_back(std::move(object));
        return HANDLE(t.slots.size() - 1);
    }
    // Full once: reuse free slots, starting after the last one handed out.
    for (std::size_t n = 0; n < kMaxObjects; ++n) {
        // Wraps within 1 to kMaxObjects and never yields slot 0: with next = 5 the search starts
        // at 6, with next = 0xFFF0 at 1 + 0 = 1.
        std::size_t i = 1 + (t.next + n) % kMaxObjects;
        if (!t.slots[i]) {
            t.slots[i] = std::move(object);
            t.next = i;
            return HANDLE(i);
        }
    }
    return 0;
}

bool remove_object(HANDLE handle) {
    auto lock = lock_objects();
    Table& t = table();
    if (handle == 0 || handle >= t.slots.size() || !t.slots[handle]) return false;
    if (t.slots[handle]->stock) return false;
    t.slots[handle].reset();
    return true;
}

Object* find_object(HANDLE handle) {
    Table& t = ready_table();
    if (handle == 0 || handle >= t.slots.size()) return nullptr;
    return t.slots[handle].get();
}

HGDIOBJ stock_object(int index) {
    Table& t = ready_table();
    // An index inside the range that make_stock_objects does not fill also answers 0, from the
    // zeroed array.
    if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
    return t.stock[index];
}

HBITMAP stock_bitmap() {
    return ready_table().stock_bitmap;
}

void reset_objects() {
    auto lock = lock_objects();
    Table& t = table();
    t.slots.clear();
    // Brings back the empty slot 0, without which the first stock object would get the null
    // handle. The white brush thus becomes handle 1, and handles from before the reset may now
    // name other objects.
    t.slots.resize(1);
    t.next = 1;
    t.stock = {};
    t.ready = false;
    make_stock_objects(t);
}

}  // namespace session::gdi
