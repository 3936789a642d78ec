// Code pages 1252 (ANSI) and 437 (OEM): the conversion tables in both directions, case mapping
// and classification of ANSI characters, collation weights, and the API functions built on them.
#include "kernel/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "win16/kernel.h"

namespace session {
namespace {

// Accents, in the order accented forms sort after their base letter.
enum Accent : BYTE {
    kPlain = 0,
    kAcute,
    kGrave,
    kCircumflex,
    kDiaeresis,
    kTilde,
    kRing,
    kCedilla,
    kStroke,
    kCaron,
    kHook,
    kLigature,
};

// A letter of the upper half of the ANSI set: its base letter (lower case) and accent.
struct Letter {
    BYTE code;
    char base;
    Accent accent;
    bool upper;
};

constexpr Letter kLetters[] = {
    {0x83, 'f', kHook, false},      {0x8A, 's', kCaron, true},
    {0x8C, 'o', kLigature, true},   {0x9A, 's', kCaron, false},
    {0x9C, 'o', kLigature, false},  {0x9F, 'y', kDiaeresis, true},
    {0xC0, 'a', kGrave, true},      {0xC1, 'a', kAcute, true},
    {0xC2, 'a', kCircumflex, true}, {0xC3, 'a', kTilde, true},
    {0xC4, 'a', kDiaeresis, true},  {0xC5, 'a', kRing, true},
    {0xC6, 'a', kLigature, true},   {0xC7, 'c', kCedilla, true},
    {0xC8, 'e', kGrave, true},      {0xC9, 'e', kAcute, true},
    {0xCA, 'e', kCircumflex, true}, {0xCB, 'e', kDiaeresis, true},
    {0xCC, 'i', kGrave, true},      {0xCD, 'i', kAcute, true},
    {0xCE, 'i', kCircumflex, true}, {0xCF, 'i', kDiaeresis, true},
    {0xD0, 'd', kStroke, true},     {0xD1, 'n', kTilde, true},
    {0xD2, 'o', kGrave, true},      {0xD3, 'o', kAcute, true},
    {0xD4, 'o', kCircumflex, true}, {0xD5, 'o', kTilde, true},
    {0xD6, 'o', kDiaeresis, true},  {0xD8, 'o', kStroke, true},
    {0xD9, 'u', kGrave, true},      {0xDA, 'u', kAcute, true},
    {0xDB, 'u', kCircumflex, true}, {0xDC, 'u', kDiaeresis, true},
    {0xDD, 'y', kAcute, true},      {0xDE, 't', kLigature, true},
    {0xDF, 's', kLigature, false},  {0xE0, 'a', kGrave, false},
    {0xE1, 'a', kAcute, false},     {0xE2, 'a', kCircumflex, false},
    {0xE3, 'a', kTilde, false},     {0xE4, 'a', kDiaeresis, false},
    {0xE5, 'a', kRing, false},      {0xE6, 'a', kLigature, false},
    {0xE7, 'c', kCedilla, false},   {0xE8, 'e', kGrave, false},
    {0xE9, 'e', kAcute, false},     {0xEA, 'e', kCircumflex, false},
    {0xEB, 'e', kDiaeresis, false}, {0xEC, 'i', kGrave, false},
    {0xED, 'i', kAcute, false},     {0xEE, 'i', kCircumflex, false},
    {0xEF, 'i', kDiaeresis, false}, {0xF0, 'd', kStroke, false},
    {0xF1, 'n', kTilde, false},     {0xF2, 'o', kGrave, false},
    {0xF3, 'o', kAcute, false},     {0xF4, 'o', kCircumflex, false},
    {0xF5, 'o', kTilde, false},     {0xF6, 'o', kDiaeresis, false},
    {0xF8, 'o', kStroke, false},    {0xF9, 'u', kGrave, false},
    {0xFA, 'u', kAcute, false},     {0xFB, 'u', kCircumflex, false},
    {0xFC, 'u', kDiaeresis, false}, {0xFD, 'y', kAcute, false},
    {0xFE, 't', kLigature, false},  {0xFF, 'y', kDiaeresis, false},
};

// Upper/lower pairs of the upper half that do not sit 0x20 apart.
constexpr std::pair<BYTE, BYTE> kCasePairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x9F, 0xFF}};

// Characters present in both sets: {ANSI, OEM}.
constexpr std::pair<BYTE, BYTE> kSameCharacter[] = {
    {0x83, 0x9F}, {0xA0, 0xFF}, {0xA1, 0xAD}, {0xA2, 0x9B}, {0xA3, 0x9C}, {0xA5, 0x9D},
    {0xA7, 0x15}, {0xAA, 0xA6}, {0xAB, 0xAE}, {0xAC, 0xAA}, {0xB0, 0xF8}, {0xB1, 0xF1},
    {0xB2, 0xFD}, {0xB5, 0xE6}, {0xB6, 0x14}, {0xB7, 0xFA}, {0xBA, 0xA7}, {0xBB, 0xAF},
    {0xBC, 0xAC}, {0xBD, 0xAB}, {0xBF, 0xA8}, {0xC4, 0x8E}, {0xC5, 0x8F}, {0xC6, 0x92},
    {0xC7, 0x80}, {0xC9, 0x90}, {0xD1, 0xA5}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1},
    {0xE0, 0x85}, {0xE1, 0xA0}, {0xE2, 0x83}, {0xE4, 0x84}, {0xE5, 0x86}, {0xE6, 0x91},
    {0xE7, 0x87}, {0xE8, 0x8A}, {0xE9, 0x82}, {0xEA, 0x88}, {0xEB, 0x89}, {0xEC, 0x8D},
    {0xED, 0xA1}, {0xEE, 0x8C}, {0xEF, 0x8B}, {0xF1, 0xA4}, {0xF2, 0x95}, {0xF3, 0xA2},
    {0xF4, 0x93}, {0xF6, 0x94}, {0xF7, 0xF6}, {0xF9, 0x97}, {0xFA, 0xA3}, {0xFB, 0x96},
    {0xFC, 0x81}, {0xFF, 0x98},
};

// The nearest OEM character for ANSI symbols without an equal (letters fall back to their
// base letter); what is in neither list becomes '_', which is harmless in a file name.
constexpr std::pair<BYTE, char> kAnsiSymbolFallback[] = {
    {0x82, ','}, {0x84, '"'},  {0x85, '.'},  {0x86, '+'},  {0x87, '+'}, {0x88, '^'}, {0x89, '%'},
    {0x8B, '<'}, {0x91, '\''}, {0x92, '\''}, {0x93, '"'},  {0x94, '"'}, {0x96, '-'}, {0x97, '-'},
    {0x98, '~'}, {0x99, 'T'},  {0x9B, '>'},  {0xA6, '|'},  {0xA8, '"'}, {0xA9, 'c'}, {0xAD, '-'},
    {0xAE, 'r'}, {0xAF, '-'},  {0xB3, '3'},  {0xB4, '\''}, {0xB8, ','}, {0xB9, '1'}, {0xD7, 'x'},
};

// The nearest ANSI character for OEM characters without an equal: the lines of box drawing
// (its corners and crossings become '+'), a few Greek and mathematical signs; the rest '_'.
constexpr std::pair<BYTE, BYTE> kOemFallback[] = {
    {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'},  {0xCD, '='}, {0xE0, 'a'},
    {0xF0, '='}, {0xF7, '~'}, {0xF9, 0xB7}, {0xFC, 'n'},
};
constexpr BYTE kOemBoxFirst = 0xB3;
constexpr BYTE kOemBoxLast = 0xDA;

struct Tables {
    std::array<BYTE, 256> to_oem{};
    std::array<BYTE, 256> to_ansi{};
    std::array<BYTE, 256> upper{};
    std::array<BYTE, 256> lower{};
    std::array<Collation, 256> collation{};
    std::array<bool, 256> alpha{};
    std::array<bool, 256> is_upper{};
    std::array<bool, 256> is_lower{};

    Tables() {
        for (int c = 0; c < 256; ++c) {
            bool low_half = c < 0x80;
            to_oem[c] = low_half ? BYTE(c) : BYTE('_');
            to_ansi[c] = low_half ? BYTE(c) : BYTE('_');
            upper[c] = lower[c] = BYTE(c);
        }
        build_case();
        build_conversions();
        build_collation();
    }

    void build_case() {
        for (int c = 'a'; c <= 'z'; ++c) set_pair(BYTE(c - 0x20), BYTE(c));
        for (const Letter& l : kLetters) {
            if (l.upper && l.code >= 0xC0) set_pair(l.code, BYTE(l.code + 0x20));
            alpha[l.code] = true;
            is_upper[l.code] = l.upper;
            is_lower[l.code] = !l.upper;
        }
        for (auto [u, l] : kCasePairs) set_pair(u, l);
    }

    void set_pair(BYTE u, BYTE l) {
        upper[l] = u;
        lower[u] = l;
        alpha[u] = alpha[l] = true;
        is_upper[u] = true;
        is_lower[l] = true;
    }

    void build_conversions() {
        for (const Letter& l : kLetters) {
            to_oem[l.code] = BYTE(l.upper ? l.base - 0x20 : l.base);
        }
        for (auto [ansi, ch] : kAnsiSymbolFallback) to_oem[ansi] = BYTE(ch);
        for (int c = kOemBoxFirst; c <= kOemBoxLast; ++c) to_ansi[c] = '+';
        for (auto [oem, ansi] : kOemFallback) to_ansi[oem] = ansi;
        for (auto [ansi, oem] : kSameCharacter) {
            to_oem[ansi] = oem;
            to_ansi[oem] = ansi;
        }
    }

    // Control characters sort first, then symbols in the order below, then the symbols of the
    // upper half in code order, then digits, then letters. The hyphen and the apostrophe keep
    // primary weight 0: a word sort passes over them ("co-op" beside "coop").
    void build_collation() {
        static const char kSymbolOrder[] = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";
        WORD next = 0x20;
        for (const char* p = kSymbolOrder; *p; ++p) collation[BYTE(*p)] = {next++, kPlain, 0};
        for (int c = 0x80; c < 0x100; ++c) {
            if (!alpha[c]) collation[c] = {next++, kPlain, 0};
        }
        for (int c = 1; c < 0x20; ++c) collation[c] = {WORD(c), kPlain, 0};
        collation[0x7F] = {0x1F, kPlain, 0};
        for (int d = 0; d < 10; ++d) collation['0' + d] = {WORD(0x200 + d), kPlain, 0};
        for (int c = 'a'; c <= 'z'; ++c) {
            WORD w = letter_weight(char(c));
            collation[c] = {w, kPlain, 0};
            collation[c - 0x20] = {w, kPlain, 1};
        }
        for (const Letter& l : kLetters) {
            collation[l.code] = {letter_weight(l.base), l.accent, BYTE(l.upper ? 1 : 0)};
        }
    }

    static WORD letter_weight(char base) { return WORD(0x300 + (base - 'a') * 2); }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// Windows passes a single character to AnsiUpper/AnsiLower in the low byte of a pointer whose
// upper part is zero.
bool is_packed_char(LPCSTR p) {
    return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0;
}

LPSTR convert_string(LPSTR s, const std::array<BYTE, 256>& map) {
    if (is_packed_char(s)) {
        BYTE c = BYTE(reinterpret_cast<std::uintptr_t>(s));
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(map[c]));
    }
    for (LPSTR p = s; *p; ++p) *p = char(map[BYTE(*p)]);
    return s;
}

// In the low half only the letters change case, and only in bit 5: eight bytes of it at once,
// to the case whose letters run from `first` ('A' or 'a'). No byte carries into the next, as
// each is below 0x80 and so is what is added to it.
std::uint64_t case_of_ascii(std::uint64_t bytes, char first) {
    constexpr std::uint64_t kEach = 0x0101010101010101ULL;
    const std::uint64_t other = BYTE(first ^ 0x20);  // the first letter of the case left
    const std::uint64_t from = (0x80 - other) * kEach, past = (0x80 - other - 26) * kEach;
    const std::uint64_t letters = (bytes + from) & ~(bytes + past) & (0x80 * kEach);
    return bytes ^ (letters >> 2);
}

// A length of 0 means 64 KB, as in Windows. Eight bytes of the low half go at once.
UINT convert_buffer(LPSTR s, UINT n, const std::array<BYTE, 256>& map, char first) {
    if (s == nullptr) return 0;
    std::uint32_t count = n == 0 ? 0x10000 : n;
    std::uint32_t i = 0;
    for (std::uint64_t bytes; count - i >= sizeof bytes; i += sizeof bytes) {
        std::memcpy(&bytes, s + i, sizeof bytes);
        if ((bytes & 0x8080808080808080ULL) != 0) {
            for (std::uint32_t k = i; k < i + sizeof bytes; ++k) s[k] = char(map[BYTE(s[k])]);
            continue;
        }
        bytes = case_of_ascii(bytes, first);
        std::memcpy(s + i, &bytes, sizeof bytes);
    }
    for (; i < count; ++i) s[i] = char(map[BYTE(s[i])]);
    return UINT(count);
}

void translate(LPCSTR from, LPSTR to, std::uint32_t count, const std::array<BYTE, 256>& map) {
    for (std::uint32_t i = 0; i < count; ++i) to[i] = char(map[BYTE(from[i])]);
}

}  // namespace

BYTE ansi_to_oem(BYTE ansi) {
    return tables().to_oem[ansi];
}
BYTE oem_to_ansi(BYTE oem) {
    return tables().to_ansi[oem];
}
BYTE ansi_upper(BYTE ansi) {
    return tables().upper[ansi];
}
BYTE ansi_lower(BYTE ansi) {
    return tables().lower[ansi];
}
bool ansi_is_upper(BYTE ansi) {
    return tables().is_upper[ansi];
}
bool ansi_is_lower(BYTE ansi) {
    return tables().is_lower[ansi];
}
bool ansi_is_alpha(BYTE ansi) {
    return tables().alpha[ansi];
}
Collation collation_of(BYTE ansi) {
    return tables().collation[ansi];
}

namespace {

constexpr char32_t kAnsiHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t ansi_to_unicode(BYTE ansi) {
    return ansi >= 0x80 && ansi < 0xA0 ? kAnsiHighHalf[ansi - 0x80] : char32_t(ansi);
}

}  // namespace session

LPSTR AnsiUpper(LPSTR lpsz) {
    return session::convert_string(lpsz, session::tables().upper);
}
LPSTR AnsiLower(LPSTR lpsz) {
    return session::convert_string(lpsz, session::tables().lower);
}
char AnsiUpperChar(char c) {
    return char(session::ansi_upper(BYTE(c)));
}
char AnsiLowerChar(char c) {
    return char(session::ansi_lower(BYTE(c)));
}

UINT AnsiUpperBuff(LPSTR lpszString, UINT cbString) {
    return session::convert_buffer(lpszString, cbString, session::tables().upper, 'A');
}
UINT AnsiLowerBuff(LPSTR lpszString, UINT cbString) {
    return session::convert_buffer(lpszString, cbString, session::tables().lower, 'a');
}

LPSTR AnsiNext(LPCSTR lpchCurrentChar) {
    if (lpchCurrentChar == nullptr) return nullptr;
    return const_cast<LPSTR>(*lpchCurrentChar ? lpchCurrentChar + 1 : lpchCurrentChar);
}

LPSTR AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar) {
    if (lpchCurrentChar == nullptr || lpchCurrentChar <= lpchStart) {
        return const_cast<LPSTR>(lpchStart);
    }
    return const_cast<LPSTR>(lpchCurrentChar - 1);
}

void AnsiToOem(LPCSTR hpszWindowsStr, LPSTR hpszOemStr) {
    if (hpszWindowsStr == nullptr || hpszOemStr == nullptr) return;
    session::translate(hpszWindowsStr, hpszOemStr, std::strlen(hpszWindowsStr) + 1,
                       session::tables().to_oem);
}

void OemToAnsi(LPCSTR hpszOemStr, LPSTR hpszWindowsStr) {
    if (hpszOemStr == nullptr || hpszWindowsStr == nullptr) return;
    session::translate(hpszOemStr, hpszWindowsStr, std::strlen(hpszOemStr) + 1,
                       session::tables().to_ansi);
}

// A length of 0 means 64 KB, as in Windows.
void AnsiToOemBuff(LPCSTR lpszWindowsStr, LPSTR lpszOemStr, UINT cbWindowsStr) {
    if (lpszWindowsStr == nullptr || lpszOemStr == nullptr) return;
    session::translate(lpszWindowsStr, lpszOemStr, cbWindowsStr == 0 ? 0x10000 : cbWindowsStr,
                       session::tables().to_oem);
}

void OemToAnsiBuff(LPCSTR lpszOemStr, LPSTR lpszWindowsStr, UINT cbOemStr) {
    if (lpszOemStr == nullptr || lpszWindowsStr == nullptr) return;
    session::translate(lpszOemStr, lpszWindowsStr, cbOemStr == 0 ? 0x10000 : cbOemStr,
                       session::tables().to_ansi);
}

BOOL IsCharAlpha(char chTest) {
    return session::ansi_is_alpha(BYTE(chTest)) ? TRUE : FALSE;
}
BOOL IsCharAlphaNumeric(char chTest) {
    return (session::ansi_is_alpha(BYTE(chTest)) || (chTest >= '0' && chTest <= '9')) ? TRUE
                                                                                      : FALSE;
}
BOOL IsCharUpper(char chTest) {
    return session::ansi_is_upper(BYTE(chTest)) ? TRUE : FALSE;
}
BOOL IsCharLower(char chTest) {
    return session::ansi_is_lower(BYTE(chTest)) ? TRUE : FALSE;
}
