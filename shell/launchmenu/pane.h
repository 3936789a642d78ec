// Inside the launch menu: the record of one pane, the contract of the sources that fill panes,
// the program-wide invocation state, and the routines the pane's files share.
#pragma once

#include "lmenu.h"
#include "shell/core/ownerlist.h"
#include "shell/menu/itemquery.h"
#include "win16/windows.h"

#define LMENU_SCROLLID 100
#define LMENU_TIMER 1
#define LMENU_TIMER_MS 100
#define DIVIDER_ROW 5  // height of a divider row in the compact layout
#define ROW_DIVIDER 0x80
#define OL_COMPACT OL_DIVIDERTOP

// What a pane shows: every operation takes the pane's menu id and a 1-based item index; a null
// operation answers 0. Execute may run after every pane has gone, so it gets no pane.
struct MenuSource {
    int (*Open)(WORD id) = nullptr;
    int (*ItemWidth)(WORD id, int i, OwnerList* ol) = nullptr;
    void (*DrawItem)(WORD id, int i, OwnerList* ol) = nullptr;
    WORD (*HoverSubmenu)(WORD id, int i) = nullptr;
    BOOL (*IsDivider)(WORD id, int i) = nullptr;
    BOOL (*IsChoosable)(WORD id, int i) = nullptr;
    void (*Execute)(WORD id, int i) = nullptr;
    void (*Close)(WORD id) = nullptr;
    char (*Mnemonic)(WORD id, int i) = nullptr;
    BOOL (*ShowsIcons)(WORD id) = nullptr;
    WORD (*ChosenSubmenu)(WORD id, int i) = nullptr;
    WORD (*ReplacingSubmenu)(WORD id, int i) = nullptr;
    // A command whose feature is not part of the program yet: drawn grey, choosing it beeps.
    BOOL (*IsGreyed)(WORD id, int i) = nullptr;
};

const MenuSource* SourceOf(WORD id);

struct MenuPane {
    HWND hwnd;
    HWND hwndScroll;
    MenuPane* parent;
    MenuPane* child;
    WORD menuId;
    const MenuSource* source;
    BYTE cornersSaved;
    COLORREF cornerTopRight;
    COLORREF cornerBottomLeft;
    OwnerList draw;
    RECT anchor;
    int columnWidth;
    int columnsExtent;
    int width, height;
    HLOCAL rowTable;
    BYTE* rows;  // the row table's bytes (fixed memory), none in the grid layout
    int count;
    int visibleRows;
    int columns;
    int perColumn;
    int scrollTop;
    int current;
    BYTE button;
    int timerItem;
    BYTE moved;
    MenuPane* hitPane;
    int hitItem;
};

// The one set of invocation state of the program.
struct LaunchMenuState {
    MenuPane* rootPane;
    WORD pendingId;
    MenuPane* pendingParent;
    WORD how;
    int pointX, pointY;
    BYTE anchorMode;  // 1 from the caption icon, 2 at a screen point; cleared by a release
    RECT iconRect;
    WORD executedId;
    int digitsWidth;  // width of "00" in the menu font
};
extern thread_local LaunchMenuState LM;

// Source operations with the null rule.
int SrcItemWidth(MenuPane* p, int i);
WORD SrcHover(const MenuPane* p, int i);
BOOL SrcIsDivider(const MenuPane* p, int i);
BOOL SrcIsChoosable(const MenuPane* p, int i);
BOOL SrcIsGreyed(const MenuPane* p, int i);
char SrcMnemonic(const MenuPane* p, int i);
// IsChoosable of the sources whose every item is.
BOOL AlwaysChoosable(WORD id, int i);

// Geometry (layout.cpp).
struct ScreenSize {
    int cx, cy, cxVScroll;
};
ScreenSize CurrentScreen();
// Row table or grid, sizes and counts; the drawing context must be set up.
void LayoutPane(MenuPane* p, const ScreenSize& screen);
void FreeRowTable(MenuPane* p);
// Where a pane goes: child panes hang from their anchor, root panes follow the how code.
struct Placement {
    POINT origin;
    BYTE anchorMode;
};
Placement PlacePane(const MenuPane* p, WORD how, int pointX, int pointY, const RECT& iconRect,
                    const ScreenSize& screen);
RECT ItemRect(const MenuPane* p, int i);
int HitTest(const MenuPane* p, int x, int y);

// Drawing (paint.cpp).
void PaintPane(MenuPane* p);
void DrawPaneItem(MenuPane* p, int i, HDC hdc, BOOL standalone);

// Navigation (navigate.cpp).
void Select(MenuPane* p, int i);
void Move(MenuPane* p, int step);
void TypeSelect(MenuPane* p, WORD vk);
void ScrollTo(MenuPane* p, int n);
void OnMenuKey(MenuPane* p, WORD vk);
void OnVScroll(MenuPane* p, WORD code, int pos);
void ChooseOrOpen(MenuPane* p, int i);
void ChooseItem(MenuPane* p, int i);
void OpenSubmenuNow(MenuPane* p, int i);
void StopSubmenuTimer(MenuPane* p);
void OnSubmenuTimer(MenuPane* p);

// Mouse tracking (mouse.cpp).
void OnButtonDown(MenuPane* p, BYTE button, int x, int y);
void OnMouseMove(MenuPane* p, int x, int y);
void OnButtonUp(MenuPane* p, BYTE button, int x, int y);

// Panes (pane.cpp).
void OpenSubmenu(MenuPane* p, WORD id);
void CloseChild(MenuPane* p);
MenuPane* PaneOf(HWND hwnd);
