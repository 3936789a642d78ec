// The DOS clock: the date and time programs read follow the session clock from the wall-clock
// start, in the session's local time, across day, month, year and leap-day boundaries, within
// the range DOS can show; setting them moves the clock and refuses what DOS would refuse.
#include "dos/dos_clock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "dos/dos_time.h"
#include "dos/drive_map.h"
#include "kernel/clock.h"
#include "win16/dos.h"

namespace {

// Plain ints let the refusal test pass values such as hour -1 or month 13.
struct LocalTime {
    int year, month, day, hour, minute, second;
};

// The weekday counts from 0 for Sunday, as tm_wday does, so a Monday reads 1.
struct Reading {
    unsigned year;
    int month, day, dayofweek, hour, minute, second, hsecond;
};

// Date and time come from two separate calls. They agree because the session clock stands still
// between them; a running clock could pass midnight in the middle.
Reading read_clock() {
    dosdate_t d{};
    dostime_t t{};
    _dos_getdate(&d);
    _dos_gettime(&t);
    return {d.year, d.month, d.day, d.dayofweek, t.hour, t.minute, t.second, t.hsecond};
}

// Comparing whole readings as text makes a failure print both full dates and times, weekday and
// hundredths included.
std::string text(const Reading& r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02d-%02d (day %d) %02d:%02d:%02d.%02d", r.year,
                  r.month, r.day, r.dayofweek, r.hour, r.minute, r.second, r.hsecond);
    return buffer;
}

class DosClock : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock goes back to millisecond zero and then moves only through advance(), which
        // lets the tests expect exact hundredths.
        session::clock::reset(true);
        session::set_local_time_offset(0);
    }
    void TearDown() override {
        session::clock::reset(true);
        session::set_local_time_offset(0);
    }

    // The conversion uses the offset in force, so a test that needs an offset sets it before
    // calling this. A refused date fails here, but ASSERT_NE returns from this helper only and the
    // calling test carries on.
    static void start_at(const LocalTime& t) {
        const std::time_t start =
            session::session_local_time(t.year, t.month, t.day, t.hour, t.minute, t.second);
        ASSERT_NE(start, -1);
        session::set_session_wall_clock(start);
    }
    // The step is relative to the present session time, so successive calls add up.
    static void advance(DWORD ms) { session::clock::set_virtual_time(session::clock::now() + ms); }
};

TEST_F(DosClock, FollowsSessionClockAcrossCalendarBoundaries) {
    // Hundredths are cut, not rounded: 1234 ms shows as 1.23 s. From 23:59:59, 1500 ms gives
    // 00:00:00.50 on the next day. Seven bits of year reach 1980 + 127 = 2107, so 5 s past the
    // last second shows 23:59:59.99 and does not roll over.
    struct Case {
        const char* what;
        LocalTime start;
        // Three days are 259,200,000 ms, which fits well within 32 bits.
        DWORD advance_ms;
        Reading expected;
    } cases[] = {
        {"at the start", {1992, 4, 6, 8, 5, 0}, 0, {1992, 4, 6, 1, 8, 5, 0, 0}},
        {"hundredths", {1992, 4, 6, 8, 5, 0}, 1234, {1992, 4, 6, 1, 8, 5, 1, 23}},
        {"midnight and new year", {2023, 12, 31, 23, 59, 59}, 1500, {2024, 1, 1, 1, 0, 0, 0, 50}},
        {"into a leap day", {2024, 2, 28, 23, 59, 59}, 1000, {2024, 2, 29, 4, 0, 0, 0, 0}},
        {"out of a leap day", {2024, 2, 29, 23, 59, 59}, 1000, {2024, 3, 1, 5, 0, 0, 0, 0}},
        {"2000 is a leap year", {2000, 2, 28, 23, 59, 59}, 1000, {2000, 2, 29, 2, 0, 0, 0, 0}},
        {"2100 is not", {2100, 2, 28, 23, 59, 59}, 1000, {2100, 3, 1, 1, 0, 0, 0, 0}},
        {"a 30-day month ends", {1993, 4, 30, 23, 59, 0}, 60000, {1993, 5, 1, 6, 0, 0, 0, 0}},
        {"days pass", {1999, 12, 31, 12, 0, 0}, 3 * 86400000u, {2000, 1, 3, 1, 12, 0, 0, 0}},
        {"first day DOS shows", {1980, 1, 1, 0, 0, 0}, 0, {1980, 1, 1, 2, 0, 0, 0, 0}},
        {"last second DOS shows", {2107, 12, 31, 23, 59, 59}, 0, {2107, 12, 31, 6, 23, 59, 59, 0}},
        {"stops at the end", {2107, 12, 31, 23, 59, 59}, 5000, {2107, 12, 31, 6, 23, 59, 59, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A start counts from session millisecond zero, so without this reset the time advanced by
        // earlier rows would be added to the next one.
        session::clock::reset(true);
        start_at(c.start);
        advance(c.advance_ms);
        EXPECT_EQ(text(read_clock()), text(c.expected));
    }
}

TEST_F(DosClock, StartBefore1980_ReadsFirstDayDosShows) {
    session::set_session_wall_clock(0);  // 1-Jan-1970
    // The 90 seconds do not show: until the clock reaches 1980 the reading is held at midnight on
    // the first day, not at 00:01:30.
    advance(90000);
    EXPECT_EQ(text(read_clock()), text({1980, 1, 1, 2, 0, 0, 0, 0}));
}

TEST_F(DosClock, StartIsTheWallClockAtSessionMillisecondZero) {
    // Advancing before the start is set is the point of the test: the 5 s already elapsed count,
    // so a 9:00:00 start reads 9:00:05 at once.
    advance(5000);
    start_at({1993, 6, 1, 9, 0, 0});
    EXPECT_EQ(text(read_clock()), text({1993, 6, 1, 2, 9, 0, 5, 0}));
    EXPECT_EQ(session::session_wall_clock(), session::session_local_time(1993, 6, 1, 9, 0, 5));
}

TEST_F(DosClock, LocalTimeOffset_ShiftsClockLikeFileTimes) {
    // Computed while the offset is still 0 from SetUp, so the instant stays the same for every row
    // and only its display shifts.
    const std::time_t instant = session::session_local_time(1993, 6, 1, 23, 30, 7);
    struct Case {
        // Added to 23:30:07, 60 minutes gives 00:30:07 on 2 June and -330 gives 18:00:07. The last
        // row is -1411 minutes, or 23 h 31 min back, which lands on 23:59:07 the day before.
        int offset_minutes;
        Reading expected;
    } cases[] = {
        {0, {1993, 6, 1, 2, 23, 30, 7, 0}},
        {60, {1993, 6, 2, 3, 0, 30, 7, 0}},
        {-330, {1993, 6, 1, 2, 18, 0, 7, 0}},
        {-24 * 60 + 29, {1993, 5, 31, 1, 23, 59, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset_minutes);
        session::set_local_time_offset(c.offset_minutes);
        session::set_session_wall_clock(instant);
        const Reading r = read_clock();
        EXPECT_EQ(text(r), text(c.expected));
        // A file written at this instant carries the date and time the clock shows.
        const session::DosDateTime file = session::dos_date_time(instant);
        EXPECT_EQ(file.date, WORD(((r.year - 1980) << 9) | (r.month << 5) | r.day));
        // Halving loses the odd second: 7 is stored as 3, which reads back as 6.
        EXPECT_EQ(file.time, WORD((r.hour << 11) | (r.minute << 5) | (r.second / 2)));
    }
}

TEST_F(DosClock, LocalTime_RefusesWhatDosCannotHold) {
    // The rows sit just outside each limit: the years either side of 1980 to 2107, 29 February in
    // common years including 2100, day and month zero, and hour 24, minute 60 and second 60.
    const LocalTime refused[] = {
        {1979, 12, 31, 23, 59, 59}, {2108, 1, 1, 0, 0, 0},   {1993, 2, 29, 12, 0, 0},
        {2100, 2, 29, 12, 0, 0},    {1992, 4, 31, 12, 0, 0}, {1992, 0, 1, 12, 0, 0},
        {1992, 13, 1, 12, 0, 0},    {1992, 4, 0, 12, 0, 0},  {1992, 4, 6, 24, 0, 0},
        {1992, 4, 6, 12, 60, 0},    {1992, 4, 6, 12, 0, 60}, {1992, 4, 6, -1, 0, 0},
    };
    for (const LocalTime& t : refused) {
        SCOPED_TRACE(testing::Message() << t.year << "-" << t.month << "-" << t.day << " " << t.hour
                                        << ":" << t.minute << ":" << t.second);
        // As a time_t, -1 would be one second before 1970, so it cannot be mistaken for a date in
        // the DOS range.
        EXPECT_EQ(session::session_local_time(t.year, t.month, t.day, t.hour, t.minute, t.second),
                  -1);
    }
    // The odd second survives the two-second packing of DOS times.
    EXPECT_EQ(session::session_local_time(2024, 2, 29, 0, 0, 1) -
                  session::session_local_time(2024, 2, 28, 23, 59, 59),
              2);
}

TEST_F(DosClock, SetDate_KeepsTimeOfDayAndRunsOn) {
    start_at({1993, 6, 1, 23, 59, 58});
    advance(1250);
    // The fields run day, month, year, weekday. The time of day kept is 23:59:58 plus 1.25 s, so
    // the reading is 23:59:59.25 and one more second crosses from the leap day into 1 March.
    dosdate_t d{29, 2, 2024, 0};
    EXPECT_EQ(_dos_setdate(&d), 0u);
    EXPECT_EQ(text(read_clock()), text({2024, 2, 29, 4, 23, 59, 59, 25}));
    advance(1000);
    EXPECT_EQ(text(read_clock()), text({2024, 3, 1, 5, 0, 0, 0, 25}));
}

TEST_F(DosClock, SetTime_KeepsDateAndRunsOn) {
    start_at({2024, 2, 28, 8, 0, 0});
    advance(500);
    // The hundredths are set too and replace the 50 already on the clock. From 23:59:59.90, a
    // further 100 ms is exactly midnight on 29 February.
    dostime_t t{23, 59, 59, 90};
    EXPECT_EQ(_dos_settime(&t), 0u);
    EXPECT_EQ(text(read_clock()), text({2024, 2, 28, 3, 23, 59, 59, 90}));
    advance(100);
    EXPECT_EQ(text(read_clock()), text({2024, 2, 29, 4, 0, 0, 0, 0}));
}

TEST_F(DosClock, SetDateAndTime_UnderOffset_ReadBackAsSet) {
    // With -300 minutes, 22:00 on 1 June is 03:00 on 2 June before the shift. Setting one half of
    // the clock must therefore keep the other half in local time, or the date would slip by a day.
    session::set_local_time_offset(-300);
    start_at({1993, 6, 1, 22, 0, 0});
    dosdate_t d{31, 12, 1999, 0};
    dostime_t t{23, 30, 0, 0};
    EXPECT_EQ(_dos_setdate(&d), 0u);
    EXPECT_EQ(_dos_settime(&t), 0u);
    EXPECT_EQ(text(read_clock()), text({1999, 12, 31, 5, 23, 30, 0, 0}));
}

TEST_F(DosClock, SetRefusesInvalidDatesAndTimes_ClockUnchanged) {
    start_at({1993, 6, 1, 9, 0, 0});
    // One comparison at the end covers all the refused calls, since nothing advances the clock in
    // between.
    const std::string before = text(read_clock());
    const dosdate_t dates[] = {
        {1, 1, 1979, 0},  {1, 1, 2108, 0}, {29, 2, 2100, 0}, {29, 2, 1993, 0},
        {31, 4, 1993, 0}, {0, 6, 1993, 0}, {1, 0, 1993, 0},  {1, 13, 1993, 0},
    };
    for (dosdate_t d : dates) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << int(d.month) << "-" << int(d.day));
        // Both error variables are cleared for each row, so a value left by the previous row
        // cannot satisfy the checks.
        _doserrno = 0;
        errno = 0;
        EXPECT_EQ(_dos_setdate(&d), unsigned(ERROR_INVALID_DATA));
        EXPECT_EQ(_doserrno, ERROR_INVALID_DATA);
        EXPECT_EQ(errno, EINVAL);
    }
    const dostime_t times[] = {{24, 0, 0, 0}, {12, 60, 0, 0}, {12, 0, 60, 0}, {12, 0, 0, 100}};
    for (dostime_t t : times) {
        SCOPED_TRACE(testing::Message() << int(t.hour) << ":" << int(t.minute) << ":"
                                        << int(t.second) << "." << int(t.hsecond));
        EXPECT_EQ(_dos_settime(&t), unsigned(ERROR_INVALID_DATA));
    }
    // A null pointer is answered with the same error as a bad value.
    EXPECT_EQ(_dos_setdate(nullptr), unsigned(ERROR_INVALID_DATA));
    EXPECT_EQ(_dos_settime(nullptr), unsigned(ERROR_INVALID_DATA));
    // The getters report nothing, so the check is simply that they return and leave the clock as
    // it was.
    _dos_getdate(nullptr);
    _dos_gettime(nullptr);
    EXPECT_EQ(text(read_clock()), before);
}

TEST_F(DosClock, DayOfWeekIsIgnoredWhenSetting) {
    start_at({1993, 6, 1, 9, 0, 0});
    dosdate_t d{6, 4, 1992, 5};  // a Monday, claimed to be a Friday
    EXPECT_EQ(_dos_setdate(&d), 0u);
    // The weekday is worked out from the date, so it reads 1 for Monday despite the 5 passed in.
    EXPECT_EQ(read_clock().dayofweek, 1);
}

// The host's local time, not its UTC time, is what the session shows when no start is given,
// whatever offset the session keeps its file times in.
TEST_F(DosClock, HostTime_ShowsHostLocalTime) {
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the
    // pointer serves only to tell whether TZ was set.
    const std::string saved_tz = saved ? saved : "";
    // POSIX counts TZ offsets as positive to the west, hence the minus sign for a zone east of
    // UTC.
    setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no daylight saving
    // localtime_r is not required to reread TZ, so the change is applied explicitly.
    tzset();
    // This differs from the host zone by five hours, so a reading that used the session offset in
    // place of the host's would not match.
    session::set_local_time_offset(-120);
    // The same clock the session reads: time() may lag it by a tick at a second's boundary.
    const auto host_now = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    const std::time_t before = host_now();
    session::set_session_wall_clock_to_host_time();
    const Reading r = read_clock();
    const std::time_t after = host_now();
    bool matched = false;
    // The second may turn while the clock is being set and read, so each second from before to
    // after is accepted as a match.
    for (std::time_t t = before; t <= after && !matched; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        // tm counts years from 1900 and months from 0. Hundredths are left out because a time_t
        // has none to compare.
        matched = r.year == unsigned(local.tm_year + 1900) && r.month == local.tm_mon + 1 &&
                  r.day == local.tm_mday && r.hour == local.tm_hour && r.minute == local.tm_min &&
                  r.second == local.tm_sec && r.dayofweek == local.tm_wday;
    }
    EXPECT_TRUE(matched) << text(r);
    // An unset TZ is not the same as an empty one, so the variable is removed if it was absent
    // before.
    if (saved)
        setenv("TZ", saved_tz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
