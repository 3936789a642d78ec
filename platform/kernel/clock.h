// The session clock: milliseconds since boot, virtual (moved only by the driver) or following
// the host's monotonic clock. The session's own time is 64-bit; the tick count that programs
// see is its low 32 bits and wraps after 49.7 days, as Windows' does.
#pragma once

#include <cstdint>

#include "win16/types.h"

namespace session::clock {

void reset(bool virtual_clock);
bool is_virtual();
// Milliseconds since the last reset; never wraps.
std::uint64_t session_ms();
// The tick count (GetTickCount): session_ms() modulo 2^32. Compare tick counts by their
// difference (LONG(a - b) < 0), never with < directly.
DWORD now();
// Moves a virtual clock forward to `ms` since reset (never backwards); no effect on a real one.
void set_virtual_time(std::uint64_t ms);

}  // namespace session::clock
