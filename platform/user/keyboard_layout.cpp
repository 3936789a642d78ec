// The US keyboard layout and the names its driver gives the keys; VkKeyScan, MapVirtualKey,
// GetKeyNameText and ToAscii.
#include "user/keyboard_layout.h"

#include <cstring>

#include "win16/user.h"

namespace session::user {
namespace {

// Answers key questions for a fixed US layout from one constant table of virtual keys, scan codes,
// characters and names. Lookups walk the table from the top, by virtual key or by scan code plus
// extended flag, and the first match wins. char_of turns a key and a state array into a character,
// which ToAscii passes on; VkKeyScan goes the other way, from character to key. A table character
// of 0 means the key makes none. Nothing is remembered between calls.
struct Key {
    BYTE vk;
    BYTE scan;
    bool extended;
    char plain;
    char shifted;
    const char* name;
};

// clang-format off
constexpr Key kKeys[] = {
    {VK_ESCAPE, 0x01, false, 27, 27, "Esc"},
    {'1', 0x02, false, '1', '!', "1"}, {'2', 0x03, false, '2', '@', "2"},
    {'3', 0x04, false, '3', '#', "3"}, {'4', 0x05, false, '4', '$', "4"},
    {'5', 0x06, false, '5', '%', "5"}, {'6', 0x07, false, '6', '^', "6"},
    {'7', 0x08, false, '7', '&', "7"}, {'8', 0x09, false, '8', '*', "8"},
    {'9', 0x0A, false, '9', '(', "9"}, {'0', 0x0B, false, '0', ')', "0"},
    {VK_OEM_MINUS, 0x0C, false, '-', '_', "-"}, {VK_OEM_PLUS, 0x0D, false, '=', '+', "="},
    {VK_BACK, 0x0E, false, 8, 8, "Backspace"}, {VK_TAB, 0x0F, false, 9, 9, "Tab"},
    {'Q', 0x10, false, 'q', 'Q', "Q"}, {'W', 0x11, false, 'w', 'W', "W"},
    {'E', 0x12, false, 'e', 'E', "E"}, {'R', 0x13, false, 'r', 'R', "R"},
    {'T', 0x14, false, 't', 'T', "T"}, {'Y', 0x15, false, 'y', 'Y', "Y"},
    {'U', 0x16, false, 'u', 'U', "U"}, {'I', 0x17, false, 'i', 'I', "I"},
    {'O', 0x18, false, 'o', 'O', "O"}, {'P', 0x19, false, 'p', 'P', "P"},
    {VK_OEM_4, 0x1A, false, '[', '{', "["}, {VK_OEM_6, 0x1B, false, ']', '}', "]"},
    {VK_RETURN, 0x1C, false, 13, 13, "Enter"}, {VK_CONTROL, 0x1D, false, 0, 0, "Ctrl"},
    {'A', 0x1E, false, 'a', 'A', "A"}, {'S', 0x1F, false, 's', 'S', "S"},
    {'D', 0x20, false, 'd', 'D', "D"}, {'F', 0x21, false, 'f', 'F', "F"},
    {'G', 0x22, false, 'g', 'G', "G"}, {'H', 0x23, false, 'h', 'H', "H"},
    {'J', 0x24, false, 'j', 'J', "J"}, {'K', 0x25, false, 'k', 'K', "K"},
    {'L', 0x26, false, 'l', 'L', "L"}, {VK_OEM_1, 0x27, false, ';', ':', ";"},
    {VK_OEM_7, 0x28, false, '\'', '"', "'"}, {VK_OEM_3, 0x29, false, '`', '~', "`"},
    {VK_SHIFT, 0x2A, false, 0, 0, "Shift"}, {VK_OEM_5, 0x2B, false, '\\', '|', "\\"},
    {'Z', 0x2C, false, 'z', 'Z', "Z"}, {'X', 0x2D, false, 'x', 'X', "X"},
    {'C', 0x2E, false, 'c', 'C', "C"}, {'V', 0x2F, false, 'v', 'V', "V"},
    {'B', 0x30, false, 'b', 'B', "B"}, {'N', 0x31, false, 'n', 'N', "N"},
    {'M', 0x32, false, 'm', 'M', "M"}, {VK_OEM_COMMA, 0x33, false, ',', '<', ","},
    {VK_OEM_PERIOD, 0x34, false, '.', '>', "."}, {VK_OEM_2, 0x35, false, '/', '?', "/"},
    {VK_MULTIPLY, 0x37, false, '*', '*', "Num *"}, {VK_MENU, 0x38, false, 0, 0, "Alt"},
    {VK_SPACE, 0x39, false, ' ', ' ', "Space"}, {VK_CAPITAL, 0x3A, false, 0, 0, "Caps Lock"},
    {VK_F1, 0x3B, false, 0, 0, "F1"}, {VK_F2, 0x3C, false, 0, 0, "F2"},
    {VK_F3, 0x3D, false, 0, 0, "F3"}, {VK_F4, 0x3E, false, 0, 0, "F4"},
    {VK_F5, 0x3F, false, 0, 0, "F5"}, {VK_F6, 0x40, false, 0, 0, "F6"},
    {VK_F7, 0x41, false, 0, 0, "F7"}, {VK_F8, 0x42, false, 0, 0, "F8"},
    {VK_F9, 0x43, false, 0, 0, "F9"}, {VK_F10, 0x44, false, 0, 0, "F10"},
    {VK_NUMLOCK, 0x45, false, 0, 0, "Num Lock"}, {VK_SCROLL, 0x46, false, 0, 0, "Scroll Lock"},
    {VK_NUMPAD7, 0x47, false, '7', '7', "Num 7"}, {VK_NUMPAD8, 0x48, false, '8', '8', "Num 8"},
    {VK_NUMPAD9, 0x49, false, '9', '9', "Num 9"}, {VK_SUBTRACT, 0x4A, false, '-', '-', "Num -"},
    {VK_NUMPAD4, 0x4B, false, '4', '4', "Num 4"}, {VK_NUMPAD5, 0x4C, false, '5', '5', "Num 5"},
    {VK_NUMPAD6, 0x4D, false, '6', '6', "Num 6"}, {VK_ADD, 0x4E, false, '+', '+', "Num +"},
    {VK_NUMPAD1, 0x4F, false, '1', '1', "Num 1"}, {VK_NUMPAD2, 0x50, false, '2', '2', "Num 2"},
    {VK_NUMPAD3, 0x51, false, '3', '3', "Num 3"}, {VK_NUMPAD0, 0x52, false, '0', '0', "Num 0"},
    {VK_DECIMAL, 0x53, false, '.', '.', "Num Del"},
    {VK_F11, 0x57, false, 0, 0, "F11"}, {VK_F12, 0x58, false, 0, 0, "F12"},
    {VK_DIVIDE, 0x35, true, '/', '/', "Num /"},
    {VK_HOME, 0x47, true, 0, 0, "Home"}, {VK_UP, 0x48, true, 0, 0, "Up"},
    {VK_PRIOR, 0x49, true, 0, 0, "Page Up"}, {VK_LEFT, 0x4B, true, 0, 0, "Left"},
    {VK_CLEAR, 0x4C, false, 0, 0, "Num 5"},
    {VK_RIGHT, 0x4D, true, 0, 0, "Right"}, {VK_END, 0x4F, true, 0, 0, "End"},
    {VK_DOWN, 0x50, true, 0, 0, "Down"}, {VK_NEXT, 0x51, true, 0, 0, "Page Down"},
    {VK_INSERT, 0x52, true, 0, 0, "Insert"}, {VK_DELETE, 0x53, true, 0, 0, "Delete"},
    {VK_SNAPSHOT, 0x37, true, 0, 0, "Print Screen"}, {VK_PAUSE, 0x45, true, 0, 0, "Pause"},
    {VK_CANCEL, 0x46, true, 3, 3, "Break"},
};
// clang-format on

const Key* key_of_vk(BYTE vk) {
    for (const Key& k : kKeys)
        if (k.vk == vk) return &k;
    return nullptr;
}

// The flag is part of the match because keys share scan codes: 0x48 is Num 8 without it and Up
// with it. Plain 0x4C has two entries, so table order makes VK_NUMPAD5 the answer and VK_CLEAR is
// not reached from a scan code.
const Key* key_of_scan(BYTE scan, bool extended) {
    for (const Key& k : kKeys)
        if (k.scan == scan && k.extended == extended) return &k;
    return nullptr;
}

bool down(const BYTE* ks, int vk) {
    return (ks[vk] & 0x80) != 0;
}

}  // namespace

BYTE scan_code_of(BYTE vk, bool* extended) {
    const Key* k = key_of_vk(vk);
    if (extended) *extended = k && k->extended;
    return k ? k->scan : 0;
}

BYTE vk_of_scan(BYTE scan, bool extended) {
    const Key* k = key_of_scan(scan, extended);
    return k ? k->vk : 0;
}

int char_of(BYTE vk, const BYTE* ks) {
    const Key* k = key_of_vk(vk);
    if (!k || !k->plain) return -1;
    bool shift = down(ks, VK_SHIFT), ctrl = down(ks, VK_CONTROL), alt = down(ks, VK_MENU);
    bool caps = (ks[VK_CAPITAL] & 0x01) != 0;
    // With Num Lock off the numpad digits and decimal key make no character; the arithmetic keys
    // work in either state.
    if (vk >= VK_NUMPAD0 && vk <= VK_DECIMAL && !(ks[VK_NUMLOCK] & 0x01) && vk != VK_MULTIPLY &&
        vk != VK_ADD && vk != VK_SUBTRACT && vk != VK_DIVIDE)
        return -1;
    // Ctrl and Alt together make no character on a US keyboard (hot keys use them).
    if (ctrl && alt) return -1;
    // Ctrl replaces the normal character, and Shift and Caps Lock no longer matter. Letters become
    // 1 to 26, so Ctrl+C gives 'C' - 'A' + 1 = 3; a key that is neither a letter nor a case below
    // gives -1.
    if (ctrl) {
        if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
        switch (vk) {
            case VK_OEM_4:
                return 27;
            case VK_OEM_5:
                return 28;
            case VK_OEM_6:
                return 29;
            case VK_RETURN:
                return 10;
            case VK_BACK:
                return 127;
            case VK_CANCEL:
                return 3;
            case VK_SPACE:
                return ' ';
            case VK_ESCAPE:
                return 27;
        }
        return -1;
    }
    bool upper = shift;
    // Caps Lock affects letters alone and inverts Shift: with it on, Shift+A gives 'a' while
    // Shift+1 still gives '!'.
    if (vk >= 'A' && vk <= 'Z' && caps) upper = !upper;
    return BYTE(upper ? k->shifted : k->plain);
}

}  // namespace session::user

using namespace session::user;

// The low byte of the result is the virtual key and the high byte the modifier, 1 for Shift and 2
// for Ctrl: 'a' gives 0x0041, 'A' gives 0x0141. 0xFFFF means no key was found.
UINT VkKeyScan(UINT ch) {
    ch &= 0xFF;
    for (const Key& k : kKeys) {
        // Skipping the numpad makes the main keyboard's key the answer: '*' is found as Shift+8,
        // 0x0138, not as VK_MULTIPLY.
        if (k.vk >= VK_NUMPAD0 && k.vk <= VK_DIVIDE) continue;
        if (k.plain && BYTE(k.plain) == ch) return k.vk;
        if (k.shifted && BYTE(k.shifted) == ch) return UINT(0x0100 | k.vk);
    }
    // Runs after the table, so a control code with its own key keeps it: 13 gives Enter, while 1
    // has none and gives Ctrl+A, 0x0241.
    if (ch >= 1 && ch <= 26) return UINT(0x0200 | ('A' + ch - 1));
    return 0xFFFF;
}

// Type 0 goes from virtual key to scan code, type 1 back, and type 2 to the unshifted character,
// with letters in upper case. Type 1 has no extended flag to go by, so 0x48 comes back as
// VK_NUMPAD8, not VK_UP. Other types and failed lookups give 0.
UINT MapVirtualKey(UINT code, UINT type) {
    switch (type) {
        case 0:
            return scan_code_of(BYTE(code), nullptr);
        case 1:
            return vk_of_scan(BYTE(code), false);
        case 2: {
            const Key* k = key_of_vk(BYTE(code));
            if (!k || !k->plain) return 0;
            return (code >= 'A' && code <= 'Z') ? code : BYTE(k->plain);
        }
    }
    return 0;
}

// Bits 16 to 23 of lParam hold the scan code, bit 24 the extended flag, and bit 25 asks not to
// tell left from right. 0x01480000 gives "Up" and 0x00480000 gives "Num 8".
int GetKeyNameText(LONG lParam, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    BYTE scan = BYTE((DWORD(lParam) >> 16) & 0xFF);
    bool extended = (DWORD(lParam) & (1u << 24)) != 0;
    bool dont_care = (DWORD(lParam) & (1u << 25)) != 0;
    const char* name = nullptr;
    if (!dont_care && !extended && scan == 0x36) name = "Right Shift";
    if (!dont_care && extended && scan == 0x1D) name = "Right Ctrl";
    if (!dont_care && extended && scan == 0x38) name = "Right Alt";
    if (extended && scan == 0x1C) name = "Num Enter";
    // Right-hand keys get here when bit 25 is set and take the name of their left twin.
    if (!name && scan == 0x36) name = "Shift";
    if (!name && extended && (scan == 0x1D || scan == 0x38)) name = scan == 0x1D ? "Ctrl" : "Alt";
    if (!name) {
        const Key* k = key_of_scan(scan, extended);
        if (!k) k = key_of_scan(scan, false);
        if (!k) {
            buffer[0] = 0;
            return 0;
        }
        name = k->name;
    }
    int n = int(std::strlen(name));
    // One byte is kept for the terminator, so a size of 1 yields an empty string and a return of
    // 0.
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, name, size_t(n));
    buffer[n] = 0;
    return n;
}

int ToAscii(UINT vk, UINT scan, LPBYTE key_state, LPDWORD out, UINT) {
    // Bit 15 of the scan code marks a key release, which makes no character. When 0 is returned,
    // out has not been written.
    if (!key_state || !out || (scan & 0x8000)) return 0;
    int ch = char_of(BYTE(vk), key_state);
    if (ch < 0) return 0;
    *out = DWORD(ch);
    return 1;
}
