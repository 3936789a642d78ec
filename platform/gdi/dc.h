// Device contexts: the attributes a DC carries, where it draws (the screen or a bitmap) and the
// coordinate and clipping arithmetic every drawing call shares.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/objects.h"
#include "gdi/region_value.h"

namespace session::gdi {

enum class DCKind : BYTE { Screen, Display, Memory };

// The attributes SaveDC saves and RestoreDC brings back.
struct DCState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;  // memory DCs only
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT text_align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int stretch_mode = BLACKONWHITE;
    int poly_fill_mode = ALTERNATE;
    int char_extra = 0;
    int map_mode = MM_TEXT;
    POINT brush_org{0, 0};  // surface coordinates, as Windows 3.1 aligns patterns to the screen
    POINT position{0, 0};
    POINT viewport_org{0, 0};
    POINT window_org{0, 0};
    std::optional<Region> clip;  // device coordinates; none means no clip region
};

struct DCObject : Object {
    static constexpr ObjectKind kKind = ObjectKind::DC;
    DCObject() : Object(kKind) {}
    DCKind dc_kind = DCKind::Memory;
    POINT origin{0, 0};  // device (0, 0) on the surface
    Region visible;      // screen DCs: surface coordinates
    DCState state;
    std::vector<DCState> saved;
};

// Where a DC's pixels are: the screen or the bitmap selected into a memory DC.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool mono = false;
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + x]; }
};

DCObject* find_dc(HDC hdc);
Canvas canvas_of(DCObject& dc);
// The region drawing may touch, in surface coordinates: visible region and clip region.
Region effective_clip(DCObject& dc);
// The same limited to `bounds` (surface coordinates): cheaper for a small drawing under a
// complex visible region, since only what lies in the bounds is computed.
Region effective_clip(DCObject& dc, const RECT& bounds);

// Whether drawing may touch the pixel at `p` (surface coordinates): one pixel's
// effective_clip, without making a region.
bool clip_contains(DCObject& dc, POINT p);

// The clip of a drawing inside `bounds`, for code that visits its boxes within its own bounds
// and the canvas (raster_rect, text runs): a screen DC without clip region lends its visible
// region as it is, which spares the many small fills of a repaint a region each.
class DrawingClip {
  public:
    DrawingClip(DCObject& dc, const RECT& bounds);
    const Region& region() const { return region_ ? *region_ : own_; }

  private:
    Region own_;
    const Region* region_ = nullptr;
};

// Logical coordinates to surface coordinates and back (MM_TEXT: a translation).
POINT to_surface(const DCObject& dc, int x, int y);
POINT to_device(const DCObject& dc, int x, int y);
RECT to_surface(const DCObject& dc, const RECT& rc);
POINT surface_offset(const DCObject& dc);  // surface minus logical

// Colour as the canvas stores it: 0x00RRGGBB, or black/white for a monochrome canvas.
std::uint32_t pixel_of(COLORREF color, bool mono);
COLORREF color_of(std::uint32_t pixel);

DWORD pack_point(POINT p);

// The rectangle between two corners given in any order.
RECT ordered_rect(int x1, int y1, int x2, int y2);

// Makes a DC with the stock objects selected.
HDC new_dc(DCKind kind);

}  // namespace session::gdi
