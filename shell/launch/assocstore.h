// The association list's records and the operations on them that the reconciliation and the
// Association dialog share.
#pragma once

#include "shell/core/strutil.h"
#include "win16/windows.h"

#define AT_WINDOWS 1
#define AT_OWN 2
#define AT_MIRROR 3

#define ASSOC_FLAGS 9  // list, 512-byte granularity, variable-length records
#define EXT_LEN 4      // an extension of up to 3 characters and its NUL

struct AssocRecord {
    BYTE type;
    char ext[EXT_LEN];          // upper case
    char command[CMDLINE_LEN];  // AT_WINDOWS
    int program;                // AT_OWN: node of the program item
};

extern thread_local HGLOBAL hAssocList;

int AssocCount(void);
BOOL ReadAssoc(int position, AssocRecord* lpRecord);
// The position of the first record of the type for the extension, 0 when none.
int FindAssoc(BYTE type, LPCSTR lpExt);
BOOL AddAssoc(BYTE type, LPCSTR lpExt, LPCSTR lpCommand, int program);
// With side effects a Windows record or mirror deletes its WIN.INI key and an own record takes
// its extension off the program item's list.
void RemoveAssoc(int position, BOOL sideEffects);
void RemoveAssocsOfType(BYTE type);

// A text that can be an extension: 1 to 3 characters forming a valid file name extension.
BOOL IsValidExtension(LPCSTR lpExt);

// WIN.INI [Extensions] keys, written with the bookkeeping that tells own notices apart.
BOOL WriteExtensionKey(LPCSTR lpExt, LPCSTR lpValue /* null deletes */);
// "abc=notepad.exe ^.abc": a command without "^" gets " ^." and the extension; FALSE when that
// does not fit.
BOOL MakeWindowsCommand(LPCSTR lpExt, LPCSTR lpCommand, LPSTR lpOut /* 128 bytes */);
BOOL AddWindowsAssociation(LPCSTR lpExt, LPCSTR lpCommand);

// Program item association lists.
BOOL ItemListHas(int node, LPCSTR lpExt);
BOOL ItemListCanTake(int node, LPCSTR lpExt);
BOOL AddToItemList(int node, LPCSTR lpExt);
void RemoveFromItemList(int node, LPCSTR lpExt);

// Sorts the associated extensions into the table and announces the change.
void RebuildAssociatedTable(void);
// The Association dialog shows the list again when it is open.
void RefreshAssociationDialog(void);

// Change bookkeeping of the writes to WIN.INI.
struct AssocBookkeeping {
    BYTE fWriting;           // the program itself is writing WIN.INI
    BYTE fOwnNotice;         // a change notice arrived during the write
    BYTE fBroadcastPending;  // the program wrote and must announce the change itself
    BYTE fMirrorsChanged;    // the last reconciliation wrote or removed WIN.INI entries
    BYTE fReconciled;        // a reconciliation has run since the tables were created
};
extern thread_local AssocBookkeeping assocFlags;
