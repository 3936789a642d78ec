// Conversion between host file times and packed DOS date and time.
#include "dos/dos_time.h"

#include "dos/drive_map.h"

namespace session {
namespace {

// Days from 1-Jan-1970 of a civil date (proleptic Gregorian).
long days_from_civil(int y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the year's end; January and February
    // belong to the year before.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = unsigned(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1-Jan-1980 is year 1979 here: era 4, year 379, day 306, so 584,388 + 138,732 - 719,468 =
    // 3652.
    return era * 146097 + long(doe) - 719468;
}

// The inverse of days_from_civil; `mp` counts months from March as 0.
void civil_from_days(long z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = unsigned(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int(yoe) + int(era * 400);
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

}  // namespace

DosDateTime dos_date_time(std::time_t host_time) {
    long long local = (long long)host_time + local_time_offset() * 60LL;
    long long first = days_from_civil(1980, 1, 1) * 86400LL;
    long long last = days_from_civil(2107, 12, 31) * 86400LL + 86399;
    // Times outside the DOS range show its nearest end, so year - 1980 fits its seven bits.
    if (local < first) local = first;
    if (local > last) local = last;
    long days = long(local / 86400);
    long secs = long(local % 86400);
    int y;
    unsigned m, d;
    civil_from_days(days, y, m, d);
    DosDateTime out;
    out.date = WORD(((y - 1980) << 9) | (m << 5) | d);
    // Odd seconds round down to the two-second step.
    out.time = WORD(((secs / 3600) << 11) | (((secs / 60) % 60) << 5) | ((secs % 60) / 2));
    return out;
}

std::time_t host_time_of(WORD date, WORD time) {
    unsigned day = date & 31, month = (date >> 5) & 15;
    int year = 1980 + (date >> 9);
    unsigned sec = (time & 31) * 2, minute = (time >> 5) & 63, hour = time >> 11;
    // The seconds field can hold up to 62 and the month field up to 15, so both need testing.
    if (day == 0 || month == 0 || month > 12 || sec > 59 || minute > 59 || hour > 23) return -1;
    long long local = days_from_civil(year, month, day) * 86400LL + hour * 3600 + minute * 60 + sec;
    // Takes off the offset that dos_date_time adds, so times within the range survive the round
    // trip to two seconds.
    return std::time_t(local - local_time_offset() * 60LL);
}

}  // namespace session
