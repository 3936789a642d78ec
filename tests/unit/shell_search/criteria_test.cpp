// Reading the size and date ranges typed into the Search dialog: units, bounds, overflow, and
// dates and times in the [intl] formats with the parts left out.
#include <string>

#include "search_fixture.h"
#include "shell/prefs/intl.h"

namespace searchtest {
namespace {

// The largest DWORD stands for an upper bound left empty, so a range without one excludes no
// value.
constexpr DWORD kMax = 0xFFFFFFFFUL;

// `low` and `high` count only in rows with `valid` TRUE; the zeros in refused rows are never
// compared.
struct SizeCase {
    const char* from;
    const char* to;
    BOOL valid;
    DWORD low, high;
};

// The large rows sit on both sides of 2^32. 4095M is 4293918720 and 4194303K is 4294966272, which
// both fit in a DWORD; 4096M and 4194304K are each exactly 2^32 and would wrap to 0.
const SizeCase kSizes[] = {
    {"", "", TRUE, 0, kMax},
    {"1K", "1M", TRUE, 1024, 1048576},
    {"", "10", TRUE, 0, 10},
    {" 5 kb ", "2 Mb", TRUE, 5120, 2097152},
    {"1k", "1mB", TRUE, 1024, 1048576},
    {"7", "7", TRUE, 7, 7},
    {"999999999", "", TRUE, 999999999UL, kMax},
    {"4095M", "", TRUE, 4095UL * 1048576UL, kMax},
    {"", "4194303K", TRUE, 0, 4194303UL * 1024UL},
    // A multiplier that overflows is no small wrapped number.
    {"4194304K", "", FALSE, 0, 0},
    {"", "4096M", FALSE, 0, 0},
    {"10", "5", FALSE, 0, 0},  // lower above upper
    {"abc", "", FALSE, 0, 0},
    {"", "12abc", FALSE, 0, 0},
    {"1KK", "", FALSE, 0, 0},
    {"1 K b", "", FALSE, 0, 0},
    {"1.5K", "", FALSE, 0, 0},
    {"-1", "", FALSE, 0, 0},
    {"K", "", FALSE, 0, 0},
    {"1234567890", "", FALSE, 0, 0},  // longer than the field's nine characters
    {"%s%n", "", FALSE, 0, 0},
};

TEST_F(SearchTest, SizeRangesTakeUnitsAndRefuseOverflowAndDisorder) {
    for (const SizeCase& c : kSizes) {
        DWORD low = 0, high = 0;
        BOOL valid = ReadSizeRange(c.from, c.to, &low, &high);
        EXPECT_EQ(valid, c.valid) << "'" << c.from << "' to '" << c.to << "'";
        // After a refusal the bounds have no expected value; a wrong verdict was already reported
        // by the check above.
        if (!valid || !c.valid) continue;
        EXPECT_EQ(low, c.low) << c.from;
        EXPECT_EQ(high, c.high) << c.to;
    }
}

// Packs a date as DOS does: years since 1980 from bit 9, month from bit 5, day in the low five
// bits. Date(2000, 10, 20) is 10240 + 320 + 20 = 10580.
constexpr WORD Date(int year, int month, int day) {
    return (WORD)(((year - 1980) << 9) | (month << 5) | day);
}
// The low five bits, which hold the seconds, stay 0. Time(22, 30) is 45056 + 960 = 46016.
constexpr WORD Time(int hour, int minute) {
    return (WORD)((hour << 11) | (minute << 5));
}
// With the date in the high word, comparing two stamps as plain numbers puts them in time order. A
// time word of 0xFFFF is therefore not below any time of that day.
constexpr DWORD Stamp(WORD date, WORD time) {
    return ((DWORD)date << 16) | time;
}

struct DateCase {
    const char* from;
    const char* to;
    BOOL valid;
    DWORD low, high;
};

// A fixed day handed to ReadDateRange, so the rows with a time alone do not depend on the clock.
constexpr WORD kToday = Date(2026, 12, 25);

TEST_F(SearchTest, DateRangesFillInTheMissingPartsInTheIntlFormat) {
    const DateCase cases[] = {
        {"", "", TRUE, 0, kMax},
        // A date alone starts at midnight, and as the upper bound takes in the whole day.
        {"10/20/00", "10/20/00", TRUE, Stamp(Date(2000, 10, 20), 0),
         Stamp(Date(2000, 10, 20), 0xFFFF)},
        // A time alone is today's.
        {"10:00", "", TRUE, Stamp(kToday, Time(10, 0)), kMax},
        {"", "10:30 PM", TRUE, 0, Stamp(kToday, Time(22, 30))},
        {"10/20/00 10:00", "10:00 AM 10/21/2000", TRUE, Stamp(Date(2000, 10, 20), Time(10, 0)),
         Stamp(Date(2000, 10, 21), Time(10, 0))},
        {"13/45/00", "", FALSE, 0, 0},
        {"", "yesterday", FALSE, 0, 0},
        {"10/20/00 25:00", "", FALSE, 0, 0},
        {"10/20/00 10/21/00", "", FALSE, 0, 0},
        {"2/30/01", "", FALSE, 0, 0},
        {"%s%s%n", "", FALSE, 0, 0},
        {"99999999999999/1/1", "", FALSE, 0, 0},
    };
    in_program([&] {
        for (const DateCase& c : cases) {
            DWORD low = 0, high = 0;
            BOOL valid = ReadDateRange(c.from, c.to, kToday, &low, &high);
            EXPECT_EQ(valid, c.valid) << "'" << c.from << "' to '" << c.to << "'";
            if (!valid || !c.valid) continue;
            EXPECT_EQ(low, c.low) << c.from;
            EXPECT_EQ(high, c.high) << c.to;
        }
    });
}

TEST_F(SearchTest, DateRangesFollowAnotherIntlDateOrder) {
    DWORD low = 0, high = 0;
    // Both start as the opposite of what is expected, so neither check can pass on its initial
    // value.
    BOOL german = FALSE, american = TRUE;
    in_program([&] {
        WriteProfileString("intl", "sShortDate", "dd.MM.yyyy");
        WriteProfileString("intl", "iTime", "1");
        ReadIntlSettings();
        german = ReadDateRange("20.10.2000 14:00", "21.10.2000", kToday, &low, &high);
        // A separate variable keeps this second call from overwriting the bounds of the German
        // range, which are checked after the task returns.
        DWORD unused;
        american = ReadDateRange("10/20/2000", "", kToday, &unused, &unused);  // month 20
        // A null value deletes the key. The settings are then read again so that the German
        // formats do not stay in force.
        WriteProfileString("intl", "sShortDate", nullptr);
        WriteProfileString("intl", "iTime", nullptr);
        ReadIntlSettings();
    });
    EXPECT_TRUE(german);
    EXPECT_EQ(low, Stamp(Date(2000, 10, 20), Time(14, 0)));
    EXPECT_EQ(high, Stamp(Date(2000, 10, 21), 0xFFFF));
    EXPECT_FALSE(american);
}

}  // namespace
}  // namespace searchtest
