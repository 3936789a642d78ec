// The history tree: default content, the file, the most-recent lists, the filter list and the
// Quick Filer state.
#include "history.h"

#include <cstring>

#include "datafile.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/core/report.h"

#define STR_FILTERS 38

// 0 until a history is loaded or built. ListNode turns that into node 0, on which the functions
// below give up.
thread_local HGLOBAL hHistory;

namespace {

BOOL HistoryPath(LPSTR lpPath) {
    char ansi[PATH_LEN];
    if (!InWindowsDirectory(ansi, HISTORY_FILE)) return FALSE;
    AnsiToOem(ansi, lpPath);
    return TRUE;
}

// Both directories start as the Windows directory. ReadQuickFilerState also relies on this state
// for its fallbacks.
void DefaultFilerState(QFSTATE* s) {
    std::memset(s, 0, sizeof *s);
    s->layout = 2;
    GetWindowsDir(s->szDir1);
    lstrcpy(s->szDir2, s->szDir1);
}

HGLOBAL NewDefaultHistory(void) {
    HGLOBAL tree = NodeBlockCreate(HISTORY_FLAGS, 0);
    if (tree == 0) return 0;
    BOOL ok = TRUE;
    // Each list is a child of the root with an empty string as its own data, and its entries are
    // its children. They are created in position order because lists are later found by position
    // alone.
    for (int pos = HL_RUN; ok && pos <= HL_FILTERS; pos++)
        ok = NodeAddStringChild(tree, 0, pos, "") != 0;
    QFSTATE state;
    DefaultFilerState(&state);
    ok = ok && NodeAddChild(tree, 0, HL_FILERSTATE, sizeof state, &state) != 0;
    char filters[256];
    LoadNumberedText(STR_FILTERS, filters, sizeof filters);
    int list = ok ? NodeChildAt(tree, 0, HL_FILTERS) : 0;
    // Splits the text in place at newlines: "A\nB" gives the entries A and B. Empty lines are
    // skipped, and without a further newline `entry` moves to the final NUL, which ends the loop.
    for (LPSTR entry = filters; ok && *entry;) {
        LPSTR end = std::strchr(entry, '\n');
        if (end) *end = 0;
        if (*entry) ok = NodeAddStringChild(tree, list, 0, entry) != 0;
        entry = end ? end + 1 : entry + lstrlen(entry);
    }
    char windows[PATH_LEN];
    ok = ok && GetWindowsDir(windows) &&
         NodeAddStringChild(tree, NodeChildAt(tree, 0, HL_PATHS), 0, windows) != 0;
    if (!ok) {
        NodeBlockFree(tree);
        return 0;
    }
    return tree;
}

// Whether a node's data holds `strings` NUL-terminated texts from offset `at`.
BOOL HoldsStrings(HGLOBAL h, int node, WORD at, int strings) {
    for (int n = 1; n <= strings; n++) {
        // A non-null string is pinned like node data, hence the unpin on each round.
        LPSTR s = NodeString(h, node, at, n);
        if (s == nullptr) return FALSE;
        NodeBlockUnpin(h);
    }
    return TRUE;
}

int ListNode(int position) {
    return hHistory ? NodeChildAt(hHistory, 0, position) : 0;
}

// Moves the first entry that `same` finds equal to the front; FALSE when there is none.
template <class Same>
BOOL MoveEqualToFront(int list, Same same) {
    for (int pos = 1; int node = NodeChildAt(hHistory, list, pos); pos++) {
        WORD cb = NodeDataLength(hHistory, node);
        LPBYTE data = NodeData(hHistory, node);
        BOOL equal = data && same(data, cb);
        // Unpinned before NodeMoveChild rearranges the block; only the result of the comparison is
        // kept.
        if (data) NodeBlockUnpin(hHistory);
        if (equal) {
            NodeMoveChild(hHistory, list, pos, 1);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL AddRecent(int position, const void* lpData, WORD cbData,
               BOOL (*same)(LPBYTE, WORD, const void*, WORD)) {
    int list = ListNode(position);
    if (list == 0) return FALSE;
    // A match keeps its stored bytes and only changes place, so a text that differs in case does
    // not replace the old spelling.
    if (MoveEqualToFront(list, [&](LPBYTE d, WORD cb) { return same(d, cb, lpData, cbData); }))
        return TRUE;
    // Drops entries from the end until one place is free. It is a loop because HistoryTreeIsSound
    // sets no limit on the entries a loaded list may have.
    while (NodeChildCount(hHistory, list) > HL_RECENT_MAX - 1)
        NodeRemoveSubtree(hHistory, list, NodeChildCount(hHistory, list));
    return NodeAddChild(hHistory, list, 1, cbData, lpData) != 0;
}

BOOL SameBytes(LPBYTE d, WORD cb, const void* p, WORD cbp) {
    // The lengths are compared first, so memcmp never reads past the shorter of the two.
    return cb == cbp && std::memcmp(d, p, cb) == 0;
}
BOOL SameTextIgnoringCase(LPBYTE d, WORD cb, const void* p, WORD) {
    // The stored data must end in NUL before it may be compared as a string.
    return cb > 0 && d[cb - 1] == 0 && lstrcmpi((LPCSTR)d, (LPCSTR)p) == 0;
}

}  // namespace

// ---- The history as a whole -------------------------------------------------------------------

BOOL BuildDefaultHistory(void) {
    HGLOBAL tree = NewDefaultHistory();
    if (tree == 0) return FALSE;
    // The old history is freed only once its replacement exists; a failed build leaves it
    // untouched.
    FreeHistory();
    hHistory = tree;
    return TRUE;
}

BOOL HistoryTreeIsSound(HGLOBAL h) {
    if (NodeChildCount(h, 0) != HL_COUNT) return FALSE;  // also 0 for a list block
    for (int pos = HL_RUN; pos <= HL_FILTERS; pos++) {
        int list = NodeChildAt(h, 0, pos);
        if (!HoldsStrings(h, list, 0, 1)) return FALSE;
        for (int at = 1; int entry = NodeChildAt(h, list, at); at++) {
            // A run entry has the window size in byte 0 and two strings from offset 1, the command
            // line and the directory. Entries of the other lists are a single string.
            BOOL ok = pos == HL_RUN ? NodeDataLength(h, entry) >= 1 && HoldsStrings(h, entry, 1, 2)
                                    : HoldsStrings(h, entry, 0, 1);
            if (!ok) return FALSE;
        }
    }
    // The size must match exactly, since the state is copied to and from the node as a whole
    // QFSTATE.
    return NodeDataLength(h, NodeChildAt(h, 0, HL_FILERSTATE)) == sizeof(QFSTATE);
}

BOOL LoadHistory(void) {
    char path[PATH_LEN];
    OFSTRUCT ofs;
    BeginWaitCursor();
    HFILE hf = HistoryPath(path) ? OpenFile(path, &ofs, OF_READ) : HFILE_ERROR;
    HGLOBAL tree = hf != HFILE_ERROR ? ReadDataFile(hf, HISTORY_VERSION, HistoryTreeIsSound) : 0;
    BOOL ok = TRUE;
    if (tree) {
        FreeHistory();
        hHistory = tree;
    } else {
        // An absent, unreadable or rejected file leads to the default history without a message,
        // so FALSE means that even this could not be built.
        ok = BuildDefaultHistory();
    }
    if (hf != HFILE_ERROR) _lclose(hf);
    EndWaitCursor();
    return ok;
}

// A failure is not reported; an incomplete write is abandoned instead of committed.
void SaveHistory(void) {
    if (hHistory == 0) return;
    char path[PATH_LEN];
    BeginWaitCursor();
    HFILE hf = HistoryPath(path) ? OpenReplacement(path) : HFILE_ERROR;
    if (hf != HFILE_ERROR) {
        if (WriteDataFile(hf, HISTORY_VERSION, hHistory))
            CommitReplacement(hf);
        else
            AbandonReplacement(hf);
    }
    EndWaitCursor();
}

void FreeHistory(void) {
    NodeBlockFree(hHistory);
    // Cleared so that later calls see no history instead of a freed handle.
    hHistory = 0;
}

int HistoryListNode(int position) {
    return position >= HL_RUN && position <= HL_COUNT ? ListNode(position) : 0;
}

// ---- Most-recent lists ------------------------------------------------------------------------

BOOL AddRunEntry(BYTE windowSize, LPCSTR lpCmdLine, LPCSTR lpDir) {
    BYTE entry[1 + CMDLINE_LEN + PATH_LEN];
    entry[0] = windowSize;
    lstrcpyn((LPSTR)entry + 1, lpCmdLine, CMDLINE_LEN);
    // Offset of the directory, just past the command line's NUL. For "a.exe" and "c:\" it is 1 + 5
    // + 1 = 7, and the entry's total length becomes 7 + 3 + 1 = 11. Both copies are cut to their
    // limits, so the buffer fits the longest pair.
    WORD at = (WORD)(1 + lstrlen((LPSTR)entry + 1) + 1);
    lstrcpyn((LPSTR)entry + at, lpDir, PATH_LEN);
    at = (WORD)(at + lstrlen((LPSTR)entry + at) + 1);
    // Comparing all bytes means the same command with another directory or window size is a
    // separate entry.
    return AddRecent(HL_RUN, entry, at, SameBytes);
}

BOOL AddFilerEntry(LPCSTR lpText) {
    return AddRecent(HL_FILER, lpText, (WORD)(lstrlen(lpText) + 1), SameTextIgnoringCase);
}

BOOL AddPathEntry(LPCSTR lpPath) {
    char path[PATH_LEN];
    // Checked before the unbounded lstrcpy into the local buffer.
    if (lstrlen(lpPath) >= PATH_LEN) return FALSE;
    lstrcpy(path, lpPath);
    BYTE flags = AnalysePath(path);
    // Accepts only a path with a drive and a root that is not flagged invalid. What gets stored is
    // the local copy as AnalysePath leaves it.
    if ((flags & (PA_DRIVE | PA_ROOTED | PA_INVALID)) != (PA_DRIVE | PA_ROOTED)) return FALSE;
    return AddRecent(HL_PATHS, path, (WORD)(lstrlen(path) + 1), SameBytes);
}

// ---- Filters ----------------------------------------------------------------------------------

void SplitFilterEntry(LPCSTR lpEntry, LPSTR lpName, int cbName, LPSTR lpPatterns, int cbPatterns) {
    // "Text (*.txt)" splits into the name "Text" and the patterns "*.txt". Without a parenthesis
    // the whole entry is the name and the patterns are empty.
    LPCSTR open = std::strchr(lpEntry, '(');
    int nameLen = open ? (int)(open - lpEntry) : lstrlen(lpEntry);
    // lstrcpyn counts the NUL, hence the 1 added to the length; here 5 characters before the
    // parenthesis give a count of 6.
    lstrcpyn(lpName, lpEntry, nameLen + 1 < cbName ? nameLen + 1 : cbName);
    TrimBlanks(lpName);
    lpPatterns[0] = 0;
    if (open == nullptr) return;
    LPCSTR start = open + 1;
    int len = 0;
    while (start[len] && start[len] != '(' && start[len] != ')') len++;
    // The scan also ends at a second opening parenthesis or at the end of the text, so an unclosed
    // list is still taken.
    lstrcpyn(lpPatterns, start, len + 1 < cbPatterns ? len + 1 : cbPatterns);
    TrimBlanks(lpPatterns);
}

BOOL AddFilterEntry(HWND hwndOwner, LPCSTR lpEntry) {
    int list = ListNode(HL_FILTERS);
    if (list == 0) return FALSE;
    // The limit guarantees that the name and pattern buffers below can hold any part of the entry.
    if (lstrlen(lpEntry) > FILTER_ENTRY_MAX) {
        ShowNumberedMessage(hwndOwner, MSG_EXCLAMATION, MSG_FILTERTOOBIG);
        return FALSE;
    }
    char name[FILTER_ENTRY_MAX + 1], patterns[FILTER_ENTRY_MAX + 1];
    SplitFilterEntry(lpEntry, name, sizeof name, patterns, sizeof patterns);
    // Finds the place that keeps the list ordered by name, ignoring case. Adding "Doc" to "All",
    // "Text" stops at position 2, before "Text"; if every name is smaller, pos ends one past the
    // last entry.
    int pos = 1;
    for (; int node = NodeChildAt(hHistory, list, pos); pos++) {
        char text[FILTER_ENTRY_MAX + 1], other[FILTER_ENTRY_MAX + 1], unused[FILTER_ENTRY_MAX + 1];
        NodeCopyString(hHistory, node, 0, 1, text, sizeof text);
        SplitFilterEntry(text, other, sizeof other, unused, sizeof unused);
        int cmp = lstrcmpi(other, name);
        // An entry of the same name is replaced: it is removed and the new one goes into its
        // position.
        if (cmp == 0) NodeRemoveSubtree(hHistory, list, pos);
        if (cmp >= 0) break;
    }
    return NodeAddStringChild(hHistory, list, pos, lpEntry) != 0;
}

// ---- Quick Filer state ------------------------------------------------------------------------

BOOL ReadQuickFilerState(QFSTATE* lpState) {
    // Filled first, so the caller has a usable state even when the result is FALSE.
    DefaultFilerState(lpState);
    int node = ListNode(HL_FILERSTATE);
    if (node == 0 || NodeDataLength(hHistory, node) != sizeof(QFSTATE)) return FALSE;
    LPBYTE data = NodeData(hHistory, node);
    QFSTATE stored;
    std::memcpy(&stored, data, sizeof stored);
    NodeBlockUnpin(hHistory);
    // The load check covers only the size of the state, so the strings are terminated here before
    // they are used.
    stored.szDir1[sizeof stored.szDir1 - 1] = 0;
    stored.szDir2[sizeof stored.szDir2 - 1] = 0;
    // A directory on a removable drive is replaced by the default one, which must still be in
    // lpState; the assignment therefore comes last.
    if (IsRemovablePath(stored.szDir1)) lstrcpy(stored.szDir1, lpState->szDir1);
    if (IsRemovablePath(stored.szDir2)) lstrcpy(stored.szDir2, lpState->szDir2);
    *lpState = stored;
    return TRUE;
}

BOOL WriteQuickFilerState(const QFSTATE* lpState) {
    int node = ListNode(HL_FILERSTATE);
    if (node == 0 || NodeDataLength(hHistory, node) != sizeof(QFSTATE)) return FALSE;
    LPBYTE data = NodeData(hHistory, node);
    // Changes only the tree in memory; SaveHistory puts it on disk.
    std::memcpy(data, lpState, sizeof *lpState);
    NodeBlockUnpin(hHistory);
    return TRUE;
}
