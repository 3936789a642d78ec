// The named file filters of the history's list 4 ("Name (patterns)", sorted by name) and the
// test whether a text may serve as patterns.
#pragma once

#include "win16/windows.h"

// Blank, or holding "*" or "?".
BOOL ArePatterns(LPCSTR lpText);
// Adds or replaces the named filter; empty patterns delete the filter of that name. An entry
// that is too long shows message 87 to the owner and changes nothing. FALSE when nothing
// changed.
BOOL AddNamedFilter(HWND hwndOwner, LPCSTR lpName, LPCSTR lpPatterns);
int FilterCount(void);
BOOL FilterEntry(int position, LPSTR lpBuf);  // 80 bytes; positions from 1
BOOL DeleteFilterEntry(int position);
