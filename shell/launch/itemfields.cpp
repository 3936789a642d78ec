// Copies item fields out of the configuration tree, so no pointer into it is held.
#include "itemfields.h"

#include "shell/menu/config.h"
#include "shell/menu/itemquery.h"

// Strings longer than their field are cut. When the result is FALSE, *lpFields is left untouched.
// The unpin answers the NodeData call that succeeded, so it runs for items of other kinds too, but
// not after a null.
BOOL ReadProgramFields(int node, ProgramFields* lpFields) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return FALSE;
    BOOL program = item[MI_KIND] == IK_PROGRAM;
    if (program) {
        lpFields->size = item[MI_OPTION];
        lpFields->alwaysDefault = item[MI_DEFAULTDIR] != 0;
        lstrcpyn(lpFields->command, ItemString(item, 2), sizeof lpFields->command);
        lstrcpyn(lpFields->directory, ItemString(item, 3), sizeof lpFields->directory);
        lstrcpyn(lpFields->extensions, ItemString(item, 4), sizeof lpFields->extensions);
    }
    NodeBlockUnpin(hConfigTree);
    return program;
}

void ReadItemName(int node, LPSTR lpName) {
    // Emptied first, so that a missing node and a missing name both leave an empty text.
    lpName[0] = 0;
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return;
    LPCSTR name = ItemDisplayName(item);
    if (name) lstrcpyn(lpName, name, NAME_LEN);
    NodeBlockUnpin(hConfigTree);
}

int ParentNode(int node) {
    LPNODELINKS links = NodeLinks(hConfigTree, node);
    if (links == nullptr) return 0;
    // Taken while the block is still pinned; the links are not touched after the unpin.
    int parent = links->parent;
    NodeBlockUnpin(hConfigTree);
    return parent;
}
