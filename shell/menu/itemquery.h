// The per-kind item query dispatch through which every part of the program asks about and acts
// on menu items.
#pragma once

#include "menuitem.h"

// Query numbers.
#define IQ_NAME 1     // display name (LPCSTR), none for dividers
#define IQ_ICON 2     // menu icon number
#define IQ_LABEL 3    // label in the editor's "Tools:" popup (LPCSTR) or none
#define IQ_EDIT 4     // run the attribute dialog on an item copy: new copy or none
#define IQ_EXECUTE 5  // by node number
#define IQ_HOTKEY 6
#define IQ_HASATTRS 7
#define IQ_CHOOSERUNS 8  // choosing the item executes it (else it opens its submenu)
#define IQ_SUBMENU 9     // by node number: special submenu id
#define IQ_CANCUT 10
#define IQ_HOLDSITEMS 11
#define IQ_PLACEABLE 12   // may be placed in the menu open in the editor
#define IQ_PREFHOTKEY 13  // the hot key comes from the preferences
#define IQ_LISTING 14     // by node number: listing menu id

// Menu ids of special submenus.
#define MENUID_TASKS 0x4000
#define MENUID_OPTIONS 0x4001
#define MENUID_LISTING 0x1000
#define MENUID_DIRECTORY 0x2000

// (kind, query, item data pointer or, for 5, 9 and 14, a node number of the configuration tree)
// gives the answer; an unknown kind or query gives 0. Pointers come back cast to LRESULT.
LRESULT QueryItem(BYTE kind, int query, LPARAM arg);

// Convenience forms on an item's own bytes.
LPCSTR ItemDisplayName(const BYTE* lpItem);
DWORD ItemHotKeyOf(const BYTE* lpItem);  // query 6
// Owner window for the attribute dialog of the next query 4.
void SetAttributeDialogOwner(HWND hwndOwner);
