// Hot keys of the menu tree: the hook library's table of keys to watch, and the warnings given
// when a hot key is entered.
#pragma once

#include "win16/windows.h"

// CheckHotKey results: which warnings were shown.
#define HKW_NOTRECOMMENDED 0x01
#define HKW_INUSE 0x02

// Fills the hook library's 256-byte table from the items and the preference hot keys.
void RebuildHotKeyTable(void);
// Warns about a key that other programs need, and about a key assigned elsewhere; the code is
// accepted either way.
int CheckHotKey(HWND hwndOwner, DWORD code, DWORD previousCode);
