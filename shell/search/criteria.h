// The search criteria, kept for the program's run so that each search starts with the previous
// settings, and the reading of the typed size and date ranges.
#pragma once

#include "win16/windows.h"

// Criteria switches.
#define CRIT_NAMES 0x01
#define CRIT_SIZE 0x02
#define CRIT_DATE 0x04
#define CRIT_TEXT 0x08
#define CRIT_CASE 0x10
#define CRIT_MERGE 0x20

// Location mask: bit d (1..26) for drive d, and the start path with or without subdirectories.
#define SL_DRIVE(d) (1UL << (d))
#define SL_CURRENT (1UL << 27)
#define SL_SUBDIRS (1UL << 28)

#define SEARCH_TEXT_MAX 39
#define SIZE_FIELD_MAX 9
#define DATE_FIELD_MAX 39

// The five edit texts, in this order in SearchCriteria::fields.
enum { SF_SIZEFROM, SF_SIZETO, SF_DATEFROM, SF_DATETO, SF_TEXT, SF_COUNT };

struct SearchCriteria {
    BYTE switches;
    HLOCAL hPatterns;         // the file-name patterns
    HLOCAL fields[SF_COUNT];  // each a separately kept text
    DWORD sizeFrom, sizeTo;   // byte counts, both included
    DWORD dateFrom, dateTo;   // DOS date in the high word, DOS time in the low word
    DWORD locations;
};

// The program's criteria, for the run.
SearchCriteria& Criteria();
void FreeCriteria();

// Reads one size field: empty gives the fallback; digits, optionally followed after blanks by
// K, Kb, M or Mb in any case; FALSE for anything else or a value beyond 32 bits.
BOOL ReadSize(LPCSTR lpText, DWORD fallback, DWORD* lpSize);
// Both size fields into the range; FALSE when either is invalid or from exceeds to.
BOOL ReadSizeRange(LPCSTR lpFromText, LPCSTR lpToText, DWORD* lpFrom, DWORD* lpTo);
// Both date fields in the [intl] formats into the range; FALSE when either cannot be read.
// `today` fills in the date of a time given alone.
BOOL ReadDateRange(LPCSTR lpFromText, LPCSTR lpToText, WORD today, DWORD* lpFrom, DWORD* lpTo);
