// Menu items in owner-drawn lists, combo boxes and menus whose entries are nodes of the
// configuration tree: their width, their drawing, type-ahead by first letter and sorting.
#pragma once

#include "shell/core/ownerlist.h"

// The width an item needs: its display name's, or an icon's alone for a divider.
int MenuItemWidth(OwnerList* ol, const BYTE* lpItem);
int MenuNodeWidth(OwnerList* ol, int node);
// A divider as a line, any other item as its icon and display name.
void DrawMenuItem(OwnerList* ol, const BYTE* lpItem);
void DrawMenuNode(OwnerList* ol, int node);
// The node's icon centred at x + 6 and its name at x + 14: the menu path's narrow form.
void DrawNodeCompact(OwnerList* ol, int node, int x);

// The next list entry after the selection (wrapping, each visited once) whose display name
// starts with the character, both upper-cased; the entries' data are node numbers. The last
// `skipLast` entries take no part. -1 when none matches.
int FindByLetter(HWND hList, char c, int skipLast);
// Selects that entry; FALSE (and the selection unchanged) when none matches.
BOOL LetterSearch(HWND hList, char c, int skipLast);

// -1 when a's display name sorts before b's (case-insensitive), or the names are equal and
// a < b; otherwise 1.
int CompareNodes(int a, int b);
