// The readers of compiled resources refuse truncated or inconsistent bytes instead of reading
// past them.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/resource_formats.h"

namespace {

using Bytes = std::vector<BYTE>;

// A dialog with one control, a menu by ordinal and a control text by ordinal.
const Bytes kDialog = {
    0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x10, 0x00,  // header
    0xFF, 0x2C, 0x01,                                                              // menu 300
    0x00, 0x00,                                                                    // class, caption
    0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x03, 0x00, 0x00, 0x50,  // item
    0x82, 0xFF, 0x07, 0x00,  // STATIC, text #7
    0x02, 0xAA, 0xBB,        // creation data
};

// Parses one 39-byte template three times: as it stands, with a complete trailer of extended
// styles, and with a broken one. Numbers are little-endian, so the menu bytes FF 2C 01 mean
// ordinal 0x012C = 300.
TEST(ResourceFormats, Dialog_OrdinalsCreationDataAndExtendedStyleTrailer) {
    session::DialogTemplate d;
    ASSERT_TRUE(session::parse_dialog_template(kDialog.data(), kDialog.size(), &d));
    EXPECT_TRUE(d.has_menu);
    EXPECT_TRUE(d.menu.is_ordinal);
    EXPECT_EQ(d.menu.ordinal, 300);
    ASSERT_EQ(d.items.size(), 1u);
    EXPECT_EQ(d.items[0].class_name, "STATIC");
    EXPECT_TRUE(d.items[0].text.is_ordinal);
    EXPECT_EQ(d.items[0].text.ordinal, 7);
    EXPECT_EQ(d.items[0].create_data, (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(d.exstyle, 0u);

    // The trailer holds one DWORD for the dialog, then one per control: 8 bytes for this single
    // item. Since d is reused, the parser must replace the old items; an appended one would leave
    // items[0] with its former style.
    Bytes extended = kDialog;
    extended.insert(extended.end(), {0x08, 0, 0, 0, 0x20, 0, 0, 0});
    ASSERT_TRUE(session::parse_dialog_template(extended.data(), extended.size(), &d));
    EXPECT_EQ(d.exstyle, 0x08u);
    EXPECT_EQ(d.items[0].exstyle, 0x20u);

    // Three bytes are neither an absent trailer nor a full one, so the parse fails instead of
    // ignoring them.
    Bytes odd_trailer = kDialog;
    odd_trailer.insert(odd_trailer.end(), {0x08, 0, 0});
    EXPECT_FALSE(session::parse_dialog_template(odd_trailer.data(), odd_trailer.size(), &d));
}

// Each format is first parsed whole, which proves the sample valid, and then at every shorter
// length from 0 up; a failure prints the length.
TEST(ResourceFormats, EveryTruncation_IsRefused) {
    session::DialogTemplate d;
    for (std::size_t n = 0; n < kDialog.size(); ++n)
        EXPECT_FALSE(session::parse_dialog_template(kDialog.data(), n, &d)) << n;

    // After a 4-byte header, flag 0x10 opens popup "P", which carries no id. Flag 0x80 ends a
    // level: first the popup's after item 1, then the top level after item 2.
    const Bytes menu = {0, 0, 0, 0, 0x10, 0, 'P', 0, 0x80, 0, 1, 0, 'a', 0, 0x80, 0, 2, 0, 'b', 0};
    std::vector<session::MenuTemplateItem> items;
    ASSERT_TRUE(session::parse_menu_template(menu.data(), menu.size(), &items));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].items.size(), 1u);
    EXPECT_EQ(items[1].id, 2);
    for (std::size_t n = 0; n < menu.size(); ++n)
        EXPECT_FALSE(session::parse_menu_template(menu.data(), n, &items)) << n;

    // An entry takes 5 bytes: flags, key word, id word. 0x80 marks the last entry.
    const Bytes keys = {0x01, 0x70, 0, 1, 0, 0x80, 'a', 0, 2, 0};
    std::vector<session::AcceleratorEntry> entries;
    ASSERT_TRUE(session::parse_accelerator_table(keys.data(), keys.size(), &entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].flags, 0);  // the end mark is not a flag
    for (std::size_t n = 0; n < keys.size(); ++n)
        EXPECT_FALSE(session::parse_accelerator_table(keys.data(), n, &entries)) << n;

    // The pixel bytes 11 22 33 00 read as 0x00332211; the last byte is the mask.
    const Bytes image = {1, 0, 1, 0, 0, 0, 0, 0, 0x11, 0x22, 0x33, 0x00, 0x01};
    session::PixelImage pixels;
    ASSERT_TRUE(session::parse_pixel_image(image.data(), image.size(), &pixels));
    EXPECT_EQ(pixels.pixels, (std::vector<DWORD>{0x332211}));
    EXPECT_EQ(pixels.mask, (Bytes{1}));
    for (std::size_t n = 0; n < image.size(); ++n)
        EXPECT_FALSE(session::parse_pixel_image(image.data(), n, &pixels)) << n;
    // A null pointer is refused even with a nonzero size.
    EXPECT_FALSE(session::parse_pixel_image(nullptr, 100, &pixels));
}

// Tests both ends of the code range and the codes just outside it, which give null.
TEST(ResourceFormats, PredefinedClasses) {
    EXPECT_STREQ(session::predefined_dialog_class(0x80), "BUTTON");
    EXPECT_STREQ(session::predefined_dialog_class(0x85), "COMBOBOX");
    EXPECT_EQ(session::predefined_dialog_class(0x86), nullptr);
    EXPECT_EQ(session::predefined_dialog_class(0x7F), nullptr);
}

}  // namespace
