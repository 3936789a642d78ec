// A value type around pixman's region32: copyable, movable and freed on destruction, for the
// regions that GDI keeps inside objects and device contexts.
#pragma once

#include <pixman.h>

#include <algorithm>

#include "win16/types.h"

namespace session::gdi {

class Region {
  public:
    Region() { pixman_region32_init(&r_); }
    explicit Region(const RECT& rc);
    explicit Region(const pixman_region32_t* other);
    Region(const Region& other) : Region(&other.r_) {}
    Region& operator=(const Region& other);
    // Moving hands over pixman's box storage and leaves the source empty.
    Region(Region&& other) noexcept : r_(other.r_) { pixman_region32_init(&other.r_); }
    Region& operator=(Region&& other) noexcept {
        if (this != &other) {
            pixman_region32_fini(&r_);
            r_ = other.r_;
            pixman_region32_init(&other.r_);
        }
        return *this;
    }
    ~Region() { pixman_region32_fini(&r_); }

    pixman_region32_t* get() { return &r_; }
    const pixman_region32_t* get() const { return &r_; }

    void set_rect(const RECT& rc);
    void assign(const pixman_region32_t* other) { pixman_region32_copy(&r_, other); }
    void intersect(const Region& other);
    void intersect_rect(const RECT& rc);
    // This region inside `rc`, without copying the whole region first.
    Region clipped(const RECT& rc) const;
    void subtract_rect(const RECT& rc);
    void translate(int dx, int dy) { pixman_region32_translate(&r_, dx, dy); }
    bool empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r_)); }
    bool contains(int x, int y) const {
        return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&r_), x, y, nullptr);
    }
    RECT box() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION, as the region calls report it.
    int complexity() const;

  private:
    pixman_region32_t r_;
};

// Calls `visit(box)` with each box of `region` that overlaps `bounds`, cut to `bounds`. Boxes
// lie in bands sorted by their top and bottom, so the walk starts at the first band that
// reaches `bounds` and ends at the first below it.
template <class Visit>
void for_each_box(const Region& region, const RECT& bounds, Visit visit) {
    int count = 0;
    const pixman_box32_t* boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t*>(region.get()), &count);
    const pixman_box32_t* end = boxes + count;
    const pixman_box32_t* first = std::partition_point(
        boxes, end, [&](const pixman_box32_t& b) { return b.y2 <= bounds.top; });
    for (const pixman_box32_t* it = first; it != end; ++it) {
        const pixman_box32_t& b = *it;
        if (b.y1 >= bounds.bottom) break;
        RECT cut{b.x1 > bounds.left ? b.x1 : bounds.left, b.y1 > bounds.top ? b.y1 : bounds.top,
                 b.x2 < bounds.right ? b.x2 : bounds.right,
                 b.y2 < bounds.bottom ? b.y2 : bounds.bottom};
        if (cut.left < cut.right && cut.top < cut.bottom) visit(cut);
    }
}

}  // namespace session::gdi
