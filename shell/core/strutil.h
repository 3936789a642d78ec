// Bounded editing of zero-terminated ANSI texts in fixed buffers, packed string runs and the
// sorted blank-separated lists of a program's own extensions.
#pragma once

#include "win16/windows.h"

#define PATH_LEN 80      // path buffers
#define NAME_LEN 41      // menu names
#define CMDLINE_LEN 128  // command lines

// All take the buffer size in bytes with the NUL; they return TRUE when everything fit, and cut
// the text rather than overrun the buffer when it did not.
BOOL StrSplice(LPSTR lpBuf, int cbBuf, int position, int cDelete, LPCSTR lpInsert, int cbInsert);
BOOL StrInsert(LPSTR lpBuf, int cbBuf, int position, LPCSTR lpText);
BOOL StrAppend(LPSTR lpBuf, int cbBuf, LPCSTR lpText);
BOOL StrCopy(LPSTR lpBuf, int cbBuf, LPCSTR lpText);

// Replaces the first blank by NUL and returns where it was (none without a blank); callers put
// the blank back.
LPSTR CutAtBlank(LPSTR lpText);
LPSTR SkipBlanks(LPCSTR lpText);
void RemoveLeadingBlanks(LPSTR lpText);
void RemoveTrailingBlanks(LPSTR lpText);
void TrimBlanks(LPSTR lpText);

// Packed strings: NUL-terminated strings back to back.
LPSTR CopyAndAdvance(LPSTR lpDest, LPCSTR lpSource);  // the position after the copied NUL
LPCSTR NextString(LPCSTR lpText);
LPCSTR NthString(LPCSTR lpFirst, int n);  // 1-based

// Blank lists ("BAT COM EXE "): the byte offset of the first entry equal to or sorting after
// lpEntry (case-insensitive), with BL_FOUND set when it is equal; the list's length when none.
#define BL_FOUND 0x8000
WORD FindInBlankList(LPCSTR lpList, LPCSTR lpEntry);
