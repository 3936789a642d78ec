// Editing the filter list kept in the history.
#include "filterlist.h"

#include "shell/core/nodeblock.h"
#include "shell/core/strutil.h"
#include "shell/menu/history.h"

namespace {

// Reads and edits the named filters as children of one list node in the history block. Each
// operation looks that node up afresh; without it the count is 0 and reading or deleting fails.
// Adding joins name and patterns into one string, which PositionOfName splits again to find a
// name.
int FilterListNode() {
    return HistoryListNode(HL_FILTERS);
}

// The position of the entry of that name (compared without regard to case), 0 if none.
int PositionOfName(LPCSTR lpName) {
    for (int k = 1, n = FilterCount(); k <= n; k++) {
        char entry[PATH_LEN], name[PATH_LEN], patterns[PATH_LEN];
        FilterEntry(k, entry);
        SplitFilterEntry(entry, name, sizeof name, patterns, sizeof patterns);
        if (lstrcmpi(name, lpName) == 0) return k;
    }
    return 0;
}

}  // namespace

// One wildcard anywhere is enough: "a.txt *.c" passes and "a.txt" does not. Blank passes because
// it stands for deleting a filter.
BOOL ArePatterns(LPCSTR lpText) {
    LPCSTR p = SkipBlanks(lpText);
    if (*p == 0) return TRUE;
    for (; *p; p++)
        if (*p == '*' || *p == '?') return TRUE;
    return FALSE;
}

int FilterCount(void) {
    int list = FilterListNode();
    return list ? NodeChildCount(hHistory, list) : 0;
}

BOOL FilterEntry(int position, LPSTR lpBuf) {
    int list = FilterListNode();
    int node = list ? NodeChildAt(hHistory, list, position) : 0;
    if (node == 0) {
        lpBuf[0] = 0;
        return FALSE;
    }
    return NodeCopyString(hHistory, node, 0, 1, lpBuf, PATH_LEN);
}

BOOL DeleteFilterEntry(int position) {
    int list = FilterListNode();
    if (list == 0 || NodeChildAt(hHistory, list, position) == 0) return FALSE;
    NodeRemoveSubtree(hHistory, list, position);
    return TRUE;
}

BOOL AddNamedFilter(HWND hwndOwner, LPCSTR lpName, LPCSTR lpPatterns) {
    if (*SkipBlanks(lpPatterns) == 0) return DeleteFilterEntry(PositionOfName(lpName));
    // Two texts of up to PATH_LEN - 1 characters, the blank, both parentheses and the terminator
    // need 2 * PATH_LEN + 2 bytes.
    char entry[2 * PATH_LEN + 4];
    wsprintf(entry, "%s (%s)", lpName, lpPatterns);
    return AddFilterEntry(hwndOwner, entry);
}
