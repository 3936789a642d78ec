// XPM3 reading: the C strings of the file, the values line, the colour table, the pixel rows.
#include "rc/xpm.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "rc/tokens.h"

namespace vrc {
namespace {

// Turns an XPM text image into pixel colours and a transparency mask. read_xpm loads the whole
// file, xpm_strings pulls out the quoted strings with their line numbers, and the rest works on
// those by position: string 0 is the values line, then come the colour table and one string per
// pixel row. The C declarations around the strings are not parsed. The first problem found throws
// through fail_at, so a caller gets a complete image or an exception.
struct XpmString {
    std::string text;
    int line;
};

// The string literals of the file in order, comments skipped.
std::vector<XpmString> xpm_strings(const std::string& path, const std::string& src) {
    std::vector<XpmString> out;
    int line = 1;
    for (std::size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            // Newlines inside a comment still count, or later messages would name the wrong line.
            // The loop stops on the closing '*'; the ++i after it moves to the '/', and the outer
            // loop steps past that.
            for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
                if (src[i] == '\n') ++line;
            ++i;
        } else if (c == '"') {
            XpmString s{"", line};
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] == '\n') fail_at(path, line, "string not closed");
                if (src[i] == '\\' && i + 1 < src.size()) ++i;
                s.text.push_back(src[i]);
            }
            if (i >= src.size()) fail_at(path, line, "string not closed");
            out.push_back(std::move(s));
        }
    }
    return out;
}

// Drops the first character of v without looking at it: the caller has already checked that it is
// '#'. *rgb is written only on success.
bool parse_hex_colour(const std::string& v, std::uint32_t* rgb) {
    std::string h = v.substr(1);
    if (h.size() != 3 && h.size() != 6 && h.size() != 12) return false;
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    std::size_t n = h.size() / 3;
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        unsigned part = std::stoul(h.substr(k * n, n), nullptr, 16);
        // Each channel is brought to 8 bits. One digit is doubled, 0xF * 0x11 = 0xFF, so #F80
        // gives 0xFF8800; four digits keep their high byte, so 0xABCD becomes 0xAB.
        if (n == 1) part *= 0x11;
        if (n == 4) part >>= 8;
        out = (out << 8) | part;
    }
    *rgb = out;
    return true;
}

struct Colour {
    std::uint32_t rgb = 0;
    bool none = false;
};

// Cuts the pixel key off by length, not at white space, because a space can itself be a key
// character. Only the remainder is split into words, where the first "c" entry decides the colour
// and entries for the other keys are passed over.
Colour parse_colour_line(const std::string& path, const XpmString& s, int cpp, std::string* key) {
    if (static_cast<int>(s.text.size()) < cpp) fail_at(path, s.line, "colour line too short");
    *key = s.text.substr(0, cpp);
    std::istringstream in(s.text.substr(cpp));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    static const char* kKeys[] = {"c", "m", "s", "g", "g4"};
    auto is_key = [](const std::string& w) {
        for (const char* k : kKeys)
            if (w == k) return true;
        return false;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "c") continue;
        // A colour value may span words ("dark gray") up to the next key.
        std::string value;
        for (std::size_t j = i + 1; j < words.size() && !is_key(words[j]); ++j)
            value += (value.empty() ? "" : " ") + words[j];
        if (value.empty()) fail_at(path, s.line, "colour line without a value for 'c'");
        Colour colour;
        std::string lower = value;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // "None" matches in any letter case, and rgb then stays 0.
        if (lower == "none") {
            colour.none = true;
        } else if (value[0] != '#' || !parse_hex_colour(value, &colour.rgb)) {
            fail_at(path, s.line, "unknown colour '" + value + "' (use None or #RRGGBB)");
        }
        return colour;
    }
    fail_at(path, s.line, "colour line without a 'c' colour");
}

}  // namespace

XpmImage read_xpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail_at(path, 1, "cannot open the image");
    std::ostringstream content;
    content << in.rdbuf();
    const std::string src = content.str();
    if (src.find("XPM") == std::string::npos || src.find("/* XPM */") == std::string::npos)
        fail_at(path, 1, "not an XPM image (no /* XPM */ line)");
    std::vector<XpmString> strings = xpm_strings(path, src);
    if (strings.empty()) fail_at(path, 1, "XPM image without a values line");

    XpmImage image;
    const XpmString& values = strings[0];
    std::istringstream v(values.text);
    std::vector<long> numbers;
    for (std::string w; v >> w;) {
        if (w == "XPMEXT") fail_at(path, values.line, "XPM extensions are not supported");
        char* end = nullptr;
        long n = std::strtol(w.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so "16x" leaves end on the 'x' and is
        // refused.
        if (*end != '\0' || n < 0)
            fail_at(path, values.line, "bad number '" + w + "' in the values line");
        numbers.push_back(n);
    }
    // The hot spot is given by both coordinates or not at all, so five numbers are an error.
    if (numbers.size() != 4 && numbers.size() != 6)
        fail_at(path, values.line,
                "values line needs width height colours chars-per-pixel [x_hotspot y_hotspot]");
    long width = numbers[0], height = numbers[1], ncolours = numbers[2], cpp = numbers[3];
    // These limits come before the size products below: at most 4096 * 4096 = 16777216 pixels, and
    // with cpp up to 4 a row of 16384 characters.
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        fail_at(path, values.line, "image size must be 1 to 4096 pixels each way");
    if (ncolours < 1 || cpp < 1 || cpp > 4)
        fail_at(path, values.line, "bad colour count or characters per pixel");
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    if (numbers.size() == 6) {
        image.has_hot_spot = true;
        image.hot_x = static_cast<int>(numbers[4]);
        image.hot_y = static_cast<int>(numbers[5]);
        if (image.hot_x >= width || image.hot_y >= height)
            fail_at(path, values.line, "hot spot outside the image");
    }

    // Must run before the loops below, which index strings by position. A 16x16 image with 3
    // colours needs 1 + 3 + 16 = 20 strings.
    if (strings.size() < static_cast<std::size_t>(1 + ncolours + height))
        fail_at(path, strings.back().line,
                "image ends early: expected " + std::to_string(ncolours) + " colours and " +
                    std::to_string(height) + " rows");
    std::map<std::string, Colour> colours;
    for (long k = 0; k < ncolours; ++k) {
        const XpmString& s = strings[1 + k];
        std::string key;
        Colour c = parse_colour_line(path, s, static_cast<int>(cpp), &key);
        // emplace doesn't replace an existing entry but returns false in second, which is how a
        // repeated key is noticed.
        if (!colours.emplace(key, c).second)
            fail_at(path, s.line, "colour '" + key + "' defined twice");
    }
    image.pixels.reserve(width * height);
    image.mask.reserve(width * height);
    for (long y = 0; y < height; ++y) {
        const XpmString& row = strings[1 + ncolours + y];
        // The exact length lets every substr below return a full key. With width 16 and cpp 2 a
        // row has 32 characters, and pixel 3 is at offset 6.
        if (static_cast<long>(row.text.size()) != width * cpp)
            fail_at(path, row.line,
                    "row " + std::to_string(y) + " has " + std::to_string(row.text.size()) +
                        " characters, expected " + std::to_string(width * cpp));
        for (long x = 0; x < width; ++x) {
            std::string key = row.text.substr(x * cpp, cpp);
            auto it = colours.find(key);
            if (it == colours.end())
                fail_at(path, row.line, "pixel '" + key + "' is not in the colour table");
            // A transparent pixel stores 0, the same value as black, so only the mask tells the
            // two apart.
            image.pixels.push_back(it->second.none ? 0 : it->second.rgb);
            image.mask.push_back(it->second.none ? 1 : 0);
            image.transparent |= it->second.none;
        }
    }
    // Too few strings were refused earlier, so this catches a surplus; the index is that of the
    // first string after the last row.
    if (strings.size() > static_cast<std::size_t>(1 + ncolours + height))
        fail_at(path, strings[1 + ncolours + height].line, "more rows than the image height");
    return image;
}

}  // namespace vrc
