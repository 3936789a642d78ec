// The lstr string functions; lstrcmp and lstrcmpi compare by the ANSI collation of codepage.h.
#include <cstring>

#include "kernel/codepage.h"
#include "win16/kernel.h"

namespace session {
namespace {

enum class CaseSensitive { No, Yes };

int sign(int difference) {
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

bool passed_over(char c) {
    return collation_of(BYTE(c)).primary == 0;
}

// The next character that takes part in the first three levels, or 0 at the end.
BYTE next_significant(const char*& p) {
    while (*p && passed_over(*p)) ++p;
    return *p ? BYTE(*p++) : 0;
}

// Compares the significant characters of a and b by one weight.
template <class Weight>
int compare_level(const char* a, const char* b, Weight weight) {
    for (;;) {
        BYTE ca = next_significant(a);
        BYTE cb = next_significant(b);
        if (ca == 0 || cb == 0) return sign(int(ca != 0) - int(cb != 0));
        int d = weight(collation_of(ca)) - weight(collation_of(cb));
        if (d != 0) return sign(d);
    }
}

// The last level: the characters passed over. Fewer of them first, then an earlier place first,
// then by code.
int compare_passed_over(const char* a, const char* b) {
    const char* pa = a;
    const char* pb = b;
    for (;;) {
        while (*pa && !passed_over(*pa)) ++pa;
        while (*pb && !passed_over(*pb)) ++pb;
        if (*pa == 0 || *pb == 0) return sign(int(*pa != 0) - int(*pb != 0));
        if (pa - a != pb - b) return pa - a < pb - b ? -1 : 1;
        if (*pa != *pb) return BYTE(*pa) < BYTE(*pb) ? -1 : 1;
        ++pa;
        ++pb;
    }
}

// Compares level by level: base characters over the whole string first, then accents, then
// case, so that "resume" < "Resume" < "résumé" < "resumf"; the hyphen and the apostrophe
// count last, so that "coop" < "co-op" < "cooq".
int collate(LPCSTR a, LPCSTR b, CaseSensitive case_sensitive) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    if (int d = compare_level(a, b, [](Collation c) { return int(c.primary); })) return d;
    if (int d = compare_level(a, b, [](Collation c) { return int(c.accent); })) return d;
    if (case_sensitive == CaseSensitive::Yes) {
        if (int d = compare_level(a, b, [](Collation c) { return int(c.upper); })) return d;
    }
    return compare_passed_over(a, b);
}

}  // namespace
}  // namespace session

int lstrlen(LPCSTR lpszString) {
    return lpszString ? int(std::strlen(lpszString)) : 0;
}

LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2) {
    if (lpszString1 == nullptr || lpszString2 == nullptr) return nullptr;
    std::memmove(lpszString1, lpszString2, std::strlen(lpszString2) + 1);
    return lpszString1;
}

LPSTR lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars) {
    if (lpszString1 == nullptr || lpszString2 == nullptr) return nullptr;
    if (cChars <= 0) return lpszString1;
    std::size_t n = 0;
    while (n + 1 < std::size_t(cChars) && lpszString2[n]) ++n;
    std::memmove(lpszString1, lpszString2, n);
    lpszString1[n] = 0;
    return lpszString1;
}

LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2) {
    if (lpszString1 == nullptr || lpszString2 == nullptr) return nullptr;
    std::memmove(lpszString1 + std::strlen(lpszString1), lpszString2, std::strlen(lpszString2) + 1);
    return lpszString1;
}

int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2) {
    return session::collate(lpszString1, lpszString2, session::CaseSensitive::Yes);
}

int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2) {
    return session::collate(lpszString1, lpszString2, session::CaseSensitive::No);
}
