// VANTSHEL.HST: the lists the dialogs remember between runs (Run commands, Quick Filer entries,
// directory paths, file filters) and the Quick Filer's layout, kept in one tree NodeBlock.
#pragma once

#include "win16/windows.h"

#define HISTORY_FLAGS 24  // tree, 256-byte granularity
#define HISTORY_VERSION 1
#define HISTORY_FILE "VANTSHEL.HST"

// Top-level positions of the history tree.
#define HL_RUN 1
#define HL_FILER 2
#define HL_PATHS 3
#define HL_FILTERS 4
#define HL_FILERSTATE 5
#define HL_COUNT 5

#define HL_RECENT_MAX 10
#define FILTER_ENTRY_MAX 79
#define MSG_FILTERTOOBIG 87

#pragma pack(push, 1)
// The Quick Filer's layout.
struct QFSTATE {
    BYTE layout;  // 1 one file pane, 2 two
    BYTE maximized;
    BYTE listFirst;  // first list setting of the file pane, 1 or 2
    BYTE listSecond;
    char szDir1[80];
    char szDir2[80];
};
#pragma pack(pop)
static_assert(sizeof(QFSTATE) == 164);

extern thread_local HGLOBAL hHistory;

// Loads the file, or builds the default history when it is missing, foreign or damaged; no
// message either way. FALSE only when not even the default could be built.
BOOL LoadHistory(void);
void SaveHistory(void);  // silent
void FreeHistory(void);
BOOL BuildDefaultHistory(void);
// Whether a sound NodeBlock has the history's shape.
BOOL HistoryTreeIsSound(HGLOBAL hBlock);
int HistoryListNode(int position);  // 0 when there is no history

// Most-recent lists 1 to 3: an equal entry moves to the front, otherwise the entry is inserted
// at the front and the list is cut to 10. The path list takes only paths with drive and root.
// A Run entry is the window size byte, the command line and the directory.
BOOL AddRunEntry(BYTE windowSize, LPCSTR lpCmdLine, LPCSTR lpDir);
BOOL AddFilerEntry(LPCSTR lpText);
BOOL AddPathEntry(LPCSTR lpPath);

// Filter entries "Name (patterns)": kept in ascending name order, an entry of the same name is
// replaced; longer than 79 characters gives message 87 and FALSE.
BOOL AddFilterEntry(HWND hwndOwner, LPCSTR lpEntry);
void SplitFilterEntry(LPCSTR lpEntry, LPSTR lpName, int cbName, LPSTR lpPatterns, int cbPatterns);

// The Quick Filer state; directories on removable drives come back as the Windows directory.
BOOL ReadQuickFilerState(QFSTATE* lpState);
BOOL WriteQuickFilerState(const QFSTATE* lpState);
