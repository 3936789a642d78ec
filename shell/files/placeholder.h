// Controls made in place of a dialog's placeholder item, and the record they keep.
#pragma once

#include "win16/windows.h"

// The new child of the class takes the placeholder's rectangle, id and place in the tab order;
// the placeholder is destroyed. 0 when there is no placeholder or the window cannot be made.
HWND ReplacePlaceholder(HWND hDlg, int id, LPCSTR lpClass, DWORD style, void* lpCreateParam);

// The zero-filled record of a control, kept locked for the control's life in window word 0.
void* NewControlRecord(HWND hWnd, WORD cb);
void* ControlRecord(HWND hWnd);
void FreeControlRecord(HWND hWnd);

// Makes the wrapped combo box (id 100) filling the control's width, and sets the control's
// height to the combo box's closed height, centred on the old one.
HWND MakeInnerCombo(HWND hWnd, DWORD style);
// The drop-down list of a combo box in the menu colours; the brush aligned to the control.
HBRUSH MenuListColors(HWND hWnd, HDC hdc);

struct OwnerList;
// What a control wrapping a combo box answers alike for the messages InnerComboMessage takes.
struct InnerCombo {
    HWND combo;
    HWND* target;            // where the control's notices go
    const OwnerList* items;  // the owner-drawn items' drawing context, or none
    BOOL menuColors;         // the drop-down list in the menu colours
};
// The messages such controls answer alike: the focus passes to the combo box, UM_SETNOTIFY
// names the target, owner-drawn items take their list's height, and the drop-down list can
// take the menu colours. TRUE when the message was one of them, its answer in *result.
BOOL InnerComboMessage(HWND hWnd, const InnerCombo& c, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result);
