// The replaceable procedures behind the menu model's calls into other parts of the program.
#include "menulinks.h"

namespace {

void NoNode(int) {}
void NoPath(LPCSTR) {}
void Nothing(void) {}
LPITEMCOPY CancelDialog(HWND, BYTE, LPITEMCOPY) {
    return nullptr;
}
BOOL UpdateGroupsByDefault(void) {
    return TRUE;
}
void NoImport(HWND) {}
BOOL NoEditor(void) {
    return FALSE;
}
LPBYTE NoTable(void) {
    return nullptr;
}
BOOL NoEscape(void) {
    return FALSE;
}

// Initialised by position, so the order must match the members of MENULINKS. Many neighbours share
// a signature, and a swapped pair would still compile.
const MENULINKS kBuiltIn = {NoNode,
                            NoNode,
                            NoPath,
                            NoNode,
                            NoNode,
                            NoNode,
                            NoNode,
                            Nothing,
                            Nothing,
                            CancelDialog,
                            DefaultPreferenceHotKey,
                            UpdateGroupsByDefault,
                            NoImport,
                            NoEditor,
                            Nothing,
                            NoTable,
                            NoEscape};
// Each thread has its own table, starting from the built-in one, so SetMenuLinks affects only the
// thread that calls it.
thread_local MENULINKS links = kBuiltIn;

template <class F>
void Take(F& slot, F from) {
    if (from) slot = from;
}

}  // namespace

void SetMenuLinks(const MENULINKS* lpLinks) {
    // Starting again from the built-in table means calls do not add up: a slot left null now goes
    // back to its built-in procedure, even if an earlier call had filled it.
    links = kBuiltIn;
    if (lpLinks == nullptr) return;
    // Each member is taken over by its own line; a new member without one would keep its built-in
    // procedure whatever the caller installs.
    Take(links.OpenGroupMenu, lpLinks->OpenGroupMenu);
    Take(links.OpenListingMenu, lpLinks->OpenListingMenu);
    Take(links.SetListingPath, lpLinks->SetListingPath);
    Take(links.LaunchProject, lpLinks->LaunchProject);
    Take(links.OpenDocumentItem, lpLinks->OpenDocumentItem);
    Take(links.LaunchProgramItem, lpLinks->LaunchProgramItem);
    Take(links.ChooseDocument, lpLinks->ChooseDocument);
    Take(links.OpenQuickFiler, lpLinks->OpenQuickFiler);
    Take(links.OpenRunDialog, lpLinks->OpenRunDialog);
    Take(links.RunAttributeDialog, lpLinks->RunAttributeDialog);
    Take(links.PreferenceHotKey, lpLinks->PreferenceHotKey);
    Take(links.UpdateGroupsAtStartup, lpLinks->UpdateGroupsAtStartup);
    Take(links.ImportGroups, lpLinks->ImportGroups);
    Take(links.IsEditorOpen, lpLinks->IsEditorOpen);
    Take(links.ReloadEditorList, lpLinks->ReloadEditorList);
    Take(links.GetHotKeyTable, lpLinks->GetHotKeyTable);
    Take(links.WasEscPressed, lpLinks->WasEscPressed);
}

const MENULINKS* MenuLinks(void) {
    // Points at the thread's live table, so a later SetMenuLinks shows through a pointer obtained
    // earlier.
    return &links;
}

DWORD DefaultPreferenceHotKey(int slot) {
    // Letter and its US keyboard scan code (what MapVirtualKey answers for it).
    struct Default {
        int slot;
        char letter;
        BYTE scan;
    };
    static const Default kDefaults[] = {{0, 'A', 0x1E}, {1, 'C', 0x2E}, {2, 'D', 0x20},
                                        {7, 'Q', 0x10}, {9, 'R', 0x13}, {10, 'S', 0x1F},
                                        {11, 'T', 0x14}};
    for (const Default& d : kDefaults)
        if (d.slot == slot) return (DWORD)MAKELONG(0xC000 | (BYTE)d.letter, d.scan);
    // The remaining slots have no default key, and 0 stands for none.
    return 0;
}
