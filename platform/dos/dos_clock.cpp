// The DOS clock: the session's date and time of day in its local time, read and set through the
// C run time, kept as the instant of session millisecond 0.
#include "dos/dos_clock.h"

#include <cerrno>
#include <chrono>
#include <mutex>

#include "dos/dos_time.h"
#include "dos/drive_map.h"
#include "kernel/clock.h"
#include "win16/dos.h"

namespace session {
namespace {

// Presents the session's wall clock as a DOS date and time of day. One shared start instant plus
// the session clock's milliseconds gives the present, so nothing here ticks by itself. Readers
// clamp that present to the DOS range and split it into fields; _dos_setdate and _dos_settime keep
// one half of it, replace the other and work the start back out. Instants are kept without the
// session's offset, which is added only when a local date or time is wanted.
constexpr long long kMsPerDay = 86'400'000;

// The flag tells an unset clock from a start of 0, which is a valid instant. The lock covers both
// fields.
struct WallClock {
    std::mutex lock;
    bool set = false;
    long long start_ms = 0;  // host milliseconds since the epoch at session millisecond 0
};

WallClock& wall_clock() {
    static WallClock w;
    return w;
}

// Answers an instant that shows the host's local time once the session's offset is added. With the
// host at +7200 s and the session at 60 minutes, it adds 7,200,000 and takes off 3,600,000;
// readers add those 3,600,000 back.
long long host_local_now_ms() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return ms + local.tm_gmtoff * 1000LL - local_time_offset() * 60'000LL;
}

// Makes the wall clock read `ms` (host milliseconds since the epoch) at this moment.
void set_present_ms(long long ms) {
    WallClock& w = wall_clock();
    std::lock_guard guard(w.lock);
    // Takes off the time already run, so that present_ms adds it back. Setting 1,000,000 at
    // session millisecond 40,000 stores 960,000, which reads 1,005,000 five seconds later.
    w.start_ms = ms - (long long)clock::session_ms();
    w.set = true;
}

long long present_ms() {
    WallClock& w = wall_clock();
    std::lock_guard guard(w.lock);
    // The first reading fixes the start; later changes of the host's clock are not followed.
    if (!w.set) {
        w.start_ms = host_local_now_ms() - (long long)clock::session_ms();
        w.set = true;
    }
    return w.start_ms + (long long)clock::session_ms();
}

// The present within what DOS can show: 1-Jan-1980 0:00 to 31-Dec-2107 23:59:59.99.
long long present_dos_ms() {
    // Both limits are local dates turned into instants, so they move with the session's offset.
    // Only the answer is clamped, not the stored start.
    const long long first = session_local_time(1980, 1, 1, 0, 0, 0) * 1000LL;
    const long long last = session_local_time(2107, 12, 31, 23, 59, 59) * 1000LL + 999;
    const long long ms = present_ms();
    return ms < first ? first : (ms > last ? last : ms);
}

// Milliseconds since local midnight of the instant `ms` (one within DOS's range).
long long local_time_of_day_ms(long long ms) {
    // The remainder is a time of day only for a non-negative sum, which the DOS range ensures. At
    // offset 60, an instant 84,600,000 ms into its day gives 88,200,000, so 1,800,000, or 0:30.
    return (ms + local_time_offset() * 60'000LL) % kMsPerDay;
}

// The month indexes the table, so it must be 1 to 12 already.
int days_in_month(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

unsigned refuse() {
    _doserrno = ERROR_INVALID_DATA;
    errno = EINVAL;
    return ERROR_INVALID_DATA;
}

}  // namespace

void set_session_wall_clock(std::time_t start) {
    WallClock& w = wall_clock();
    std::lock_guard guard(w.lock);
    w.start_ms = static_cast<long long>(start) * 1000;
    w.set = true;
}

void set_session_wall_clock_to_host_time() {
    set_present_ms(host_local_now_ms());
}

std::time_t session_wall_clock() {
    const long long ms = present_ms();
    // Rounds down before 1970 as well: -1 ms gives second -1, where plain division would give 0.
    return std::time_t(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
}

std::time_t session_local_time(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before days_in_month uses it.
    if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return -1;
    const WORD date = WORD(((year - 1980) << 9) | (month << 5) | day);
    const WORD time = WORD((hour << 11) | (minute << 5) | (second / 2));
    // Packed DOS time counts two-second steps, so the odd second is added afterwards: 13:45:31
    // packs as 13:45:30 and gets 1 back.
    return host_time_of(date, time) + (second & 1);
}

}  // namespace session

void _dos_getdate(struct dosdate_t* date) {
    if (date == nullptr) return;
    // Date and weekday come from this one reading, so they agree even at midnight.
    const long long ms = session::present_dos_ms();
    const session::DosDateTime packed = session::dos_date_time(std::time_t(ms / 1000));
    date->day = static_cast<unsigned char>(packed.date & 31);
    date->month = static_cast<unsigned char>((packed.date >> 5) & 15);
    date->year = 1980u + (packed.date >> 9);
    // 1-Jan-1970, day 0 of the epoch, was a Thursday.
    const long long local_day = (ms + session::local_time_offset() * 60'000LL) / session::kMsPerDay;
    // Sunday is 0. 1-Jan-1980 is day 3652, and 3656 % 7 is 2, a Tuesday.
    date->dayofweek = static_cast<unsigned char>((local_day + 4) % 7);
}

void _dos_gettime(struct dostime_t* time) {
    if (time == nullptr) return;
    const long long of_day = session::local_time_of_day_ms(session::present_dos_ms());
    time->hour = static_cast<unsigned char>(of_day / 3'600'000);
    time->minute = static_cast<unsigned char>(of_day / 60'000 % 60);
    time->second = static_cast<unsigned char>(of_day / 1000 % 60);
    time->hsecond = static_cast<unsigned char>(of_day % 1000 / 10);
}

unsigned _dos_setdate(struct dosdate_t* date) {
    if (date == nullptr) return session::refuse();
    const std::time_t midnight =
        session::session_local_time(int(date->year), date->month, date->day, 0, 0, 0);
    // -1 cannot be a valid midnight, since the accepted dates start in 1980.
    if (midnight == -1) return session::refuse();
    const long long of_day = session::local_time_of_day_ms(session::present_dos_ms());
    session::set_present_ms(midnight * 1000LL + of_day);
    return 0;
}

unsigned _dos_settime(struct dostime_t* time) {
    if (time == nullptr || time->hour > 23 || time->minute > 59 || time->second > 59 ||
        time->hsecond > 99)
        return session::refuse();
    const long long present = session::present_dos_ms();
    // Midnight of the date now shown, so setting the time leaves the date as it is.
    const long long midnight = present - session::local_time_of_day_ms(present);
    session::set_present_ms(midnight + time->hour * 3'600'000LL + time->minute * 60'000LL +
                            time->second * 1000LL + time->hsecond * 10LL);
    return 0;
}
