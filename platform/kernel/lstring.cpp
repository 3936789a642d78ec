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

// Compares level by level: base characters over the whole string first, then accents, then
// case, so that "resume" < "Resume" < "résumé" < "resumf".
int collate(LPCSTR a, LPCSTR b, CaseSensitive case_sensitive) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (std::size_t i = 0;; ++i) {
        int wa = a[i] ? collation_of(BYTE(a[i])).primary : 0;
        int wb = b[i] ? collation_of(BYTE(b[i])).primary : 0;
        if (wa != wb) return sign(wa - wb);
        if (a[i] == 0) break;
    }
    for (std::size_t i = 0; a[i]; ++i) {
        int d = collation_of(BYTE(a[i])).accent - collation_of(BYTE(b[i])).accent;
        if (d != 0) return sign(d);
    }
    if (case_sensitive == CaseSensitive::No) return 0;
    for (std::size_t i = 0; a[i]; ++i) {
        int d = collation_of(BYTE(a[i])).upper - collation_of(BYTE(b[i])).upper;
        if (d != 0) return sign(d);
    }
    return 0;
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
