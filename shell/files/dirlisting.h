// Directory entries and directory listings: reading a directory into a NodeBlock, the
// comparison of every sort order and the stable sort over the listing's index slots.
#pragma once

#include "win16/windows.h"

// DirEntry flags.
#define DE_FILE 1
#define DE_DIRECTORY 2
#define DE_ROOT 4
#define DE_MARK 8
#define DE_DELETED 16

// Sort orders, also the codes of the sort drop-down.
#define SORT_NAME 1
#define SORT_TYPE 2
#define SORT_SIZE 3
#define SORT_DATE 4
#define SORT_UNSORTED 5

#define ICON_DIRECTORY 12

#pragma pack(push, 1)
struct DirEntry {
    BYTE flags;
    BYTE typeCode;  // icon number of the small icon strip
    BYTE attrib;    // DOS attributes as found
    WORD time;      // DOS time
    WORD date;      // DOS date, 0 = none
    DWORD size;
    WORD order;  // position among the kept entries, from 1
    char name[13];
};
#pragma pack(pop)
static_assert(sizeof(DirEntry) == 26);

// A listing is a plain NodeBlock, 256-byte granularity: node 1 the path, nodes 2.. the entries.
#define DIRLISTING_FLAGS 8
#define LISTING_PATH_NODE 1
#define LISTING_FIRST_ENTRY 2

// ReadDirectory results.
#define RD_FAILED 0
#define RD_COMPLETE 1
#define RD_PARTIAL 2  // the block filled up: the entries that fit are listed, more exist

// Reads the directory (filter empty = all files) into a new listing in *lphListing. On failure
// nothing is allocated and *lphListing is 0.
int ReadDirectory(LPCSTR lpPath, LPCSTR lpFilter, BOOL withDirectories, HGLOBAL* lphListing);
int ListingEntryCount(HGLOBAL hListing);
DirEntry* ListingEntry(HGLOBAL hListing, int node);  // pinned; none for a bad node
BOOL ListingPath(HGLOBAL hListing, LPSTR lpBuf);     // 80 bytes

// Negative when a sorts before b under the sort order.
int CompareEntries(const DirEntry* a, const DirEntry* b, int sort);
// Reorders the index slots of the entries (nodes 2..n) stably by the sort order.
void SortListing(HGLOBAL hListing, int sort);
// Stable insertion position by halving: the index behind every element of order[0..count)
// that does not sort after the entry.
int InsertionPoint(const DirEntry* const* sorted, int count, const DirEntry* entry, int sort);

// The full path of an entry of the directory (".." gives the parent); FALSE when it would not
// fit into 79 characters, leaving lpBuf empty.
BOOL EntryFullPath(LPCSTR lpDir, const DirEntry* lpEntry, LPSTR lpBuf);
// The type code of a file name from its extension and the associations.
BYTE FileTypeCode(LPCSTR lpName);
