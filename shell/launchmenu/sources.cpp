// Choosing the source of a menu id, the operations' null rule, and the commands above.
#include "sources.h"

#include "shell/menu/config.h"
#include "shell/menu/itemquery.h"

namespace {

// Maps a menu id to the table of operations that fills its pane, and wraps the calls that may be
// missing so that they answer 0 or FALSE. It also keeps the links to commands outside the menu
// and, in the other direction, hands out the functions through which group and directory items
// open their menus.
thread_local LMENULINKS links;

}  // namespace

void SetLaunchMenuLinks(const LMENULINKS* lpLinks) {
    // Copied, so the caller's structure need not outlive the call; null puts the links back to
    // their defaults.
    links = lpLinks ? *lpLinks : LMENULINKS{};
}

const LMENULINKS& LaunchMenuLinks() {
    return links;
}

const MenuSource* SourceOf(WORD id) {
    // Whole ids are compared before flag bits, and the listing bit wins over the directory bit, so
    // the order of these tests matters.
    if (id == MENUID_TASKS) return &kTasksSource;
    if (id == MENUID_OPTIONS) return &kOptionsSource;
    if (id & MENUID_LISTING) return &kListingSource;
    if (id & MENUID_DIRECTORY) return &kActionsSource;
    return &kTreeSource;
}

int SrcItemWidth(MenuPane* p, int i) {
    return p->source->ItemWidth ? p->source->ItemWidth(p->menuId, i, &p->draw) : 0;
}
WORD SrcHover(const MenuPane* p, int i) {
    return p->source->HoverSubmenu ? p->source->HoverSubmenu(p->menuId, i) : 0;
}
BOOL SrcIsDivider(const MenuPane* p, int i) {
    return p->source->IsDivider ? p->source->IsDivider(p->menuId, i) : FALSE;
}
BOOL SrcIsChoosable(const MenuPane* p, int i) {
    return p->source->IsChoosable ? p->source->IsChoosable(p->menuId, i) : FALSE;
}
BOOL SrcIsGreyed(const MenuPane* p, int i) {
    return p->source->IsGreyed ? p->source->IsGreyed(p->menuId, i) : FALSE;
}
BOOL AlwaysChoosable(WORD, int) {
    return TRUE;
}
char SrcMnemonic(const MenuPane* p, int i) {
    return p->source->Mnemonic ? p->source->Mnemonic(p->menuId, i) : 0;
}

namespace {

void OpenGroupMenu(int node) {
    // A group's node number serves as its menu id.
    InvokeMenu(HOW_EXPLICIT, (WORD)node);
}
// A directory item executed (by its hot key): its listing with the browse path set first.
void OpenListingMenu(int node) {
    WORD id = (WORD)QueryItem(NodeKind(node), IQ_LISTING, node);
    // An id of 0 means there is no listing to show, and no menu is invoked.
    if (id) InvokeMenu(HOW_EXPLICIT, id);
}

}  // namespace

void ProvideMenuLinks(MENULINKS* lpLinks) {
    lpLinks->OpenGroupMenu = OpenGroupMenu;
    lpLinks->OpenListingMenu = OpenListingMenu;
    lpLinks->SetListingPath = SetBrowsePath;
}
