// The configuration editor's changes to one level of the menu tree, apart from its windows:
// trimming, reordering, sorting, the kinds the Tools popup offers, and marking a change.
#pragma once

#include "win16/windows.h"

// Removes dividers from the level's end, then from its start.
void TrimLevel(int level);

// The move a drag or Alt+arrow asks for, from list entry `from` to entry `to` (0-based): the
// level's child moves with its subtree. The list's empty last entry takes no part, as source
// or target. TRUE when something moved (the dirty flag is then set).
BOOL MoveInLevel(int level, int from, int to);

// Sorts the section holding the selected entry (the last section for the empty last entry),
// or every section when nothing is selected (-1).
void SortLevel(int level, int selected);

// The Tools popup: (command, kind) in its fixed order.
struct ToolsEntry {
    int command;
    unsigned char kind;
};
extern const ToolsEntry kToolsEntries[6];
// The entries whose kind may be placed in the level open in the editor, in order; answers how
// many were written to lpOut (room for 6).
int PlaceableTools(ToolsEntry* lpOut);

// After an insert, cut, paste or attribute edit: the dirty flag set, the hot-key table
// rebuilt, and the configuration-changed broadcast sent.
void MarkConfigChanged(void);
