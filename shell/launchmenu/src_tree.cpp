// The menu-tree source: the children of a node of the configuration tree, with their icons,
// hot keys and submenus.
#include "drawsvc.h"
#include "shell/core/state.h"
#include "shell/menu/config.h"
#include "shell/menu/itemquery.h"
#include "shell/prefs/preferences.h"
#include "sources.h"

namespace {

// What the menu needs of one item, read in one look-up.
struct TreeItem {
    // Zero when the menu has no child at that position; ReadItem then fails.
    int node;
    BYTE kind;
    char name[MI_NAME_MAX + 1];  // empty for dividers
    // Kept apart from the name because a null display name is copied as an empty string.
    BOOL hasName;
    DWORD hotKey;
};

// Finds the i-th child of node id and copies what is needed while the block is pinned, so callers
// hold no pointer into the tree. A name longer than MI_NAME_MAX is cut. On FALSE the output is not
// fully set and must not be used.
BOOL ReadItem(WORD id, int i, TreeItem* out) {
    out->node = NodeChildAt(hConfigTree, id, i);
    LPBYTE item = out->node ? NodeData(hConfigTree, out->node) : nullptr;
    if (item == nullptr) return FALSE;
    out->kind = item[MI_KIND];
    LPCSTR name = ItemDisplayName(item);
    out->hasName = name != nullptr;
    lstrcpyn(out->name, name ? name : "", sizeof out->name);
    out->hotKey = ItemHotKeyOf(item);
    NodeBlockUnpin(hConfigTree);
    return TRUE;
}

BOOL ShowHotKey(const TreeItem& t) {
    return Prefs().fMenuHotKeys && t.hotKey != 0;
}

// Without a configuration tree the menu simply has no items.
int TreeOpen(WORD id) {
    return hConfigTree ? NodeChildCount(hConfigTree, id) : 0;
}

BOOL TreeShowsIcons(WORD) {
    return Prefs().fMenuIcons;
}

int TreeItemWidth(WORD id, int i, OwnerList* ol) {
    TreeItem t;
    if (!ReadItem(id, i, &t) || !t.hasName) return 0;
    // The margin is wider when icons are shown: a text of 80 needs 104 with icons and 90 without.
    int width = MenuTextWidth(ol, t.name) + (TreeShowsIcons(id) ? 24 : 10);
    if (ShowHotKey(t)) width += MeasureHotKeyText(ol, t.hotKey);
    return width;
}

void TreeDrawItem(WORD id, int i, OwnerList* ol) {
    TreeItem t;
    if (!ReadItem(id, i, &t)) return;
    // Tested before the name, since an item without one is otherwise skipped and the divider line
    // would not be drawn.
    if (t.kind == IK_DIVIDER) {
        DrawOwnerDivider(ol);
        return;
    }
    if (!t.hasName) return;
    if (TreeShowsIcons(id))
        DrawIconItemText(ol, (int)QueryItem(t.kind, IQ_ICON, 0), t.name);
    else
        DrawItemText(ol, t.name);
    if (ShowHotKey(t)) DrawHotKeyText(ol, t.hotKey);
}

// A submenu supplied by the item's kind takes precedence; failing that, a node with children is
// its own submenu, its number being what TreeOpen takes as id. Zero means there is nothing to
// open.
WORD TreeHover(WORD id, int i) {
    int node = NodeChildAt(hConfigTree, id, i);
    BYTE kind = NodeKind(node);
    WORD sub = (WORD)QueryItem(kind, IQ_SUBMENU, node);
    if (sub == 0 && NodeChildCount(hConfigTree, node) > 0) sub = (WORD)node;
    return sub;
}

BOOL TreeIsDivider(WORD id, int i) {
    return NodeKind(NodeChildAt(hConfigTree, id, i)) == IK_DIVIDER;
}

BOOL TreeIsChoosable(WORD id, int i) {
    return (BOOL)QueryItem(NodeKind(NodeChildAt(hConfigTree, id, i)), IQ_CHOOSERUNS, 0);
}

void TreeExecute(WORD id, int i) {
    // The main window looks up the node's kind and executes it when the message arrives, so
    // launching starts after this callback has returned.
    PostMessage(S.hWndMain, UM_LAUNCHITEM, (WPARAM)NodeChildAt(hConfigTree, id, i), 0);
}

char TreeMnemonic(WORD id, int i) {
    TreeItem t;
    // A missing item and an empty name both give 0, meaning no mnemonic.
    return ReadItem(id, i, &t) ? t.name[0] : 0;
}

// Asks for the listing that choosing the item opens, unlike TreeHover, which asks for its submenu
// and can fall back on the children.
WORD TreeChosenSubmenu(WORD id, int i) {
    int node = NodeChildAt(hConfigTree, id, i);
    return (WORD)QueryItem(NodeKind(node), IQ_LISTING, node);
}

// The Quick Filer and Run entries wait for their dialogs.
BOOL TreeIsGreyed(WORD id, int i) {
    // Greyed while the link that would serve the entry is null; other kinds are not greyed here.
    switch (NodeKind(NodeChildAt(hConfigTree, id, i))) {
        case IK_QUICKFILER:
            return LaunchMenuLinks().OpenQuickFilerAt == nullptr;
        case IK_RUN:
            return LaunchMenuLinks().OpenRunDialog == nullptr;
        default:
            return FALSE;
    }
}

}  // namespace

const MenuSource kTreeSource = {
    .Open = TreeOpen,
    .ItemWidth = TreeItemWidth,
    .DrawItem = TreeDrawItem,
    .HoverSubmenu = TreeHover,
    .IsDivider = TreeIsDivider,
    .IsChoosable = TreeIsChoosable,
    .Execute = TreeExecute,
    .Mnemonic = TreeMnemonic,
    .ShowsIcons = TreeShowsIcons,
    .ChosenSubmenu = TreeChosenSubmenu,
    .IsGreyed = TreeIsGreyed,
};
