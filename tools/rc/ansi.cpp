// UTF-8 to code page 1252 for the strings of resource scripts.
#include "rc/ansi.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace vrc {
namespace {

// The characters of code page 1252 at 0x80..0x9F (0 where the code page has none).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Fills *out with code points, or returns false at the first malformed sequence, leaving in *out
// what was decoded so far. The lead byte gives the number of continuation bytes: E2 82 AC has
// extra = 2, and cp grows from 0x2 to 0x82 to 0x20AC.
bool decode_utf8(const std::string& text, std::vector<char32_t>* out) {
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) return false;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // An overlong form is refused: C1 81 would decode to 0x41, below the 0x80 that a two-byte
        // sequence must reach.
        if (extra > 0 && cp < (extra == 1 ? 0x80u : extra == 2 ? 0x800u : 0x10000u)) return false;
        out->push_back(cp);
        i += extra + 1;
    }
    return true;
}

}  // namespace

bool utf8_to_ansi(const std::string& text, std::string* ansi, std::string* problem) {
    std::vector<char32_t> cps;
    // A lone 0xE9 asks for two more bytes and fails here, so the whole text is copied unchanged.
    if (!decode_utf8(text, &cps)) {
        *ansi = text;
        return true;
    }
    ansi->clear();
    for (char32_t cp : cps) {
        int code = -1;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) code = static_cast<int>(cp);
        // U+20AC matches entry 0 and becomes 0x80. The zero entries cannot catch a NUL character,
        // because the line above has already given it code 0.
        for (int k = 0; k < 32 && code < 0; ++k)
            if (kHighControls[k] == cp) code = 0x80 + k;
        if (code < 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "character U+%04X is not in the ANSI code page",
                          static_cast<unsigned>(cp));
            *problem = buf;
            return false;
        }
        ansi->push_back(static_cast<char>(code));
    }
    return true;
}

}  // namespace vrc
