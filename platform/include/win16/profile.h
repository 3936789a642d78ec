// The profile functions: WIN.INI (in the Windows directory) and private INI files, read and
// written as Windows 3.1 does. A private profile named without a path lives in the Windows
// directory. Sections and keys compare without regard to case.
#pragma once

#include "win16/types.h"

// The value as an unsigned number from its leading decimal digits; nDefault when the key is
// missing; 0 when the value does not start with a digit.
UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
// Copies the value (surrounding quotes stripped) or the default; a NULL entry lists the keys of
// the section, each ended by a NUL, the list ended by a second NUL. Answers the characters
// copied without the final NUL; a cut value answers cbReturnBuffer - 1, a cut list
// cbReturnBuffer - 2.
int GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                     LPSTR lpszReturnBuffer, int cbReturnBuffer);
// Writes the key at once. A NULL entry deletes the section, a NULL string the key.
BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString);

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename);
int GetPrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault,
                            LPSTR lpszReturnBuffer, int cbReturnBuffer, LPCSTR lpszFilename);
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFilename);
