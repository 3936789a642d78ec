// Drawing, measuring, finding and ordering the configuration tree's items in owner-drawn lists.
#include "itemdraw.h"

#include "config.h"
#include "itemquery.h"
#include "shell/core/drawing.h"

namespace {

// The display name of a node copied out; empty for dividers and missing nodes.
void NodeName(int node, LPSTR lpBuf) {
    // Set first, so that a missing node and a null display name both leave an empty string.
    lpBuf[0] = 0;
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return;
    // The name may point into the node's own bytes, which are pinned only until the unpin below,
    // so callers get a copy. Their buffer must hold MI_NAME_MAX + 1 bytes.
    if (LPCSTR name = ItemDisplayName(item)) lstrcpyn(lpBuf, name, MI_NAME_MAX + 1);
    NodeBlockUnpin(hConfigTree);
}

}  // namespace

int MenuItemWidth(OwnerList* ol, const BYTE* lpItem) {
    return OwnerItemWidth(ol, ItemDisplayName(lpItem));
}

int MenuNodeWidth(OwnerList* ol, int node) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return 0;
    // Measured while the node is still pinned, since the item pointer is passed on to the name
    // query.
    int width = MenuItemWidth(ol, item);
    NodeBlockUnpin(hConfigTree);
    return width;
}

void DrawMenuItem(OwnerList* ol, const BYTE* lpItem) {
    BYTE kind = lpItem[MI_KIND];
    if (kind == IK_DIVIDER) {
        DrawOwnerDivider(ol);
        return;
    }
    LPCSTR name = ItemDisplayName(lpItem);
    DrawOwnerIconText(ol, (int)QueryItem(kind, IQ_ICON, 0), name ? name : "");
}

void DrawMenuNode(OwnerList* ol, int node) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return;
    DrawMenuItem(ol, item);
    NodeBlockUnpin(hConfigTree);
}

void DrawNodeCompact(OwnerList* ol, int node, int x) {
    char name[MI_NAME_MAX + 1];
    NodeName(node, name);
    DrawSmallIcon(ol->hdc, ol->rcItem.left + x + 6, ol->rcItem.top + ol->iconLine, ol->variant,
                  (int)QueryItem(NodeKind(node), IQ_ICON, 0));
    DrawOwnerText(ol, name, x + 14);
}

int FindByLetter(HWND hList, char c, int skipLast) {
    char key = AnsiUpperChar(c);
    int count = (int)SendMessage(hList, LB_GETCOUNT, 0, 0) - skipLast;
    int current = (int)SendMessage(hList, LB_GETCURSEL, 0, 0);
    // Covers an empty list, a list of skipped entries only and an LB_ERR count, and keeps the
    // modulo below from dividing by zero.
    if (count <= 0) return -1;
    if (current >= count) current = -1;  // a skipped entry: start from the top
    for (int step = 1; step <= count; step++) {
        // With count 5 and current 3 the order is 4, 0, 1, 2, 3, so the selected entry itself is
        // tried last. With no selection LB_GETCURSEL gives -1 and the search starts at 0.
        int i = (current + step) % count;
        char name[MI_NAME_MAX + 1];
        NodeName((int)SendMessage(hList, LB_GETITEMDATA, i, 0), name);
        // Entries without a name, such as dividers, are passed over.
        if (name[0] != 0 && AnsiUpperChar(name[0]) == key) return i;
    }
    return -1;
}

BOOL LetterSearch(HWND hList, char c, int skipLast) {
    int i = FindByLetter(hList, c, skipLast);
    // Returning before LB_SETCURSEL matters, as an index of -1 would clear the selection.
    if (i < 0) return FALSE;
    SendMessage(hList, LB_SETCURSEL, i, 0);
    return TRUE;
}

int CompareNodes(int a, int b) {
    char nameA[MI_NAME_MAX + 1], nameB[MI_NAME_MAX + 1];
    NodeName(a, nameA);
    NodeName(b, nameB);
    int cmp = lstrcmpi(nameA, nameB);
    // Equal names fall back to the node number, so two different nodes have a fixed order and the
    // result is never 0. Dividers have empty names and sort to the front.
    return cmp < 0 || (cmp == 0 && a < b) ? -1 : 1;
}
