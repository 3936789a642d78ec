// Dates and times in the [intl] formats: formatting packed dates, parsing typed criteria back.
#include "shell/prefs/intl.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The packed layout is seven bits of year counted from 1980, four of month and five of day. 7 May
// 1992 is (12 << 9) | (5 << 5) | 7 = 0x18A7. Seven bits end at 2107, which is why the parser cases
// refuse 1979 and 2108.
WORD dos_date(int year, int month, int day) {
    return (WORD)(((year - 1980) << 9) | (month << 5) | day);
}
// Hours start at bit 11 and minutes at bit 5; the low five bits, the seconds, stay zero. 13:05 is
// (13 << 11) | (5 << 5) = 0x68A0.
WORD dos_time(int hour, int minute) {
    return (WORD)((hour << 11) | (minute << 5));
}

// The settings are shared by the whole program, so they are reset in full before each case and
// nothing carries over from the previous format. The date separator is the first character that is
// not M, d or y: "dd.MM.yy" gives '.', and '/' stays when there is none.
void use_formats(const char* shortDate, short iTime) {
    TimeDateData& d = IntlSettings();
    d = TimeDateData{};
    std::strcpy(d.sShortDate, shortDate);
    d.cDate = '/';
    for (const char* c = shortDate; *c; c++)
        if (*c != 'M' && *c != 'd' && *c != 'y') {
            d.cDate = *c;
            break;
        }
    d.sTime[0] = ':';
    d.iTime = iTime;
    std::strcpy(d.s1159, "AM");
    std::strcpy(d.s2359, iTime == 0 ? "PM" : "");
}

struct DateCase {
    const char* format;
    WORD date;
    BOOL pad;
    const char* expected;
};

TEST(DateText, FollowsTheShortDateLayout) {
    // The same date appears with and without padding: "5/7/92" gains two leading blanks, making
    // eight characters. The 2005 row checks that a two-digit year keeps its zero.
    const DateCase cases[] = {
        {"M/d/yy", dos_date(1992, 5, 7), FALSE, "5/7/92"},
        {"M/d/yy", dos_date(1992, 5, 7), TRUE, "  5/7/92"},
        {"dd.MM.yy", dos_date(1992, 1, 5), FALSE, "05.01.92"},
        {"MM/dd/yy", dos_date(1999, 12, 31), FALSE, "12/31/99"},
        {"MM/dd/yy", dos_date(2005, 3, 4), FALSE, "03/04/05"},
        {"yyyy-MM-dd", dos_date(2026, 12, 22), FALSE, "2026-12-22"},
    };
    for (const DateCase& c : cases) {
        use_formats(c.format, 0);
        EXPECT_STREQ(DateText(c.date, c.pad), c.expected) << c.format;
    }
}

struct ParseCase {
    const char* format;
    short iTime;
    const char* text;
    BOOL ok;
    WORD date, time;  // 0xFFFF absent
};

TEST(ParseDateTime, AcceptsWhatTheFormatsAllowAndRefusesTheRest) {
    const WORD none = 0xFFFF;
    // The rows sit at the edges of the rules. The two-digit year 05 means 2005 but 85 means 1985;
    // 2100 is no leap year while 2096 is; blank text is accepted with both parts absent.
    const ParseCase cases[] = {
        {"dd.MM.yy", 0, "5.1.92", TRUE, dos_date(1992, 1, 5), none},
        {"dd.MM.yy", 0, "5-1-92", TRUE, dos_date(1992, 1, 5), none},
        {"dd.MM.yy", 0, "5/1/92", TRUE, dos_date(1992, 1, 5), none},
        {"M/d/yy", 0, "1/2/05", TRUE, dos_date(2005, 1, 2), none},
        {"M/d/yy", 0, "1/2/85", TRUE, dos_date(1985, 1, 2), none},
        {"M/d/yyyy", 0, "1/2/1979", FALSE, none, none},
        {"M/d/yyyy", 0, "1/2/2108", FALSE, none, none},
        {"M/d/yyyy", 0, "2/29/2100", FALSE, none, none},
        {"M/d/yyyy", 0, "2/29/2096", TRUE, dos_date(2096, 2, 29), none},
        {"M/d/yy", 0, "12:30 AM", TRUE, none, dos_time(0, 30)},
        {"M/d/yy", 0, "12:30 PM", TRUE, none, dos_time(12, 30)},
        {"M/d/yy", 0, "0:30 PM", FALSE, none, none},
        {"M/d/yy", 0, "13:05", TRUE, none, dos_time(13, 5)},
        {"M/d/yy", 0, "12", FALSE, none, none},
        {"M/d/yy", 0, "10:15 5/7/92", TRUE, dos_date(1992, 5, 7), dos_time(10, 15)},
        {"M/d/yy", 0, "5/7/92 10:15", TRUE, dos_date(1992, 5, 7), dos_time(10, 15)},
        {"M/d/yy", 0, "5/7/92 6/7/92", FALSE, none, none},
        {"M/d/yy", 0, "   ", TRUE, none, none},
        {"M/d/yy", 1, "23:59", TRUE, none, dos_time(23, 59)},
        {"M/d/yy", 1, "24:00", FALSE, none, none},
    };
    for (const ParseCase& c : cases) {
        use_formats(c.format, c.iTime);
        // The start value 1 is neither a result expected here nor the absent mark 0xFFFF, so an
        // output the parser fails to write shows up.
        WORD date = 1, time = 1;
        BOOL ok = ParseDateTime(c.text, &date, &time);
        EXPECT_EQ(ok, c.ok) << c.text;
        // After a refusal the outputs are not compared; the cases promise nothing about them.
        if (ok && c.ok) {
            EXPECT_EQ(date, c.date) << c.text;
            EXPECT_EQ(time, c.time) << c.text;
        }
    }
}

}  // namespace
