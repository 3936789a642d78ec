// Menus (menu bars, popup menus, the system menu) and accelerator tables.
#pragma once

#include "win16/types.h"
#include "win16/user.h"

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400

#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
// Marks the last item of a level in a menu template.
#define MF_END 0x0080

#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);
// A menu template in memory: the Windows 3.1 binary layout (version, header size, items).
HMENU LoadMenuIndirect(const void* lpMenuTemplate);

// lpNewItem is the item's text for MF_STRING, its 32-bit item data for MF_OWNERDRAW or its
// bitmap for MF_BITMAP (both cast to LPCSTR, as Windows programs do) and ignored for
// MF_SEPARATOR. With MF_POPUP, idNewItem is the submenu's handle. In a menu bar, an MF_HELP item
// and those after it on its row stand at the bar's right end.
BOOL AppendMenu(HMENU hMenu, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem);
BOOL ModifyMenu(HMENU hMenu, UINT idItem, UINT fuFlags, UINT idNewItem, LPCSTR lpNewItem);
BOOL DeleteMenu(HMENU hMenu, UINT idItem, UINT fuFlags);
BOOL RemoveMenu(HMENU hMenu, UINT idItem, UINT fuFlags);

// The previous state (MF_ENABLED/GRAYED/DISABLED or MF_CHECKED/UNCHECKED), or -1.
BOOL EnableMenuItem(HMENU hMenu, UINT idEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hMenu, UINT idCheckItem, UINT uCheck);
// Flags of the item; for a popup the high byte holds the submenu's item count. (UINT)-1 if none.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
UINT GetMenuItemID(HMENU hMenu, int pos);
int GetMenuItemCount(HMENU hMenu);
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL HiliteMenuItem(HWND hwnd, HMENU hMenu, UINT idItem, UINT fuHilite);

// The window's copy of the system menu; bRevert discards the copy and answers 0.
HMENU GetSystemMenu(HWND hwnd, BOOL bRevert);
BOOL TrackPopupMenu(HMENU hMenu, UINT fuFlags, int x, int y, int nReserved, HWND hwnd,
                    const RECT* lprc);

HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU hMenu);
void DrawMenuBar(HWND hwnd);
DWORD GetMenuCheckMarkDimensions();

// ---- Accelerators ----
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// One entry of an accelerator table as stored in the resource (0x80 in fFlags ends the table).
struct ACCEL {
    BYTE fFlags;
    WORD key;
    WORD cmd;
};

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
int TranslateAccelerator(HWND hwnd, HACCEL hAccel, LPMSG lpMsg);
