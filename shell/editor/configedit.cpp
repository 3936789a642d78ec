// Level edits of the configuration editor on the configuration tree.
#include "shell/editor/configedit.h"

#include "shell/core/broadcast.h"
#include "shell/menu/config.h"
#include "shell/menu/hotkeys.h"
#include "shell/menu/itemquery.h"

// Changes the children of one tree level and reports the result to the rest of the program. List
// entries count from 0 and tree positions from 1, so each index handed to the tree is raised by
// one.
const ToolsEntry kToolsEntries[6] = {
    {125, IK_DIRECTORY}, {114, IK_DIVIDER}, {112, IK_GROUP},
    {115, IK_OTHER},     {113, IK_PROJECT}, {127, IK_PROGRAM},
};

namespace {

BOOL IsDividerAt(int level, int position) {
    return NodeKind(NodeChildAt(hConfigTree, level, position)) == IK_DIVIDER;
}

}  // namespace

void TrimLevel(int level) {
    int count;
    // The count is read again after each deletion; a level of nothing but dividers ends up empty
    // here, and the second loop then does nothing.
    while ((count = NodeChildCount(hConfigTree, level)) > 0 && IsDividerAt(level, count))
        DeleteItem(level, count);
    while (NodeChildCount(hConfigTree, level) > 0 && IsDividerAt(level, 1)) DeleteItem(level, 1);
}

BOOL MoveInLevel(int level, int from, int to) {
    int count = NodeChildCount(hConfigTree, level);
    // The list's empty entry has index count, so it is refused here.
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return FALSE;
    NodeMoveChild(hConfigTree, level, from + 1, to + 1);
    fConfigDirty = TRUE;
    return TRUE;
}

void SortLevel(int level, int selected) {
    if (selected < 0)
        SortMenu(level);
    else
        SortSection(level, SectionStart(level, selected + 1));
}

int PlaceableTools(ToolsEntry* lpOut) {
    int n = 0;
    for (const ToolsEntry& e : kToolsEntries)
        if (QueryItem(e.kind, IQ_PLACEABLE, 0)) lpOut[n++] = e;
    return n;
}

void MarkConfigChanged(void) {
    fConfigDirty = TRUE;
    RebuildHotKeyTable();
    Broadcast(CHANGE_CONFIG, 0);
}
