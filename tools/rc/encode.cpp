// Writers of the binary resource formats.
#include "rc/encode.h"

namespace vrc {
namespace {

// Serialises parsed resources into byte vectors, field by field, through a few put_ helpers that
// write words and dwords low byte first. Nothing is checked here: counts and lengths are cast to
// their field widths, so the caller must keep them in range. Lists are closed in different ways: a
// dialog stores a control count, menus and accelerator tables flag their last entry, and a string
// block has a fixed sixteen slots.
constexpr std::uint16_t kMenuPopup = 0x10;
constexpr std::uint16_t kMenuEnd = 0x80;
constexpr std::uint8_t kAccelLast = 0x80;

void put_byte(Bytes& b, std::uint8_t v) {
    b.push_back(v);
}
void put_word(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_dword(Bytes& b, std::uint32_t v) {
    put_word(b, static_cast<std::uint16_t>(v & 0xFFFF));
    put_word(b, static_cast<std::uint16_t>(v >> 16));
}
void put_string(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// Writes the tree depth first: a popup's items follow its text directly, and the end flag on the
// last item of each level is what closes that level. An empty level would write nothing and so
// leave no end mark.
void put_menu_level(Bytes& b, const std::vector<MenuNode>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuNode& item = items[i];
        std::uint16_t flags = item.flags;
        if (i + 1 == items.size()) flags |= kMenuEnd;
        put_word(b, flags);
        // A popup has no id field, so the popup bit also decides the layout of the entry.
        if (!(item.flags & kMenuPopup)) put_word(b, item.id);
        put_string(b, item.text);
        if (item.flags & kMenuPopup) put_menu_level(b, item.items);
    }
}

}  // namespace

Bytes encode_dialog(const Dialog& d) {
    Bytes b;
    put_dword(b, d.style);
    put_byte(b, static_cast<std::uint8_t>(d.controls.size()));
    put_word(b, static_cast<std::uint16_t>(d.x));
    put_word(b, static_cast<std::uint16_t>(d.y));
    put_word(b, static_cast<std::uint16_t>(d.cx));
    put_word(b, static_cast<std::uint16_t>(d.cy));
    // The first byte tells the three cases apart: 0 for no menu, 0xFF before a numeric id,
    // otherwise the start of a zero-terminated name.
    if (!d.has_menu) {
        put_byte(b, 0);
    } else if (d.menu.name.empty()) {
        put_byte(b, 0xFF);
        put_word(b, d.menu.number);
    } else {
        put_string(b, d.menu.name);
    }
    put_string(b, d.class_name);
    put_string(b, d.caption);
    // The font fields have no marker of their own. The parser keeps DS_SETFONT in the style in
    // step with has_font, so the style tells whether they are present.
    if (d.has_font) {
        put_word(b, d.point_size);
        put_string(b, d.face);
    }
    bool extended = d.exstyle != 0;
    for (const DialogControl& c : d.controls) {
        put_word(b, static_cast<std::uint16_t>(c.x));
        put_word(b, static_cast<std::uint16_t>(c.y));
        put_word(b, static_cast<std::uint16_t>(c.cx));
        put_word(b, static_cast<std::uint16_t>(c.cy));
        put_word(b, c.id);
        put_dword(b, c.style);
        if (c.class_code)
            put_byte(b, c.class_code);
        else
            put_string(b, c.class_name);
        if (c.text_is_ordinal) {
            put_byte(b, 0xFF);
            put_word(b, c.text_ordinal);
        } else {
            put_string(b, c.text);
        }
        put_byte(b, 0);  // no creation data
        extended |= c.exstyle != 0;
    }
    // Extended styles go after all the controls, and only when at least one is non-zero. The
    // dialog's own comes first, then one for each control, zeros included, so a dialog with two
    // controls grows by 12 bytes.
    if (extended) {
        put_dword(b, d.exstyle);
        for (const DialogControl& c : d.controls) put_dword(b, c.exstyle);
    }
    return b;
}

Bytes encode_menu(const std::vector<MenuNode>& items) {
    Bytes b;
    put_word(b, 0);  // version
    put_word(b, 0);  // header size
    put_menu_level(b, items);
    return b;
}

Bytes encode_accelerators(const std::vector<Accelerator>& entries) {
    Bytes b;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t flags = entries[i].flags;
        if (i + 1 == entries.size()) flags |= kAccelLast;
        put_byte(b, flags);
        put_word(b, entries[i].key);
        put_word(b, entries[i].cmd);
    }
    return b;
}

Bytes encode_string_block(const std::array<std::string, 16>& strings) {
    Bytes b;
    for (const std::string& s : strings) {
        // The length is a single byte and no terminator follows, so a string may hold at most 255
        // bytes. An unused slot is just a 0 byte.
        put_byte(b, static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    return b;
}

// Writes four words, then one dword per pixel, then the mask bytes. Without a hot spot its two
// words are still written as 0, so the pixels start at offset 8 either way.
Bytes encode_image(const XpmImage& image, bool with_hot_spot) {
    Bytes b;
    put_word(b, static_cast<std::uint16_t>(image.width));
    put_word(b, static_cast<std::uint16_t>(image.height));
    put_word(b, static_cast<std::uint16_t>(with_hot_spot ? image.hot_x : 0));
    put_word(b, static_cast<std::uint16_t>(with_hot_spot ? image.hot_y : 0));
    for (std::uint32_t p : image.pixels) put_dword(b, p);
    b.insert(b.end(), image.mask.begin(), image.mask.end());
    return b;
}

}  // namespace vrc
