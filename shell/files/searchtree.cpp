// The search-result tree's nodes and paths.
#include "searchtree.h"

#include "shell/core/nodeblock.h"
#include "shell/core/strutil.h"

// Keeps search results as a tree of fixed-size records and turns node numbers into full paths and
// back. Number 0 stands for the level above the drive roots, or for no node. The walks all go
// through NextSearchNode: the path lookup joins a path for each node it visits, and the removal
// pass restarts after every subtree it takes out. Links and data are pinned while they are read
// and must be unpinned afterwards.
HGLOBAL NewSearchTree(void) {
    return NodeBlockCreate(SEARCHTREE_FLAGS, sizeof(SearchNode));
}

int AddSearchNode(HGLOBAL hTree, int parent, const DirEntry* lpEntry) {
    SearchNode node{};
    node.entry = *lpEntry;
    // Counts the ancestors: a node added under parent 0 gets depth 0, its child 1, its grandchild
    // 2. Each step unpins the links it has just read.
    for (int p = parent; p > 0; p = NodeLinks(hTree, p)->parent, NodeBlockUnpin(hTree))
        node.depth++;
    return NodeAddChild(hTree, parent, 0, sizeof node, &node);
}

BOOL SearchNodePath(HGLOBAL hTree, int node, LPSTR lpBuf) {
    lpBuf[0] = 0;
    // The chain from the node up to its drive root, then joined downwards.
    int chain[64], depth = 0;
    for (int n = node; n > 0 && depth < 64; depth++) {
        chain[depth] = n;
        LPNODELINKS links = NodeLinks(hTree, n);
        if (links == nullptr) return FALSE;
        n = links->parent;
        NodeBlockUnpin(hTree);
    }
    char path[PATH_LEN] = "";
    for (int i = depth - 1; i >= 0; i--) {
        auto* e = (DirEntry*)NodeData(hTree, chain[i]);
        if (e == nullptr) return FALSE;
        int len = lstrlen(path);
        BOOL ok = (len == 0 || path[len - 1] == '\\' || StrAppend(path, PATH_LEN, "\\")) &&
                  StrAppend(path, PATH_LEN, e->name);
        NodeBlockUnpin(hTree);
        if (!ok) return FALSE;  // never a cut path: it would name another file
    }
    lstrcpy(lpBuf, path);
    return TRUE;
}

int NextSearchNode(HGLOBAL hTree, int node) {
    LPNODELINKS links = NodeLinks(hTree, node);
    if (links == nullptr) return 0;
    // Copied out, so the block is unpinned before the links of another node are pinned.
    NODELINKS here = *links;
    NodeBlockUnpin(hTree);
    if (here.child > 0) return here.child;
    // No child: the next sibling of the node or of its nearest ancestor that has one.
    while (here.next == 0 && here.parent > 0) {
        links = NodeLinks(hTree, here.parent);
        if (links == nullptr) return 0;
        here = *links;
        NodeBlockUnpin(hTree);
    }
    return here.next > 0 ? here.next : 0;
}

int FindSearchNode(HGLOBAL hTree, LPCSTR lpPath) {
    for (int n = NextSearchNode(hTree, 0); n > 0; n = NextSearchNode(hTree, n)) {
        char path[PATH_LEN];
        if (SearchNodePath(hTree, n, path) && lstrcmp(path, lpPath) == 0) return n;
    }
    return 0;
}

void RemoveDeletedNodes(HGLOBAL hTree) {
    for (int n = NextSearchNode(hTree, 0); n > 0;) {
        auto* e = (DirEntry*)NodeData(hTree, n);
        BOOL deleted = e && (e->flags & DE_DELETED);
        if (e) NodeBlockUnpin(hTree);
        if (!deleted) {
            n = NextSearchNode(hTree, n);
            continue;
        }
        LPNODELINKS links = NodeLinks(hTree, n);
        int parent = links->parent;
        NodeBlockUnpin(hTree);
        NodeRemoveSubtree(hTree, parent, NodePositionOfChild(hTree, parent, n));
        n = NextSearchNode(hTree, 0);  // walk again: the tree changed
    }
}
