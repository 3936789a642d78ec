// The clock and time-stamp text of the hook library under the [intl] settings.
#include <gtest/gtest.h>

#include <cstring>

#include "hooklib/dll/vanthook.h"

namespace {

// Packs clock times into DOS time words, pairs them with hand-built [intl] settings and compares
// the text DLL_MAKETIMESTR writes with the expected one. Hours start at bit 11, minutes at bit 5,
// and seconds are stored halved: 13:05:00 gives 26624 + 160 = 26784. Each table row passes its
// settings to DLL_SETUPTIMEDATE before formatting.
WORD dos_time(int hour, int minute, int second) {
    return (WORD)((hour << 11) | (minute << 5) | (second / 2));
}

TimeDateData intl(short iTime, short iTLZero, const char* s1159, const char* s2359) {
    // Zero-filling leaves the one-character time separator terminated.
    TimeDateData d{};
    std::strcpy(d.sShortDate, "M/d/yy");
    d.cDate = '/';
    d.sTime[0] = ':';
    d.iTime = iTime;
    d.iTLZero = iTLZero;
    std::strcpy(d.s1159, s1159);
    std::strcpy(d.s2359, s2359);
    return d;
}

struct TimeCase {
    const char* what;
    TimeDateData settings;
    WORD time;
    WORD leadingSpace, seconds, suffix;
    const char* expected;
};

class MakeTimeStr : public ::testing::TestWithParam<TimeCase> {};

TEST_P(MakeTimeStr, FormatsAsTheIntlSettingsSay) {
    const TimeCase& c = GetParam();
    DLL_SETUPTIMEDATE(&c.settings);
    // Old text in the buffer shows that the result replaces it and ends with its own NUL.
    char buf[32] = "garbage";
    DLL_MAKETIMESTR(buf, c.time, c.leadingSpace, c.seconds, c.suffix);
    EXPECT_STREQ(buf, c.expected) << c.what;
}

// After the packed time come leadingSpace, seconds and suffix, in that order. 58 seconds is stored
// as 29; an odd second could not survive the halving.
const TimeCase kTimeCases[] = {
    {"afternoon on a 12-hour clock", intl(0, 0, "AM", "PM"), dos_time(13, 5, 0), 0, 0, 0, "1:05"},
    {"suffix after noon", intl(0, 0, "AM", "PM"), dos_time(13, 5, 0), 0, 0, 1, "1:05 PM"},
    {"midnight is 12 with the morning suffix", intl(0, 0, "AM", "PM"), dos_time(0, 0, 0), 0, 0, 1,
     "12:00 AM"},
    {"noon is 12 with the afternoon suffix", intl(0, 0, "AM", "PM"), dos_time(12, 0, 0), 0, 0, 1,
     "12:00 PM"},
    {"24-hour clock without suffix text", intl(1, 0, "", ""), dos_time(13, 5, 0), 0, 0, 1, "13:05"},
    {"24-hour clock uses the afternoon suffix all day", intl(1, 0, "", "h"), dos_time(9, 30, 0), 0,
     0, 1, "9:30 h"},
    {"leading zero setting", intl(1, 1, "", ""), dos_time(7, 3, 0), 1, 0, 0, "07:03"},
    {"leading blank when asked", intl(0, 0, "AM", "PM"), dos_time(7, 3, 0), 1, 0, 0, " 7:03"},
    {"seconds are doubled from the packed field", intl(1, 0, "", ""), dos_time(23, 59, 58), 0, 1, 0,
     "23:59:58"},
};

INSTANTIATE_TEST_SUITE_P(Table, MakeTimeStr, ::testing::ValuesIn(kTimeCases));

}  // namespace
