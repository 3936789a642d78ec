// The BROWSER control: a directory's entries in an owner-drawn list box, with its drive, path
// and optional filter controls, its selection summaries and its notifications to the dialog.
#pragma once

#include "shell/core/ownerlist.h"
#include "shell/files/dirlisting.h"
#include "shell/files/summary.h"
#include "win16/windows.h"

// Creation flags.
#define BF_SINGLE 1
#define BF_OWNFILTER 2
#define BF_CHOOSER 4
#define BF_FILETOPARENT 8
#define BF_SUBCLASS 16

// Offsets of the dialog items from the base id.
#define BI_REFRESH 1
#define BI_LIST 2
#define BI_FILTER 4
#define BI_PATHS 5
#define BI_LABEL 7
#define BI_DRIVES 8
#define BI_DIR 9

// Views.
#define VIEW_NAMES 1
#define VIEW_DETAILS 2
#define VIEW_PATHS 4
#define VIEW_PATHS_BIT 8  // bit v-1 of the allowed views
#define KIND_DIRECTORY 1
#define KIND_SEARCH 3
#define BI_LIST_ID 100  // the list box inside the control

// Notification codes: WM_COMMAND with wParam = the base id and lParam pointing to a
// BrowserNotice with the code and, for some codes, a text.
#define BN_SELECTION 1
#define BN_OPEN 2
#define BN_REFILLED 3
#define BN_NEEDFILTER 4
#define BN_FILEPATH 5
#define BN_DELETEKEY 6
#define BN_LISTFOCUS 7

struct BrowserState;

struct BrowserView {
    void (*draw)(BrowserState* b, const DRAWITEMSTRUCT* dis);
    void (*fill)(BrowserState* b);
    void (*add)(BrowserState* b, int node, const DirEntry* e);
};

struct BrowserState {
    HWND hDlg, hWnd, hList, hDrives, hPaths, hFilter;
    HWND hDirButton, hLabel, hRefresh;
    WORD baseId;
    BYTE flags;
    FARPROC prevListProc;  // with BF_SUBCLASS
    OwnerList ol;
    const BrowserView* view;
    HGLOBAL hListing;  // the directory listing
    HGLOBAL hSearch;   // search results, written by the search, then rebuilt as kind 3
    LPSTR path;        // the creator's 80-byte buffer
    WORD availClusters, totalClusters, bytesPerSector, sectorsPerCluster;
    BYTE listView, listSort;      // remembered for the directory listing
    BYTE searchView, searchSort;  // remembered for search results
    BYTE kind;
    BYTE shownKind;  // the kind the companion controls were last shown for
    BYTE allowedViews, viewMode;
    BYTE allowedSorts, sort;
    SelectionSummary totals, selection;
    int firstSelected, firstItem;
    int dotDotIndex;
    BYTE canOpen, openNavigates, canEdit, anySelected, allSelected;
    BYTE showIcons;
    BYTE notify, dirty, changeUpdates;
    int widest;  // widest name text while filling
};

// What a notification's lParam points to.
struct BrowserNotice {
    WORD code;
    LPSTR text;
};

BrowserState* CreateBrowser(HWND hDlg, WORD baseId, BYTE flags, LPSTR lpPath);
// kind, view, sort: 0 keeps the current one. Actions: 0 keep marks, 1 rescan, 3 refill.
void RebuildBrowser(BrowserState* b, int kind, int view, int action, int sort);
void RescanBrowser(BrowserState* b);
void OpenSelection(BrowserState* b);
void GoUp(BrowserState* b);
void TypedPath(BrowserState* b, LPCSTR lpText);
void SelectAllOrFiles(BrowserState* b);
void SelectDrive(BrowserState* b, int drive);
BOOL ItemFullPath(BrowserState* b, int node, LPSTR lpBuf);
// The single selected file's full path; FALSE unless exactly one file is selected outside
// chooser mode.
BOOL SelectedFilePath(BrowserState* b, LPSTR lpBuf);
void BrowserSummary(BrowserState* b, WORD flags, LPSTR lpBuf);
void BrowserStatus(BrowserState* b, LPSTR lpBuf);
// "1.9Mb free" for a directory listing on a drive whose size is known, else empty.
void FreeSpaceText(BrowserState* b, LPSTR lpBuf);
void ApplyFileChange(BrowserState* b, const struct FileChange* fc);
BrowserState* BrowserOf(HWND hWnd);

// The data of a file list carried over to another one (the Quick Filer's change of form): the
// kind, view and sort, and the data block with the selection held as marks.
struct BrowserTransfer {
    BYTE kind, view, sort;
    HGLOBAL hData;
};
// Marks the selection and hands the current data block out; the list no longer owns it.
void DetachBrowserData(BrowserState* b, BrowserTransfer* t);
// Takes the block over (the list's own block of that kind is freed) and refills in the given
// view and sort (0: the kind's remembered ones), the marked entries selected again.
void AttachBrowserData(BrowserState* b, const BrowserTransfer* t, int view, int sort);
// The status line of the list drawn into an owner-drawn button of the dialog: a single selected
// item in the Details layout (its path for search results in Names or Details), else the
// "Selected: " or "Total: " text.
void DrawBrowserStatus(BrowserState* b, const DRAWITEMSTRUCT* dis, OwnerList* ol);

LRESULT BROWSERWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The entry of a node of the current data (pinned), none for a node without one.
DirEntry* BrowserEntry(BrowserState* b, int node);
void ReleaseEntry(BrowserState* b);
int EntrySlots(BrowserState* b);
// The source's fill, which the views call: sorts and adds every entry listed.
void FillFromSource(BrowserState* b);
void FillDirectoryListing(BrowserState* b);
void FillSearchResults(BrowserState* b);

// The views' tables.
extern const BrowserView NamesView;
extern const BrowserView DetailsView;
extern const BrowserView PathsView;
