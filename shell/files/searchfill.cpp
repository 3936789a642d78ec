// Filling the file list from search results: only file nodes are listed, either as one list
// sorted across all directories, or, for the Paths view by name, directory by directory.
#include <cstddef>
#include <vector>

#include "browser.h"
#include "shell/core/nodeblock.h"
#include "shell/files/searchtree.h"

namespace {

struct Listed {
    int node;
    DirEntry entry;
};

// Inserts behind every equal one, found by halving, so that equal entries keep their order.
void InsertSorted(std::vector<Listed>& sorted, const Listed& item, int sort) {
    std::size_t lo = 0, hi = sorted.size();
    while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        if (CompareEntries(&item.entry, &sorted[mid].entry, sort) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    sorted.insert(sorted.begin() + (long)lo, item);
}

std::vector<Listed> SortedChildren(HGLOBAL hTree, int parent, int sort, BOOL filesOnly) {
    std::vector<Listed> sorted;
    for (int k = 1; int node = NodeChildAt(hTree, parent, k); k++) {
        auto* e = (DirEntry*)NodeData(hTree, node);
        if (e == nullptr) continue;
        Listed item{node, *e};
        NodeBlockUnpin(hTree);
        if (!filesOnly || (item.entry.flags & DE_FILE)) InsertSorted(sorted, item, sort);
    }
    return sorted;
}

// Pre-order by sorted children: a directory's subdirectories with their contents come before
// its own files, since directories sort first.
void AddInTreeOrder(BrowserState* b, int parent) {
    for (const Listed& item : SortedChildren(b->hSearch, parent, b->sort, FALSE)) {
        if (item.entry.flags & DE_DIRECTORY)
            AddInTreeOrder(b, item.node);
        else
            b->view->add(b, item.node, &item.entry);
    }
}

}  // namespace

void FillSearchResults(BrowserState* b) {
    if (b->hSearch == 0) return;
    if (b->viewMode == VIEW_PATHS && b->sort == SORT_NAME) {
        AddInTreeOrder(b, 0);
        return;
    }
    std::vector<Listed> sorted;
    for (int n = NextSearchNode(b->hSearch, 0); n > 0; n = NextSearchNode(b->hSearch, n)) {
        auto* e = (DirEntry*)NodeData(b->hSearch, n);
        if (e == nullptr) continue;
        Listed item{n, *e};
        NodeBlockUnpin(b->hSearch);
        if (item.entry.flags & DE_FILE) InsertSorted(sorted, item, b->sort);
    }
    for (const Listed& item : sorted) b->view->add(b, item.node, &item.entry);
}
