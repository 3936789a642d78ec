// Bounded string editing, blank trimming, packed string runs and blank lists.
#include "strutil.h"

#include <cstring>

// Edits zero-terminated texts in place and walks packed strings and sorted blank lists. StrSplice
// does the bounded work: StrInsert, StrAppend and StrCopy all reduce to it and share its clamping
// and cutting. The packed-string functions get no size, so their callers must know how many
// strings there are.
BOOL StrSplice(LPSTR lpBuf, int cbBuf, int position, int cDelete, LPCSTR lpInsert, int cbInsert) {
    if (cbBuf <= 0) return FALSE;
    int len = lstrlen(lpBuf);
    if (len > cbBuf - 1) {
        len = cbBuf - 1;
        lpBuf[len] = 0;
    }
    if (position < 0) position = 0;
    if (position > len) position = len;
    if (cDelete < 0) cDelete = 0;
    if (cDelete > len - position) cDelete = len - position;
    if (cbInsert < 0) cbInsert = 0;
    int tail = len - position - cDelete;
    // Only the inserted text is cut, never the tail: in an 8-byte buffer "ABCDEF", replacing "D"
    // with "XYZ" has room for 7 - 5 = 2 and gives "ABCXYEF".
    int room = (cbBuf - 1) - (len - cDelete);
    BOOL fits = cbInsert <= room;
    int used = fits ? cbInsert : room;
    // The tail moves first, with its NUL, or the insertion could overwrite it.
    std::memmove(lpBuf + position + used, lpBuf + position + cDelete, (std::size_t)tail + 1);
    if (used > 0) std::memcpy(lpBuf + position, lpInsert, (std::size_t)used);
    return fits;
}

BOOL StrInsert(LPSTR lpBuf, int cbBuf, int position, LPCSTR lpText) {
    return StrSplice(lpBuf, cbBuf, position, 0, lpText, lstrlen(lpText));
}

BOOL StrAppend(LPSTR lpBuf, int cbBuf, LPCSTR lpText) {
    return StrInsert(lpBuf, cbBuf, lstrlen(lpBuf), lpText);
}

BOOL StrCopy(LPSTR lpBuf, int cbBuf, LPCSTR lpText) {
    if (cbBuf <= 0) return FALSE;
    // The buffer is emptied before lpText is read, so the two must not overlap.
    lpBuf[0] = 0;
    return StrAppend(lpBuf, cbBuf, lpText);
}

LPSTR CutAtBlank(LPSTR lpText) {
    LPSTR blank = std::strchr(lpText, ' ');
    if (blank) *blank = 0;
    return blank;
}

LPSTR SkipBlanks(LPCSTR lpText) {
    while (*lpText == ' ') lpText++;
    return (LPSTR)lpText;
}

void RemoveLeadingBlanks(LPSTR lpText) {
    LPSTR first = SkipBlanks(lpText);
    if (first != lpText) std::memmove(lpText, first, std::strlen(first) + 1);
}

void RemoveTrailingBlanks(LPSTR lpText) {
    int len = lstrlen(lpText);
    while (len > 0 && lpText[len - 1] == ' ') lpText[--len] = 0;
}

void TrimBlanks(LPSTR lpText) {
    RemoveTrailingBlanks(lpText);
    RemoveLeadingBlanks(lpText);
}

LPSTR CopyAndAdvance(LPSTR lpDest, LPCSTR lpSource) {
    lstrcpy(lpDest, lpSource);
    return lpDest + lstrlen(lpSource) + 1;
}

LPCSTR NextString(LPCSTR lpText) {
    return lpText + lstrlen(lpText) + 1;
}

LPCSTR NthString(LPCSTR lpFirst, int n) {
    for (int k = 1; k < n; k++) lpFirst = NextString(lpFirst);
    return lpFirst;
}

WORD FindInBlankList(LPCSTR lpList, LPCSTR lpEntry) {
    LPCSTR at = lpList;
    while (*at) {
        char token[PATH_LEN];
        int len = 0;
        while (at[len] && at[len] != ' ') len++;
        lstrcpyn(token, at, len + 1 < PATH_LEN ? len + 1 : PATH_LEN);
        int cmp = lstrcmpi(token, lpEntry);
        // In "BAT COM EXE ", "COM" gives 0x8004 and "DOC" gives 8, the place to insert it.
        // Stopping early relies on the sorted order, and offsets must stay below 0x8000 to leave
        // the flag readable.
        if (cmp >= 0) return (WORD)((at - lpList) | (cmp == 0 ? BL_FOUND : 0));
        at += len;
        if (*at == ' ') at++;
    }
    return (WORD)(at - lpList);
}
