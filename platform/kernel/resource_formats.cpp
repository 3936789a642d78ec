// Readers of the compiled dialog, menu, accelerator and image resources.
#include "kernel/resource_formats.h"

#include <array>

namespace session {
namespace {

// Decodes compiled dialog, menu, accelerator and image resources from raw bytes into plain
// structures. Each parser wraps its input in a ByteReader and reads fields strictly in stored
// order, since the position only moves forward. A read past the end yields zero and sets a flag
// that stays set, so the parsers can read several fields and test for failure once afterwards.
// Dialog items and menu levels are read by helpers that share the caller's reader and carry on
// from its position.
constexpr BYTE kMenuEnd = 0x80;
constexpr WORD kMenuPopup = 0x10;
constexpr BYTE kAccelLast = 0x80;
constexpr DWORD kSetFont = 0x40;  // DS_SETFONT

// A bounds-checked little-endian reader; any read past the end sets `failed`.
class ByteReader {
  public:
    // Null data counts as zero bytes, so the first read fails instead of touching the pointer.
    ByteReader(const void* data, std::size_t size)
        : p_(static_cast<const BYTE*>(data)), size_(data ? size : 0) {}

    bool failed() const { return failed_; }
    // Cannot wrap below zero, because pos_ advances only after a check that it is less than size_.
    std::size_t remaining() const { return size_ - pos_; }

    BYTE byte() {
        if (pos_ >= size_) {
            failed_ = true;
            return 0;
        }
        return p_[pos_++];
    }
    WORD word() {
        // The low byte is read in its own statement to fix the order of the two reads: 0x34 then
        // 0x12 gives 0x1234.
        BYTE lo = byte();
        return static_cast<WORD>(lo | (byte() << 8));
    }
    DWORD dword() {
        WORD lo = word();
        return lo | (static_cast<DWORD>(word()) << 16);
    }
    std::string string() {
        std::string s;
        // Running out of data also ends the loop, as the failed read returns 0; the flag then
        // tells a cut-off string from a terminated one.
        while (!failed_) {
            BYTE c = byte();
            if (c == 0) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }
    // A menu name or control text: 0xFF then an ordinal, or a string.
    TemplateName name() {
        TemplateName n;
        if (pos_ < size_ && p_[pos_] == 0xFF) {
            ++pos_;
            n.is_ordinal = true;
            n.ordinal = word();
        } else {
            n.text = string();
        }
        return n;
    }
    // Gives 0 at the end without setting the failure flag; the read that follows reports it.
    BYTE peek() const { return pos_ < size_ ? p_[pos_] : 0; }

  private:
    const BYTE* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

constexpr std::array<const char*, 6> kPredefinedClasses = {"BUTTON",  "EDIT",      "STATIC",
                                                           "LISTBOX", "SCROLLBAR", "COMBOBOX"};

void read_item(ByteReader& r, DialogItemTemplate* item) {
    item->x = static_cast<short>(r.word());
    item->y = static_cast<short>(r.word());
    item->cx = static_cast<short>(r.word());
    item->cy = static_cast<short>(r.word());
    item->id = r.word();
    item->style = r.dword();
    // A first byte with the high bit set is a class code, not text. An unknown code is kept with
    // an empty class name and does not fail the parse.
    if (r.peek() & 0x80) {
        item->class_code = r.byte();
        const char* name = predefined_dialog_class(item->class_code);
        item->class_name = name ? name : "";
    } else {
        item->class_name = r.string();
    }
    item->text = r.name();
    BYTE extra = r.byte();
    for (BYTE i = 0; i < extra && !r.failed(); ++i) item->create_data.push_back(r.byte());
}

// Reads items up to the one carrying the end mark, calling itself for each popup. The depth limit
// bounds the recursion on nested input, and a level without an end mark fails when the data runs
// out.
bool read_menu_level(ByteReader& r, std::vector<MenuTemplateItem>* level, int depth) {
    if (depth > 32) return false;
    for (;;) {
        MenuTemplateItem item;
        WORD flags = r.word();
        if (!(flags & kMenuPopup)) item.id = r.word();
        item.text = r.string();
        if (r.failed()) return false;
        item.flags = static_cast<WORD>(flags & ~kMenuEnd);
        // A popup's children come before its own end mark is acted on: a popup that is last in its
        // level still has its items read first.
        if ((flags & kMenuPopup) && !read_menu_level(r, &item.items, depth + 1)) return false;
        level->push_back(std::move(item));
        if (flags & kMenuEnd) return true;
    }
}

}  // namespace

const char* predefined_dialog_class(BYTE code) {
    if (code < 0x80 || code >= 0x80 + kPredefinedClasses.size()) return nullptr;
    return kPredefinedClasses[code - 0x80];
}

bool parse_dialog_template(const void* data, std::size_t size, DialogTemplate* out) {
    ByteReader r(data, size);
    *out = DialogTemplate{};
    out->style = r.dword();
    BYTE count = r.byte();
    out->x = static_cast<short>(r.word());
    out->y = static_cast<short>(r.word());
    out->cx = static_cast<short>(r.word());
    out->cy = static_cast<short>(r.word());
    // No menu is a single zero byte, which must be consumed or the class name would start one byte
    // early.
    if (r.peek() == 0) {
        r.byte();
    } else {
        out->has_menu = true;
        out->menu = r.name();
    }
    out->class_name = r.string();
    out->caption = r.string();
    if (out->style & kSetFont) {
        out->has_font = true;
        out->point_size = r.word();
        out->face = r.string();
    }
    out->items.resize(count);
    for (auto& item : out->items) read_item(r, &item);
    // Tested before the trailer, so a truncated item is not mistaken for a dialog that simply has
    // no trailer.
    if (r.failed()) return false;
    if (r.remaining() > 0) {
        // One DWORD for the dialog and one for each control: three controls need exactly 16 bytes,
        // and any other remainder is refused.
        if (r.remaining() != 4u * (count + 1u)) return false;
        out->exstyle = r.dword();
        for (auto& item : out->items) item.exstyle = r.dword();
    }
    return !r.failed();
}

bool parse_menu_template(const void* data, std::size_t size, std::vector<MenuTemplateItem>* out) {
    ByteReader r(data, size);
    out->clear();
    r.word();  // version
    WORD header = r.word();
    // Skips as many extra header bytes as the header declares, so the items start at the right
    // place.
    for (WORD i = 0; i < header; ++i) r.byte();
    if (r.failed()) return false;
    return read_menu_level(r, out, 0);
}

bool parse_accelerator_table(const void* data, std::size_t size,
                             std::vector<AcceleratorEntry>* out) {
    ByteReader r(data, size);
    out->clear();
    for (;;) {
        AcceleratorEntry e;
        BYTE flags = r.byte();
        e.key = r.word();
        e.cmd = r.word();
        // Checked before the entry is stored, so a partial entry is not added; empty data and a
        // table without an end mark both fail here.
        if (r.failed()) return false;
        e.flags = static_cast<BYTE>(flags & ~kAccelLast);
        out->push_back(e);
        if (flags & kAccelLast) return true;
    }
}

bool parse_pixel_image(const void* data, std::size_t size, PixelImage* out) {
    ByteReader r(data, size);
    *out = PixelImage{};
    out->width = r.word();
    out->height = r.word();
    out->hot_spot.x = r.word();
    out->hot_spot.y = r.word();
    std::size_t count = static_cast<std::size_t>(out->width) * out->height;
    // Each pixel takes four colour bytes and one mask byte, so a 32 by 32 image needs exactly 5120
    // bytes here. Checking before the resizes keeps a false width or height from causing a large
    // allocation.
    if (r.failed() || r.remaining() != count * 5) return false;
    out->pixels.resize(count);
    for (auto& p : out->pixels) p = r.dword();
    out->mask.resize(count);
    for (auto& m : out->mask) m = r.byte();
    return !r.failed();
}

}  // namespace session
