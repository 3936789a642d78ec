// The pixman region wrapper used inside GDI.
#include "gdi/region_value.h"

#include "win16/gdi.h"

namespace session::gdi {

namespace {
// Clamps reversed edges instead of swapping them, so {10, 0, 4, 5} becomes {10, 0, 10, 5} with
// zero width. Callers cast the differences to unsigned, where a negative width would turn into a
// huge one.
RECT normalized(const RECT& rc) {
    RECT r = rc;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}
}  // namespace

Region::Region(const RECT& rc) {
    RECT r = normalized(rc);
    pixman_region32_init_rect(&r_, r.left, r.top, unsigned(r.right - r.left),
                              unsigned(r.bottom - r.top));
}

Region::Region(const pixman_region32_t* other) {
    // The copy needs an initialised destination, which also leaves a null `other` as a valid empty
    // region.
    pixman_region32_init(&r_);
    if (other) pixman_region32_copy(&r_, const_cast<pixman_region32_t*>(other));
}

Region& Region::operator=(const Region& other) {
    if (this != &other) pixman_region32_copy(&r_, const_cast<pixman_region32_t*>(&other.r_));
    return *this;
}

void Region::set_rect(const RECT& rc) {
    RECT r = normalized(rc);
    // Initialising overwrites the struct without releasing its box storage, so the old contents
    // are freed first.
    pixman_region32_fini(&r_);
    pixman_region32_init_rect(&r_, r.left, r.top, unsigned(r.right - r.left),
                              unsigned(r.bottom - r.top));
}

void Region::intersect(const Region& other) {
    pixman_region32_intersect(&r_, &r_, const_cast<pixman_region32_t*>(&other.r_));
}

void Region::intersect_rect(const RECT& rc) {
    RECT r = normalized(rc);
    pixman_region32_intersect_rect(&r_, &r_, r.left, r.top, unsigned(r.right - r.left),
                                   unsigned(r.bottom - r.top));
}

Region Region::clipped(const RECT& rc) const {
    RECT r = normalized(rc);
    // Pixman writes the intersection straight into `out`; this region is only read.
    Region out;
    pixman_region32_intersect_rect(&out.r_, const_cast<pixman_region32_t*>(&r_), r.left, r.top,
                                   unsigned(r.right - r.left), unsigned(r.bottom - r.top));
    return out;
}

void Region::subtract_rect(const RECT& rc) {
    // A reversed `rc` becomes an empty cut, so nothing is removed.
    Region cut(rc);
    pixman_region32_subtract(&r_, &r_, &cut.r_);
}

RECT Region::box() const {
    if (empty()) return RECT{0, 0, 0, 0};
    const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&r_));
    return RECT{b->x1, b->y1, b->x2, b->y2};
}

int Region::complexity() const {
    // Counts boxes, not separate areas: an L shape is one connected area but needs two boxes, so
    // it reports COMPLEXREGION.
    int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&r_));
    if (n == 0) return NULLREGION;
    return n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace session::gdi
