// Counting what a file list shows or has selected, and the texts that say it.
#pragma once

#include "win16/windows.h"

struct SelectionSummary {
    WORD items;
    WORD files;
    WORD directories;
    DWORD bytes;  // of the files
    BYTE dotDot;  // ".." is among the items
};

// SummaryText flags.
#define ST_BYTES 1
#define ST_TOTALS 2  // used by the file list: the totals instead of the selection
#define ST_NAME 4    // a single item is named ("file NAME.TXT")

// "3 files (1234 bytes) and 2 dirs"; with ST_NAME and one item of the given name and kind,
// "file NAME" or "directory NAME". lpBuf holds 80 bytes.
void SummaryText(const SelectionSummary* s, WORD flags, LPCSTR lpSingleName, BOOL singleIsDir,
                 LPSTR lpBuf);
// "Total: ..." over the totals with nothing selected, else "Selected: ...", with bytes.
void StatusText(const SelectionSummary* totals, const SelectionSummary* selection, LPSTR lpBuf);
