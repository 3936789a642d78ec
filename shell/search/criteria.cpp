// The kept search criteria and the reading of the size and date ranges typed into the dialog.
#include "shell/search/criteria.h"

#include "shell/core/strutil.h"
#include "shell/prefs/intl.h"

namespace {

thread_local SearchCriteria criteria;

// A missing part of a parsed date or time.
#define NO_PART 0xFFFF

// The multiplier named by the unit text (blanks already skipped); 0 for an unknown unit.
DWORD UnitMultiplier(LPCSTR unit) {
    if (unit[0] == 0) return 1;
    char letter = AnsiLowerChar(unit[0]);
    DWORD multiplier = letter == 'k' ? 1024UL : letter == 'm' ? 1048576UL : 0;
    if (multiplier == 0) return 0;
    if (unit[1] == 0) return multiplier;
    return AnsiLowerChar(unit[1]) == 'b' && unit[2] == 0 ? multiplier : 0;
}

}  // namespace

SearchCriteria& Criteria() {
    return criteria;
}

void FreeCriteria() {
    if (criteria.hPatterns) LocalFree(criteria.hPatterns);
    for (HLOCAL& h : criteria.fields)
        if (h) LocalFree(h);
    criteria = SearchCriteria{};
}

BOOL ReadSize(LPCSTR lpText, DWORD fallback, DWORD* lpSize) {
    char text[PATH_LEN];
    if (!StrCopy(text, sizeof text, lpText)) return FALSE;
    TrimBlanks(text);
    if (lstrlen(text) > SIZE_FIELD_MAX) return FALSE;
    if (text[0] == 0) {
        *lpSize = fallback;
        return TRUE;
    }
    if (text[0] < '0' || text[0] > '9') return FALSE;
    unsigned long long value = 0;
    LPCSTR p = text;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (unsigned)(*p - '0');
        if (value > 0xFFFFFFFFULL) return FALSE;
    }
    DWORD multiplier = UnitMultiplier(SkipBlanks(p));
    if (multiplier == 0) return FALSE;
    value *= multiplier;
    if (value > 0xFFFFFFFFULL) return FALSE;  // "4194304K" is no small number
    *lpSize = (DWORD)value;
    return TRUE;
}

BOOL ReadSizeRange(LPCSTR lpFromText, LPCSTR lpToText, DWORD* lpFrom, DWORD* lpTo) {
    return ReadSize(lpFromText, 0, lpFrom) && ReadSize(lpToText, 0xFFFFFFFFUL, lpTo) &&
           *lpFrom <= *lpTo;
}

BOOL ReadDateRange(LPCSTR lpFromText, LPCSTR lpToText, WORD today, DWORD* lpFrom, DWORD* lpTo) {
    WORD date, time;
    if (!ParseDateTime(lpFromText, &date, &time)) return FALSE;
    if (date == NO_PART && time == NO_PART) {
        *lpFrom = 0;
    } else {
        if (date == NO_PART) date = today;
        if (time == NO_PART) time = 0;
        *lpFrom = MAKELONG(time, date);
    }
    if (!ParseDateTime(lpToText, &date, &time)) return FALSE;
    if (date == NO_PART && time == NO_PART) {
        *lpTo = 0xFFFFFFFFUL;
    } else {
        if (date == NO_PART) date = today;
        // A date alone takes in the whole day: the time field all ones.
        *lpTo = MAKELONG(time, date);
    }
    return TRUE;
}
