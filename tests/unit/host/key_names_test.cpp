// Key names, combos and the US character layout of the script language.
#include "host/key_names.h"

#include <gtest/gtest.h>

namespace {

// One key name and the virtual-key code it should give.
struct NameCase {
    const char* name;
    int vk;  // -1: not a key
};

// Names are matched without regard to case and must be whole: ctr is not short for ctrl. Letters
// and digits use their uppercase ASCII codes, and function keys count up from 0x70, so f12 is 0x70
// + 11 = 0x7B. The leading zero in f01 is refused, and so is a shifted character such as the
// exclamation mark.
TEST(KeyNames, NamesMapToWindowsVirtualKeys) {
    const NameCase cases[] = {
        {"a", 0x41},         {"Z", 0x5A},        {"7", 0x37},
        {"f1", 0x70},        {"F12", 0x7B},      {"f10", 0x79},
        {"enter", 0x0D},     {"return", 0x0D},   {"esc", 0x1B},
        {"Escape", 0x1B},    {"tab", 0x09},      {"space", 0x20},
        {"backspace", 0x08}, {"del", 0x2E},      {"delete", 0x2E},
        {"ins", 0x2D},       {"home", 0x24},     {"end", 0x23},
        {"pgup", 0x21},      {"pagedown", 0x22}, {"up", 0x26},
        {"down", 0x28},      {"left", 0x25},     {"right", 0x27},
        {"shift", 0x10},     {"ctrl", 0x11},     {"control", 0x11},
        {"alt", 0x12},       {"capslock", 0x14}, {"numlock", 0x90},
        {";", 0xBA},         {"=", 0xBB},        {",", 0xBC},
        {"-", 0xBD},         {".", 0xBE},        {"/", 0xBF},
        {"`", 0xC0},         {"[", 0xDB},        {"\\", 0xDC},
        {"]", 0xDD},         {"'", 0xDE},        {"f0", -1},
        {"f13", -1},         {"f01", -1},        {"", -1},
        {"ctr", -1},         {"!", -1},          {"fx", -1},
    };
    for (const auto& c : cases) {
        const auto vk = host::key_from_name(c.name);
        if (c.vk < 0) {
            EXPECT_FALSE(vk.has_value()) << c.name;
        } else {
            // The assertion guards the dereference below it; a failure here ends the test and
            // leaves the rest of the table unchecked.
            ASSERT_TRUE(vk.has_value()) << c.name;
            EXPECT_EQ(*vk, c.vk) << c.name;
        }
    }
}

// A written combination and the key codes expected from it, in order.
struct ComboCase {
    const char* combo;
    std::vector<BYTE> keys;  // empty: malformed
};

// The plus sign is both separator and key. Alone it is the key 0xBB, and ctrl++ is ctrl followed
// by that key, but ctrl+ ends with nothing after the separator and is refused. One unknown part
// makes the whole combination fail.
TEST(KeyNames, CombosKeepTheWrittenOrder) {
    const ComboCase cases[] = {
        {"ctrl+alt+s", {0x11, 0x12, 0x53}},
        {"down", {0x28}},
        {"shift+f1", {0x10, 0x70}},
        {"+", {0xBB}},
        {"ctrl++", {0x11, 0xBB}},
        {"ctrl+-", {0x11, 0xBD}},
        {"ctrl+", {}},
        {"+ctrl", {}},
        {"ctrl++a", {}},
        {"ctrl+nokey", {}},
        {"", {}},
        {"a b", {}},
    };
    for (const auto& c : cases) {
        const auto keys = host::parse_key_combo(c.combo);
        if (c.keys.empty()) {
            EXPECT_FALSE(keys.has_value()) << c.combo;
        } else {
            ASSERT_TRUE(keys.has_value()) << c.combo;
            EXPECT_EQ(*keys, c.keys) << c.combo;
        }
    }
}

// A character, the key that types it and whether shift is held with that key.
struct CharCase {
    char ch;
    int vk;
    bool shift;
};

// Only the shift flag separates characters that share a key: the semicolon and the colon are both
// 0xBA. Carriage return and line feed both press Enter, 0x0D.
TEST(KeyNames, CharactersTypeAsOnAUsKeyboard) {
    const CharCase cases[] = {
        {'a', 0x41, false},  {'A', 0x41, true},   {'0', 0x30, false},  {')', 0x30, true},
        {'!', 0x31, true},   {'@', 0x32, true},   {'(', 0x39, true},   {' ', 0x20, false},
        {'\n', 0x0D, false}, {'\r', 0x0D, false}, {'\t', 0x09, false}, {':', 0xBA, true},
        {';', 0xBA, false},  {'+', 0xBB, true},   {'_', 0xBD, true},   {'?', 0xBF, true},
        {'~', 0xC0, true},   {'{', 0xDB, true},   {'|', 0xDC, true},   {'\\', 0xDC, false},
        {'"', 0xDE, true},   {'\'', 0xDE, false}, {'.', 0xBE, false},  {'>', 0xBE, true},
    };
    for (const auto& c : cases) {
        const auto stroke = host::key_for_char(c.ch);
        ASSERT_TRUE(stroke.has_value()) << c.ch;
        EXPECT_EQ(stroke->vk, c.vk) << c.ch;
        EXPECT_EQ(stroke->shift, c.shift) << c.ch;
    }
}

TEST(KeyNames, CharactersWithoutAKeyAreRefused) {
    // The character is printed as a number because a control character would be unreadable in the
    // failure message.
    for (char ch : {'\x01', '\x7F', '\xE9'}) EXPECT_FALSE(host::key_for_char(ch)) << int(ch);
}

}  // namespace
