// Walking the entries of a directory, hidden, system and read-only ones included, from a list
// read before the first visit, so that a visit may add to or remove from the directory.
#pragma once

#include "win16/windows.h"

struct FoundEntry {
    char name[13];  // as DOS gives it: OEM, upper case
    BYTE attrib;
};

// FALSE stops the walk.
typedef BOOL (*VisitEntry)(void* context, LPCSTR lpDir, const FoundEntry* entry);

#define WALK_DONE 0
#define WALK_STOPPED 1
#define WALK_FAILED 2  // the directory could not be read, or memory ran out

// Every entry but "." and "..".
int WalkEntries(LPCSTR lpDir, VisitEntry visit, void* context);
// TRUE when the directory holds no entry at all.
BOOL IsEmptyDirectory(LPCSTR lpDir);
