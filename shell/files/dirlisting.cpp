// Reading a directory into a listing block and sorting it: the entries' records never move,
// only the index slots are reordered.
#include "dirlisting.h"

#include <vector>

#include "shell/core/match.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/core/report.h"

namespace {

// Reads a directory through the DOS find calls into a NodeBlock, and hands out, compares and
// reorders its entries. ReadDirectory stores the path as the first node and then one fixed-size
// record for each find result that KeepEntry accepts. The other functions rely on that layout when
// they turn node numbers into entries. Sorting goes through CompareEntries and InsertionPoint on
// pinned pointers, and the result is then applied to the block's slots. An entry pointer counts as
// a pin, so its user must unpin the block afterwards.
#define DOS_NO_MORE_FILES 18

BOOL IsDotDot(LPCSTR name) {
    return lstrcmp(name, "..") == 0;
}

// Fills the entry from what DOS found; FALSE when the entry is not to be listed.
BOOL KeepEntry(const find_t& found, LPCSTR lpFilter, BOOL root, DirEntry* e) {
    // The name filter applies to files alone, so directories stay reachable under a filter such as
    // "*.txt". ".." is kept except in a root, while "." and other directories with a leading dot
    // are dropped.
    if (found.attrib & (_A_HIDDEN | _A_SYSTEM)) return FALSE;
    char name[13];
    lstrcpyn(name, found.name, sizeof name);
    // DOS delivers names in the OEM character set. They are converted before lower-casing because
    // AnsiLower expects ANSI letters.
    OemToAnsi(name, e->name);
    AnsiLower(e->name);
    BOOL directory = (found.attrib & _A_SUBDIR) != 0;
    if (directory) {
        if (IsDotDot(e->name)) {
            if (root) return FALSE;
        } else if (e->name[0] == '.') {
            return FALSE;
        }
    } else if (lpFilter[0] && !MatchFilter(lpFilter, e->name)) {
        return FALSE;
    }
    e->flags = directory ? DE_DIRECTORY : DE_FILE;
    e->typeCode = directory ? ICON_DIRECTORY : FileTypeCode(e->name);
    e->attrib = (BYTE)found.attrib;
    e->time = found.wr_time;
    e->date = found.wr_date;
    e->size = directory ? 0 : found.size;
    return TRUE;
}

// The text behind the first ".", empty when there is none.
LPCSTR TypeOf(LPCSTR name) {
    for (LPCSTR p = name; *p; p++)
        if (*p == '.') return p + 1;
    return "";
}

}  // namespace

BYTE FileTypeCode(LPCSTR lpName) {
    return (BYTE)FileIcon(lpName);
}

int ReadDirectory(LPCSTR lpPath, LPCSTR lpFilter, BOOL withDirectories, HGLOBAL* lphListing) {
    *lphListing = 0;
    char pattern[PATH_LEN];
    lstrcpyn(pattern, lpPath, sizeof pattern);
    if (!JoinPath(pattern, "*.*")) return RD_FAILED;
    char oemPattern[PATH_LEN];
    AnsiToOem(pattern, oemPattern);

    BeginWaitCursor();
    HGLOBAL h = NodeBlockCreate(DIRLISTING_FLAGS, 0);
    // The path has to be added first: this makes it node 1 and lets the entries start at node 2.
    int result = h && NodeAddStringToList(h, 0, lpPath) ? RD_COMPLETE : RD_FAILED;
    // A root such as "c:\" has three characters, and anything longer lies below one.
    BOOL root = lstrlen(lpPath) <= 3;
    find_t found;
    unsigned rc = 0;
    if (result) rc = _dos_findfirst(oemPattern, withDirectories ? _A_SUBDIR : _A_NORMAL, &found);
    WORD order = 0;
    // A rejected entry still advances the search, because continue runs _dos_findnext, but it uses
    // up no order number.
    for (; result && rc == 0; rc = _dos_findnext(&found)) {
        DirEntry e{};
        if (!KeepEntry(found, lpFilter ? lpFilter : "", root, &e)) continue;
        e.order = (WORD)(order + 1);
        // A full block lists what fits: the caller tells the user that more exist.
        if (!NodeAddToList(h, 0, sizeof e, &e)) {
            result = RD_PARTIAL;
            break;
        }
        order++;
    }
    // Only "no more files" counts as a proper end, so an empty directory gives a complete listing
    // without entries, while any other DOS error discards what was read. A partial listing is not
    // tested, as its loop stopped with rc still 0.
    if (result == RD_COMPLETE && rc != DOS_NO_MORE_FILES) result = RD_FAILED;
    EndWaitCursor();
    if (result == RD_FAILED) {
        NodeBlockFree(h);
        return RD_FAILED;
    }
    *lphListing = h;
    return result;
}

int ListingEntryCount(HGLOBAL hListing) {
    // The path node is not an entry: 5 slots mean 4 entries.
    int slots = hListing ? NodeSlotCount(hListing) : 0;
    return slots > 1 ? slots - 1 : 0;
}

DirEntry* ListingEntry(HGLOBAL hListing, int node) {
    if (hListing == 0 || node < LISTING_FIRST_ENTRY) return nullptr;
    return (DirEntry*)NodeData(hListing, node);
}

BOOL ListingPath(HGLOBAL hListing, LPSTR lpBuf) {
    lpBuf[0] = 0;
    return hListing && NodeCopyString(hListing, LISTING_PATH_NODE, 0, 1, lpBuf, PATH_LEN);
}

// Directories come before files in each order but the unsorted one. Among themselves they go by
// name, or by date under SORT_DATE. Sizes ascend, dates and times run newest first, and ties fall
// back to the name.
int CompareEntries(const DirEntry* a, const DirEntry* b, int sort) {
    if (sort == SORT_UNSORTED) return (int)a->order - (int)b->order;
    BOOL dirA = (a->flags & DE_DIRECTORY) != 0, dirB = (b->flags & DE_DIRECTORY) != 0;
    if (dirA != dirB) return dirA ? -1 : 1;
    if (!dirA || sort == SORT_DATE) {
        if (sort == SORT_TYPE) {
            int c = lstrcmp(TypeOf(a->name), TypeOf(b->name));
            if (c) return c;
        } else if (sort == SORT_SIZE) {
            if (a->size != b->size) return a->size < b->size ? -1 : 1;
        } else if (sort == SORT_DATE) {
            if (a->date != b->date) return a->date > b->date ? -1 : 1;
            if (a->time != b->time) return a->time > b->time ? -1 : 1;
        }
    }
    return lstrcmp(a->name, b->name);
}

int InsertionPoint(const DirEntry* const* sorted, int count, const DirEntry* entry, int sort) {
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        // An equal element sends the search to the right, which keeps the sort stable. With keys
        // 10, 20, 20 and a new 20, mid is 1, then 2, and the result is 3, behind both equals.
        if (CompareEntries(entry, sorted[mid], sort) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void SortListing(HGLOBAL hListing, int sort) {
    int count = ListingEntryCount(hListing);
    if (count < 2) return;
    // Sort node numbers by halving insertion over pinned entry pointers, then permute the
    // slots into that order by swaps.
    std::vector<const DirEntry*> sorted(count);
    std::vector<WORD> nodes(count);
    for (int k = 0; k < count; k++) {
        const DirEntry* e = ListingEntry(hListing, k + LISTING_FIRST_ENTRY);
        int at = InsertionPoint(sorted.data(), k, e, sort);
        for (int i = k; i > at; i--) {
            sorted[i] = sorted[i - 1];
            nodes[i] = nodes[i - 1];
        }
        sorted[at] = e;
        nodes[at] = (WORD)(k + LISTING_FIRST_ENTRY);
    }
    // Gives back the one pin that each ListingEntry call above took. The pointers in sorted must
    // not be used from here on.
    for (int k = 0; k < count; k++) NodeBlockUnpin(hListing);
    // whereIs[n]: the slot that now holds the record first found at node n.
    std::vector<WORD> whereIs(count + LISTING_FIRST_ENTRY), holds(count + LISTING_FIRST_ENTRY);
    for (int n = 0; n < count + LISTING_FIRST_ENTRY; n++) whereIs[n] = holds[n] = (WORD)n;
    for (int k = 0; k < count; k++) {
        int slot = k + LISTING_FIRST_ENTRY;
        // Earlier swaps may have moved the wanted record, so its present slot is looked up. For
        // nodes 4, 2, 3, slot 2 swaps with 4, which puts record 2 into slot 4. Slot 3 then swaps
        // with 4, and slot 4 already holds record 3.
        int from = whereIs[nodes[k]];
        if (from == slot) continue;
        NodeSwapSlots(hListing, slot, from);
        WORD displaced = holds[slot];
        holds[from] = displaced;
        whereIs[displaced] = (WORD)from;
        holds[slot] = nodes[k];
        whereIs[nodes[k]] = (WORD)slot;
    }
}

BOOL EntryFullPath(LPCSTR lpDir, const DirEntry* lpEntry, LPSTR lpBuf) {
    // The path is built in a local copy, so lpBuf may be the same buffer as lpDir.
    char path[PATH_LEN];
    lstrcpyn(path, lpDir, sizeof path);
    BOOL ok;
    if (IsDotDot(lpEntry->name)) {
        ParentPath(path);
        ok = TRUE;
    } else {
        // A join that does not fit is refused whole: a cut name would name another file.
        ok = JoinPath(path, lpEntry->name);
    }
    if (ok)
        lstrcpy(lpBuf, path);
    else
        lpBuf[0] = 0;
    return ok;
}
