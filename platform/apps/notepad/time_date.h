// The time and date stamp of Edit Time/Date: "10:25 PM 12/25/26", laid out as WIN.INI [intl]
// says (sTime, iTime, iTLZero, s1159, s2359, sShortDate).
#pragma once

#include "win16/windows.h"

namespace notepad {

struct StampTime {
    int year, month, day, hour, minute;
};

// The stamp for `t` in `out` (at least 40 bytes).
void FormatTimeDate(const StampTime& t, LPSTR out);
// The stamp for now.
void CurrentTimeDate(LPSTR out);

}  // namespace notepad
