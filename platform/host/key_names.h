// Key names of the script language and the US keyboard layout the host types with: names and
// combos to Windows virtual keys, and characters to a virtual key plus the shift it needs.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace host {

// Virtual keys the host itself needs by name (the values are Windows').
inline constexpr BYTE kVkShift = 0x10;
inline constexpr BYTE kVkControl = 0x11;
inline constexpr BYTE kVkMenu = 0x12;

// One key by its script name ("a", "f1", "enter", "pgup", ";"), case-insensitive. A
// punctuation character names the key that types it without shift.
std::optional<BYTE> key_from_name(std::string_view name);

// A combo such as "ctrl+alt+s": the keys in the order written; nothing when a part names no key
// or is empty. "+" on its own (or as the last part, "ctrl++") is the plus key.
std::optional<std::vector<BYTE>> parse_key_combo(std::string_view combo);

// How the session's US keyboard types `ch` (VkKeyScan): its virtual key and whether shift is
// held; nothing for a character it types only with ctrl or alt, or not at all.
struct KeyStroke {
    BYTE vk;
    bool shift;
};
std::optional<KeyStroke> key_for_char(char ch);

}  // namespace host
