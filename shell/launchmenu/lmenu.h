// The launch menu as the rest of the program sees it: the pane class, opening and closing the
// menu, and the commands of the Options and directory menus that live in the program above.
#pragma once

#include "shell/menu/menulinks.h"
#include "win16/windows.h"

#define UM_MENUKEY 0x4002
#define UM_ISMENUWINDOW 0x4003
#define UM_MENUOUTSIDECLICK 0x4004
#define UM_CLOSEMENU 0x4007

// How codes: the low nibble says where the menu was called up, the high bits which menu.
#define HOW_ICON 0x01
#define HOW_POINT 0x02
#define HOW_CENTRED 0x03
#define HOW_EXPLICIT 0x04
#define HOW_TASKS 0x10
#define HOW_OPTIONS 0x20
#define HOW_PLACE 0x0F

// Registers "LMENU"; FALSE when the class cannot be registered.
BOOL RegisterLaunchMenuClass();
// Opens a new root menu (an open one closes first). lParam: screen point or menu id.
void InvokeMenu(WORD how, LPARAM lParam);
void CloseLaunchMenu();

// Commands the menu offers that belong to parts above it; a null entry greys its item.
struct LMENULINKS {
    void (*OpenConfiguration)(void);
    void (*OpenPreferences)(void);
    void (*OpenAbout)(void);
    void (*ExitWindowsCommand)(BOOL restart);
    void (*OpenQuickFilerAt)(LPCSTR lpPath, LPCSTR lpFilter);
    void (*OpenRunDialog)(void);
};
void SetLaunchMenuLinks(const LMENULINKS* lpLinks);

// Fills the menu model's entries that the launch menu serves (group and listing menus, the
// listing path).
void ProvideMenuLinks(MENULINKS* lpLinks);

LRESULT LMENUWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
