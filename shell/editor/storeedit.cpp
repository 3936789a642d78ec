// Edited records into the configuration tree, keeping one start-up project at most.
#include "shell/editor/storeedit.h"

#include "shell/menu/config.h"

namespace {

// Stores edited records and leaves a start-up project as the sole one marked. Both functions read
// the mark before the store, because the store consumes the copy, and clear the other marks only
// after it succeeded.
BOOL IsStartupProject(const BYTE* lpItem) {
    return lpItem != nullptr && lpItem[MI_KIND] == IK_PROJECT && lpItem[MI_OPTION] != 0;
}

}  // namespace

int InsertEditedItem(int parent, int position, LPITEMCOPY lpCopy) {
    BOOL startup = IsStartupProject(lpCopy);
    int node = InsertCopy(parent, position, lpCopy);
    if (node && startup) ClearStartupProjects(node);
    return node;
}

BOOL ReplaceWithEditedItem(LPITEMCOPY lpCopy, int node) {
    BOOL startup = IsStartupProject(lpCopy);
    BOOL stored = ReplaceFromCopy(lpCopy, node);
    if (stored && startup) ClearStartupProjects(node);
    return stored;
}
