// The association list records, the program items' association lists, the WIN.INI writes and
// the table of associated extensions.
#include "assocstore.h"

#include <cstring>

#include "assoc.h"
#include "itemfields.h"
#include "shell/core/broadcast.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/menu/config.h"

// Holds the associations as records in a list block and derives from them a sorted table of
// extensions for quick lookups by file name. Adding and removing touch only the list unless side
// effects are asked for, which carry a removal on to WIN.INI or to the program item's own list.
// The table does not follow by itself: after changes RebuildAssociatedTable has to run, which also
// tells listeners and sends any WIN.INI announcement still pending. CreateAssociationTables has to
// come first; without it reads find nothing.
thread_local HGLOBAL hAssocList;
thread_local AssocBookkeeping assocFlags;
thread_local HGLOBAL hAssocTable;
thread_local WORD assocTableCount;

namespace {

// Record bytes: the type, the extension field, then the command or the program's node.
#define REC_EXT 1
// Where the extension field ends. A mirror record ends here too and has no tail.
#define REC_TAIL (1 + EXT_LEN)

void ExtensionField(LPCSTR lpExt, char* field) {
    // Zeroes the field first, so the bytes after a short extension are the same in every record.
    std::memset(field, 0, EXT_LEN);
    lstrcpyn(field, lpExt, EXT_LEN);
    AnsiUpper(field);
}

}  // namespace

int AssocCount(void) {
    return hAssocList ? NodeSlotCount(hAssocList) : 0;
}

// Copies the record out and unpins it, so callers may change the list while they hold the result.
BOOL ReadAssoc(int position, AssocRecord* r) {
    if (hAssocList == 0) return FALSE;
    WORD cb = NodeDataLength(hAssocList, position);
    LPBYTE data = NodeData(hAssocList, position);
    if (data == nullptr) return FALSE;
    r->type = data[0];
    std::memcpy(r->ext, data + REC_EXT, EXT_LEN);
    r->ext[EXT_LEN - 1] = 0;
    r->command[0] = 0;
    r->program = 0;
    // The stored length bounds the copy as well as the buffer: a tail of 10 bytes gives at most 9
    // characters and the terminator.
    if (r->type == AT_WINDOWS && cb > REC_TAIL)
        lstrcpyn(r->command, (LPCSTR)data + REC_TAIL,
                 cb - REC_TAIL < CMDLINE_LEN ? cb - REC_TAIL : CMDLINE_LEN);
    // The node number is stored low byte first: 2C 01 reads as 300.
    if (r->type == AT_OWN && cb >= REC_TAIL + 2)
        r->program = data[REC_TAIL] | (data[REC_TAIL + 1] << 8);
    NodeBlockUnpin(hAssocList);
    return TRUE;
}

int FindAssoc(BYTE type, LPCSTR lpExt) {
    // Only the type and the extension are read: the reconciliation asks this for every record.
    int count = AssocCount();
    for (int pos = 1; pos <= count; pos++) {
        LPBYTE data = NodeData(hAssocList, pos);
        if (data == nullptr) continue;
        // Case is ignored, so callers may pass an extension as typed or as found in WIN.INI.
        BOOL match = data[0] == type && lstrcmpi((LPCSTR)data + REC_EXT, lpExt) == 0;
        NodeBlockUnpin(hAssocList);
        if (match) return pos;
    }
    return 0;
}

BOOL AddAssoc(BYTE type, LPCSTR lpExt, LPCSTR lpCommand, int program) {
    BYTE rec[REC_TAIL + CMDLINE_LEN];
    rec[0] = type;
    ExtensionField(lpExt, (char*)rec + REC_EXT);
    WORD cb = REC_TAIL;
    if (type == AT_WINDOWS) {
        // A command too long for the field is cut here; MakeWindowsCommand refuses such commands
        // beforehand.
        lstrcpyn((LPSTR)rec + REC_TAIL, lpCommand, CMDLINE_LEN);
        cb = (WORD)(cb + lstrlen((LPSTR)rec + REC_TAIL) + 1);
    } else if (type == AT_OWN) {
        rec[REC_TAIL] = LOBYTE(program);
        rec[REC_TAIL + 1] = HIBYTE(program);
        cb += 2;
    }
    return NodeAddToList(hAssocList, 0, cb, rec);
}

void RemoveAssoc(int position, BOOL sideEffects) {
    AssocRecord r;
    if (!ReadAssoc(position, &r)) return;
    // Own associations live in the program item's list, the others in WIN.INI, where the null
    // value deletes the key.
    if (sideEffects && r.type == AT_OWN) RemoveFromItemList(r.program, r.ext);
    if (sideEffects && r.type != AT_OWN) WriteExtensionKey(r.ext, nullptr);
    NodeRemove(hAssocList, position);
}

void RemoveAssocsOfType(BYTE type) {
    AssocRecord r;
    for (int pos = 1; pos <= AssocCount();) {
        // After a removal the next record moves to this position, so pos advances only when the
        // record stays.
        if (ReadAssoc(pos, &r) && r.type == type)
            NodeRemove(hAssocList, pos);
        else
            pos++;
    }
}

BOOL IsValidExtension(LPCSTR lpExt) {
    int len = lstrlen(lpExt);
    if (len < 1 || len > 3) return FALSE;
    // The name check wants a whole file name, so TXT is tested as "a.TXT". The length test above
    // keeps this within the buffer.
    char name[8] = "a.";
    lstrcat(name, lpExt);
    return IsValidName(name, lstrlen(name));
}

// ---- WIN.INI ----------------------------------------------------------------------------------

BOOL WriteExtensionKey(LPCSTR lpExt, LPCSTR lpValue) {
    char key[EXT_LEN];
    lstrcpyn(key, lpExt, sizeof key);
    AnsiLower(key);
    // fOwnNotice is cleared before the write and tested after it. If it is still clear, no notice
    // of the change has been seen, and an announcement is left for the next
    // RebuildAssociatedTable.
    assocFlags.fWriting = 1;
    assocFlags.fOwnNotice = 0;
    BOOL ok = WriteProfileString("Extensions", key, lpValue);
    if (!assocFlags.fOwnNotice) assocFlags.fBroadcastPending = 1;
    assocFlags.fWriting = 0;
    return ok;
}

BOOL MakeWindowsCommand(LPCSTR lpExt, LPCSTR lpCommand, LPSTR lpOut) {
    lstrcpyn(lpOut, lpCommand, CMDLINE_LEN);
    // Tested against the original, as the copy may already be cut.
    if (lstrlen(lpCommand) >= CMDLINE_LEN) return FALSE;
    // A command with its own ^ already says where the file name goes and stays as it is. Otherwise
    // "notepad.exe" for TXT becomes "notepad.exe ^.txt".
    if (std::strchr(lpOut, '^')) return TRUE;
    char ending[8] = " ^.";
    lstrcat(ending, lpExt);
    AnsiLower(ending);
    return StrAppend(lpOut, CMDLINE_LEN, ending);
}

BOOL AddWindowsAssociation(LPCSTR lpExt, LPCSTR lpCommand) {
    char command[CMDLINE_LEN];
    if (!MakeWindowsCommand(lpExt, lpCommand, command)) return FALSE;
    // The record follows only a successful write, so the list does not claim a key that WIN.INI
    // lacks.
    if (!WriteExtensionKey(lpExt, command)) return FALSE;
    return AddAssoc(AT_WINDOWS, lpExt, command, 0);
}

// ---- Program item lists -----------------------------------------------------------------------

namespace {

// The item's list with the extension inserted (or, with remove, taken out); FALSE when it is
// no program item, nothing changes or the list would exceed 79 characters.
BOOL EditedList(int node, LPCSTR lpExt, BOOL remove, LPSTR lpList) {
    ProgramFields item;
    if (!ReadProgramFields(node, &item)) return FALSE;
    lstrcpy(lpList, item.extensions);
    char ext[EXT_LEN];
    ExtensionField(lpExt, ext);
    WORD found = FindInBlankList(lpList, ext);
    // The result holds the position and a found bit in one word; the mask leaves the position,
    // which for a missing extension is where to insert it.
    int at = found & ~BL_FOUND;
    if (remove) {
        if (!(found & BL_FOUND)) return FALSE;
        int len = 0;
        while (lpList[at + len] && lpList[at + len] != ' ') len++;
        // Takes the following blank along: removing TXT from "DOC TXT WRI" cuts 4 characters at 4
        // and leaves "DOC WRI".
        if (lpList[at + len] == ' ') len++;
        StrSplice(lpList, PATH_LEN, at, len, "", 0);
        return TRUE;
    }
    if (found & BL_FOUND) return FALSE;
    char entry[EXT_LEN + 1];
    lstrcpy(entry, ext);
    lstrcat(entry, " ");
    return StrInsert(lpList, PATH_LEN, at, entry);
}

// Rebuilds the item's record with the new list; every other field stays.
BOOL StoreItemList(int node, LPCSTR lpList) {
    LPITEMCOPY old = CopyOfNode(node);
    if (old == nullptr) return FALSE;
    LPITEMCOPY copy = NewProgramItem(ItemString(old, 1), ItemString(old, 2), ItemString(old, 3),
                                     lpList, ItemString(old, 5));
    // Brings over the fixed part that precedes the texts; the strings were already handed to
    // NewProgramItem. The old copy is freed only after both.
    if (copy) std::memcpy(copy, old, ItemTextOffset(IK_PROGRAM));
    FreeItemCopy(old);
    return ReplaceFromCopy(copy, node);
}

}  // namespace

BOOL ItemListHas(int node, LPCSTR lpExt) {
    ProgramFields item;
    return ReadProgramFields(node, &item) &&
           (FindInBlankList(item.extensions, lpExt) & BL_FOUND) != 0;
}

BOOL ItemListCanTake(int node, LPCSTR lpExt) {
    char list[PATH_LEN];
    // A trial run into a local buffer: it tells whether the list would still fit without changing
    // the item.
    return ItemListHas(node, lpExt) || EditedList(node, lpExt, FALSE, list);
}

BOOL AddToItemList(int node, LPCSTR lpExt) {
    // An extension already listed counts as success, and the item is not rewritten.
    if (ItemListHas(node, lpExt)) return TRUE;
    char list[PATH_LEN];
    return EditedList(node, lpExt, FALSE, list) && StoreItemList(node, list);
}

void RemoveFromItemList(int node, LPCSTR lpExt) {
    char list[PATH_LEN];
    if (EditedList(node, lpExt, TRUE, list)) StoreItemList(node, list);
}

// ---- The table --------------------------------------------------------------------------------

namespace {

// The entry position of the extension in the sorted table, or where it belongs.
int TablePosition(const char* table, int count, LPCSTR lpExt, BOOL* lpFound) {
    // Entries are 4 bytes: up to 3 characters and the terminator. The search keeps the range from
    // lo up to but not including hi: GIF in BMP, DOC, TXT goes past DOC, stops before TXT and
    // returns 2.
    int lo = 0, hi = count;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int cmp = lstrcmpi(table + 4 * mid, lpExt);
        if (cmp == 0) {
            *lpFound = TRUE;
            return mid;
        }
        if (cmp < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    *lpFound = FALSE;
    return lo;
}

void AnnounceWinIniChange(void) {
    // Several writes since the last rebuild lead to a single message.
    if (!assocFlags.fBroadcastPending) return;
    SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, (LPARAM)(std::uintptr_t) "Extensions");
    assocFlags.fBroadcastPending = 0;
}

}  // namespace

void RebuildAssociatedTable(void) {
    int records = 0;
    AssocRecord r;
    // An upper limit, since duplicates are dropped below. Own records are left out; their
    // extensions come in through the mirrors.
    for (int pos = 1; pos <= AssocCount(); pos++)
        if (ReadAssoc(pos, &r) && r.type != AT_OWN) records++;
    if (hAssocTable) {
        // Never 0 bytes, which would discard a movable block. If resizing fails, the old block
        // stays in use.
        HGLOBAL grown = GlobalReAlloc(hAssocTable, records ? 4 * records : 4, GMEM_MOVEABLE);
        if (grown) hAssocTable = grown;
    }
    char* table = hAssocTable ? (char*)GlobalLock(hAssocTable) : nullptr;
    int count = 0;
    if (table) {
        // Taken from the real block size, so a table that could not grow is filled only as far as
        // it reaches.
        int room = (int)(GlobalSize(hAssocTable) / 4);
        for (int pos = 1; pos <= AssocCount() && count < room; pos++) {
            if (!ReadAssoc(pos, &r) || r.type == AT_OWN) continue;
            BOOL found;
            int at = TablePosition(table, count, r.ext, &found);
            // An extension already present is skipped; a new one is inserted at its place, which
            // keeps the table sorted for the next search.
            if (found) continue;
            std::memmove(table + 4 * (at + 1), table + 4 * at, 4 * (DWORD)(count - at));
            std::memcpy(table + 4 * at, r.ext, 4);
            count++;
        }
        GlobalUnlock(hAssocTable);
    }
    assocTableCount = (WORD)count;
    // Sent only after the table and its count are complete, so listeners that ask again get the
    // new answers.
    Broadcast(CHANGE_ASSOC, 0);
    AnnounceWinIniChange();
}

BOOL IsAssociatedExtension(LPCSTR lpFileName) {
    char ext[PATH_LEN];
    lstrcpyn(ext, ExtensionOf(lpFileName), sizeof ext);
    // A longer extension cannot be in the table and is turned down instead of being cut to one
    // that might match.
    if (ext[0] == 0 || lstrlen(ext) >= EXT_LEN || hAssocTable == 0) return FALSE;
    const char* table = (const char*)GlobalLock(hAssocTable);
    if (table == nullptr) return FALSE;
    BOOL found;
    TablePosition(table, assocTableCount, ext, &found);
    GlobalUnlock(hAssocTable);
    return found;
}

// ---- Lifetime ---------------------------------------------------------------------------------

namespace {

BOOL HasAssociation(LPCSTR lpExt) {
    // Turns a bare extension into a file name, so the icons get the same answer as the file lists.
    char name[8] = "a.";
    lstrcpyn(name + 2, lpExt, EXT_LEN);
    return IsAssociatedExtension(name);
}

}  // namespace

BOOL CreateAssociationTables(void) {
    // Frees what an earlier call created, so calling this again leaks nothing.
    FreeAssociationTables();
    hAssocList = NodeBlockCreate(ASSOC_FLAGS, 0);
    hAssocTable = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 256);
    // The test is installed only when both blocks exist. After a failure the one that was created
    // stays until FreeAssociationTables.
    if (hAssocList == 0 || hAssocTable == 0) return FALSE;
    SetAssociationTest(HasAssociation);
    return TRUE;
}

void FreeAssociationTables(void) {
    // The test is withdrawn before the table goes, so icons no longer ask for it.
    SetAssociationTest(nullptr);
    if (hAssocList) NodeBlockFree(hAssocList);
    if (hAssocTable) GlobalFree(hAssocTable);
    hAssocList = 0;
    hAssocTable = 0;
    assocTableCount = 0;
    assocFlags = AssocBookkeeping{};
}
