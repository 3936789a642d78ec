// Search results: a tree NodeBlock of drive roots, directories and files, each node a DirEntry
// with its depth below the drive root; the full path of a node and the node of a path.
#pragma once

#include "shell/files/dirlisting.h"
#include "win16/windows.h"

#define SEARCHTREE_FLAGS 0x19  // a tree, 512-byte granularity

#pragma pack(push, 1)
struct SearchNode {
    DirEntry entry;
    BYTE depth;  // 0 for a drive root
};
#pragma pack(pop)
static_assert(sizeof(SearchNode) == 27);

HGLOBAL NewSearchTree(void);
// Adds a node below parent (0 for a drive root) at the end of its children; its node number.
int AddSearchNode(HGLOBAL hTree, int parent, const DirEntry* lpEntry);
// The names of the ancestors joined with "\" and the node's own; FALSE (lpBuf empty) when it
// would not fit into 79 characters.
BOOL SearchNodePath(HGLOBAL hTree, int node, LPSTR lpBuf);
// The node after this one in pre-order (0 starts at the first drive root), 0 at the end.
int NextSearchNode(HGLOBAL hTree, int node);
// The node whose full path equals the path (byte by byte), 0 if none.
int FindSearchNode(HGLOBAL hTree, LPCSTR lpPath);
// Removes every node marked deleted, with its subtree.
void RemoveDeletedNodes(HGLOBAL hTree);
