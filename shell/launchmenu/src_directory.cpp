// A directory item's two menus: its actions ("Open...", "Quick Filer...") and the file listing
// of the browse path, sorted by name, whose subdirectories replace the listing in place.
#include <cstring>

#include "drawsvc.h"
#include "shell/core/match.h"
#include "shell/core/pathutil.h"
#include "shell/launch/launch.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"
#include "sources.h"

// Supplies two menus that work through this shared path. Choosing "Open..." sets it to the item's
// directory and answers a listing id, and the Open of the new pane reads that directory into the
// one listing record. Choosing a subdirectory changes the path and answers a listing id again, so
// ChooseItem puts a fresh pane in place of the old one. The path must therefore be set before a
// listing opens, while filter and subdirectory flag are read from the config tree each time.
thread_local char browsePath[80];

void SetBrowsePath(LPCSTR lpPath) {
    // Cuts a longer path to 79 characters and always ends it with a null.
    lstrcpyn(browsePath, lpPath, sizeof browsePath);
}

namespace {

#define LISTING_MAX 4000  // entries the listing holds at most; the rest is announced by one line
#define LISTING_GRAIN 256
// The low 13 bits of an actions id, or the low 12 of a listing id, are the item's node; the bits
// above select the menu.
#define NODE_OF_ACTIONS(id) ((id)&0x1FFF)
#define NODE_OF_LISTING(id) ((id)&0x0FFF)

// The directory item's path, filter and subdirectory flag.
struct DirectoryItem {
    char path[MI_PATH_MAX + 1];
    char filter[MI_PATH_MAX + 1];
    BOOL subdirectories;
};

BOOL ReadDirectoryItem(int node, DirectoryItem* out) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return FALSE;
    BOOL ok = item[MI_KIND] == IK_DIRECTORY;
    if (ok) {
        // Copied while the block is pinned, so the caller keeps no pointer into the tree.
        lstrcpyn(out->path, ItemString(item, 2), sizeof out->path);
        lstrcpyn(out->filter, ItemString(item, 3), sizeof out->filter);
        out->subdirectories = item[MI_OPTION] != 0;
    }
    NodeBlockUnpin(hConfigTree);
    return ok;
}

// ---- Actions ----

LPCSTR ActionText(int i) {
    return i == 1 ? "Open..." : "Quick Filer...";
}

int ActionsOpen(WORD) {
    return 2;
}
int ActionsItemWidth(WORD, int i, OwnerList* ol) {
    return MenuTextWidth(ol, ActionText(i)) + 10;
}
void ActionsDrawItem(WORD, int i, OwnerList* ol) {
    DrawItemText(ol, ActionText(i));
}
WORD ActionsReplacing(WORD id, int i) {
    DirectoryItem d;
    // Answering 0 for item 2 sends ChooseItem on to Execute.
    if (i != 1 || !ReadDirectoryItem(NODE_OF_ACTIONS(id), &d)) return 0;
    SetBrowsePath(d.path);
    return (WORD)(MENUID_LISTING | NODE_OF_ACTIONS(id));
}
void ActionsExecute(WORD id, int i) {
    DirectoryItem d;
    const LMENULINKS& l = LaunchMenuLinks();
    if (i == 2 && l.OpenQuickFilerAt && ReadDirectoryItem(NODE_OF_ACTIONS(id), &d))
        l.OpenQuickFilerAt(d.path, d.filter);
}
char ActionsMnemonic(WORD, int i) {
    return ActionText(i)[0];
}
BOOL ActionsIsGreyed(WORD, int i) {
    // Without the link the item is drawn grey and ChooseOrOpen only beeps.
    return i == 2 && LaunchMenuLinks().OpenQuickFilerAt == nullptr;
}

// ---- File listing ----

struct ListEntry {
    BYTE directory;
    // A DOS 8.3 name has at most 12 characters, plus the null.
    char name[13];
};

struct Listing {
    HGLOBAL hEntries;  // ListEntry[room], locked while open
    ListEntry* entries;
    int room;
    // Sorting moves these two-byte indices while the entries stay where they were read.
    WORD order[LISTING_MAX];  // entries in name order
    int count;
    BOOL more;  // the directory held more than LISTING_MAX entries
    char text[20];
};
// One record serves the thread, so opening a listing discards the previous one.
thread_local Listing listing;

// Also runs when nothing is held, as at the start of ListingOpen, and then just resets the fields.
void FreeListing(WORD) {
    if (listing.hEntries) {
        GlobalUnlock(listing.hEntries);
        GlobalFree(listing.hEntries);
    }
    listing.hEntries = 0;
    listing.entries = nullptr;
    listing.count = 0;
    listing.room = 0;
    listing.more = FALSE;
}

// Room for more entries: the block grows by doubling; FALSE when it cannot.
BOOL Grow() {
    // Successive calls give 256, 512, 1024, 2048 and 4000 entries; after that the call fails and
    // leaves the block as it was.
    int room = listing.room ? listing.room * 2 : LISTING_GRAIN;
    if (room > LISTING_MAX) room = LISTING_MAX;
    if (room <= listing.room) return FALSE;
    DWORD size = (DWORD)room * sizeof(ListEntry);
    // Unlocked so that the block may move when it grows, which is why entries is fetched anew
    // below. If growing fails, the old block is locked again with its entries intact.
    if (listing.hEntries) GlobalUnlock(listing.hEntries);
    HGLOBAL h = listing.hEntries ? GlobalReAlloc(listing.hEntries, size, GMEM_MOVEABLE)
                                 : GlobalAlloc(GMEM_MOVEABLE, size);
    if (h) {
        listing.hEntries = h;
        listing.room = room;
    }
    listing.entries = listing.hEntries ? (ListEntry*)GlobalLock(listing.hEntries) : nullptr;
    return h != 0 && listing.entries != nullptr;
}

// Directories first, then by name.
int CompareEntries(const ListEntry& a, const ListEntry& b) {
    if (a.directory != b.directory) return a.directory ? -1 : 1;
    return lstrcmp(a.name, b.name);
}

// Insertion by halving behind equal entries, so equal names keep their order.
void InsertInOrder(int k) {
    // Expects the first k indices to be sorted already. Adding c to b, d: the middle is d, so hi
    // becomes 1; then b, so lo becomes 1; d moves up and c goes to position 1.
    const ListEntry& e = listing.entries[k];
    int lo = 0, hi = k;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (CompareEntries(e, listing.entries[listing.order[mid]]) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    std::memmove(&listing.order[lo + 1], &listing.order[lo], (k - lo) * sizeof(WORD));
    listing.order[lo] = (WORD)k;
}

// Decides whether a found name is listed and writes it to name, which needs 13 bytes, in ANSI and
// lower case.
BOOL Keep(const find_t& found, LPSTR name, BOOL root, const DirectoryItem& d) {
    char oem[13];
    lstrcpyn(oem, found.name, sizeof oem);
    OemToAnsi(oem, name);
    AnsiLower(name);
    if (found.attrib & _A_SUBDIR) {
        // The parent entry stays except in a root directory; other names starting with a dot, such
        // as ".", are dropped.
        if (lstrcmp(name, "..") == 0) return !root;
        return name[0] != '.' && IsValidName(name, lstrlen(name));
    }
    // Names the DOS layer should never give, or that do not survive the code page, stay out.
    if (!IsValidName(name, lstrlen(name))) return FALSE;
    // An empty filter accepts every file. Subdirectories returned above, so the filter does not
    // touch them.
    return d.filter[0] == 0 || MatchFilter(d.filter, name);
}

BOOL ReadListing(const DirectoryItem& d) {
    if (!Grow()) return FALSE;
    char pattern[PATH_LEN], oemPattern[PATH_LEN];
    lstrcpy(pattern, browsePath);
    if (!JoinPath(pattern, "*.*")) return FALSE;
    AnsiToOem(pattern, oemPattern);
    // A root path such as "c:\" has three characters.
    BOOL root = lstrlen(browsePath) <= 3;
    find_t found;
    unsigned rc = _dos_findfirst(oemPattern, d.subdirectories ? _A_SUBDIR : _A_NORMAL, &found);
    // DOS answers 18 when no file matches, which makes an empty listing and not a failure.
    if (rc != 0 && rc != 18) return FALSE;
    for (; rc == 0; rc = _dos_findnext(&found)) {
        char name[13];
        if (!Keep(found, name, root, d)) continue;
        // Growing fails at the limit or when memory runs out; what was read so far is still shown,
        // followed by the "more" line.
        if (listing.count == listing.room && !Grow()) {
            listing.more = TRUE;
            break;
        }
        ListEntry& e = listing.entries[listing.count];
        e.directory = (found.attrib & _A_SUBDIR) != 0;
        lstrcpy(e.name, name);
        InsertInOrder(listing.count++);
    }
    return TRUE;
}

int ListingOpen(WORD id) {
    FreeListing(id);
    DirectoryItem d;
    if (!ReadDirectoryItem(NODE_OF_LISTING(id), &d) || !ReadListing(d)) {
        FreeListing(id);
        return 0;
    }
    int count = listing.count + (listing.more ? 1 : 0);
    // An empty directory still counts one line for "No files matched!", because OnCreate gives up
    // a pane whose count is 0. Only a failed read answers 0.
    return count ? count : 1;
}

// The entry behind item i, none for the "No files matched!" and "more" lines.
const ListEntry* EntryOf(int i) {
    if (i < 1 || i > listing.count) return nullptr;
    return &listing.entries[listing.order[i - 1]];
}

int ListingItemWidth(WORD, int i, OwnerList* ol) {
    return MenuTextWidth(ol, ListingItemText(i)) + 10;
}
void ListingDrawItem(WORD, int i, OwnerList* ol) {
    DrawItemText(ol, ListingItemText(i));
}

WORD ListingReplacing(WORD id, int i) {
    const ListEntry* e = EntryOf(i);
    // Files and message lines answer 0 here, so ChooseItem goes on to Execute.
    if (e == nullptr || !e->directory) return 0;
    if (lstrcmp(e->name, "..") == 0) {
        ParentPath(browsePath);
    } else {
        char path[PATH_LEN];
        lstrcpy(path, browsePath);
        // Joined in a copy, so browsePath is unchanged when this fails. ChooseItem then closes the
        // menu, and ListingExecute ignores the directory.
        if (!JoinPath(path, e->name)) {
            MessageBeep(0);
            return 0;
        }
        lstrcpy(browsePath, path);
    }
    return (WORD)(MENUID_LISTING | NODE_OF_LISTING(id));
}

void ListingExecute(WORD, int i) {
    // The entries are still there although the panes are gone, because ChooseItem calls Close only
    // after Execute.
    const ListEntry* e = EntryOf(i);
    if (e && !e->directory) OpenByAssociation(e->name, browsePath, WS_CODE_NORMAL);
}

char ListingMnemonic(WORD, int i) {
    return ListingItemText(i)[0];
}

}  // namespace

LPCSTR ListingItemText(int i) {
    const ListEntry* e = EntryOf(i);
    if (e == nullptr) return listing.count ? "More files not listed..." : "No files matched!";
    if (!e->directory) return e->name;
    // Directory names share this one buffer, so the returned text holds only until the next
    // directory item is asked for.
    wsprintf(listing.text, "[%s]", (LPSTR)e->name);
    return listing.text;
}

// There is no Close because the actions menu holds nothing between calls.
const MenuSource kActionsSource = {
    .Open = ActionsOpen,
    .ItemWidth = ActionsItemWidth,
    .DrawItem = ActionsDrawItem,
    .IsChoosable = AlwaysChoosable,
    .Execute = ActionsExecute,
    .Mnemonic = ActionsMnemonic,
    .ReplacingSubmenu = ActionsReplacing,
    .IsGreyed = ActionsIsGreyed,
};

// Message lines are choosable like the rest; Execute finds no entry behind them, so choosing one
// just closes the menu.
const MenuSource kListingSource = {
    .Open = ListingOpen,
    .ItemWidth = ListingItemWidth,
    .DrawItem = ListingDrawItem,
    .IsChoosable = AlwaysChoosable,
    .Execute = ListingExecute,
    .Close = FreeListing,
    .Mnemonic = ListingMnemonic,
    .ReplacingSubmenu = ListingReplacing,
};
