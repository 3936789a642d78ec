// Resources of a module: finding, loading and locking them, and the string table, as in the
// Windows 3.1 SDK.
#pragma once

#include "win16/types.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Names and types are numbers (MAKEINTRESOURCE(n) or "#n") or names, compared without regard
// to case. 0 when the instance has no such resource.
HRSRC FindResource(HINSTANCE hinst, LPCSTR lpszName, LPCSTR lpszType);
// A global memory handle holding the resource's bytes; loading it again answers the same handle
// and counts one more use. 0 on failure (no memory, invalid handles).
HGLOBAL LoadResource(HINSTANCE hinst, HRSRC hrsrc);
void* LockResource(HGLOBAL hglb);
#define UnlockResource(h) GlobalUnlock(h)
// Drops one use; the memory goes with the last. FALSE on success, TRUE for a handle that is not
// a loaded resource (the Windows 3.1 convention).
BOOL FreeResource(HGLOBAL hglb);
DWORD SizeofResource(HINSTANCE hinst, HRSRC hrsrc);

// Copies string uID of the string table into lpszBuffer, cut to cbBuffer - 1 characters and
// NUL-terminated; answers the count copied, 0 when the string is missing or empty.
int LoadString(HINSTANCE hinst, UINT uID, LPSTR lpszBuffer, int cbBuffer);

// The system's own bitmaps, loaded with no instance: OBM_CLOSE holds a program window's
// system-menu box and a document window's side by side; OBM_RESTORE is the restore box.
#define OBM_CLOSE 32754
#define OBM_RESTORE 32747

// A module's bitmap resource as a colour bitmap, or with no instance one of the system's own
// (OBM_); 0 when missing.
HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);
