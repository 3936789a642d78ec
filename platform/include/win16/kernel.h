// KERNEL services of the session: global and local memory, atoms, ANSI/OEM code pages, string
// functions, wsprintf and system information, declared as in the Windows 3.1 SDK.
#pragma once

#include <cstdarg>

#include "win16/types.h"

// ---- Global memory ----------------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// GlobalFlags results.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

// New bytes without GMEM_ZEROINIT are not zero. Unlocked moveable blocks move when reallocated
// or compacted (pointers into them must not be kept across an unlock).
HGLOBAL GlobalAlloc(UINT fuAlloc, DWORD cbAlloc);
// A fixed or locked block grows only when fuAlloc has GMEM_MOVEABLE, and may then move.
HGLOBAL GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc);
// 0 on success; the handle itself when it cannot be freed (locked or not a valid handle).
HGLOBAL GlobalFree(HGLOBAL hglb);
void* GlobalLock(HGLOBAL hglb);
BOOL GlobalUnlock(HGLOBAL hglb);
DWORD GlobalSize(HGLOBAL hglb);
UINT GlobalFlags(HGLOBAL hglb);
// The handle of a block from a pointer into it: handle in the low word and in the high word
// (where Windows puts the selector); 0 when the pointer lies in no global block.
DWORD GlobalHandle(const void* p);
DWORD GlobalCompact(DWORD dwMinFree);
#define GlobalDiscard(h) GlobalReAlloc((h), 0L, GMEM_MOVEABLE)

// ---- Local memory (one heap per instance) -----------------------------------------------------

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND (LMEM_MOVEABLE)
#define NONZEROLPTR (LMEM_FIXED)
// LocalFlags results.
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

HLOCAL LocalAlloc(UINT fuAllocFlags, UINT fuAlloc);
HLOCAL LocalReAlloc(HLOCAL hloc, UINT fuNewSize, UINT fuFlags);
HLOCAL LocalFree(HLOCAL hloc);  // 0 on success, the handle otherwise
void* LocalLock(HLOCAL hloc);
BOOL LocalUnlock(HLOCAL hloc);
UINT LocalSize(HLOCAL hloc);
UINT LocalFlags(HLOCAL hloc);
HLOCAL LocalHandle(const void* p);
UINT LocalCompact(UINT uMinFree);
// Sets the size of the current instance's heap (uEnd - uStart bytes); uSegment is ignored.
BOOL LocalInit(UINT uSegment, UINT uStartAddr, UINT uEndAddr);
#define LocalDiscard(h) LocalReAlloc((h), 0, LMEM_MOVEABLE)

// ---- Atoms ------------------------------------------------------------------------------------

// Integer atoms are 1 .. 0xBFFF (written "#123" or MAKEINTATOM(123)); string atoms 0xC000 and up.
BOOL InitAtomTable(int cTableEntries);
ATOM AddAtom(LPCSTR lpszName);
ATOM FindAtom(LPCSTR lpszName);
ATOM DeleteAtom(ATOM atm);  // 0 on success, the atom otherwise
UINT GetAtomName(ATOM atm, LPSTR lpszBuffer, int cbBuffer);
ATOM GlobalAddAtom(LPCSTR lpszName);
ATOM GlobalFindAtom(LPCSTR lpszName);
ATOM GlobalDeleteAtom(ATOM atm);
UINT GlobalGetAtomName(ATOM atom, LPSTR lpszBuffer, int cbBuffer);

// ---- Code pages: ANSI (1252) and OEM (437) ----------------------------------------------------

// As in Windows, AnsiUpper/AnsiLower also convert a single character passed in the low byte of
// the pointer with the rest zero (AnsiUpper((LPSTR)(BYTE)c)); the result then carries the
// converted character the same way. AnsiUpperChar/AnsiLowerChar are the plain forms.
LPSTR AnsiUpper(LPSTR lpsz);
LPSTR AnsiLower(LPSTR lpsz);
char AnsiUpperChar(char c);
char AnsiLowerChar(char c);
UINT AnsiUpperBuff(LPSTR lpszString, UINT cbString);
UINT AnsiLowerBuff(LPSTR lpszString, UINT cbString);
LPSTR AnsiNext(LPCSTR lpchCurrentChar);
LPSTR AnsiPrev(LPCSTR lpchStart, LPCSTR lpchCurrentChar);
void AnsiToOem(LPCSTR hpszWindowsStr, LPSTR hpszOemStr);
void OemToAnsi(LPCSTR hpszOemStr, LPSTR hpszWindowsStr);
void AnsiToOemBuff(LPCSTR lpszWindowsStr, LPSTR lpszOemStr, UINT cbWindowsStr);
void OemToAnsiBuff(LPCSTR lpszOemStr, LPSTR lpszWindowsStr, UINT cbOemStr);
BOOL IsCharAlpha(char chTest);
BOOL IsCharAlphaNumeric(char chTest);
BOOL IsCharUpper(char chTest);
BOOL IsCharLower(char chTest);

// ---- Strings ----------------------------------------------------------------------------------

int lstrlen(LPCSTR lpszString);
LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
// Copies at most cChars - 1 characters and always terminates (cChars counts the NUL).
LPSTR lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars);
LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
// Word sort of the ANSI character set: case is only a tie-breaker (lower before upper), accented
// letters sort beside their base letter, punctuation before digits before letters.
int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);

// Formats as Windows 3.1 does: %[-][#][0][width][.precision][l]type with the types d i u x X c s
// and %%; no floating point. The output is capped at 1024 bytes including the NUL; the result is
// the number of characters stored, without the NUL.
// Arguments, since the host's are wider than Windows' 16-bit ones:
//   %d %i %u %x %X %c take an int and format its low 16 bits (signed for %d %i), as Windows did;
//   %ld %li %lu %lx %lX take a 32-bit LONG or DWORD (never a host long);
//   %s takes an LPCSTR (a null pointer prints nothing).
int wsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, ...);
int wvsprintf(LPSTR lpszOutput, LPCSTR lpszFormat, va_list lpvArgList);

// ---- System information -----------------------------------------------------------------------

// Low byte: Windows major version (3), next byte: minor (10); high word: DOS version, major in
// the high byte.
DWORD GetVersion(void);

#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_WIN286 0x0010
#define WF_ENHANCED 0x0020
#define WF_WIN386 0x0020
#define WF_CPU086 0x0040
#define WF_CPU186 0x0080
#define WF_LARGEFRAME 0x0100
#define WF_SMALLFRAME 0x0200
#define WF_80x87 0x0400
DWORD GetWinFlags(void);

// Free bytes in the global heap; fuFlags GMEM_NOT_BANKED asks for the memory below the EMS line.
DWORD GetFreeSpace(UINT fuFlags);

#define GFSR_SYSTEMRESOURCES 0x0000
#define GFSR_GDIRESOURCES 0x0001
#define GFSR_USERRESOURCES 0x0002
// Percent free of the given resource heap (the lower of GDI and USER for system resources).
UINT GetFreeSystemResources(UINT fuSysResource);

// Free bytes (low word) and size (high word) of a module's local heap; for "USER" and "GDI"
// these follow GetFreeSystemResources.
DWORD GetHeapSpaces(HINSTANCE hModule);

// The session's Windows and system directories ("C:\WINDOWS", "C:\WINDOWS\SYSTEM"); the result
// is the length copied, or the size needed (with the NUL) when cbSysPath is too small.
UINT GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath);
UINT GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath);
