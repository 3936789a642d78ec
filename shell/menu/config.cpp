// The configuration tree's state and the operations that edit, search and sort it.
#include "config.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "itemquery.h"
#include "shell/core/report.h"

#define MSG_CANNOTPASTE 7

// Nodes are addressed by number within this block. A non-null NodeData, NodeLinks or NodeResize
// result is pinned, so every function below pairs it with NodeBlockUnpin and drops the pointer; a
// null result needs no unpin.
thread_local HGLOBAL hConfigTree;
// Set by the operations here once the tree has changed, and cleared by SaveConfig on success and
// by LoadConfig.
thread_local BOOL fConfigDirty;

namespace {

// PasteFromClipboard uses this node as the parent of the pasted item.
int editorMenuNode = TOPMENU_NODE;

// The display name of a node copied out (empty for dividers and missing nodes).
void NameOfNode(int node, LPSTR lpBuf, int cbBuf) {
    // Emptied first, so the early return and a null display name both leave a valid empty string.
    lpBuf[0] = 0;
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return;
    LPCSTR name = ItemDisplayName(item);
    if (name) lstrcpyn(lpBuf, name, cbBuf);
    NodeBlockUnpin(hConfigTree);
}

// Returns 0 when the node has no links; the loops that use it stop at any value not above 0.
int NextSibling(int node) {
    LPNODELINKS links = NodeLinks(hConfigTree, node);
    if (links == nullptr) return 0;
    int next = links->next;
    NodeBlockUnpin(hConfigTree);
    return next;
}

}  // namespace

// Passing the handle already in use frees nothing. The dirty flag is left to the caller.
void SetConfigTree(HGLOBAL hTree) {
    if (hConfigTree && hConfigTree != hTree) NodeBlockFree(hConfigTree);
    hConfigTree = hTree;
}

BYTE NodeKind(int node) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return 0;
    BYTE kind = item[MI_KIND];
    NodeBlockUnpin(hConfigTree);
    return kind;
}

void SetEditorMenu(int node) {
    editorMenuNode = node;
}
int EditorMenuNode(void) {
    return editorMenuNode;
}
BYTE EditorMenuKind(void) {
    return NodeKind(editorMenuNode);
}

// ---- Copies -----------------------------------------------------------------------------------

LPITEMCOPY CopyOfNode(int node) {
    // The copy belongs to the caller, who passes it on to ReplaceFromCopy, InsertCopy or
    // EditItemAttributes, or frees it.
    WORD cb = NodeDataLength(hConfigTree, node);
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return nullptr;
    LPITEMCOPY copy = NewItemCopy(item, cb);
    NodeBlockUnpin(hConfigTree);
    return copy;
}

// Consumes the copy whether or not the resize succeeds, so the caller must not touch it
// afterwards.
BOOL ReplaceFromCopy(LPITEMCOPY lpCopy, int node) {
    if (lpCopy == nullptr) return FALSE;
    WORD cb = ItemCopyLength(lpCopy);
    LPBYTE data = NodeResize(hConfigTree, node, cb);
    if (data != nullptr) {
        std::memcpy(data, lpCopy, cb);
        NodeBlockUnpin(hConfigTree);
        fConfigDirty = TRUE;
    }
    FreeItemCopy(lpCopy);
    return data != nullptr;
}

// Consumes the copy even when no node could be added; the result is the new node's number or 0.
int InsertCopy(int parent, int position, LPITEMCOPY lpCopy) {
    if (lpCopy == nullptr) return 0;
    int node = NodeAddChild(hConfigTree, parent, position, ItemCopyLength(lpCopy), lpCopy);
    if (node) fConfigDirty = TRUE;
    FreeItemCopy(lpCopy);
    return node;
}

// An empty position is ignored, which keeps the dirty flag truthful.
void DeleteItem(int parent, int position) {
    if (NodeChildAt(hConfigTree, parent, position) == 0) return;
    NodeRemoveSubtree(hConfigTree, parent, position);
    fConfigDirty = TRUE;
}

LPITEMCOPY EditItemAttributes(HWND hwndOwner, LPITEMCOPY lpCopy) {
    if (lpCopy == nullptr) return nullptr;
    SetAttributeDialogOwner(hwndOwner);
    LPITEMCOPY fresh = (LPITEMCOPY)(std::uintptr_t)QueryItem(lpCopy[MI_KIND], IQ_EDIT,
                                                             (LPARAM)(std::uintptr_t)lpCopy);
    SetAttributeDialogOwner(0);
    // Must come before the old copy is freed, since the flags byte is read from it.
    if (fresh) fresh[MI_FLAGS] = lpCopy[MI_FLAGS];
    // The old copy goes on cancel too. The test protects the result when the query hands back the
    // same pointer.
    if (fresh != lpCopy) FreeItemCopy(lpCopy);
    return fresh;
}

// ---- Searching --------------------------------------------------------------------------------

BOOL HasChildOfKind(int parent, BYTE kind) {
    for (int pos = 1; int node = NodeChildAt(hConfigTree, parent, pos); pos++)
        if (NodeKind(node) == kind) return TRUE;
    return FALSE;
}

// Dividers yield an empty name, so the kind test keeps a search for an empty text from stopping at
// one. A start node of 0 finds nothing, which lets the two wrappers below pass on a missing
// sibling or child unchecked.
int FindSiblingByName(int startNode, LPCSTR lpName) {
    for (int node = startNode; node > 0; node = NextSibling(node)) {
        char name[MI_NAME_MAX + 1];
        NameOfNode(node, name, sizeof name);
        if (NodeKind(node) != IK_DIVIDER && lstrcmp(name, lpName) == 0) return node;
    }
    return 0;
}

int FindSiblingAfter(int node, LPCSTR lpName) {
    return FindSiblingByName(NextSibling(node), lpName);
}

int FindChildByName(int parent, LPCSTR lpName) {
    return FindSiblingByName(NodeChildAt(hConfigTree, parent, 1), lpName);
}

// The position itself is not examined. With a divider at 3, position 5 looks at 4 and 3 and gives
// 4; position 3 looks at 2 and 1 and gives 1 if neither is a divider.
int SectionStart(int parent, int position) {
    for (int pos = position - 1; pos >= 1; pos--)
        if (NodeKind(NodeChildAt(hConfigTree, parent, pos)) == IK_DIVIDER) return pos + 1;
    return 1;
}

// ---- Sorting ----------------------------------------------------------------------------------

int SortSection(int parent, int start) {
    int n = NodeChildCount(hConfigTree, parent);
    // A single last item needs no sorting and nothing can follow it.
    if (start >= n) return 0;
    // The section's items with their names, read once, in one walk of the sibling chain.
    struct Named {
        int node;
        char name[MI_NAME_MAX + 1];
    };
    std::vector<Named> order;
    for (int node = NodeChildAt(hConfigTree, parent, start);
         node > 0 && NodeKind(node) != IK_DIVIDER; node = NextSibling(node)) {
        order.push_back(Named{node, ""});
        NameOfNode(node, order.back().name, sizeof order.back().name);
    }
    // The position of the section's last item. For B, A, divider, D, C (n = 5), start 1 gives e =
    // 2 and the answer 4; start 4 gives e = 5, and since 7 > 5 the answer is 0. A section that
    // starts on a divider is empty and just steps past it.
    const int e = start + (int)order.size() - 1;
    std::vector<Named> sorted = order;
    // The comparison ignores case, and stability keeps items with equal names in their present
    // order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Named& a, const Named& b) { return lstrcmpi(a.name, b.name) < 0; });
    // Each item moved to its place, front to back; `order` follows the tree.
    for (size_t k = 0; k < sorted.size(); k++) {
        // The search can start at k because the places before it are already final. For C, A, B
        // the moves are 2 to 1 (A, C, B) and then 3 to 2 (A, B, C).
        size_t at = k;
        while (order[at].node != sorted[k].node) at++;
        if (at == k) continue;
        NodeMoveChild(hConfigTree, parent, start + (int)at, start + (int)k);
        // Repeats the tree's move in the vector; without it the next positions computed from `at`
        // would be wrong.
        std::rotate(order.begin() + (long)k, order.begin() + (long)at,
                    order.begin() + (long)at + 1);
        // Reached only after a real move, so sorting a sorted menu does not make it dirty.
        fConfigDirty = TRUE;
    }
    return e + 2 <= n ? e + 2 : 0;
}

// Ends because each non-zero answer lies beyond the start passed in. Submenus are not entered.
void SortMenu(int parent) {
    int start = 1;
    while ((start = SortSection(parent, start)) != 0) {
    }
}

// ---- The clipboard ----------------------------------------------------------------------------

int ClipboardNode(void) {
    return NodeChildAt(hConfigTree, 0, CLIPBOARD_POSITION);
}

BOOL CutToClipboard(int parent, int position) {
    int node = NodeChildAt(hConfigTree, parent, position);
    // The root holds only the top menu and the clipboard itself.
    if (parent == 0 || node == 0 || !QueryItem(NodeKind(node), IQ_CANCUT, 0)) return FALSE;
    // The old clipboard item has to leave first, so that the cut one takes the position
    // ClipboardNode reads.
    DeleteClipboard();
    node = NodeUnlink(hConfigTree, parent, position);
    NodeLink(hConfigTree, node, 0, CLIPBOARD_POSITION);
    fConfigDirty = TRUE;
    return TRUE;
}

BOOL PasteFromClipboard(HWND hwndOwner, int position) {
    int node = ClipboardNode();
    if (node == 0) return FALSE;
    if (!QueryItem(NodeKind(node), IQ_PLACEABLE, 0)) {
        ShowNumberedMessage(hwndOwner, MSG_EXCLAMATION, MSG_CANNOTPASTE);
        return FALSE;
    }
    // The item is moved, not copied, so the clipboard is empty after a paste.
    NodeUnlink(hConfigTree, 0, CLIPBOARD_POSITION);
    NodeLink(hConfigTree, node, EditorMenuNode(), position);
    fConfigDirty = TRUE;
    return TRUE;
}

void DeleteClipboard(void) {
    if (ClipboardNode() != 0) DeleteItem(0, CLIPBOARD_POSITION);
}

// ---- The start-up project ---------------------------------------------------------------------

void RunStartupProject(void) {
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        LPBYTE item = NodeData(hConfigTree, node);
        if (item == nullptr) continue;
        // Noted in a local so that the item is unpinned before the project executes.
        BOOL marked = item[MI_KIND] == IK_PROJECT && item[MI_OPTION] != 0;
        NodeBlockUnpin(hConfigTree);
        if (marked) {
            QueryItem(IK_PROJECT, IQ_EXECUTE, node);
            return;
        }
    }
}

// The kept node is only spared, not marked; marking it is up to the caller.
void ClearStartupProjects(int keepNode) {
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        LPBYTE item = NodeData(hConfigTree, node);
        if (item == nullptr) continue;
        if (node != keepNode && item[MI_KIND] == IK_PROJECT && item[MI_OPTION] != 0) {
            item[MI_OPTION] = 0;
            fConfigDirty = TRUE;
        }
        NodeBlockUnpin(hConfigTree);
    }
}
