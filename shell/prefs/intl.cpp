// The [intl] settings and the date and time texts and parsers that follow them.
#include "shell/prefs/intl.h"

#include "shell/core/hooklib.h"

namespace {

// Turns packed DOS dates and times into text and typed text back into them, following the user's
// [intl] settings. ReadIntlSettings fills the shared record intl and must run before the rest:
// with an empty sShortDate, DateText gives an empty text and ParseDate refuses everything.
// ParseDateTime splits its input by offering each piece first to ParseTime and then to ParseDate.
// DateText and TimeText each answer their own per-thread buffer, which their next call overwrites.
thread_local TimeDateData intl;
thread_local char dateBuffer[15];
thread_local char timeBuffer[20];

BOOL IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads digits at *p; FALSE when there are none.
BOOL ReadInt(LPCSTR* p, int* value) {
    if (!IsDigit(**p)) return FALSE;
    long v = 0;
    while (IsDigit(**p)) {
        // From 100000 on, further digits are skipped without being added, so the value stays
        // within 999999 and the cursor still ends behind the number.
        if (v < 100000) v = v * 10 + (**p - '0');
        (*p)++;
    }
    *value = (int)v;
    return TRUE;
}

// TRUE when the text at p begins with word, compared without regard to case; p moves past it.
BOOL SkipWord(LPCSTR* p, LPCSTR word) {
    int n = lstrlen(word);
    // An empty word must not match; s2359 is empty by default when iTime is not 0.
    if (n == 0) return FALSE;
    char head[16];
    lstrcpyn(head, *p, n + 1 < (int)sizeof head ? n + 1 : (int)sizeof head);
    if (lstrcmpi(head, word) != 0) return FALSE;
    *p += n;
    return TRUE;
}

// Works on a copy of the cursor and moves the caller's only on success, so that ParseDateTime can
// try the same text as a date. 14:30:10 packs to 0x73C5, the seconds halved to 5.
BOOL ParseTime(LPCSTR* cursor, WORD* out) {
    LPCSTR p = *cursor;
    int hour = 0, minute = 0, second = 0;
    if (!ReadInt(&p, &hour)) return FALSE;
    char sep = 0;
    if ((intl.sTime[0] && *p == intl.sTime[0]) || *p == ':') sep = *p;
    if (sep) {
        p++;
        if (!ReadInt(&p, &minute) || minute > 59) return FALSE;
        if (*p == sep) {
            p++;
            if (!ReadInt(&p, &second) || second > 59) return FALSE;
        }
    }
    while (*p == ' ') p++;
    if (SkipWord(&p, intl.s2359)) {
        if (intl.iTime == 0) {
            // 12 PM goes to 0 and then to 12, 1 PM to 13. 13 PM becomes 25 and fails the check
            // against 23 below.
            if (hour == 0) return FALSE;
            if (hour == 12) hour = 0;
            hour += 12;
        }
    } else if (intl.iTime == 0 && SkipWord(&p, intl.s1159)) {
        if (hour < 1 || hour > 12) return FALSE;
        if (hour == 12) hour = 0;
    } else if (!sep) {
        return FALSE;  // a lone number is not a time
    }
    if (hour > 23) return FALSE;
    *out = (WORD)((hour << 11) | (minute << 5) | (second / 2));
    *cursor = p;
    return TRUE;
}

int DaysIn(int month, int year) {
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // ParseDate admits 1980 to 2107, where 2100 is the one year divisible by 4 that is no leap
    // year.
    if (month == 2 && !(year % 4 == 0 && year != 2100)) return 28;
    return days[month - 1];
}

BOOL ParseDate(LPCSTR* cursor, WORD* out) {
    LPCSTR p = *cursor;
    int year = -1, month = -1, day = -1;
    // The layout sets the order of the numbers: each run of one letter takes one number, whatever
    // its length. With MM/dd/yy, 12/31/95 gives month 12, day 31, year 95 and packs to 0x1F9F.
    for (LPCSTR f = intl.sShortDate; *f;) {
        if (*p == intl.cDate || *p == '/' || *p == '-') {
            p++;
            f++;
            continue;
        }
        char c = *f;
        while (*f == c) f++;
        int value;
        if (!ReadInt(&p, &value)) return FALSE;
        if (c == 'y') year = value;
        if (c == 'M') month = value;
        if (c == 'd') day = value;
    }
    if (year < 0 || month < 1 || month > 12 || day < 1) return FALSE;
    // Short years fall between 1980 and 2079: 5 becomes 2005, 95 becomes 1995. The upper limit
    // 2107 is 1980 plus the 127 that seven bits hold.
    if (year < 80) year += 2000;
    if (year < 1980) year += 1900;
    if (year < 1980 || year > 2107 || day > DaysIn(month, year)) return FALSE;
    *out = (WORD)(((year - 1980) << 9) | (month << 5) | day);
    *cursor = p;
    return TRUE;
}

}  // namespace

TimeDateData& IntlSettings() {
    return intl;
}

void ReadIntlSettings() {
    intl = TimeDateData{};
    GetProfileString("intl", "sShortDate", "MM/dd/yy", intl.sShortDate, sizeof intl.sShortDate);
    intl.cDate = '/';
    for (LPCSTR c = intl.sShortDate; *c; c++)
        if (*c != 'M' && *c != 'd' && *c != 'y') {
            intl.cDate = *c;
            break;
        }
    GetProfileString("intl", "sTime", ":", intl.sTime, sizeof intl.sTime);
    intl.iTime = (short)GetProfileInt("intl", "iTime", 0);
    intl.iTLZero = (short)GetProfileInt("intl", "iTLZero", 0);
    GetProfileString("intl", "s1159", "AM", intl.s1159, sizeof intl.s1159);
    GetProfileString("intl", "s2359", intl.iTime == 0 ? "PM" : "", intl.s2359, sizeof intl.s2359);
    HOOK.DLL_SETUPTIMEDATE(&intl);
}

LPCSTR DateText(WORD date, BOOL pad) {
    char text[15];
    int used = 0, shift = 0;
    for (LPCSTR f = intl.sShortDate; *f && used < 12;) {
        char c = *f;
        int n = 0;
        while (*f == c) f++, n++;
        int value = -1;
        if (c == 'y') {
            value = (date >> 9) + 1980;
            if (n == 2)
                for (value -= 1900; value >= 100; value -= 100) {
                }
        } else if (c == 'M') {
            value = (date >> 5) & 0x0F;
        } else if (c == 'd') {
            value = date & 0x1F;
        }
        if (value < 0) {
            for (int i = 0; i < n && used < 12; i++) text[used++] = c;
            continue;
        }
        // Each missing digit becomes a blank in front of the whole text, not before its number:
        // with M/d/yy, 3/5/95 gets two blanks and is as wide as 12/31/95.
        if (pad && n != 2 && value < 10) shift++;
        used += wsprintf(text + used, n == 2 ? "%02d" : "%d", value);
    }
    text[used] = 0;
    int i = 0;
    for (; i < shift; i++) dateBuffer[i] = ' ';
    lstrcpyn(dateBuffer + i, text, sizeof dateBuffer - i);
    return dateBuffer;
}

LPCSTR TimeText(WORD time, BOOL fLeadingSpace, BOOL fSeconds) {
    HOOK.DLL_MAKETIMESTR(timeBuffer, time, fLeadingSpace, fSeconds, TRUE);
    return timeBuffer;
}

BOOL ParseDateTime(LPCSTR text, WORD* date, WORD* time) {
    *date = 0xFFFF;
    *time = 0xFFFF;
    for (;;) {
        while (*text == ' ') text++;
        if (*text == 0) return TRUE;
        // No valid time or date packs to 0xFFFF, so that value marks a part not yet found. Each
        // part is taken once; a second time or date makes the call fail.
        if (*time == 0xFFFF && ParseTime(&text, time)) continue;
        if (*date == 0xFFFF && ParseDate(&text, date)) continue;
        return FALSE;
    }
}
