// Script key names, and characters to keys through the session's US keyboard layout.
#include "host/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "win16/user.h"

namespace host {
namespace {

struct NamedKey {
    std::string_view name;
    BYTE vk;
};

constexpr std::array kNamedKeys{
    NamedKey{"enter", 0x0D},     NamedKey{"return", 0x0D},     NamedKey{"esc", 0x1B},
    NamedKey{"escape", 0x1B},    NamedKey{"tab", 0x09},        NamedKey{"space", 0x20},
    NamedKey{"backspace", 0x08}, NamedKey{"delete", 0x2E},     NamedKey{"del", 0x2E},
    NamedKey{"insert", 0x2D},    NamedKey{"ins", 0x2D},        NamedKey{"home", 0x24},
    NamedKey{"end", 0x23},       NamedKey{"pgup", 0x21},       NamedKey{"pageup", 0x21},
    NamedKey{"pgdn", 0x22},      NamedKey{"pagedown", 0x22},   NamedKey{"up", 0x26},
    NamedKey{"down", 0x28},      NamedKey{"left", 0x25},       NamedKey{"right", 0x27},
    NamedKey{"shift", kVkShift}, NamedKey{"ctrl", kVkControl}, NamedKey{"control", kVkControl},
    NamedKey{"alt", kVkMenu},    NamedKey{"capslock", 0x14},   NamedKey{"numlock", 0x90},
};

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<BYTE> key_from_name(std::string_view name) {
    if (name.size() == 1) {
        // A letter in either case names its key; other characters name the key that types
        // them without shift.
        const auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return static_cast<BYTE>(std::toupper(c));
        const auto stroke = key_for_char(name[0]);
        if (!stroke || stroke->shift || c == ' ') return std::nullopt;
        return stroke->vk;
    }
    const std::string wanted = lower(name);
    if (wanted.size() >= 2 && wanted.size() <= 3 && wanted[0] == 'f') {
        int number = 0;
        for (std::size_t i = 1; i < wanted.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(wanted[i]))) return std::nullopt;
            number = number * 10 + (wanted[i] - '0');
        }
        if (wanted[1] == '0' || number < 1 || number > 12) return std::nullopt;
        return static_cast<BYTE>(0x70 + number - 1);
    }
    for (const auto& key : kNamedKeys)
        if (key.name == wanted) return key.vk;
    return std::nullopt;
}

std::optional<std::vector<BYTE>> parse_key_combo(std::string_view combo) {
    std::vector<BYTE> keys;
    std::size_t at = 0;
    while (at < combo.size()) {
        // A '+' where a name should begin is the plus key itself ("+", "ctrl++").
        const std::size_t end =
            combo[at] == '+' ? at + 1 : std::min(combo.find('+', at), combo.size());
        const std::string_view part = combo.substr(at, end - at);
        const auto vk = part == "+" ? std::optional<BYTE>(0xBB) : key_from_name(part);
        if (!vk) return std::nullopt;
        keys.push_back(*vk);
        at = end;
        if (at == combo.size()) return keys;
        if (combo[at] != '+' || ++at == combo.size()) return std::nullopt;  // no or trailing '+'
    }
    return std::nullopt;
}

std::optional<KeyStroke> key_for_char(char ch) {
    // A line break in a text is the Enter key.
    const UINT scan = VkKeyScan(static_cast<unsigned char>(ch == '\n' ? '\r' : ch));
    // Not on the keyboard, or only with ctrl or alt.
    if (scan == 0xFFFF || (scan & 0xFE00) != 0) return std::nullopt;
    return KeyStroke{static_cast<BYTE>(scan & 0xFF), (scan & 0x0100) != 0};
}

}  // namespace host
