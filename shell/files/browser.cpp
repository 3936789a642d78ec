// The file list engine: creation, rebuild and refill, the selection and its derived flags,
// opening, navigation, typed paths and the control's window procedure.
#include "browser.h"

#include <initializer_list>

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/dosfiles.h"
#include "shell/core/nodeblock.h"
#include "shell/core/numtext.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"
#include "shell/files/placeholder.h"
#include "shell/files/searchtree.h"
#include "shell/prefs/preferences.h"

// Message numbers for ShowExclamation. The texts take different arguments: a path for the scan
// error, a drive letter for the drive error, a count and a path for the full listing.
#define MSG_INVALIDPATH 67
#define MSG_SCANERROR 90
#define MSG_DRIVEERROR 91
#define MSG_LISTINGFULL 92
#define MAX_OPEN_SELECTION 5

BrowserState* BrowserOf(HWND hWnd) {
    return (BrowserState*)ControlRecord(hWnd);
}

// A non-null entry stays pinned in its block until ReleaseEntry, so each successful call needs
// exactly one release, made before b->kind changes. A null result has nothing to release.
DirEntry* BrowserEntry(BrowserState* b, int node) {
    if (b->kind == KIND_SEARCH)
        return b->hSearch && node > 0 ? (DirEntry*)NodeData(b->hSearch, node) : nullptr;
    return ListingEntry(b->hListing, node);
}

// Picks the block by the current kind, just as BrowserEntry does; a change of kind between the two
// would unpin the wrong block.
void ReleaseEntry(BrowserState* b) {
    NodeBlockUnpin(b->kind == KIND_SEARCH ? b->hSearch : b->hListing);
}

// The highest node number to try. Slots may be without an entry, so callers loop from 1 to this
// value and skip the nodes where BrowserEntry gives null. With no data block it is 0 and such
// loops do nothing.
int EntrySlots(BrowserState* b) {
    HGLOBAL h = b->kind == KIND_SEARCH ? b->hSearch : b->hListing;
    return h ? NodeSlotCount(h) : 0;
}

// The view and sort in force are stored under their kind at every fill. RebuildBrowser reads them
// back when it is given a kind, so each kind returns as it was last shown.
void FillFromSource(BrowserState* b) {
    if (b->kind == KIND_SEARCH) {
        b->searchView = b->viewMode;
        b->searchSort = b->sort;
        FillSearchResults(b);
    } else {
        b->listView = b->viewMode;
        b->listSort = b->sort;
        FillDirectoryListing(b);
    }
}

namespace {

// Silent until CreateBrowser sets notify as its last step, so the dialog gets no notices from a
// half-built control. The notice lives on this stack frame, which works because SendMessage
// returns only after the dialog has handled it; the receiver must copy what it wants to keep.
void Notify(BrowserState* b, WORD code, LPSTR text) {
    if (!b->notify) return;
    BrowserNotice notice{code, text};
    SendMessage(b->hDlg, WM_COMMAND, b->baseId, (LPARAM)&notice);
}

int ItemCount(BrowserState* b) {
    return (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
}
int NodeOfItem(BrowserState* b, int index) {
    return (int)SendMessage(b->hList, LB_GETITEMDATA, index, 0);
}
// LB_GETSEL gives LB_ERR, which is negative, for a bad index, hence the test for more than zero.
BOOL IsSelected(BrowserState* b, int index) {
    return SendMessage(b->hList, LB_GETSEL, index, 0) > 0;
}
// LB_SETSEL works only on multiple-selection boxes, so a BF_SINGLE list uses LB_SETCURSEL and
// ignores a request to deselect. Neither message makes the box send LBN_SELCHANGE, so callers run
// RecomputeSelection themselves.
void SetSelected(BrowserState* b, int index, BOOL on) {
    if (b->flags & BF_SINGLE) {
        if (on) SendMessage(b->hList, LB_SETCURSEL, index, 0);
    } else {
        SendMessage(b->hList, LB_SETSEL, on, MAKELPARAM(index, 0));
    }
}

// Gives 0 for a node without an entry, so a test for any flag fails there.
BYTE EntryFlags(BrowserState* b, int node) {
    DirEntry* e = BrowserEntry(b, node);
    if (e == nullptr) return 0;
    BYTE flags = e->flags;
    ReleaseEntry(b);
    return flags;
}

void ClearMarks(BrowserState* b) {
    for (int n = 1, last = EntrySlots(b); n <= last; n++)
        if (DirEntry* e = BrowserEntry(b, n)) {
            e->flags &= ~DE_MARK;
            ReleaseEntry(b);
        }
}

// Keeps the selection in the data block, where it outlives the list box's contents. It must run
// while the box still holds the items, before a refill or a new box. Old marks are cleared first,
// or entries deselected since then would count as selected again.
void MarkSelection(BrowserState* b) {
    ClearMarks(b);
    for (int i = 0, n = ItemCount(b); i < n; i++)
        if (IsSelected(b, i))
            if (DirEntry* e = BrowserEntry(b, NodeOfItem(b, i))) {
                e->flags |= DE_MARK;
                ReleaseEntry(b);
            }
}

// On failure all four figures become 0, and FreeSpaceText takes zero total clusters to mean that
// the size is unknown.
void ReadFreeSpace(BrowserState* b) {
    diskfree_t df{};
    if (_dos_getdiskfree(DriveNumber(b->path[0]), &df) != 0) df = diskfree_t{};
    b->availClusters = (WORD)df.avail_clusters;
    b->totalClusters = (WORD)df.total_clusters;
    b->bytesPerSector = (WORD)df.bytes_per_sector;
    b->sectorsPerCluster = (WORD)df.sectors_per_cluster;
}

// The selection summary and the flags derived from it.
void RecomputeSelection(BrowserState* b) {
    SelectionSummary s{};
    int count = ItemCount(b), selected = 0;
    for (int i = 0; i < count; i++) selected += IsSelected(b, i) ? 1 : 0;
    // In a multiple selection ".." is dropped before anything is counted. With ".." and two files
    // selected, the loop below sees two files, so canOpen and canEdit are both set.
    if (b->dotDotIndex >= 0 && selected > 1 && IsSelected(b, b->dotDotIndex))
        SetSelected(b, b->dotDotIndex, FALSE);
    b->firstSelected = -1;
    b->firstItem = 0;
    for (int i = 0; i < count; i++) {
        if (!IsSelected(b, i)) continue;
        int node = NodeOfItem(b, i);
        DirEntry* e = BrowserEntry(b, node);
        if (e == nullptr) continue;
        // The first selected item that has an entry is kept both as a list index, for scrolling
        // and the letter search, and as a node, for reading its entry.
        if (b->firstSelected < 0) {
            b->firstSelected = i;
            b->firstItem = node;
        }
        s.items++;
        if (e->flags & DE_DIRECTORY) {
            s.directories++;
            if (i == b->dotDotIndex) s.dotDot = 1;
        } else if (!(b->flags & BF_CHOOSER)) {
            s.files++;
            s.bytes += e->size;
        } else {
            // Files don't count in a chooser: one selected file gives items 0 and files 0, though
            // firstSelected and firstItem still point to it.
            s.items--;
        }
        ReleaseEntry(b);
    }
    b->selection = s;
    // ".." alone still opens (goes up) but is nothing for the file operations to act on.
    b->anySelected = s.files + s.directories - s.dotDot > 0;
    // One directory alone can be opened by navigating; one to five files can be opened or edited.
    // Two directories, a mix of files and directories, or six files leave all three flags at 0.
    b->canOpen = b->openNavigates = b->canEdit = 0;
    if (s.items <= MAX_OPEN_SELECTION) {
        if (s.directories == 1 && s.files == 0) b->canOpen = b->openNavigates = 1;
        if (s.directories == 0 && s.files > 0) b->canOpen = b->canEdit = 1;
    }
    if (s.items == 1 && b->firstSelected >= 0) ShowItem(b->hList, b->firstSelected);
    // Needs at least one file and one directory in the list, so that SelectAllOrFiles has
    // something to drop when it goes from everything to files only.
    b->allSelected = b->totals.files > 0 && b->totals.directories > 0 &&
                     s.files == b->totals.files && s.directories == b->totals.directories;
    Notify(b, BN_SELECTION, nullptr);
}

// Entries to be selected again must carry their marks before this call, since LB_RESETCONTENT
// discards the box's own selection. The top index is likewise read before the reset.
void Refill(BrowserState* b, BOOL keepTop) {
    int top = keepTop ? (int)SendMessage(b->hList, LB_GETTOPINDEX, 0, 0) : 0;
    SendMessage(b->hList, WM_SETREDRAW, FALSE, 0);
    SendMessage(b->hList, LB_RESETCONTENT, 0, 0);
    // These describe the contents just removed and must be reset before the fill starts on the new
    // ones.
    b->totals = SelectionSummary{};
    b->widest = 0;
    b->dotDotIndex = -1;
    b->view->fill(b);
    SendMessage(b->hList, LB_SETTOPINDEX, top, 0);
    SendMessage(b->hList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(b->hList, nullptr, TRUE);
    // Sent before the selection is recomputed: a dialog handling BN_REFILLED still finds the
    // previous selection summary and flags, and the current ones come with the BN_SELECTION that
    // follows.
    Notify(b, BN_REFILLED, nullptr);
    RecomputeSelection(b);
}

// With BF_SUBCLASS a click into an unfocused list holding a multiple selection, and any right
// click, only take the focus, so that the selection survives for a command.
LRESULT BROWSERLISTPROC(HWND hList, UINT message, WPARAM wParam, LPARAM lParam) {
    BrowserState* b = BrowserOf(GetParent(hList));
    if (b == nullptr) return 0;
    // For a BF_SINGLE list LB_GETSELCOUNT returns LB_ERR, so the left-click case doesn't arise
    // there. With one item selected the click also goes through and selects as usual.
    BOOL focusOnly =
        message == WM_RBUTTONDOWN || (message == WM_LBUTTONDOWN && GetFocus() != hList &&
                                      SendMessage(hList, LB_GETSELCOUNT, 0, 0) >= 2);
    if (focusOnly) {
        SetFocus(hList);
        return 0;
    }
    return CallWindowProc(b->prevListProc, hList, message, wParam, lParam);
}

// Creates the new box before destroying the old one, so a failure leaves the old box in place. The
// return value tells whether the old box had the focus, not whether creation worked; the caller
// has to give the focus back.
BOOL MakeListBox(BrowserState* b) {
    BOOL hadFocus = b->hList && GetFocus() == b->hList;
    DWORD style = WS_CHILD | WS_BORDER | WS_GROUP | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NOTIFY |
                  LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
    if (!(b->flags & BF_SINGLE)) style |= LBS_EXTENDEDSEL;
    // The multicolumn style can't be changed on an existing list box, which is why a change of
    // view needs a new one. The style lacks WS_VISIBLE, so the box stays hidden until
    // RebuildBrowser has filled it.
    style |= b->viewMode == VIEW_NAMES ? (LBS_MULTICOLUMN | WS_HSCROLL) : WS_VSCROLL;
    RECT rc;
    GetClientRect(b->hWnd, &rc);
    int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
    HFONT font = FilerFont();
    if (font == 0) font = S.hfDialog ? S.hfDialog : (HFONT)GetStockObject(SYSTEM_FONT);
    // Remembered so that OnBroadcast can tell whether a preferences change affects this list.
    b->showIcons = Prefs().fFilerIcons;
    SetupOwnerList(&b->ol, font, b->showIcons ? OL_ICONS : 0);
    HWND list = CreateWindow("LISTBOX", "", style, cx, cy, rc.right - 2 * cx, rc.bottom - 2 * cy,
                             b->hWnd, (HMENU)BI_LIST_ID, S.hInst, nullptr);
    if (list == 0) return FALSE;
    SendMessage(list, WM_SETFONT, (WPARAM)font, 0);
    if (b->flags & BF_SUBCLASS) {
        // Stored before the procedure is replaced, because BROWSERLISTPROC passes messages on
        // through it from the first one it gets.
        b->prevListProc = (FARPROC)GetWindowLong(list, GWL_WNDPROC);
        SetWindowLong(list, GWL_WNDPROC, (LONG)MakeProcInstance(BROWSERLISTPROC, S.hInst));
    }
    if (b->hList) DestroyWindow(b->hList);
    b->hList = list;
    return hadFocus;
}

// The drive, path and Refresh controls for a directory, the label and Dir button for search
// results; only when the kind changed.
void ShowCompanions(BrowserState* b) {
    if (b->shownKind == b->kind) return;
    b->shownKind = b->kind;
    int directory = b->kind == KIND_DIRECTORY ? SW_SHOWNA : SW_HIDE;
    int search = b->kind == KIND_SEARCH ? SW_SHOWNA : SW_HIDE;
    // A dialog may lack some of these controls, so null handles are skipped. SW_SHOWNA shows them
    // without activating anything.
    for (HWND h : {b->hDrives, b->hPaths, b->hRefresh})
        if (h) ShowWindow(h, directory);
    for (HWND h : {b->hLabel, b->hDirButton})
        if (h) ShowWindow(h, search);
}

}  // namespace

void FillDirectoryListing(BrowserState* b) {
    if (b->hDrives) SetDrive(b->hDrives, DriveNumber(b->path[0]));
    if (b->hPaths) RepaintDirPaths(b->hPaths);
    SortListing(b->hListing, b->sort);
    // Nodes run up to the entry count plus one: with 3 entries the last node tried is 4.
    for (int n = LISTING_FIRST_ENTRY, last = ListingEntryCount(b->hListing) + 1; n <= last; n++) {
        DirEntry* e = ListingEntry(b->hListing, n);
        if (e == nullptr) continue;
        // The view gets a copy, so the block is already unpinned while the view works on the list.
        DirEntry copy = *e;
        NodeBlockUnpin(b->hListing);
        b->view->add(b, n, &copy);
    }
}

namespace {

// b->path is the creator's own buffer, so the dialog sees the new path as soon as it is copied.
void ChangePath(BrowserState* b, LPCSTR path) {
    lstrcpyn(b->path, path, PATH_LEN);
    RescanBrowser(b);
}

void OnListCommand(BrowserState* b, WORD code) {
    switch (code) {
        case LBN_SELCHANGE:
            RecomputeSelection(b);
            break;
        case LBN_DBLCLK:
            OpenSelection(b);
            break;
        case LBN_SETFOCUS:
            Notify(b, BN_LISTFOCUS, nullptr);
            break;
    }
}

// Return values follow WM_VKEYTOITEM: -2 means the key is dealt with, -1 leaves it to the list
// box. Backspace and Delete give -2 even when there is nothing to do. A path of three characters,
// such as "c:\", is a root and has no parent.
LRESULT OnVKey(BrowserState* b, WORD key) {
    if (key == VK_BACK) {
        if (b->kind == KIND_DIRECTORY && lstrlen(b->path) > 3) GoUp(b);
        return -2;
    }
    if (key == VK_DELETE) {
        if (b->anySelected) Notify(b, BN_DELETEKEY, nullptr);
        return -2;
    }
    return -1;
}

// The next item after the first selected one whose name begins with the character.
LRESULT OnChar(BrowserState* b, char c) {
    c = AnsiLowerChar(c);
    int count = ItemCount(b);
    for (int step = 1; step <= count; step++) {
        // Wraps round the end of the list. With 4 items and item 2 first selected, steps 1 to 4
        // try 3, 0, 1 and 2, so the current item comes last. With nothing selected firstSelected
        // is -1 and step 1 tries item 0.
        int i = (b->firstSelected + step + count) % count;
        DirEntry* e = BrowserEntry(b, NodeOfItem(b, i));
        if (e == nullptr) continue;
        BOOL hit = e->name[0] == c;
        ReleaseEntry(b);
        if (!hit) continue;
        // In an extended-selection box the new item would otherwise be added to the selection;
        // index -1 deselects every item first.
        if (!(b->flags & BF_SINGLE)) SendMessage(b->hList, LB_SETSEL, FALSE, -1);
        SetSelected(b, i, TRUE);
        RecomputeSelection(b);
        break;
    }
    return -2;
}

void OnBroadcast(BrowserState* b, WPARAM bits, LPARAM lParam) {
    if ((bits & CHANGE_INTL) && b->viewMode == VIEW_DETAILS) RebuildBrowser(b, 0, 0, 0, 0);
    if (bits & CHANGE_PREFS) {
        if (FilerFont() != b->ol.font || Prefs().fFilerIcons != b->showIcons)
            RebuildBrowser(b, 0, 0, 0, 0);
    }
    // The type codes are updated in the data itself, and the list is refilled only if one of them
    // differs. The selection is marked first, because the refill empties the box; the scroll
    // position is kept.
    if (bits & CHANGE_ASSOC) {
        BOOL changed = FALSE;
        for (int n = 1, last = EntrySlots(b); n <= last; n++)
            if (DirEntry* e = BrowserEntry(b, n)) {
                if (e->flags & DE_FILE) {
                    BYTE code = FileTypeCode(e->name);
                    if (code != e->typeCode) changed = TRUE;
                    e->typeCode = code;
                }
                ReleaseEntry(b);
            }
        if (changed) {
            MarkSelection(b);
            Refill(b, TRUE);
        }
    }
    if (bits & CHANGE_FILE) ApplyFileChange(b, (const FileChange*)lParam);
}

// Search results have no filter or typed path of their own, so those events only beep while they
// are shown.
void OnFilterEvent(BrowserState* b, const FilterEvent* event) {
    if (b->kind != KIND_DIRECTORY) {
        if (event->code == FE_FILTER || event->code == FE_PATH) MessageBeep(0);
        return;
    }
    if (event->code == FE_FILTER) RescanBrowser(b);
    if (event->code == FE_PATH) TypedPath(b, event->text);
}

}  // namespace

// lpPath is kept, not copied: it must outlive the control and have room for PATH_LEN characters,
// as navigation writes into it. On failure the control's window is destroyed, and its WM_DESTROY
// frees the record and any data.
BrowserState* CreateBrowser(HWND hDlg, WORD baseId, BYTE flags, LPSTR lpPath) {
    HWND hWnd = ReplacePlaceholder(hDlg, baseId + BI_LIST, "BROWSER", WS_TABSTOP, nullptr);
    BrowserState* b = hWnd ? BrowserOf(hWnd) : nullptr;
    if (b == nullptr) return nullptr;
    b->hDlg = hDlg;
    b->hWnd = hWnd;
    b->baseId = baseId;
    b->flags = flags;
    b->path = lpPath;
    b->kind = KIND_DIRECTORY;
    b->allowedViews = VIEW_NAMES | VIEW_DETAILS;
    b->viewMode = b->listView = VIEW_NAMES;
    b->allowedSorts = 31;
    b->sort = b->listSort = b->searchSort = SORT_NAME;
    b->searchView = VIEW_PATHS;
    b->view = &NamesView;
    b->changeUpdates = TRUE;
    b->firstSelected = b->dotDotIndex = -1;
    b->hDrives = CreateDrivesControl(hDlg, baseId + BI_DRIVES, DriveNumber(lpPath[0]));
    b->hPaths = CreateDirPathsControl(hDlg, baseId + BI_PATHS, lpPath);
    if (flags & BF_OWNFILTER) b->hFilter = CreateFilterControl(hDlg, baseId + BI_FILTER, FD_PATHS);
    if (!b->hDrives || !b->hPaths || ((flags & BF_OWNFILTER) && !b->hFilter)) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    // Makes these controls report their picks and filter events to this window, where
    // BROWSERWNDPROC handles them.
    for (HWND h : {b->hDrives, b->hPaths, b->hFilter})
        if (h) SendMessage(h, UM_SETNOTIFY, hWnd, 0);
    b->hDirButton = GetDlgItem(hDlg, baseId + BI_DIR);
    b->hLabel = GetDlgItem(hDlg, baseId + BI_LABEL);
    b->hRefresh = GetDlgItem(hDlg, baseId + BI_REFRESH);
    // Builds the list box without reading the directory: action 0 refills from the current data,
    // and there is none yet. The listing is first read by a later rescan.
    RebuildBrowser(b, KIND_DIRECTORY, 0, 0, 0);
    // RebuildBrowser returns nothing, so a list box that couldn't be created shows only as a null
    // hList.
    if (b->hList == 0 ||
        !RegisterListener(hWnd, CHANGE_INTL | CHANGE_PREFS | CHANGE_ASSOC | CHANGE_FILE)) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    b->notify = TRUE;
    return b;
}

void RebuildBrowser(BrowserState* b, int kind, int view, int action, int sort) {
    BeginWaitCursor();
    // Comes before any change of kind, since the marks belong in the data the box is showing.
    // Action 3 skips it so that marks already in the block, as in AttachBrowserData, are not
    // replaced by the old box's selection.
    if (action == 0) MarkSelection(b);
    if (kind) {
        // Switching away from a kind frees its data; each kind comes back with its own view
        // and sort.
        if (kind != b->kind) {
            // The slot is chosen by the old kind, so this must precede the assignment to b->kind.
            // The new kind's data is expected in its own slot already, as the search leaves it in
            // hSearch.
            HGLOBAL* old = b->kind == KIND_SEARCH ? &b->hSearch : &b->hListing;
            NodeBlockFree(*old);
            *old = 0;
            b->kind = (BYTE)kind;
        }
        BOOL search = kind == KIND_SEARCH;
        b->allowedViews =
            search ? VIEW_NAMES | VIEW_DETAILS | VIEW_PATHS_BIT : VIEW_NAMES | VIEW_DETAILS;
        b->viewMode = search ? b->searchView : b->listView;
        b->sort = search ? b->searchSort : b->listSort;
    }
    // A view tests bit view - 1: VIEW_PATHS is 4, giving 1 << 3 = 8, which is VIEW_PATHS_BIT. A
    // directory allows only 1 | 2, so a request for Paths is ignored there and the view stays as
    // it was.
    if (view && (b->allowedViews & (1 << (view - 1)))) b->viewMode = (BYTE)view;
    b->view = b->viewMode == VIEW_DETAILS ? &DetailsView
              : b->viewMode == VIEW_PATHS ? &PathsView
                                          : &NamesView;
    // Bit sort - 1 again: 31 allows sorts 1 to 5, 15 allows 1 to 4 and 3 allows 1 and 2. Sort 5 on
    // search results tests 16 against 15, fails and falls back to SORT_NAME.
    b->allowedSorts = b->kind == KIND_SEARCH ? (b->viewMode == VIEW_NAMES ? 3 : 15) : 31;
    if (sort) b->sort = (BYTE)sort;
    if (!(b->allowedSorts & (1 << (b->sort - 1)))) b->sort = SORT_NAME;
    BOOL hadFocus = MakeListBox(b);
    // Action 1 suits directories only, since RescanBrowser returns at once for search results and
    // would leave the new box unfilled.
    if (action == 1)
        RescanBrowser(b);
    else
        Refill(b, FALSE);
    ShowWindow(b->hList, SW_SHOWNA);
    if (hadFocus) SetFocus(b->hList);
    ShowCompanions(b);
    EndWaitCursor();
}

void RescanBrowser(BrowserState* b) {
    if (b->kind != KIND_DIRECTORY) return;
    char filter[PATH_LEN] = "";
    if (b->hFilter) {
        GetFilter(b->hFilter, filter);
    } else {
        // Sent directly rather than through Notify, so the dialog is asked even while notices are
        // off. It writes its filter into the PATH_LEN buffer that text points to.
        BrowserNotice notice{BN_NEEDFILTER, filter};
        SendMessage(b->hDlg, WM_COMMAND, b->baseId, (LPARAM)&notice);
    }
    HGLOBAL h = 0;
    int result = ReadDirectory(b->path, filter, TRUE, &h);
    NodeBlockFree(b->hListing);
    b->hListing = h;
    b->dirty = FALSE;
    if (result != RD_FAILED) {
        ChangeDirectory(b->path);
        ReadFreeSpace(b);
    }
    // The list is refilled before any message box appears, so what stands behind the box already
    // matches the new data.
    Refill(b, FALSE);
    if (result == RD_FAILED) ShowExclamation(b->hDlg, MSG_SCANERROR, b->path);
    if (result == RD_PARTIAL)
        ShowExclamation(b->hDlg, MSG_LISTINGFULL, ListingEntryCount(h), b->path);
}

// The buffer must hold PATH_LEN characters. In a directory, a node without an entry gives FALSE
// and an empty string.
BOOL ItemFullPath(BrowserState* b, int node, LPSTR lpBuf) {
    if (b->kind == KIND_SEARCH) return SearchNodePath(b->hSearch, node, lpBuf);
    DirEntry* e = ListingEntry(b->hListing, node);
    if (e == nullptr) {
        lpBuf[0] = 0;
        return FALSE;
    }
    DirEntry entry = *e;
    NodeBlockUnpin(b->hListing);
    return EntryFullPath(b->path, &entry, lpBuf);
}

// A single directory is entered here; anything else is passed to the dialog as BN_OPEN, except in
// a chooser. OpenFiles calls this only when openNavigates is set, that is, for one directory and
// no files, so its call takes the first branch.
void OpenSelection(BrowserState* b) {
    if (b->selection.items == 1 && b->firstItem && (EntryFlags(b, b->firstItem) & DE_DIRECTORY)) {
        char path[PATH_LEN];
        if (ItemFullPath(b, b->firstItem, path)) ChangePath(b, path);
        return;
    }
    if (!(b->flags & BF_CHOOSER)) Notify(b, BN_OPEN, nullptr);
}

void GoUp(BrowserState* b) {
    if (lstrlen(b->path) <= 3) return;
    ParentPath(b->path);
    RescanBrowser(b);
}

void SelectDrive(BrowserState* b, int drive) {
    char path[PATH_LEN];
    diskfree_t df;
    // A drive that cannot be read (not ready, failing) is refused before its listing is lost.
    if (drive >= 1 && drive <= 26 && CurrentDirectory(drive, path) &&
        _dos_getdiskfree(drive, &df) == 0) {
        ChangePath(b, path);
        return;
    }
    // The drives control may already show the refused drive, so it is set back to the one in
    // b->path. The message gets a letter: drive 3 gives 'a' + 2, which is 'c'.
    if (b->hDrives) SetDrive(b->hDrives, DriveNumber(b->path[0]));
    ShowExclamation(b->hDlg, MSG_DRIVEERROR, 'a' + drive - 1);
}

void TypedPath(BrowserState* b, LPCSTR lpText) {
    char text[PATH_LEN];
    lstrcpyn(text, lpText, sizeof text);
    TrimBlanks(text);
    AnsiLower(text);
    if (lstrcmp(text, ".") == 0) return RescanBrowser(b);
    if (lstrcmp(text, "..") == 0) return GoUp(b);
    char path[PATH_LEN];
    // ResolvePath works in place, starting from the current directory, so it gets a copy and
    // b->path stays intact if the text turns out to be invalid.
    lstrcpy(path, b->path);
    switch (ResolvePath(path, text)) {
        case RP_DRIVEONLY:
            if (b->hDrives) SetDrive(b->hDrives, DriveNumber(text[0]));
            SelectDrive(b, DriveNumber(text[0]));
            return;
        case RP_DONE:
            // With BF_FILETOPARENT every resolved path goes to the dialog, directories included.
            // Without it a directory is entered and anything else goes to the dialog unchecked,
            // except in a chooser, where it ends in the invalid path message.
            if (!(b->flags & BF_FILETOPARENT) && CheckPath(path) == CHK_DIRECTORY)
                return ChangePath(b, path);
            if (!(b->flags & BF_CHOOSER) || (b->flags & BF_FILETOPARENT))
                return Notify(b, BN_FILEPATH, path);
            break;
    }
    ShowExclamation(b->hDlg, MSG_INVALIDPATH, text);
}

// The first call selects everything; a second, once allSelected is set, leaves just the files.
// RecomputeSelection then takes ".." out if more than one item is selected. allSelected needs at
// least two selected items, so a BF_SINGLE list doesn't reach the first branch.
void SelectAllOrFiles(BrowserState* b) {
    int count = ItemCount(b);
    if (b->allSelected) {
        for (int i = 0; i < count; i++)
            SetSelected(b, i, (EntryFlags(b, NodeOfItem(b, i)) & DE_FILE) != 0);
    } else if (!(b->flags & BF_SINGLE)) {
        SendMessage(b->hList, LB_SETSEL, TRUE, -1);
    }
    RecomputeSelection(b);
}

void BrowserSummary(BrowserState* b, WORD flags, LPSTR lpBuf) {
    const SelectionSummary* s = (flags & ST_TOTALS) ? &b->totals : &b->selection;
    // Room for an 8.3 name: 8 + 1 + 3 characters and the terminator. The name is copied so that
    // the entry can be released before the text is built.
    char name[13] = "";
    BOOL isDir = FALSE;
    if ((flags & ST_NAME) && s->items == 1 && b->firstItem) {
        if (DirEntry* e = BrowserEntry(b, b->firstItem)) {
            lstrcpy(name, e->name);
            isDir = (e->flags & DE_DIRECTORY) != 0;
            ReleaseEntry(b);
        }
    }
    SummaryText(s, flags, name, isDir, lpBuf);
}

BOOL SelectedFilePath(BrowserState* b, LPSTR lpBuf) {
    lpBuf[0] = 0;
    if (b->selection.items != 1 || b->selection.files != 1 || (b->flags & BF_CHOOSER)) return FALSE;
    return ItemFullPath(b, b->firstItem, lpBuf);
}

void FreeSpaceText(BrowserState* b, LPSTR lpBuf) {
    lpBuf[0] = 0;
    if (b->kind != KIND_DIRECTORY || b->totalClusters == 0) return;
    // The cast makes the whole product 64-bit. 1000 clusters of 4 sectors of 512 bytes give
    // 2,048,000; 60,000 clusters of 128 sectors of 1024 bytes give 7,864,320,000, which no longer
    // fits a DWORD and is capped at 0xFFFFFFFF.
    unsigned long long bytes =
        (unsigned long long)b->availClusters * b->bytesPerSector * b->sectorsPerCluster;
    SizeText(lpBuf, bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : (DWORD)bytes);
    StrAppend(lpBuf, PATH_LEN, " free");
}

void BrowserStatus(BrowserState* b, LPSTR lpBuf) {
    StatusText(&b->totals, &b->selection, lpBuf);
}

void DetachBrowserData(BrowserState* b, BrowserTransfer* t) {
    MarkSelection(b);
    t->kind = b->kind;
    t->view = b->viewMode;
    t->sort = b->sort;
    // The slot is cleared after the handover; otherwise this control's WM_DESTROY would free a
    // block that now belongs to the receiver.
    HGLOBAL* slot = b->kind == KIND_SEARCH ? &b->hSearch : &b->hListing;
    t->hData = *slot;
    *slot = 0;
}

void AttachBrowserData(BrowserState* b, const BrowserTransfer* t, int view, int sort) {
    HGLOBAL* slot = t->kind == KIND_SEARCH ? &b->hSearch : &b->hListing;
    // The comparison keeps a block that is already in the slot from being freed just before it is
    // used again.
    if (*slot != t->hData) NodeBlockFree(*slot);
    *slot = t->hData;
    // The figures are read for the drive in b->path, so the path must be set before the data is
    // attached.
    if (t->kind == KIND_DIRECTORY) ReadFreeSpace(b);
    RebuildBrowser(b, t->kind, view, 3, sort);
}

LRESULT BROWSERWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Returning -1 makes window creation fail, so a control without a record doesn't come into
    // being.
    if (message == WM_CREATE) return NewControlRecord(hWnd, sizeof(BrowserState)) ? 0 : -1;
    BrowserState* b = BrowserOf(hWnd);
    if (message == WM_DESTROY) {
        // Broadcasts are stopped first, then both data blocks are freed, and the record goes last
        // because it holds their handles.
        RemoveListener(hWnd);
        if (b) {
            NodeBlockFree(b->hListing);
            NodeBlockFree(b->hSearch);
        }
        FreeControlRecord(hWnd);
        return 0;
    }
    // Until the first list box exists, messages get default handling; the cases below use b->hList
    // and b->view.
    if (b == nullptr || b->hList == 0) return DefWindowProc(hWnd, message, wParam, lParam);
    switch (message) {
        case WM_SIZE:
            if (wParam == SIZE_RESTORED) {
                int cx = GetSystemMetrics(SM_CXBORDER), cy = GetSystemMetrics(SM_CYBORDER);
                // Keeps the same one-border margin on each side that MakeListBox gives a new box.
                MoveWindow(b->hList, cx, cy, LOWORD(lParam) - 2 * cx, HIWORD(lParam) - 2 * cy,
                           TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            SetFocus(b->hList);
            return 0;
        case WM_MEASUREITEM:
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = b->ol.itemHeight;
            return TRUE;
        case WM_DRAWITEM:
            b->view->draw(b, (const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_VKEYTOITEM:
            return OnVKey(b, (WORD)wParam);
        case WM_CHARTOITEM:
            return OnChar(b, (char)wParam);
        case WM_COMMAND:
            // In Win16 wParam is the control's id and the notification code is the high word of
            // lParam.
            if (wParam == BI_LIST_ID) OnListCommand(b, HIWORD(lParam));
            return 0;
        case UM_DRIVEPICKED:
            if (b->kind == KIND_DIRECTORY) SelectDrive(b, GetDrive(b->hDrives));
            return 0;
        case UM_PATHPICKED:
            RescanBrowser(b);
            return 0;
        case UM_FILTEREVENT:
            OnFilterEvent(b, (const FilterEvent*)lParam);
            return 0;
        case UM_BROADCAST:
            OnBroadcast(b, wParam, lParam);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}
