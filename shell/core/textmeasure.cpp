// Text widths and heights on the shared memory DC, and the line breaking that fits them.
#include "textmeasure.h"

// Measures text by selecting a font into one shared DC for the length of a call, and finds how
// much of a text fits a line. TextWidth and FitLine both rest on MeasureInFont; FitLine hands it
// to FitLineWith with the font as context, so the breaking works with any other measure too.
thread_local HDC hdcShared;

namespace {

int MeasureInFont(LPCSTR lpText, int cch, void* lpContext) {
    HFONT font = (HFONT)(std::uintptr_t)lpContext;
    HGDIOBJ old = SelectObject(hdcShared, font);
    int width = cch > 0 ? LOWORD(GetTextExtent(hdcShared, lpText, cch)) : 0;
    SelectObject(hdcShared, old);
    return width;
}

}  // namespace

int TextWidth(HFONT hFont, LPCSTR lpText) {
    return MeasureInFont(lpText, lstrlen(lpText), (void*)(std::uintptr_t)hFont);
}

int FontHeight(HFONT hFont) {
    TEXTMETRIC tm{};
    HGDIOBJ old = SelectObject(hdcShared, hFont);
    GetTextMetrics(hdcShared, &tm);
    SelectObject(hdcShared, old);
    return tm.tmHeight;
}

int FitLine(HFONT hFont, int width, LPCSTR lpText, int* lpLineWidth) {
    return FitLineWith(MeasureInFont, (void*)(std::uintptr_t)hFont, width, lpText, lpLineWidth);
}

int FitLineWith(TEXTMEASUREPROC measure, void* lpContext, int width, LPCSTR lpText,
                int* lpLineWidth) {
    int lastBreak = 0, breakWidth = 0;
    int at = 0;
    for (;;) {
        while (lpText[at] && lpText[at] != '\n' && lpText[at] != ' ') at++;
        int e = measure(lpText, at, lpContext);
        if (e > width) {
            if (lastBreak > 0) {
                *lpLineWidth = breakWidth;
                return lastBreak;
            }
            int n = at;
            while (n > 1 && measure(lpText, n, lpContext) > width) n--;
            *lpLineWidth = measure(lpText, n, lpContext);
            return n;
        }
        if (lpText[at] != ' ') {
            *lpLineWidth = e;
            return at;
        }
        // The break lies before the spaces, so they count in neither result. At 10 pixels a
        // character and width 60, "one two" records break 3 with width 30, then measures 70 and
        // answers 3 and 30.
        lastBreak = at;
        breakWidth = e;
        while (lpText[at] == ' ') at++;
    }
}
