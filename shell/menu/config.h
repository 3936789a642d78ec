// The configuration tree: the NodeBlock of MenuItems behind the launch menu, its dirty flag, the
// menu open in the editor, and the operations that change the tree.
#pragma once

#include "menuitem.h"
#include "shell/core/nodeblock.h"

#define CONFIG_FLAGS 25  // tree, 512-byte granularity
#define TOPMENU_NODE 1

extern thread_local HGLOBAL hConfigTree;
extern thread_local BOOL fConfigDirty;

// Replaces the tree as a whole (the old one is freed), or frees it (0).
void SetConfigTree(HGLOBAL hTree);
BYTE NodeKind(int node);  // 0 when there is no such node

// The menu open in the configuration editor, which query 12 reads.
void SetEditorMenu(int node);
int EditorMenuNode(void);
BYTE EditorMenuKind(void);

// Item copies of nodes and the changes that consume them.
LPITEMCOPY CopyOfNode(int node);
BOOL ReplaceFromCopy(LPITEMCOPY lpCopy, int node);
int InsertCopy(int parent, int position, LPITEMCOPY lpCopy);
void DeleteItem(int parent, int position);
// Runs the kind's attribute dialog on the copy; the new copy keeps the old one's flags byte and
// the old one is freed. None when cancelled.
LPITEMCOPY EditItemAttributes(HWND hwndOwner, LPITEMCOPY lpCopy);

BOOL HasChildOfKind(int parent, BYTE kind);
// The first item whose display name equals the text exactly: from a node along its siblings,
// after a node, or among a parent's children; 0 when none.
int FindSiblingByName(int startNode, LPCSTR lpName);
int FindSiblingAfter(int node, LPCSTR lpName);
int FindChildByName(int parent, LPCSTR lpName);
// The position just after the nearest divider before the position, or 1.
int SectionStart(int parent, int position);
// Sorts one run of children between dividers by display name; answers the position after the
// closing divider, or 0 at the end of the menu.
int SortSection(int parent, int start);
void SortMenu(int parent);

// The clipboard: the one item (with its subtree) last cut in the editor, kept as the root's
// second child, where the pre-order walk still finds its hot keys.
#define CLIPBOARD_POSITION 2
int ClipboardNode(void);
// Moves an item that can be cut to the clipboard, deleting what was there.
BOOL CutToClipboard(int parent, int position);
// Moves the clipboard item into the menu open in the editor when it may be placed there; else
// message 7 and nothing changes.
BOOL PasteFromClipboard(HWND hwndOwner, int position);
void DeleteClipboard(void);

// Executes the first project marked to launch at initialization.
void RunStartupProject(void);
// Clears the launch-at-initialization byte of every project but one (0 for all).
void ClearStartupProjects(int keepNode);
