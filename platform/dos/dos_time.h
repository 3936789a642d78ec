// Packed DOS dates and times (date: year-1980 << 9 | month << 5 | day; time: hour << 11 |
// minute << 5 | seconds / 2) and their mapping to host file times through the session's local
// time (UTC plus the configured offset).
#pragma once

#include <ctime>

#include "win16/types.h"

namespace session {

struct DosDateTime {
    WORD date = 0;
    WORD time = 0;
};

// Host seconds since the epoch to DOS local date and time; before 1980 gives 1-Jan-1980 0:00,
// after 2107 the last representable second.
DosDateTime dos_date_time(std::time_t host_time);
// Back to host seconds; -1 for a date or time DOS would refuse.
std::time_t host_time_of(WORD date, WORD time);

}  // namespace session
