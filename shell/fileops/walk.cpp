// The directory walk: every entry read into a block first, then visited.
#include "walk.h"

#include "operation.h"
#include "shell/core/pathutil.h"

namespace {

// Lists a directory completely, then passes the entries one by one to a callback, which may end
// the walk by returning FALSE. Because the DOS search is over before the first visit, a visitor
// can delete, move or add entries, or walk a subdirectory, without disturbing it.
#define EVERY_ENTRY (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_RDONLY)
#define GROWTH 64

// Without this test a recursive visitor would walk "." again and climb through ".." into the
// parent.
BOOL IsDotEntry(LPCSTR name) {
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Reads the entries into *phEntries; the count, or -1 when the directory cannot be read.
int ReadEntries(LPCSTR lpDir, HGLOBAL* phEntries) {
    char pattern[PATH_LEN];
    lstrcpy(pattern, lpDir);
    if (!JoinPath(pattern, "*.*")) return -1;
    char oem[PATH_LEN];
    OemPath(pattern, oem);
    *phEntries = 0;
    int count = 0, capacity = 0;
    struct find_t found;
    unsigned error = _dos_findfirst(oem, EVERY_ENTRY, &found);
    for (; error == 0; error = _dos_findnext(&found)) {
        if (IsDotEntry(found.name)) continue;
        if (count == capacity) {
            capacity += GROWTH;
            DWORD size = (DWORD)capacity * sizeof(FoundEntry);
            HGLOBAL h = *phEntries ? GlobalReAlloc(*phEntries, size, GMEM_MOVEABLE)
                                   : GlobalAlloc(GMEM_MOVEABLE, size);
            // The old block survives a failed GlobalReAlloc and is still in *phEntries. error is 0
            // here, so the code below frees it and returns -1 rather than pass off a partial list
            // as whole.
            if (h == 0) break;
            *phEntries = h;
        }
        FoundEntry* entries = (FoundEntry*)GlobalLock(*phEntries);
        lstrcpyn(entries[count].name, found.name, sizeof entries[count].name);
        entries[count].attrib = (BYTE)found.attrib;
        GlobalUnlock(*phEntries);
        count++;
    }
    if (error == ERROR_NO_MORE_FILES || (error == ERROR_FILE_NOT_FOUND && count == 0)) return count;
    if (*phEntries) GlobalFree(*phEntries);
    *phEntries = 0;
    return -1;
}

BOOL StopAtFirst(void*, LPCSTR, const FoundEntry*) {
    return FALSE;
}

}  // namespace

int WalkEntries(LPCSTR lpDir, VisitEntry visit, void* context) {
    HGLOBAL h;
    int count = ReadEntries(lpDir, &h);
    if (count < 0) return WALK_FAILED;
    int result = WALK_DONE;
    for (int i = 0; i < count && result == WALK_DONE; i++) {
        // Copied and unlocked before the visit, so the block is not held locked during nested
        // walks.
        FoundEntry entry = ((FoundEntry*)GlobalLock(h))[i];
        GlobalUnlock(h);
        if (!visit(context, lpDir, &entry)) result = WALK_STOPPED;
    }
    if (h) GlobalFree(h);
    return result;
}

BOOL IsEmptyDirectory(LPCSTR lpDir) {
    // Any entry stops the walk and a failed read gives WALK_FAILED, so an unreadable directory
    // counts as not empty.
    return WalkEntries(lpDir, StopAtFirst, nullptr) == WALK_DONE;
}
