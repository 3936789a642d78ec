// GDI: device contexts, drawing objects, raster operations, bitmaps, regions, fonts and text,
// icons and cursors, with the constants and structures of the Windows 3.1 SDK.
#pragma once

#include "win16/types.h"

// ---- Stock objects ----
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// ---- Binary raster operations (pens) ----
#define R2_BLACK 1
// Each code less one is a truth table: bits 3 to 0 give the result for pen/destination 1/1, 1/0,
// 0/1 and 0/0. R2_COPYPEN is 13, so 12 or 1100, the pen itself; R2_XORPEN is 7, so 6 or 0110.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ---- Ternary raster operations (blits) ----
#define SRCCOPY 0x00CC0020L
// Bits 16 to 23 hold the truth table, indexed by pattern*4 + source*2 + destination. 0xEE has bits
// 1, 2, 3, 5, 6 and 7 set, which is source OR destination.
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
// 0xF0 gives the same result for either source bit, so the operation needs no source and suits
// PatBlt. PATPAINT's 0xFB lacks only bit 2 (pattern 0, source 1, destination 0), so it does read a
// source.
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// ---- Pens ----
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
// With a wide pen the outline is kept inside the bounding rectangle of the shape instead of being
// centred on its edge.
#define PS_INSIDEFRAME 6

// ---- Brushes ----
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- Background modes, mapping modes, stretch modes, fill modes ----
#define TRANSPARENT 1
// The gaps in text cells, hatched brushes and broken pen lines are filled with the background
// colour; TRANSPARENT leaves the destination showing there.
#define OPAQUE 2

#define MM_TEXT 1
// From here to MM_TWIPS the y axis grows upward, so code that counts y down the screen, as MM_TEXT
// does, needs negated values.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define BLACKONWHITE 1
#define WHITEONBLACK 2
// Dropped rows and columns are simply discarded. The two modes above merge them into the kept ones
// by AND or OR, which preserves thin lines in mono images but muddles colours.
#define COLORONCOLOR 3

#define ALTERNATE 1
// Fills wherever the outline's net winding is not zero. The centre of a five-pointed star drawn in
// one stroke is wound twice, so it is filled here but left empty by ALTERNATE, which counts
// crossings as odd or even.
#define WINDING 2

// ---- Text alignment ----
#define TA_NOUPDATECP 0x0000
#define TA_UPDATECP 0x0001
#define TA_LEFT 0x0000
#define TA_RIGHT 0x0002
// The alignments are fields, not single bits: 0x0006 contains TA_RIGHT's 0x0002, and TA_BASELINE's
// 0x0018 contains TA_BOTTOM's 0x0008. Mask the whole field and compare, since testing the TA_RIGHT
// bit also matches centred text.
#define TA_CENTER 0x0006
#define TA_TOP 0x0000
#define TA_BOTTOM 0x0008
#define TA_BASELINE 0x0018

// ---- ExtTextOut options ----
#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---- DrawText formats ----
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// This and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
// The high byte of the format then carries the tab width in characters, so it collides with the
// flags from DT_NOCLIP upward. A width of 4 is 0x0400, the same bit as DT_CALCRECT.
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
// Measures instead of drawing and writes the needed size back into the rectangle, which is why
// DrawText takes a RECT that is not const.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

// ---- Regions ----
#define ERROR 0
// A success code: the region is valid but empty. Only ERROR means failure, so a nonzero result
// does not prove that there is any area.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of the sources matters: this is the part of src1 outside src2. RGN_COPY uses src1
// alone.
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- Fonts ----
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
// Separates the precision in the low four bits from the flags above it, which may be combined with
// it.
#define CLIP_MASK 0x0F
#define CLIP_LH_ANGLES 0x10
#define CLIP_TT_ALWAYS 0x20
#define CLIP_EMBEDDED 0x80

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0x00
#define FIXED_PITCH 0x01
#define VARIABLE_PITCH 0x02

#define FF_DONTCARE 0x00
// The family sits in the high four bits and is ORed with a pitch from the low bits: FF_SWISS |
// VARIABLE_PITCH is 0x22.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// TEXTMETRIC.tmPitchAndFamily bits
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// ---- GetDeviceCaps ----
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
// Colour depth is the product of PLANES and BITSPIXEL; a 16-colour display may report 4 planes of
// 1 bit.
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
// Converts point sizes to pixels: 12 points at 96 pixels per inch is 12 * 96 / 72 = 16.
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

// Values of the TECHNOLOGY index, to be compared whole. They share only a prefix with the DrawText
// formats: DT_RASDISPLAY and DT_CENTER are both 1.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

// ---- Structures ----
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width; y is unused
    COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;  // hatch style, or the pattern bitmap's handle for BS_PATTERN
};
using LPLOGBRUSH = LOGBRUSH*;

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    // Bytes per row, rounded up to a whole 16-bit word: a mono row of 17 pixels needs 3 bytes and
    // takes 4.
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};
using LPBITMAP = BITMAP*;

// The int fields have the host's width, so a 16-bit font record from a Windows file must be
// converted field by field, not copied over this structure.
struct LOGFONT {
    // Positive asks for a cell height, negative for a character height without internal leading,
    // and 0 for a default size.
    int lfHeight;
    int lfWidth;
    // In tenths of a degree, counter-clockwise from the x axis: 900 runs the text straight up.
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminating NUL counts, leaving 31 characters for the name.
    char lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    // Ascent plus descent. Internal leading is already inside it, external leading is not, so the
    // line step is tmHeight + tmExternalLeading.
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
};
using LPTEXTMETRIC = TEXTMETRIC*;

// Called once per font (raster faces: once per size) by EnumFonts; returning 0 stops.
using FONTENUMPROC = int (*)(const LOGFONT*, const TEXTMETRIC*, int fontType, LPARAM data);

// ---- Device contexts ----
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
// A new memory DC holds a one-pixel mono bitmap, so a bitmap of the wanted size must be selected
// before drawing.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive savedDC names a level returned by SaveDC, and -1 means the latest. Levels saved after
// the restored one are discarded too.
BOOL RestoreDC(HDC hdc, int savedDC);
int GetDeviceCaps(HDC hdc, int index);

// ---- Objects ----
HGDIOBJ GetStockObject(int object);
// Returns the object it replaces. Keep that and select it back before deleting your own, because
// an object must not be deleted while selected in a DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* buffer);
BOOL UnrealizeObject(HGDIOBJ object);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logpen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int style, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logbrush);

// ---- Attributes ----
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT flags);
UINT GetTextAlign(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
DWORD SetBrushOrg(HDC hdc, int x, int y);  // answers the previous origin, x low, y high
DWORD GetBrushOrg(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// ---- Coordinates (MM_TEXT) ----
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
// In MM_TEXT a device coordinate is logical - window origin + viewport origin: with window 3 and
// viewport 10, logical 5 lands at 12.
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD OffsetViewportOrg(HDC hdc, int x, int y);
DWORD OffsetWindowOrg(HDC hdc, int x, int y);
BOOL DPtoLP(HDC hdc, POINT* points, int count);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
DWORD GetDCOrg(HDC hdc);  // the DC's origin in screen coordinates

// ---- Lines and shapes ----
DWORD MoveTo(HDC hdc, int x, int y);  // answers the previous position
DWORD GetCurrentPosition(HDC hdc);
// The end point itself is not drawn, but it becomes the current position, so joined segments do
// not paint the shared pixel twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);

// The right and bottom edges are excluded: a rectangle from 0 to 10 covers pixels 0 to 9.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle removes it.
void DrawFocusRect(HDC hdc, const RECT* rect);

// ---- Bitmaps and blits ----
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// From mono to colour, 0 bits take the destination's text colour and 1 bits its background colour.
// From colour to mono, pixels matching the source's background colour become 1 and the others 0.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);

// ---- Regions and clipping ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dest must already be a valid region, since its contents are replaced and no new handle is made.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
BOOL EqualRgn(HRGN rgn1, HRGN rgn2);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC hdc, HRGN rgn);
BOOL PaintRgn(HDC hdc, HRGN rgn);
// The region is copied and taken in device coordinates, so the caller still owns it and must
// delete it. A null region removes the clipping.
int SelectClipRgn(HDC hdc, HRGN rgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, RECT* rect);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// ---- Fonts and text ----
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* logfont);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int GetTextFace(HDC hdc, int count, LPSTR face);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // cx low, cy high
// Both ends are included, so widths needs last - first + 1 entries: 26 for 'A' to 'Z'.
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabCount, const int* tabStops);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx);
LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const int* tabStops,
                   int tabOrigin);
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);
int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data);

// ---- Icons and cursors ----
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

// The same number as IDC_ARROW; whether LoadIcon or LoadCursor is called decides which resource it
// names. Predefined ones are loaded with a null instance.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Mono masks are word-aligned rows (Windows 3.1 layout); the XOR image of an icon is given in
// the bits-per-pixel named (1, or 32 as 0x00RRGGBB values).
HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPixel,
                 const void* andBits, const void* xorBits);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// Each pixel combines a bit of both masks: AND 0 gives black or white by the XOR bit, AND 1 with
// XOR 0 keeps the screen, and AND 1 with XOR 1 inverts it.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height,
                     const void* andBits, const void* xorBits);
BOOL DestroyCursor(HCURSOR cursor);
