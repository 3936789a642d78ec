// Region objects and clipping: the Rgn calls, FillRgn/FrameRgn/InvertRgn/PaintRgn and the clip
// region of a DC.
#include "gdi/draw.h"
#include "gdi/region.h"

namespace session::gdi {

// The pointer leads into the region object itself, not to a copy, so later calls on the same
// handle show through it.
const pixman_region32_t* region_of(HRGN rgn) {
    RegionObject* r = lookup<RegionObject>(rgn);
    return r ? r->region.get() : nullptr;
}

bool set_region(HRGN rgn, const pixman_region32_t* region) {
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!r) return false;
    // A null `region` empties the object but keeps its handle valid.
    if (region)
        r->region.assign(region);
    else
        r->region = Region();
    return true;
}

HRGN create_region(const pixman_region32_t* region) {
    auto r = std::make_unique<RegionObject>();
    if (region) r->region.assign(region);
    return add_object(std::move(r));
}

}  // namespace session::gdi

using namespace session::gdi;

namespace {

// Right and bottom edges are exclusive, so the last coordinate covered is 32766.
constexpr RECT kWholeDevice{-32768, -32768, 32767, 32767};

// The region in surface coordinates of the DC (regions are given in logical coordinates).
Region to_surface_region(const DCObject& dc, const Region& r) {
    // Works on a copy, because the caller's region often belongs to a handle that must keep its
    // own coordinates.
    Region out = r;
    POINT o = surface_offset(dc);
    out.translate(o.x, o.y);
    return out;
}

// Common end of the fill, frame and invert calls. The region is moved to surface coordinates
// before it meets the clip, since both must share one system. The clip's own box then serves as
// the destination rectangle, so the clip alone decides which pixels change. No source is passed,
// so `code` must be one that reads none.
void fill_region(DCObject& dc, const Region& rgn, const Pattern& pattern, BYTE code) {
    Canvas canvas = canvas_of(dc);
    Region clip = effective_clip(dc);
    clip.intersect(to_surface_region(dc, rgn));
    raster_rect(canvas, clip, clip.box(), code, &pattern, nullptr);
}

// Reports the clip that drawing on the DC really gets, which can be simpler or emptier than the
// region held in `state.clip`.
int clip_result(DCObject& dc) {
    return effective_clip(dc).complexity();
}

// The clip region starts as the whole device when a call narrows it for the first time.
Region& clip_of(DCObject& dc) {
    // An unset clip means no restriction by the program, so it has no region to intersect or
    // subtract from until this creates one. Callers change the returned reference in place.
    if (!dc.state.clip) dc.state.clip.emplace(kWholeDevice);
    return *dc.state.clip;
}

RECT device_rect(const DCObject& dc, int left, int top, int right, int bottom) {
    POINT a = to_device(dc, left, top), b = to_device(dc, right, bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto r = std::make_unique<RegionObject>();
    r->region.set_rect(ordered_rect(left, top, right, bottom));
    return add_object(std::move(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// `dest` must already name a region, whose contents are replaced. It may be the same handle as
// either source.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* d = lookup<RegionObject>(dest);
    RegionObject* a = lookup<RegionObject>(src1);
    if (!d || !a) return ERROR;
    // A copy reads only `src1`, so it is handled before `src2` is looked up and that handle may be
    // 0.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.complexity();
    }
    RegionObject* b = lookup<RegionObject>(src2);
    if (!b) return ERROR;
    // The result is built apart from the operands, so an unknown mode returns with `dest`
    // unchanged.
    Region out;
    pixman_region32_t* x = a->region.get();
    pixman_region32_t* y = b->region.get();
    switch (mode) {
        case RGN_AND:
            pixman_region32_intersect(out.get(), x, y);
            break;
        case RGN_OR:
            pixman_region32_union(out.get(), x, y);
            break;
        case RGN_DIFF:
            pixman_region32_subtract(out.get(), x, y);
            break;
        case RGN_XOR: {
            // Exclusive or is the union less the intersection. For columns 0..10 and 5..15 of
            // equal height, the union is 0..15 and the overlap 5..10, which leaves 0..5 and
            // 10..15: two boxes, hence COMPLEXREGION.
            Region both, left;
            pixman_region32_union(both.get(), x, y);
            pixman_region32_intersect(left.get(), x, y);
            pixman_region32_subtract(out.get(), both.get(), left.get());
            break;
        }
        default:
            return ERROR;
    }
    d->region = out;
    return d->region.complexity();
}

void SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!r) return;
    r->region.set_rect(ordered_rect(left, top, right, bottom));
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!r) return ERROR;
    r->region.translate(dx, dy);
    return r->region.complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!r) return FALSE;
    // Boxes exclude their right and bottom edges: a region from 0 to 10 contains x = 9 but not x =
    // 10.
    return pixman_region32_contains_point(r->region.get(), x, y, nullptr) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!r || !rect) return FALSE;
    // The intersection overwrites its region, so it runs on a copy and the object stays whole.
    Region probe = r->region;
    probe.intersect_rect(*rect);
    return probe.empty() ? FALSE : TRUE;
}

BOOL EqualRgn(HRGN rgn1, HRGN rgn2) {
    RegionObject* a = lookup<RegionObject>(rgn1);
    RegionObject* b = lookup<RegionObject>(rgn2);
    if (!a || !b) return FALSE;
    // Position counts as well as shape: a region and its shifted copy differ.
    return pixman_region32_equal(a->region.get(), b->region.get()) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    RegionObject* r = lookup<RegionObject>(rgn);
    // On ERROR `rect` is left unwritten; an empty region instead gives a zero rectangle and
    // NULLREGION.
    if (!r || !rect) return ERROR;
    *rect = r->region.box();
    return r->region.complexity();
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DCObject* dc = find_dc(hdc);
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!dc || !r || !lookup<BrushObject>(brush)) return FALSE;
    // The brush is realised in the canvas's format, monochrome or colour, so the raster loops can
    // store its pixels directly.
    fill_region(*dc, r->region, realize_brush(*dc, brush, canvas_of(*dc).mono), kPatCopy);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    // The region handle is checked by FillRgn, which returns FALSE for a bad one.
    return FillRgn(hdc, rgn, current_brush(*dc));
}

// The frame is the part of the region that its copies moved by the frame size do not cover.
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    DCObject* dc = find_dc(hdc);
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!dc || !r || !lookup<BrushObject>(brush) || width <= 0 || height <= 0) return FALSE;
    // `inner` keeps the points that still lie in the region when moved by the frame size in each
    // of the four directions. For a 100 x 50 rectangle with width 3 and height 2 it ends as x
    // 3..97, y 2..48. Each copy starts from the original region, so the shifts do not add up.
    Region inner = r->region;
    for (POINT d : {POINT{width, 0}, POINT{-width, 0}, POINT{0, height}, POINT{0, -height}}) {
        Region moved = r->region;
        moved.translate(d.x, d.y);
        inner.intersect(moved);
    }
    Region frame;
    // Where the region is too thin for an interior, `inner` is empty and the whole region is
    // painted: at 4 pixels across with width 3, the copies cover 3..7 and -3..1, which do not
    // meet.
    pixman_region32_subtract(frame.get(), r->region.get(), inner.get());
    fill_region(*dc, frame, realize_brush(*dc, brush, canvas_of(*dc).mono), kPatCopy);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    DCObject* dc = find_dc(hdc);
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!dc || !r) return FALSE;
    // The pattern only fills the parameter, as inverting the destination reads no brush. A second
    // call with the same region and clip restores the pixels.
    fill_region(*dc, r->region, solid_pattern(0), kDstInvert);
    return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return ERROR;
    // Handle 0 removes the clip, while a non-zero handle that names no region is an error and
    // keeps the current one.
    if (rgn == 0) {
        dc->state.clip.reset();
        return clip_result(*dc);
    }
    RegionObject* r = lookup<RegionObject>(rgn);
    if (!r) return ERROR;
    // The DC takes a copy, so the program may change or delete `rgn` afterwards. The region is
    // used as it stands, without the conversion to device coordinates that the rectangle calls
    // make.
    dc->state.clip = r->region;
    return clip_result(*dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return ERROR;
    // Can only narrow the clip; widening it again takes SelectClipRgn.
    clip_of(*dc).intersect_rect(device_rect(*dc, left, top, right, bottom));
    return clip_result(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return ERROR;
    // Cutting a hole from the middle of a single box leaves four boxes around it, so the clip
    // often becomes complex here.
    clip_of(*dc).subtract_rect(device_rect(*dc, left, top, right, bottom));
    return clip_result(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return ERROR;
    // Without a clip there is nothing to move, and the call still reports the current state.
    if (dc->state.clip) dc->state.clip->translate(dx, dy);
    return clip_result(*dc);
}

int GetClipBox(HDC hdc, RECT* rect) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !rect) return ERROR;
    Region clip = effective_clip(*dc);
    RECT box = clip.box();
    // The effective clip is in surface coordinates, so the offset is taken off again: with an
    // offset of (100, 50), a box starting at (110, 60) is returned as starting at (10, 10).
    POINT o = surface_offset(*dc);
    // An empty clip has a zero box, which the subtraction would turn into a misplaced one such as
    // (-100, -50).
    if (clip.empty())
        *rect = RECT{0, 0, 0, 0};
    else
        *rect = RECT{box.left - o.x, box.top - o.y, box.right - o.x, box.bottom - o.y};
    return clip.complexity();
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DCObject* dc = find_dc(hdc);
    if (!dc) return FALSE;
    // The point goes to surface coordinates to match the clip it is tested against.
    POINT p = to_surface(*dc, x, y);
    Region clip = effective_clip(*dc);
    return pixman_region32_contains_point(clip.get(), p.x, p.y, nullptr) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DCObject* dc = find_dc(hdc);
    if (!dc || !rect) return FALSE;
    // Some overlap with the clip is enough; the rectangle need not be wholly visible.
    return effective_clip(*dc, to_surface(*dc, *rect)).empty() ? FALSE : TRUE;
}
