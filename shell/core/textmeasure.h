// Measuring text in a font on the shared memory DC, and breaking text into lines that fit a
// width (the message box breaks its text this way).
#pragma once

#include "win16/windows.h"

// The screen-compatible memory DC shared by all drawing code, created at start-up.
extern thread_local HDC hdcShared;

int TextWidth(HFONT hFont, LPCSTR lpText);
int FontHeight(HFONT hFont);
// The number of leading characters of the text that form its first line within the width, and
// their width in pixels. A word wider than the line is broken inside, keeping at least its first
// character so that callers always advance.
int FitLine(HFONT hFont, int width, LPCSTR lpText, int* lpLineWidth);

// The same with any measure of the first cch characters.
using TEXTMEASUREPROC = int (*)(LPCSTR lpText, int cch, void* lpContext);
int FitLineWith(TEXTMEASUREPROC measure, void* lpContext, int width, LPCSTR lpText,
                int* lpLineWidth);
