// The drawing context of every owner-drawn list, combo box and menu pane of the program.
#pragma once

#include "win16/windows.h"

// OwnerList flags.
#define OL_MENUCOLORS 1
#define OL_PADDED 2
#define OL_ICONS 4
#define OL_DIVIDERTOP 8

#define OL_NO_ORIGIN 0x8000

struct OwnerList {
    HFONT font;  // 0: not yet set up
    WORD itemHeight;
    WORD iconLine;
    WORD textOffset;
    BYTE flags;
    HDC hdc;
    RECT rcItem;
    BYTE selected;
    BYTE focused;
    WORD variant;
    WORD editOrigin;
    // What Begin item changed in the DC, restored by End item.
    HFONT oldFont;
    COLORREF oldTextColor;
    int oldBkMode;
};

void SetupOwnerList(OwnerList* ol, HFONT font, BYTE flags);
BOOL BeginOwnerItem(OwnerList* ol, const DRAWITEMSTRUCT* dis);
void EndOwnerItem(OwnerList* ol);
void DrawOwnerIcon(OwnerList* ol, int icon);
void DrawOwnerText(OwnerList* ol, LPCSTR text, int x);
void DrawOwnerIconText(OwnerList* ol, int icon, LPCSTR text);
void DrawOwnerDivider(OwnerList* ol);
int OwnerItemWidth(OwnerList* ol, LPCSTR text);
