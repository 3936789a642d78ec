// DC attributes: colours, modes, alignment, brush origin, mapping and origins, and the device
// capabilities of the display.
#include "gdi/dc.h"
#include "gdi/screen.h"

using namespace session::gdi;

namespace {

// Sets one attribute and answers the old value, or `failure` for an invalid DC.
template <class T, class V>
T exchange_attr(HDC hdc, T DCState::*field, V value, T failure) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return failure;
    T old = dc->state.*field;
    // The value has its own template type, so callers may pass a plain int mode; the cast fits it
    // to the field.
    dc->state.*field = T(value);
    return old;
}

// Reads a field through its member pointer, leaving the DC unchanged; the caller picks the answer
// for an invalid DC.
template <class T>
T read_attr(HDC hdc, T DCState::*field, T failure) {
    DCObject* dc = find_dc(hdc);
    return dc ? dc->state.*field : failure;
}

// Stores the new point and answers the old one packed into a DWORD. An invalid DC gives 0, which
// is also what an old point of (0, 0) packs to, so the result alone can't tell them apart.
DWORD exchange_point(HDC hdc, POINT DCState::*field, POINT value) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0;
    POINT old = dc->state.*field;
    dc->state.*field = value;
    return pack_point(old);
}

// Moves the stored point by a distance instead of replacing it, and answers the point from before
// the move: (3, 4) offset by (2, -1) stores (5, 3) and returns (3, 4) packed.
DWORD offset_point(HDC hdc, POINT DCState::*field, int dx, int dy) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0;
    POINT old = dc->state.*field;
    dc->state.*field = POINT{old.x + dx, old.y + dy};
    return pack_point(old);
}

DWORD read_point(HDC hdc, POINT DCState::*field) {
    DCObject* dc = find_dc(hdc);
    return dc ? pack_point(dc->state.*field) : 0;
}

// Can't be mistaken for a colour stored by the setters below, since plain_color clears the top
// byte.
constexpr COLORREF kInvalidColor = 0xFFFFFFFFu;

// Keeps the three colour bytes and drops the flag byte on top, so 0x02123456 is stored and later
// read back as 0x00123456.
COLORREF plain_color(COLORREF c) {
    return c & 0x00FFFFFFu;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return exchange_attr(hdc, &DCState::text_color, plain_color(color), kInvalidColor);
}
COLORREF GetTextColor(HDC hdc) {
    return read_attr(hdc, &DCState::text_color, COLORREF(0));
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return exchange_attr(hdc, &DCState::bk_color, plain_color(color), kInvalidColor);
}
COLORREF GetBkColor(HDC hdc) {
    return read_attr(hdc, &DCState::bk_color, COLORREF(0));
}

int SetBkMode(HDC hdc, int mode) {
    // A bad mode is refused before the DC is touched, so the old setting stays. The 0 returned is
    // the same answer as for an invalid DC.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return exchange_attr(hdc, &DCState::bk_mode, mode, 0);
}
int GetBkMode(HDC hdc) {
    return read_attr(hdc, &DCState::bk_mode, 0);
}

int SetROP2(HDC hdc, int mode) {
    // The raster operation codes run without gaps from R2_BLACK to R2_WHITE, so a range check is
    // enough.
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return exchange_attr(hdc, &DCState::rop2, mode, 0);
}
int GetROP2(HDC hdc) {
    return read_attr(hdc, &DCState::rop2, 0);
}

UINT SetTextAlign(HDC hdc, UINT flags) {
    // Flags are stored unchecked. The failure value 0 is also the valid default alignment (left,
    // top, no position update).
    return exchange_attr(hdc, &DCState::text_align, flags, UINT(0));
}
UINT GetTextAlign(HDC hdc) {
    return read_attr(hdc, &DCState::text_align, UINT(0));
}

int SetStretchBltMode(HDC hdc, int mode) {
    // StretchBlt reads this mode from the destination DC, and treats a mode that is neither
    // COLORONCOLOR nor WHITEONBLACK as BLACKONWHITE.
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return exchange_attr(hdc, &DCState::stretch_mode, mode, 0);
}
int GetStretchBltMode(HDC hdc) {
    return read_attr(hdc, &DCState::stretch_mode, 0);
}

int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return exchange_attr(hdc, &DCState::poly_fill_mode, mode, 0);
}
int GetPolyFillMode(HDC hdc) {
    return read_attr(hdc, &DCState::poly_fill_mode, 0);
}

int SetTextCharacterExtra(HDC hdc, int extra) {
    // Zero is an ordinary spacing here, so failure is reported as 0x8000 instead.
    return exchange_attr(hdc, &DCState::char_extra, extra, 0x8000);
}
int GetTextCharacterExtra(HDC hdc) {
    return read_attr(hdc, &DCState::char_extra, 0x8000);
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
    return exchange_point(hdc, &DCState::brush_org, POINT{x, y});
}
DWORD GetBrushOrg(HDC hdc) {
    return read_point(hdc, &DCState::brush_org);
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return kInvalidColor;
    // Converts to the canvas's pixel format and back, the same steps SetPixel takes, so the answer
    // matches what SetPixel returns for a pixel it draws.
    return color_of(pixel_of(plain_color(color), canvas_of(*dc).mono));
}

// Only MM_TEXT is drawn; the other modes are recorded so that GetMapMode answers them.
int SetMapMode(HDC hdc, int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    return exchange_attr(hdc, &DCState::map_mode, mode, 0);
}
int GetMapMode(HDC hdc) {
    return read_attr(hdc, &DCState::map_mode, 0);
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
    return exchange_point(hdc, &DCState::viewport_org, POINT{x, y});
}
DWORD GetViewportOrg(HDC hdc) {
    return read_point(hdc, &DCState::viewport_org);
}
DWORD SetWindowOrg(HDC hdc, int x, int y) {
    return exchange_point(hdc, &DCState::window_org, POINT{x, y});
}
DWORD GetWindowOrg(HDC hdc) {
    return read_point(hdc, &DCState::window_org);
}
DWORD OffsetViewportOrg(HDC hdc, int x, int y) {
    return offset_point(hdc, &DCState::viewport_org, x, y);
}
DWORD OffsetWindowOrg(HDC hdc, int x, int y) {
    return offset_point(hdc, &DCState::window_org, x, y);
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    DCObject* dc = find_dc(hdc);
    // A null array is accepted when count is zero or less, because the loop then never reads it.
    if (!dc || (!points && count > 0)) return FALSE;
    // The device position of logical (0, 0) is the whole difference between the two systems while
    // mapping only shifts. If it is (30, 20), device point (35, 28) becomes (5, 8). A mapping that
    // scaled would need more than this subtraction.
    POINT o = to_device(*dc, 0, 0);
    for (int i = 0; i < count; ++i) points[i] = POINT{points[i].x - o.x, points[i].y - o.y};
    return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    DCObject* dc = find_dc(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    // Each point is converted in place by to_device, the mapping DPtoLP inverts.
    for (int i = 0; i < count; ++i) points[i] = to_device(*dc, points[i].x, points[i].y);
    return TRUE;
}

DWORD GetDCOrg(HDC hdc) {
    DCObject* dc = find_dc(hdc);
    return dc ? pack_point(dc->origin) : 0;
}

// The display reports itself as a 256-colour device with 20 reserved colours (the common
// Windows 3.1 setting) rather than its true 32 bits: programs that branch on the colour depth
// take their normal colour paths, and colours are still drawn exactly.
int GetDeviceCaps(HDC hdc, int index) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0;
    // Colour depth follows what the DC draws on, while the sizes below come from the screen, even
    // for a memory DC.
    bool mono = canvas_of(*dc).mono;
    Surface& s = screen();
    switch (index) {
        case DRIVERVERSION:
            return 0x0300;
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZSIZE:
            // 25.4 mm per inch over 96 dpi, scaled by ten to stay in integers. Multiplying first
            // keeps the precision: 640 pixels give 162560 / 960 = 169. The 960 must agree with
            // LOGPIXELSX and LOGPIXELSY.
            return s.width * 254 / 960;  // millimetres at 96 dpi
        case VERTSIZE:
            return s.height * 254 / 960;
        case HORZRES:
            return s.width;
        case VERTRES:
            return s.height;
        case BITSPIXEL:
            // Must stay in step with SIZEPALETTE: eight bits in one plane make 256 entries.
            return mono ? 1 : 8;
        case PLANES:
            return 1;
        case NUMBRUSHES:
            return -1;
        case NUMPENS:
            return mono ? 2 : 20;
        case NUMFONTS:
            return 0;
        case NUMCOLORS:
            return mono ? 2 : 20;
        case ASPECTX:
            return 10;
        case ASPECTY:
            return 10;
        case ASPECTXY:
            // The diagonal of the 10 by 10 aspect above: the square root of 200, rounded down.
            return 14;
        case LOGPIXELSX:
            return 96;
        case LOGPIXELSY:
            return 96;
        case SIZEPALETTE:
            return mono ? 0 : 256;
        case NUMRESERVED:
            return mono ? 0 : 20;
        case COLORRES:
            return mono ? 0 : 18;
        case CLIPCAPS:
            return 1;
        case TEXTCAPS:
            return 0;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV |
                   RC_BIGFONT | RC_STRETCHBLT;
        default:
            // An unknown index answers 0, just as an invalid DC does.
            return 0;
    }
}
