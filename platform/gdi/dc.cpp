// Device contexts: the screen surface, screen DCs for the window manager, memory and display
// DCs, SaveDC/RestoreDC, and the coordinate and clipping arithmetic shared by drawing calls.
#include "gdi/dc.h"

#include <algorithm>
#include <cstring>

#include "gdi/screen.h"

namespace session::gdi {

namespace {

// Keeps the one screen surface and the rules that turn a DC into pixels and a clip. A DC is made
// by new_dc, found again by handle through find_dc, and drawn on through canvas_of, which picks
// the selected bitmap for a memory DC and the shared surface for the others. Logical coordinates
// become device coordinates through the window and viewport origins, then surface coordinates
// through the DC's origin. The visible region is kept in surface coordinates and the clip region
// in device coordinates, so code that combines them must translate one. SaveDC and RestoreDC work
// on a stack of whole DCState copies.
Surface& surface() {
    static Surface s;
    return s;
}

}  // namespace

void init_screen(int width, int height) {
    Surface& s = surface();
    s.width = width > 0 ? width : 0;
    s.height = height > 0 ? height : 0;
    // Sets every pixel to 0, black, and may move the buffer, so a Canvas taken before this call
    // must not be used after it.
    s.pixels.assign(std::size_t(s.width) * std::size_t(s.height), 0);
}

Surface& screen() {
    return surface();
}

void reset_gdi() {
    reset_objects();
}

HDC new_dc(DCKind kind) {
    auto dc = std::make_unique<DCObject>();
    dc->dc_kind = kind;
    dc->state.pen = stock_object(BLACK_PEN);
    dc->state.brush = stock_object(WHITE_BRUSH);
    dc->state.font = stock_object(SYSTEM_FONT);
    // Only memory DCs draw through state.bitmap; the other kinds leave it 0, and canvas_of never
    // looks at it for them.
    if (kind == DCKind::Memory) dc->state.bitmap = stock_bitmap();
    return add_object(std::move(dc));
}

HDC create_screen_dc(POINT origin, const pixman_region32_t* visible) {
    HDC hdc = new_dc(DCKind::Screen);
    if (hdc) set_screen_dc_geometry(hdc, origin, visible);
    return hdc;
}

void set_screen_dc_geometry(HDC hdc, POINT origin, const pixman_region32_t* visible) {
    DCObject* dc = find_dc(hdc);
    if (!dc || dc->dc_kind != DCKind::Screen) return;
    dc->origin = origin;
    if (visible)
        dc->visible.assign(visible);
    else
        dc->visible = Region();
}

void delete_screen_dc(HDC hdc) {
    DCObject* dc = find_dc(hdc);
    if (!dc || dc->dc_kind != DCKind::Screen) return;
    remove_object(hdc);
}

const pixman_region32_t* screen_dc_visible(HDC hdc) {
    DCObject* dc = find_dc(hdc);
    if (!dc || dc->dc_kind != DCKind::Screen) return nullptr;
    return dc->visible.get();
}

DCObject* find_dc(HDC hdc) {
    return lookup<DCObject>(hdc);
}

// A deleted or empty bitmap gives a null Canvas of size 0 x 0; callers have to bound themselves by
// its width and height before they call at().
Canvas canvas_of(DCObject& dc) {
    if (dc.dc_kind == DCKind::Memory) {
        BitmapObject* bm = lookup<BitmapObject>(dc.state.bitmap);
        if (!bm || bm->pixels.empty()) return Canvas{};
        return Canvas{bm->pixels.data(), bm->width, bm->height, bm->mono()};
    }
    Surface& s = surface();
    if (s.pixels.empty()) return Canvas{};
    return Canvas{s.pixels.data(), s.width, s.height, false};
}

Region effective_clip(DCObject& dc) {
    Canvas c = canvas_of(dc);
    return effective_clip(dc, RECT{0, 0, c.width, c.height});
}

Region effective_clip(DCObject& dc, const RECT& bounds) {
    Canvas c = canvas_of(dc);
    Region r(RECT{std::max(bounds.left, 0), std::max(bounds.top, 0),
                  std::min(bounds.right, c.width), std::min(bounds.bottom, c.height)});
    if (dc.dc_kind == DCKind::Screen) r.intersect(dc.visible);
    if (dc.state.clip && !r.empty()) {
        // The clip region is in device coordinates: bring the (smaller) result there instead.
        r.translate(-dc.origin.x, -dc.origin.y);
        // With the origin at (100, 50), a box (110, 60)-(200, 90) has become (10, 10)-(100, 40); a
        // clip of (0, 0)-(20, 20) cuts it to (10, 10)-(20, 20), which goes back as (110, 60)-(120,
        // 70).
        r.intersect(*dc.state.clip);
        r.translate(dc.origin.x, dc.origin.y);
    }
    return r;
}

// Makes the same three tests as effective_clip, for canvas, visible region and clip region, so a
// change to one belongs in the other too.
bool clip_contains(DCObject& dc, POINT p) {
    Canvas c = canvas_of(dc);
    if (p.x < 0 || p.y < 0 || p.x >= c.width || p.y >= c.height) return false;
    if (dc.dc_kind == DCKind::Screen && !dc.visible.contains(p.x, p.y)) return false;
    return !dc.state.clip || dc.state.clip->contains(p.x - dc.origin.x, p.y - dc.origin.y);
}

// The borrowed region is neither cut to the bounds nor copied: the DC must outlive this object and
// keep its visible region unchanged meanwhile.
DrawingClip::DrawingClip(DCObject& dc, const RECT& bounds) {
    if (dc.dc_kind == DCKind::Screen && !dc.state.clip)
        region_ = &dc.visible;
    else
        own_ = effective_clip(dc, bounds);
}

POINT surface_offset(const DCObject& dc) {
    const DCState& s = dc.state;
    // With window origin 10, viewport origin 30 and DC origin 100 the offset is 120: logical 15 is
    // device 35 and surface 135.
    return POINT{dc.origin.x + s.viewport_org.x - s.window_org.x,
                 dc.origin.y + s.viewport_org.y - s.window_org.y};
}

POINT to_surface(const DCObject& dc, int x, int y) {
    POINT o = surface_offset(dc);
    return POINT{x + o.x, y + o.y};
}

// Leaves out dc.origin, so the result is in the space of the clip region, not of the canvas.
POINT to_device(const DCObject& dc, int x, int y) {
    const DCState& s = dc.state;
    return POINT{x + s.viewport_org.x - s.window_org.x, y + s.viewport_org.y - s.window_org.y};
}

RECT to_surface(const DCObject& dc, const RECT& rc) {
    POINT o = surface_offset(dc);
    return RECT{rc.left + o.x, rc.top + o.y, rc.right + o.x, rc.bottom + o.y};
}

std::uint32_t pixel_of(COLORREF color, bool mono) {
    unsigned r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    // The weights add up to 100, so the brightness stays within 0 to 255: pure green gives 150 and
    // turns white, pure red gives 76 and turns black.
    if (mono) return (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0xFFFFFFu : 0u;
    return (r << 16) | (g << 8) | b;
}

COLORREF color_of(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

DWORD pack_point(POINT p) {
    return DWORD(MAKELONG(WORD(p.x), WORD(p.y)));
}

RECT ordered_rect(int x1, int y1, int x2, int y2) {
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace session::gdi

using namespace session::gdi;

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver) return 0;
    char name[8] = {};
    // Clearing bit 0x20 turns lower case letters into capitals; the eighth byte stays 0 and ends
    // the name. The length test below refuses longer names that merely begin with DISPLAY.
    for (int i = 0; i < 7 && driver[i]; ++i) name[i] = char(driver[i] & ~0x20);
    if (std::strcmp(name, "DISPLAY") != 0 || std::strlen(driver) != 7) return 0;
    return new_dc(DCKind::Display);
}

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !find_dc(hdc)) return 0;
    return new_dc(DCKind::Memory);
}

BOOL DeleteDC(HDC hdc) {
    DCObject* dc = find_dc(hdc);
    if (!dc || dc->dc_kind == DCKind::Screen) return FALSE;
    // Frees the bitmap for selection into another DC; this has to come before remove_object, which
    // ends the life of dc.
    if (BitmapObject* bm = lookup<BitmapObject>(dc->state.bitmap)) bm->selected_in = 0;
    return remove_object(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    int depth = int(dc->saved.size());
    // Negative values count back from the newest save: at depth 3, -1 is level 3 and -3 is level
    // 1, while -4 gives 0 and is refused.
    int level = savedDC < 0 ? depth + 1 + savedDC : savedDC;
    if (level < 1 || level > depth) return FALSE;
    // Copied first, since the resize drops this entry along with the later ones.
    DCState restored = dc->saved[std::size_t(level - 1)];
    dc->saved.resize(std::size_t(level - 1));
    // Objects deleted since SaveDC cannot come back; keep the current ones then.
    if (!lookup<PenObject>(restored.pen)) restored.pen = dc->state.pen;
    if (!lookup<BrushObject>(restored.brush)) restored.brush = dc->state.brush;
    if (!lookup<FontObject>(restored.font)) restored.font = dc->state.font;
    if (dc->dc_kind == DCKind::Memory && restored.bitmap != dc->state.bitmap) {
        BitmapObject* old_bm = lookup<BitmapObject>(dc->state.bitmap);
        BitmapObject* new_bm = lookup<BitmapObject>(restored.bitmap);
        // A bitmap that another DC has selected since the save cannot be taken back, so the
        // current one stays; stock bitmaps are exempt from this ownership.
        if (new_bm && (new_bm->selected_in == 0 || new_bm->stock)) {
            if (old_bm && !old_bm->stock) old_bm->selected_in = 0;
            if (!new_bm->stock) new_bm->selected_in = hdc;
        } else {
            restored.bitmap = dc->state.bitmap;
        }
    }
    dc->state = std::move(restored);
    return TRUE;
}
