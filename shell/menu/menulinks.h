// The calls the menu model makes into parts of the program that live elsewhere: the launch menu,
// the launch engine, the dialogs, the preferences, the group import and the hook library. Each
// goes through a replaceable procedure; those parts install theirs at start-up, tests install
// recorders. Until then the built-in ones do nothing and answer the preference defaults.
#pragma once

#include "menuitem.h"

// Slots of the preference hot keys (built-in functions).
#define HKF_OPTIONSMENU 5
#define HKF_QUICKFILER 7
#define HKF_RUN 9
#define HKF_TASKSMENU 11
#define HKF_COUNT 13

struct MENULINKS {
    // Launch menu: a group as a launch menu; a directory's file listing; the listing path.
    void (*OpenGroupMenu)(int node);
    void (*OpenListingMenu)(int node);
    void (*SetListingPath)(LPCSTR lpPath);
    // Launch engine and dialogs started by choosing an item.
    void (*LaunchProject)(int node);
    void (*OpenDocumentItem)(int node);
    void (*LaunchProgramItem)(int node);
    void (*ChooseDocument)(int programNode);
    void (*OpenQuickFiler)(void);
    void (*OpenRunDialog)(void);
    // The kind's attribute dialog on an item copy: a new copy on OK, none when cancelled.
    LPITEMCOPY (*RunAttributeDialog)(HWND hwndOwner, BYTE kind, LPITEMCOPY lpCopy);
    // Preferences.
    DWORD (*PreferenceHotKey)(int slot);
    BOOL (*UpdateGroupsAtStartup)(void);
    // The Program Manager group import with its progress dialog.
    void (*ImportGroups)(HWND hwndOwner);
    // The configuration editor: open at all, and reload its item list.
    BOOL (*IsEditorOpen)(void);
    void (*ReloadEditorList)(void);
    // Hook library: its 256-byte hot-key table, and the Escape record (read and cleared).
    LPBYTE (*GetHotKeyTable)(void);
    BOOL (*WasEscPressed)(void);
};

// Installs the procedures; a null entry (or table) keeps the built-in one.
void SetMenuLinks(const MENULINKS* lpLinks);
const MENULINKS* MenuLinks(void);

// The preference defaults: Ctrl+Alt with a letter for slots 0, 1, 2, 7, 9, 10 and 11.
DWORD DefaultPreferenceHotKey(int slot);
