// The session clock: milliseconds since boot, virtual (moved only by the driver) or following
// the host's monotonic clock.
#pragma once

#include "win16/types.h"

namespace session::clock {

void reset(bool virtual_clock);
bool is_virtual();
// Milliseconds since the last reset.
DWORD now();
// Moves a virtual clock forward to `ms` since reset (never backwards); no effect on a real one.
void set_virtual_time(DWORD ms);

}  // namespace session::clock
