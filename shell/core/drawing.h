// The program's shared drawing resources: the system-colour table and brushes, the prepared
// icon strip and glyph sheet, stock objects, system metrics, the memory DC and scratch region.
#pragma once

#include "win16/windows.h"

// Colour table indices.
enum {
    CLR_WINDOW,
    CLR_WINDOWTEXT,
    CLR_MENU,
    CLR_MENUTEXT,
    CLR_HIGHLIGHT,
    CLR_HIGHLIGHTTEXT,
    CLR_WINDOWFRAME,
    CLR_GRAYTEXT,
    CLR_BTNFACE,
    CLR_BTNTEXT,
    CLR_BTNSHADOW,
    CLR_BTNHIGHLIGHT,
    CLR_COUNT
};

// Colour variants of an item: fill with brush [variant], text in colour [variant + 1].
#define VARIANT_WINDOW 0
#define VARIANT_MENU 2
#define VARIANT_HIGHLIGHT 4

// Stock object indices.
enum {
    STK_BLACK_BRUSH,
    STK_DKGRAY_BRUSH,
    STK_GRAY_BRUSH,
    STK_LTGRAY_BRUSH,
    STK_WHITE_BRUSH,
    STK_NULL_BRUSH,
    STK_BLACK_PEN,
    STK_WHITE_PEN,
    STK_NULL_PEN,
    STK_SYSTEM_FONT,
    STK_COUNT
};

// System metric indices.
enum {
    MET_CXSCREEN,
    MET_CYSCREEN,
    MET_CXBORDER,
    MET_CYBORDER,
    MET_CXFRAME,
    MET_CYFRAME,
    MET_CXDLGFRAME,
    MET_CYDLGFRAME,
    MET_CYCAPTION,
    MET_CXICON,
    MET_CYICON,
    MET_CXSIZE,
    MET_CYSIZE,
    MET_CXVSCROLL,
    MET_COUNT
};

#define MICON_W 16
#define MICON_H 12
#define GLYPH_W 24
#define GLYPH_H 16

struct DrawingResources {
    COLORREF colors[CLR_COUNT];
    HBRUSH brushes[CLR_COUNT];
    COLORREF white, black;
    HGDIOBJ stock[STK_COUNT];
    int metrics[MET_COUNT];
    int checkMarkWidth;
    HDC hdcMem;
    HRGN hrgnScratch;
    HBITMAP hbmIconStrip;  // three copies of MICONS on the window, menu and highlight colours
    HBITMAP hbmGlyphs;     // BICONS on the button-face colour
};

extern thread_local DrawingResources DR;

// Fills the colour table and brushes (replacing old ones), prepares both bitmaps and hands them
// to the hook library. FALSE when a brush or bitmap cannot be made.
BOOL BuildColors(HINSTANCE hInst, BOOL win31);
void FreeColors();
void FetchStockObjects();
void ReadMetrics();

// Icon n (1-24) of the prepared strip, copied to (x - 8, y - 6) on the given variant's colour.
void DrawSmallIcon(HDC hdc, int x, int y, int variant, int n);
