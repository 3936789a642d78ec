// The contents scan: reads of 1024 and then 512 bytes into a window whose second half moves to
// its front, the bytes lower-cased unless case matters, compared by length.
#include "shell/search/contents.h"

#include <cstring>

namespace {

// Whether the text starts at one of the first `starts` positions of the window, looking only
// where the whole text lies inside the `valid` bytes read.
BOOL FoundIn(const char* window, int valid, int starts, const ScanText* st) {
    const int last = valid - st->length;  // the last position where the text fits
    if (starts > last + 1) starts = last + 1;
    if (starts <= 0) return FALSE;
    // The bytes from which a text starting at one of those positions is taken.
    const size_t span = (size_t)starts + (size_t)st->length - 1;
    return memmem(window, span, st->text, (size_t)st->length) != nullptr;
}

}  // namespace

void PrepareScanText(ScanText* st, LPCSTR lpText, BOOL matchCase) {
    lstrcpyn(st->text, lpText, sizeof st->text);
    st->length = lstrlen(st->text);
    st->matchCase = matchCase;
    // A count of 0 would mean 64K to AnsiLowerBuff.
    if (!matchCase && st->length > 0) AnsiLowerBuff(st->text, (UINT)st->length);
}

int ScanContents(LPCSTR lpOemPath, const ScanText* st, BOOL (*stop)(void* context), void* context) {
    if (st->length == 0) return CS_NOTFOUND;
    HFILE hf = _lopen(lpOemPath, READ | OF_SHARE_DENY_NONE);
    if (hf == HFILE_ERROR) return CS_UNREADABLE;
    char window[SCAN_WINDOW];
    int valid = 0, result = CS_NOTFOUND;
    for (;;) {
        if (stop(context)) {
            result = CS_STOPPED;
            break;
        }
        // The first read fills the window; later ones keep its second half in front.
        int want = SCAN_WINDOW;
        if (valid > 0) {
            std::memmove(window, window + SCAN_STEP, SCAN_WINDOW - SCAN_STEP);
            valid = SCAN_WINDOW - SCAN_STEP;
            want = SCAN_STEP;
        }
        UINT got = _lread(hf, window + valid, (UINT)want);
        if (got == (UINT)HFILE_ERROR) {
            result = CS_UNREADABLE;
            break;
        }
        if (!st->matchCase && got > 0) AnsiLowerBuff(window + valid, got);
        BOOL last = (int)got < want;
        // After the last, short read the whole remaining data is looked at.
        int starts = last ? valid + (int)got : (int)got;
        valid += (int)got;
        if (FoundIn(window, valid, starts, st)) {
            result = CS_FOUND;
            break;
        }
        if (last) break;
    }
    _lclose(hf);
    return result;
}
