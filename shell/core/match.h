// Wildcard matching of file names and the include/exclude filter lists of the file views.
#pragma once

#include "win16/windows.h"

// '*' any run, '?' any one character; case-insensitive.
BOOL MatchWildcard(LPCSTR lpPattern, LPCSTR lpText);
// Name part and extension part matched separately: "*.*" also takes names without extension.
BOOL MatchFileName(LPCSTR lpPattern, LPCSTR lpName);
// Entries separated by blanks, ';' or ','; "-" in front excludes. An empty filter takes all.
BOOL MatchFilter(LPCSTR lpFilter, LPCSTR lpName);
