// The session's wall clock behind the C run time's _dos_getdate and _dos_gettime: a start
// instant the host sets at boot, running on with the session clock's milliseconds.
#pragma once

#include <ctime>

namespace session {

// The wall clock at session millisecond 0, in host seconds since the epoch. DOS shows it in the
// session's local time (drive_map.h's offset), as it shows file times.
void set_session_wall_clock(std::time_t start);
// Makes the DOS clock read the host's local date and time from now on, whatever the session's
// offset: the start when none is configured. Call after set_local_time_offset.
void set_session_wall_clock_to_host_time();
// The present wall clock in host seconds since the epoch. Until one of the setters is called
// it follows the host's local time from the first reading.
std::time_t session_wall_clock();

// The instant of a date and time in the session's local time (--clock's fields), or -1 for one
// DOS cannot hold: a year outside 1980-2107, a day the month lacks, a time out of range.
std::time_t session_local_time(int year, int month, int day, int hour, int minute, int second = 0);

}  // namespace session
