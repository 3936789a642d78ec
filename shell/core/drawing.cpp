// The shared drawing resources and the preparation of the icon strip and glyph sheet for the
// current system colours.
#include "shell/core/drawing.h"

#include "shell/core/hooklib.h"

// State shared by the routines below. hdcMem, black and white must be set before BuildColors runs,
// and BuildColors must have succeeded once before DrawSmallIcon has a strip to copy from.
thread_local DrawingResources DR;

namespace {

// The position in this table is the index into DR.colors and DR.brushes, so its order has to
// follow the CLR_ constants; the next two tables are tied to STK_ and MET_ in the same way.
const int kSysColors[CLR_COUNT] = {
    COLOR_WINDOW,    COLOR_WINDOWTEXT,    COLOR_MENU,        COLOR_MENUTEXT,
    COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_WINDOWFRAME, COLOR_GRAYTEXT,
    COLOR_BTNFACE,   COLOR_BTNTEXT,       COLOR_BTNSHADOW,   COLOR_BTNHIGHLIGHT,
};

const int kStock[STK_COUNT] = {
    BLACK_BRUSH, DKGRAY_BRUSH, GRAY_BRUSH, LTGRAY_BRUSH, WHITE_BRUSH,
    NULL_BRUSH,  BLACK_PEN,    WHITE_PEN,  NULL_PEN,     SYSTEM_FONT,
};

const int kMetrics[MET_COUNT] = {
    SM_CXSCREEN,   SM_CYSCREEN,  SM_CXBORDER, SM_CYBORDER, SM_CXFRAME, SM_CYFRAME, SM_CXDLGFRAME,
    SM_CYDLGFRAME, SM_CYCAPTION, SM_CXICON,   SM_CYICON,   SM_CXSIZE,  SM_CYSIZE,  SM_CXVSCROLL,
};

// A resource bitmap copied `copies` times side by side onto the colours given, its transparent
// colour (the pixel at 0,0) replaced by each background in turn. 0 on failure.
HBITMAP prepare_on_backgrounds(HINSTANCE hInst, LPCSTR name, const COLORREF* backgrounds,
                               int copies) {
    HBITMAP source = LoadBitmap(hInst, name);
    if (source == 0) return 0;
    BITMAP bm;
    GetObject(source, sizeof bm, &bm);
    HDC hdcSrc = CreateCompatibleDC(DR.hdcMem);
    HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    // Compatible with the screen: the memory DC holds a monochrome bitmap until one is selected.
    HDC screen = GetDC(0);
    HBITMAP prepared = CreateCompatibleBitmap(screen, bm.bmWidth * copies, bm.bmHeight);
    ReleaseDC(0, screen);
    if (hdcSrc == 0 || mask == 0 || prepared == 0) {
        if (hdcSrc) DeleteDC(hdcSrc);
        if (mask) DeleteObject(mask);
        if (prepared) DeleteObject(prepared);
        DeleteObject(source);
        return 0;
    }
    HBITMAP oldSrc = (HBITMAP)SelectObject(hdcSrc, source);
    HBITMAP oldMem = (HBITMAP)SelectObject(DR.hdcMem, mask);

    // Mask: 1 where the source has its transparent colour.
    SetBkColor(hdcSrc, GetPixel(hdcSrc, 0, 0));
    // Copying colour to monochrome sets a bit to 1 where the pixel equals the source DC's
    // background colour, and to 0 elsewhere.
    BitBlt(DR.hdcMem, 0, 0, bm.bmWidth, bm.bmHeight, hdcSrc, 0, 0, SRCCOPY);
    // Transparent pixels of the source become black.
    SetTextColor(hdcSrc, DR.white);
    SetBkColor(hdcSrc, DR.black);
    // Copying back to colour, 0 bits turn into the text colour and 1 bits into the background
    // colour. AND with white keeps a pixel, AND with black clears it.
    BitBlt(hdcSrc, 0, 0, bm.bmWidth, bm.bmHeight, DR.hdcMem, 0, 0, SRCAND);

    // This also releases the mask from the memory DC; a bitmap can be selected into only one DC at
    // a time, and the mask is needed in hdcSrc below.
    SelectObject(DR.hdcMem, prepared);
    for (int i = 0; i < copies; i++)
        BitBlt(DR.hdcMem, i * bm.bmWidth, 0, bm.bmWidth, bm.bmHeight, hdcSrc, 0, 0, SRCCOPY);
    // Paint each background colour through the mask into the black holes.
    SelectObject(hdcSrc, mask);
    SetTextColor(DR.hdcMem, DR.black);
    for (int i = 0; i < copies; i++) {
        SetBkColor(DR.hdcMem, backgrounds[i]);
        // Opaque pixels are OR-ed with black and stay as they are; the cleared ones take the
        // background colour.
        BitBlt(DR.hdcMem, i * bm.bmWidth, 0, bm.bmWidth, bm.bmHeight, hdcSrc, 0, 0, SRCPAINT);
    }
    // Both DCs get their old bitmaps back first, because a selected bitmap cannot be deleted.
    SelectObject(DR.hdcMem, oldMem);
    SelectObject(hdcSrc, oldSrc);
    DeleteDC(hdcSrc);
    DeleteObject(mask);
    DeleteObject(source);
    return prepared;
}

}  // namespace

void FetchStockObjects() {
    for (int i = 0; i < STK_COUNT; i++) DR.stock[i] = GetStockObject(kStock[i]);
}

void ReadMetrics() {
    for (int i = 0; i < MET_COUNT; i++) DR.metrics[i] = GetSystemMetrics(kMetrics[i]);
    DR.checkMarkWidth = LOWORD(GetMenuCheckMarkDimensions());
}

// Clearing each slot after the delete means that a repeated call, or one after BuildColors stopped
// half-way, deletes nothing twice.
void FreeColors() {
    for (HBRUSH& b : DR.brushes) {
        if (b != 0) DeleteObject(b);
        b = 0;
    }
}

BOOL BuildColors(HINSTANCE hInst, BOOL win31) {
    for (int i = 0; i < CLR_COUNT; i++) DR.colors[i] = GetSysColor(kSysColors[i]);
    if (!win31) DR.colors[CLR_BTNHIGHLIGHT] = DR.white;
    // Grey text in the window's own colour would be invisible, so it falls back to the normal text
    // colour.
    if (DR.colors[CLR_GRAYTEXT] == DR.colors[CLR_WINDOW])
        DR.colors[CLR_GRAYTEXT] = DR.colors[CLR_WINDOWTEXT];
    FreeColors();
    for (int i = 0; i < CLR_COUNT; i++) {
        DR.brushes[i] = CreateSolidBrush(DR.colors[i]);
        if (DR.brushes[i] == 0) return FALSE;
    }

    // The order here is what DrawSmallIcon's variant selects: 0 for window, 1 for menu, 2 for
    // highlight.
    const COLORREF stripBackgrounds[3] = {DR.colors[CLR_WINDOW], DR.colors[CLR_MENU],
                                          DR.colors[CLR_HIGHLIGHT]};
    HBITMAP strip = prepare_on_backgrounds(hInst, "MICONS", stripBackgrounds, 3);
    const COLORREF face = DR.colors[CLR_BTNFACE];
    HBITMAP glyphs = prepare_on_backgrounds(hInst, "BICONS", &face, 1);
    // The old bitmaps are given up only once both new ones exist, so a failure here leaves the
    // previous pair in place.
    if (strip == 0 || glyphs == 0) {
        if (strip) DeleteObject(strip);
        if (glyphs) DeleteObject(glyphs);
        return FALSE;
    }
    if (DR.hbmIconStrip) DeleteObject(DR.hbmIconStrip);
    if (DR.hbmGlyphs) DeleteObject(DR.hbmGlyphs);
    DR.hbmIconStrip = strip;
    DR.hbmGlyphs = glyphs;
    // The brushes and glyph sheet are new after each rebuild and the old handles deleted, so the
    // library must be given the current ones.
    HOOK.DLL_SETUPGDI(DR.hdcMem, DR.hbmGlyphs, DR.brushes[CLR_BTNFACE],
                      DR.brushes[CLR_BTNHIGHLIGHT], DR.brushes[CLR_BTNSHADOW],
                      DR.brushes[CLR_WINDOWFRAME]);
    return TRUE;
}

// x and y are the icon's centre. Icons count from 1, four to a row of 12 pixels: n = 6 lies in
// column 5 & 3 = 1, at height (5 & ~3) * 3 = 12. The variant steps by 32, the width of one copy of
// the strip.
void DrawSmallIcon(HDC hdc, int x, int y, int variant, int n) {
    HBITMAP old = (HBITMAP)SelectObject(DR.hdcMem, DR.hbmIconStrip);
    BitBlt(hdc, x - MICON_W / 2, y - MICON_H / 2, MICON_W, MICON_H, DR.hdcMem,
           ((n - 1) & 3) * MICON_W + variant * 32, ((n - 1) & ~3) * 3, SRCCOPY);
    SelectObject(DR.hdcMem, old);
}
