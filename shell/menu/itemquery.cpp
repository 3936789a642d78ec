// The per-kind item queries: a table of each kind's fixed properties and actions, and the one
// dispatch that answers queries 1 to 14 from it.
#include "itemquery.h"

#include "config.h"
#include "menulinks.h"

namespace {

// Answers questions about menu items and carries out their actions by kind, so that callers need
// no switch of their own. QueryItem looks up the kind's row in kKinds and either returns a fixed
// property, reads the item's bytes, or calls through MenuLinks() into the launch menu, the dialogs
// or the preferences. Queries that start from a node number pin the node only long enough to copy
// what they need. The attribute dialog's owner is the one piece of state kept here and has to be
// set before the edit query that uses it.
HWND hwndAttrOwner;

void ExecuteOther(int node) {
    LPNODELINKS links = NodeLinks(hConfigTree, node);
    if (links == nullptr) return;
    // An "Other..." entry acts for the program it hangs under. The parent number is copied out so
    // that the pin is released before the chooser runs.
    int program = links->parent;
    NodeBlockUnpin(hConfigTree);
    MenuLinks()->ChooseDocument(program);
}
void ExecuteGroup(int node) {
    MenuLinks()->OpenGroupMenu(node);
}
void ExecuteProject(int node) {
    // Reading the Escape record also clears it. The answer is dropped on purpose: an Escape
    // pressed earlier must not count against the launch that follows.
    MenuLinks()->WasEscPressed();
    MenuLinks()->LaunchProject(node);
}
void ExecuteDirectory(int node) {
    MenuLinks()->OpenListingMenu(node);
}
void ExecuteDocument(int node) {
    MenuLinks()->OpenDocumentItem(node);
}
void ExecuteQuickFiler(int) {
    MenuLinks()->OpenQuickFiler();
}
void ExecuteRun(int) {
    MenuLinks()->OpenRunDialog();
}
void ExecuteProgram(int node) {
    MenuLinks()->LaunchProgramItem(node);
}

#define K(n) (1u << (n))
// Sets bits 0 to 15, which is why Placeable refuses menu kinds above 15.
#define ANYMENU 0xFFFFu

// One row of fixed facts per item kind. At most one of fixedName and storedName applies; a divider
// has neither and so no name. A null execute means that executing the kind does nothing.
struct KINDINFO {
    LPCSTR fixedName;  // shown for kinds whose name is not stored; none for stored names
    BOOL storedName;
    BYTE icon;
    LPCSTR label;
    BOOL hasAttrs, chooseRuns, canCut, holdsItems;
    int prefSlot;          // preference hot key slot, -1 for none
    unsigned placeableIn;  // bit K set: may be placed in a menu of kind K
    void (*execute)(int node);
};

// Indexed directly by the IK_ code, so the rows must stay in that order. The empty first row
// stands for the unused code 0, and a new kind needs both a row and a higher IK_LAST.
const KINDINFO kKinds[IK_LAST + 1] = {
    {},
    {"Vantrell Menu", FALSE, 8, nullptr, FALSE, FALSE, FALSE, TRUE, -1, 0, nullptr},
    {"Options", FALSE, 4, nullptr, FALSE, FALSE, FALSE, FALSE, HKF_OPTIONSMENU, 0, nullptr},
    {"Tasks", FALSE, 5, nullptr, FALSE, FALSE, FALSE, FALSE, HKF_TASKSMENU, 0, nullptr},
    {"Other...", FALSE, 19, "Other...", FALSE, TRUE, TRUE, FALSE, -1, K(12), ExecuteOther},
    {nullptr, TRUE, 3, "Group", TRUE, FALSE, TRUE, TRUE, -1, K(1) | K(5), ExecuteGroup},
    {nullptr, TRUE, 7, "Project", TRUE, TRUE, TRUE, TRUE, -1, K(1) | K(5), ExecuteProject},
    {nullptr, TRUE, 12, "Directory", TRUE, TRUE, TRUE, FALSE, -1, K(1) | K(5), ExecuteDirectory},
    {nullptr, TRUE, 19, nullptr, TRUE, TRUE, TRUE, FALSE, -1, K(1) | K(5) | K(6) | K(12),
     ExecuteDocument},
    {nullptr, FALSE, 6, "Divider", FALSE, FALSE, TRUE, FALSE, -1, ANYMENU, nullptr},
    {"Quick Filer...", FALSE, 21, nullptr, FALSE, TRUE, FALSE, FALSE, HKF_QUICKFILER, 0,
     ExecuteQuickFiler},
    {"Run...", FALSE, 22, nullptr, FALSE, TRUE, FALSE, FALSE, HKF_RUN, 0, ExecuteRun},
    {nullptr, TRUE, 1, "Run", TRUE, TRUE, TRUE, TRUE, -1, K(1) | K(5) | K(6), ExecuteProgram},
};

LRESULT Pointer(LPCSTR p) {
    return (LRESULT)(std::uintptr_t)p;
}

BOOL Placeable(BYTE kind) {
    BYTE open = EditorMenuKind();
    // A document's mask is K(1) | K(5) | K(6) | K(12) = 0x1062, so with a project (6) open 0x1062
    // & 0x40 is non-zero and it may be placed. A directory's mask 0x22 has no such bit and is
    // refused.
    if (open > 15 || (kKinds[kind].placeableIn & K(open)) == 0) return FALSE;
    // A menu holds at most one "Other..." entry.
    return kind != IK_OTHER || !HasChildOfKind(EditorMenuNode(), IK_OTHER);
}

// The path of a directory item: its second string.
LPCSTR DirectoryPath(const BYTE* lpItem) {
    return ItemString(lpItem, 2);
}

LRESULT ListingMenu(int node) {
    LPBYTE item = NodeData(hConfigTree, node);
    if (item == nullptr) return 0;
    char path[MI_PATH_MAX + 1];
    // The path lies inside the pinned node, so it is copied before the unpin and the link call
    // gets the copy.
    lstrcpyn(path, DirectoryPath(item), sizeof path);
    NodeBlockUnpin(hConfigTree);
    MenuLinks()->SetListingPath(path);
    // Node 5 gives 0x1005. The node number has to stay below 0x1000, or it would run into the id
    // bits.
    return node | MENUID_LISTING;
}

}  // namespace

LRESULT QueryItem(BYTE kind, int query, LPARAM arg) {
    // Guards the table index below: kind 0 and kinds above IK_LAST answer 0 to all queries.
    if (kind < 1 || kind > IK_LAST) return 0;
    const KINDINFO& k = kKinds[kind];
    // The same argument is read both as a pointer and as a node number, and only the query tells
    // which is meant. For node queries this pointer is meaningless and must not be followed.
    const BYTE* item = (const BYTE*)(std::uintptr_t)arg;
    int node = (int)arg;
    switch (query) {
        case IQ_NAME:
            // The item is required even for kinds with a fixed name, although its bytes are not
            // read for them.
            if (item == nullptr) return 0;
            // A stored name points into the caller's item bytes and lives no longer than they do.
            return Pointer(k.storedName ? ItemString(item, 1) : k.fixedName);
        case IQ_ICON:
            return k.icon;
        case IQ_LABEL:
            return Pointer(k.label);
        case IQ_EDIT:
            if (!k.hasAttrs || item == nullptr) return 0;
            return (LRESULT)(std::uintptr_t)MenuLinks()->RunAttributeDialog(hwndAttrOwner, kind,
                                                                            (LPITEMCOPY)item);
        case IQ_EXECUTE:
            if (k.execute) k.execute(node);
            // Answers 0 whether or not anything ran, so callers cannot read success from it.
            return 0;
        case IQ_HOTKEY:
            // The slot takes precedence and the argument is not looked at, so the key follows the
            // preferences rather than anything in the item.
            if (k.prefSlot >= 0) return MenuLinks()->PreferenceHotKey(k.prefSlot);
            return (k.hasAttrs && item) ? ItemHotKey(item) : 0;
        case IQ_HASATTRS:
            return k.hasAttrs;
        case IQ_CHOOSERUNS:
            return k.chooseRuns;
        case IQ_SUBMENU:
            if (kind == IK_OPTIONS) return MENUID_OPTIONS;
            if (kind == IK_TASKS) return MENUID_TASKS;
            if (kind == IK_DIRECTORY) return node | MENUID_DIRECTORY;
            return 0;
        case IQ_CANCUT:
            return k.canCut;
        case IQ_HOLDSITEMS:
            return k.holdsItems;
        case IQ_PLACEABLE:
            return Placeable(kind);
        case IQ_PREFHOTKEY:
            return k.prefSlot >= 0;
        case IQ_LISTING:
            // Not a pure query: for a directory it also sets the listing path through MenuLinks().
            return kind == IK_DIRECTORY ? ListingMenu(node) : 0;
        default:
            return 0;
    }
}

LPCSTR ItemDisplayName(const BYTE* lpItem) {
    return (LPCSTR)(std::uintptr_t)QueryItem(lpItem[MI_KIND], IQ_NAME,
                                             (LPARAM)(std::uintptr_t)lpItem);
}

DWORD ItemHotKeyOf(const BYTE* lpItem) {
    return (DWORD)QueryItem(lpItem[MI_KIND], IQ_HOTKEY, (LPARAM)(std::uintptr_t)lpItem);
}

void SetAttributeDialogOwner(HWND hwndOwner) {
    hwndAttrOwner = hwndOwner;
}
