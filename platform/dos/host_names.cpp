// Conversion between code page 437 and UTF-8 for the names of host entries.
#include "dos/host_names.h"

#include <cstring>

namespace session {
namespace {

// UTF-8 of OEM characters 0x80 to 0xFF.
const char* const kOemHigh[128] = {
    "\xC3\x87",     "\xC3\xBC",     "\xC3\xA9",     "\xC3\xA2",
    "\xC3\xA4",     "\xC3\xA0",     "\xC3\xA5",     "\xC3\xA7",  // 80
    "\xC3\xAA",     "\xC3\xAB",     "\xC3\xA8",     "\xC3\xAF",
    "\xC3\xAE",     "\xC3\xAC",     "\xC3\x84",     "\xC3\x85",  // 88
    "\xC3\x89",     "\xC3\xA6",     "\xC3\x86",     "\xC3\xB4",
    "\xC3\xB6",     "\xC3\xB2",     "\xC3\xBB",     "\xC3\xB9",  // 90
    "\xC3\xBF",     "\xC3\x96",     "\xC3\x9C",     "\xC2\xA2",
    "\xC2\xA3",     "\xC2\xA5",     "\xE2\x82\xA7", "\xC6\x92",  // 98
    "\xC3\xA1",     "\xC3\xAD",     "\xC3\xB3",     "\xC3\xBA",
    "\xC3\xB1",     "\xC3\x91",     "\xC2\xAA",     "\xC2\xBA",  // A0
    "\xC2\xBF",     "\xE2\x8C\x90", "\xC2\xAC",     "\xC2\xBD",
    "\xC2\xBC",     "\xC2\xA1",     "\xC2\xAB",     "\xC2\xBB",  // A8
    "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x94\x82",
    "\xE2\x94\xA4", "\xE2\x95\xA1", "\xE2\x95\xA2", "\xE2\x95\x96",  // B0
    "\xE2\x95\x95", "\xE2\x95\xA3", "\xE2\x95\x91", "\xE2\x95\x97",
    "\xE2\x95\x9D", "\xE2\x95\x9C", "\xE2\x95\x9B", "\xE2\x94\x90",  // B8
    "\xE2\x94\x94", "\xE2\x94\xB4", "\xE2\x94\xAC", "\xE2\x94\x9C",
    "\xE2\x94\x80", "\xE2\x94\xBC", "\xE2\x95\x9E", "\xE2\x95\x9F",  // C0
    "\xE2\x95\x9A", "\xE2\x95\x94", "\xE2\x95\xA9", "\xE2\x95\xA6",
    "\xE2\x95\xA0", "\xE2\x95\x90", "\xE2\x95\xAC", "\xE2\x95\xA7",  // C8
    "\xE2\x95\xA8", "\xE2\x95\xA4", "\xE2\x95\xA5", "\xE2\x95\x99",
    "\xE2\x95\x98", "\xE2\x95\x92", "\xE2\x95\x93", "\xE2\x95\xAB",  // D0
    "\xE2\x95\xAA", "\xE2\x94\x98", "\xE2\x94\x8C", "\xE2\x96\x88",
    "\xE2\x96\x84", "\xE2\x96\x8C", "\xE2\x96\x90", "\xE2\x96\x80",  // D8
    "\xCE\xB1",     "\xC3\x9F",     "\xCE\x93",     "\xCF\x80",
    "\xCE\xA3",     "\xCF\x83",     "\xC2\xB5",     "\xCF\x84",  // E0
    "\xCE\xA6",     "\xCE\x98",     "\xCE\xA9",     "\xCE\xB4",
    "\xE2\x88\x9E", "\xCF\x86",     "\xCE\xB5",     "\xE2\x88\xA9",  // E8
    "\xE2\x89\xA1", "\xC2\xB1",     "\xE2\x89\xA5", "\xE2\x89\xA4",
    "\xE2\x8C\xA0", "\xE2\x8C\xA1", "\xC3\xB7",     "\xE2\x89\x88",  // F0
    "\xC2\xB0",     "\xE2\x88\x99", "\xC2\xB7",     "\xE2\x88\x9A",
    "\xE2\x81\xBF", "\xC2\xB2",     "\xE2\x96\xA0", "\xC2\xA0",  // F8
};

}  // namespace

// Walks the name from left to right, turning each UTF-8 sequence into one OEM byte, and gives up
// on the whole name at the first character the table lacks. So a caller gets a complete conversion
// or none, and an empty name gives an empty string. Case is kept; listed_entry does the
// upper-casing afterwards.
std::optional<std::string> oem_from_host(std::string_view host_name) {
    std::string out;
    size_t i = 0;
    while (i < host_name.size()) {
        // Unsigned, since a plain char may be signed and bytes from 0x80 up would then pass the
        // ASCII test below.
        unsigned char c = (unsigned char)host_name[i];
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        bool found = false;
        // No UTF-8 character's encoding is the beginning of another's, so at most one table entry
        // can match here and the order of the search does not matter.
        for (int k = 0; k < 128 && !found; ++k) {
            size_t n = std::strlen(kOemHigh[k]);
            // substr stops at the end of the name, so a sequence cut short there compares unequal
            // and is refused, not read past.
            if (host_name.substr(i, n) == kOemHigh[k]) {
                // For "é", bytes C3 A9, k is 2 and the OEM byte is 0x82; i then moves on by 2.
                out += char(0x80 + k);
                i += n;
                found = true;
            }
        }
        // An "e" followed by a combining accent (CC 81) ends here too: only the single-character
        // form is in the table.
        if (!found) return std::nullopt;
    }
    return out;
}

// The inverse of oem_from_host. It cannot fail, as the table's 128 entries cover 0x80 to 0xFF:
// 0x82 takes entry 2, C3 A9. The result may be up to three times as long as the OEM name.
std::string host_from_oem(std::string_view oem_name) {
    std::string out;
    for (char ch : oem_name) {
        unsigned char c = (unsigned char)ch;
        if (c < 0x80)
            out += ch;
        else
            out += kOemHigh[c - 0x80];
    }
    return out;
}

}  // namespace session
