// Regions for the window manager: reading and writing an HRGN as a pixman region (update
// regions, window regions, SelectClipRgn of a visible region).
#pragma once

#include <pixman.h>

#include "win16/types.h"

namespace session::gdi {

// The region behind `rgn` (device or screen coordinates, as its creator used it); nullptr when
// the handle names no region. Valid until the region is changed or deleted.
const pixman_region32_t* region_of(HRGN rgn);
// Replaces the region's contents; false for an invalid handle.
bool set_region(HRGN rgn, const pixman_region32_t* region);
// A new region with a copy of `region` (empty for nullptr); 0 when no handle is left.
HRGN create_region(const pixman_region32_t* region);

}  // namespace session::gdi
