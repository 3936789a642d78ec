// A value type around pixman's region32: copyable, movable and freed on destruction, for the
// regions that GDI keeps inside objects and device contexts.
#pragma once

#include <pixman.h>

#include "win16/types.h"

namespace session::gdi {

class Region {
  public:
    Region() { pixman_region32_init(&r_); }
    explicit Region(const RECT& rc);
    explicit Region(const pixman_region32_t* other);
    Region(const Region& other) : Region(&other.r_) {}
    Region& operator=(const Region& other);
    ~Region() { pixman_region32_fini(&r_); }

    pixman_region32_t* get() { return &r_; }
    const pixman_region32_t* get() const { return &r_; }

    void set_rect(const RECT& rc);
    void assign(const pixman_region32_t* other) { pixman_region32_copy(&r_, other); }
    void intersect(const Region& other);
    void intersect_rect(const RECT& rc);
    void subtract_rect(const RECT& rc);
    void translate(int dx, int dy) { pixman_region32_translate(&r_, dx, dy); }
    bool empty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&r_)); }
    RECT box() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION, as the region calls report it.
    int complexity() const;

  private:
    pixman_region32_t r_;
};

}  // namespace session::gdi
