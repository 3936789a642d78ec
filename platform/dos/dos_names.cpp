// Validation, truncation and wildcard matching of DOS names.
#include "dos/dos_names.h"

#include <cstring>

namespace session {
namespace {

// Checks DOS names and converts them between the dotted 8.3 form and the blank-padded 11-character
// form used for searching. dos_component is the strict entry: it tests the characters, then
// truncates and upper-cases. search_template and padded_name only reshape, without rejecting bad
// characters, and template_matches compares their results position by position. Bytes above 0x7F
// pass as name characters.
bool valid_name_char(unsigned char c, Wildcards wildcards) {
    if (c <= 0x20 || c == 0x7F) return false;
    if (c == '*' || c == '?') return wildcards == Wildcards::Accept;
    return std::strchr("\"+,./:;<=>[\\]|", c) == nullptr;
}

}  // namespace

// Code page 437's lower-case letters that have an upper-case form in the code page.
char dos_upper(char c) {
    static const unsigned char kPairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                              {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92},
                                              {0x94, 0x99}, {0xA4, 0xA5}};
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    // The cast matters where char is signed: 0x81 would otherwise compare as -127 and match no
    // pair.
    for (const auto& pair : kPairs)
        if ((unsigned char)c == pair[0]) return char(pair[1]);
    return c;
}

std::string dos_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = dos_upper(c);
    return out;
}

bool has_wildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::optional<std::string> dos_component(std::string_view name, Wildcards wildcards) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    // An empty base refuses "", ".", ".." and ".TXT"; a dot left in the extension refuses "A.B.C".
    if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
    // Whole parts are tested before the cut, so a bad character past the eighth still refuses the
    // name.
    for (unsigned char c : base)
        if (!valid_name_char(c, wildcards)) return std::nullopt;
    for (unsigned char c : ext)
        if (!valid_name_char(c, wildcards)) return std::nullopt;
    std::string out = dos_upper(base.substr(0, 8));
    // "longfilename.html" becomes "LONGFILE.HTM", and "NAME." loses its dot.
    if (!ext.empty()) out += "." + dos_upper(ext.substr(0, 3));
    return out;
}

DosDevice device_named(std::string_view dos_name) {
    static const char* const kUnavailable[] = {"CON",  "AUX",  "PRN",  "COM1", "COM2",  "COM3",
                                               "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    // The extension is dropped first, and the rest must match whole: "nul.txt" is the device,
    // "NULL" is not.
    const std::string base = dos_upper(dos_name.substr(0, dos_name.find('.')));
    if (base == "NUL") return DosDevice::Null;
    for (const char* name : kUnavailable)
        if (base == name) return DosDevice::Unavailable;
    return DosDevice::None;
}

bool is_full_dos_name(std::string_view oem_name) {
    std::optional<std::string> dos = dos_component(oem_name, Wildcards::Reject);
    // The size test catches what dos_component dropped: a cut part, or the trailing dot of
    // "NAME.".
    return dos && dos->size() == oem_name.size() && dos_upper(oem_name) == *dos;
}

std::string search_template(std::string_view name) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    auto field = [](std::string_view part, size_t width) {
        std::string out;
        for (char c : part) {
            if (out.size() == width) break;
            if (c == '*') {
                out.append(width - out.size(), '?');
                break;
            }
            out += dos_upper(c);
        }
        out.append(width - out.size(), ' ');
        return out;
    };
    return field(base, 8) + field(ext, 3);
}

std::string padded_name(std::string_view name) {
    size_t dot = name.find('.');
    // Without a dot the text may run on into the extension's three places, as an 11-character
    // volume label does.
    if (dot == std::string_view::npos) {
        std::string out = dos_upper(name.substr(0, 11));
        out.append(11 - out.size(), ' ');
        return out;
    }
    // Cutting first keeps the padding counts below from going under zero, which would wrap as
    // unsigned.
    std::string base = dos_upper(name.substr(0, dot).substr(0, 8));
    std::string ext = dos_upper(name.substr(dot + 1).substr(0, 3));
    base.append(8 - base.size(), ' ');
    ext.append(3 - ext.size(), ' ');
    return base + ext;
}

bool template_matches(const std::string& search, const std::string& padded) {
    if (search.size() != 11 || padded.size() != 11) return false;
    for (size_t i = 0; i < 11; ++i)
        if (search[i] != '?' && search[i] != padded[i]) return false;
    return true;
}

std::string label_entry_name(const std::string& label) {
    if (label.size() <= 8) return label;
    // For an upper-case label of 9 to 11 characters without a dot, padded_name turns this back
    // into the label.
    return label.substr(0, 8) + "." + label.substr(8);
}

}  // namespace session
