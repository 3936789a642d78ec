// Wildcard, file-name and filter-list matching.
#include "match.h"

#include <cstring>

namespace {

// Matches names against wildcards, case-insensitively, over pointer ranges, so that a filter entry
// can be tested in place without copying it. MatchFilter cuts the list into entries,
// MatchFileNameRange splits entry and name at their first dot, and MatchRange compares each half.
BOOL SameChar(char a, char b) {
    return AnsiLowerChar(a) == AnsiLowerChar(b);
}

BOOL MatchRange(LPCSTR p, LPCSTR pEnd, LPCSTR t, LPCSTR tEnd) {
    while (p < pEnd) {
        if (*p == '*') {
            p++;
            // Tries the rest of the pattern at each remaining position, including the end, so '*'
            // can also stand for nothing.
            for (LPCSTR from = t;; from++) {
                if (MatchRange(p, pEnd, from, tEnd)) return TRUE;
                if (from == tEnd) return FALSE;
            }
        }
        if (t == tEnd || !(*p == '?' || SameChar(*p, *t))) return FALSE;
        p++;
        t++;
    }
    return t == tEnd;
}

LPCSTR FirstDot(LPCSTR s, LPCSTR end) {
    LPCSTR dot = (LPCSTR)std::memchr(s, '.', (std::size_t)(end - s));
    return dot ? dot : end;
}

BOOL MatchFileNameRange(LPCSTR p, LPCSTR pEnd, LPCSTR name) {
    LPCSTR nEnd = name + lstrlen(name);
    LPCSTR pDot = FirstDot(p, pEnd);
    LPCSTR nDot = FirstDot(name, nEnd);
    if (!MatchRange(p, pDot, name, nDot)) return FALSE;
    // Without a dot the extension is empty, which "*" matches but "txt" does not.
    LPCSTR pExt = pDot < pEnd ? pDot + 1 : pEnd;
    LPCSTR nExt = nDot < nEnd ? nDot + 1 : nEnd;
    return MatchRange(pExt, pEnd, nExt, nEnd);
}

BOOL IsSeparator(char c) {
    return c == ' ' || c == ';' || c == ',';
}

}  // namespace

BOOL MatchWildcard(LPCSTR lpPattern, LPCSTR lpText) {
    return MatchRange(lpPattern, lpPattern + lstrlen(lpPattern), lpText, lpText + lstrlen(lpText));
}

BOOL MatchFileName(LPCSTR lpPattern, LPCSTR lpName) {
    return MatchFileNameRange(lpPattern, lpPattern + lstrlen(lpPattern), lpName);
}

BOOL MatchFilter(LPCSTR lpFilter, LPCSTR lpName) {
    BOOL started = FALSE;
    BOOL matched = TRUE;
    LPCSTR at = lpFilter;
    while (*at) {
        while (IsSeparator(*at)) at++;
        LPCSTR end = at;
        while (*end && !IsSeparator(*end)) end++;
        if (end == at) break;
        BOOL exclude = *at == '-';
        LPCSTR pattern = exclude ? at + 1 : at;
        if (!started) {
            matched = exclude;
            started = TRUE;
        }
        // Only an entry that could flip the result is tested. With "*.txt -a*", "a.txt" starts
        // FALSE, turns TRUE at the first entry and FALSE at the second.
        if (exclude == matched && MatchFileNameRange(pattern, end, lpName)) matched = !exclude;
        at = end;
    }
    return matched;
}
