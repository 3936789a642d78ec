// Edit Time/Date: the current time and date in the user's [intl] formats.
#include "apps/notepad/time_date.h"

namespace notepad {

namespace {

// Appends n as sShortDate's element of `width` letters asks: two digits for "MM", "dd" and
// "yy", the full number otherwise.
LPSTR AppendNumber(LPSTR out, int n, int width) {
    // wsprintf returns the count without the terminating zero, so the result points at that zero
    // and the next append overwrites it.
    return out + wsprintf(out, width == 2 ? "%02d" : "%d", n);
}

LPSTR AppendDate(LPSTR out, const StampTime& t) {
    char format[16];
    // Only the first 15 characters of the setting are kept.
    GetProfileString("intl", "sShortDate", "M/d/yy", format, sizeof format);
    for (LPCSTR p = format; *p;) {
        char c = *p;
        // Takes a run of equal characters as one element: "M/d/yy" for 25 December 2026 gives
        // "12/25/26". Characters other than y, M and d are copied as they stand.
        int run = 0;
        while (p[run] == c) run++;
        p += run;
        if (c == 'y') {
            // For 2005, "yy" gives 5 padded to "05", while "yyyy" gives the full "2005".
            out = AppendNumber(out, run <= 2 ? t.year % 100 : t.year, run <= 2 ? 2 : 4);
        } else if (c == 'M') {
            out = AppendNumber(out, t.month, run);
        } else if (c == 'd') {
            out = AppendNumber(out, t.day, run);
        } else {
            while (run-- > 0) *out++ = c;
        }
    }
    *out = 0;
    return out;
}

LPSTR AppendTime(LPSTR out, const StampTime& t) {
    char separator[2], morning[9], evening[9];
    // Room for one character and the zero, so a longer separator is cut to its first character.
    GetProfileString("intl", "sTime", ":", separator, sizeof separator);
    BOOL twelveHours = GetProfileInt("intl", "iTime", 0) == 0;
    BOOL leadingZero = GetProfileInt("intl", "iTLZero", 0) != 0;
    GetProfileString("intl", "s1159", "AM", morning, sizeof morning);
    GetProfileString("intl", "s2359", twelveHours ? "PM" : "", evening, sizeof evening);
    int hour = t.hour;
    // Hours 0 and 12 both become 12, and 22 becomes 10.
    if (twelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;
    out += wsprintf(out, leadingZero ? "%02d%s%02d" : "%d%s%02d", hour, (LPSTR)separator, t.minute);
    // Tests t.hour, since `hour` may already be folded to 1 to 12 and no longer tells morning from
    // evening.
    LPCSTR suffix = t.hour < 12 ? morning : evening;
    if (*suffix) out += wsprintf(out, " %s", (LPSTR)suffix);
    return out;
}

}  // namespace

void FormatTimeDate(const StampTime& t, LPSTR out) {
    out = AppendTime(out, t);
    *out++ = ' ';
    AppendDate(out, t);
}

void CurrentTimeDate(LPSTR out) {
    struct dosdate_t date;
    struct dostime_t time;
    _dos_getdate(&date);
    _dos_gettime(&time);
    StampTime t{int(date.year), date.month, date.day, time.hour, time.minute};
    FormatTimeDate(t, out);
}

}  // namespace notepad
