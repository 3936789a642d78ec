// Dates and times in the user's [intl] formats: reading the settings, formatting packed DOS
// dates and times, and parsing typed date and time criteria.
#pragma once

#include "win16/windows.h"

#pragma pack(push, 1)
struct TimeDateData {
    char sShortDate[15];
    char cDate;
    char sTime[2];
    short iTime;
    short iTLZero;
    char s1159[9];
    char s2359[9];
};
#pragma pack(pop)
static_assert(sizeof(TimeDateData) == 40);

TimeDateData& IntlSettings();
// Reads [intl] of WIN.INI and hands the record to the hook library.
void ReadIntlSettings();
// The date in the sShortDate layout, in a shared buffer; with pad, single-digit numbers are
// lined up with leading blanks.
LPCSTR DateText(WORD date, BOOL pad);
// The time with the suffix, in a shared buffer.
LPCSTR TimeText(WORD time, BOOL fLeadingSpace, BOOL fSeconds);
// Parses a criterion with a time, a date, both or nothing; absent parts give -1 (0xFFFF).
BOOL ParseDateTime(LPCSTR text, WORD* date, WORD* time);
