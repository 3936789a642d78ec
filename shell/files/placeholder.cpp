// The placeholder replacement and the record and combo box shared by the companion controls.
#include "placeholder.h"

#include "shell/common/glyphbtn.h"
#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"

// Builds a control over a dialog's placeholder item and supplies its record, its inner combo box
// and its common message answers. ReplacePlaceholder creates the window, whose WM_CREATE handler
// is where a control calls NewControlRecord and then MakeInnerCombo. Window word 0 holds the
// record's memory handle, and zero there means no record. If creation fails, the placeholder gets
// its id back and stays.
HWND ReplacePlaceholder(HWND hDlg, int id, LPCSTR lpClass, DWORD style, void* lpCreateParam) {
    HWND old = GetDlgItem(hDlg, id);
    if (old == 0) return 0;
    RECT rc;
    GetWindowRect(old, &rc);
    // A RECT is laid out as two POINTs, so its corners convert one after the other.
    ScreenToClient(hDlg, (LPPOINT)&rc.left);
    ScreenToClient(hDlg, (LPPOINT)&rc.right);
    SetWindowWord(old, GWW_ID, 0);  // the new control takes the id
    HWND hWnd = CreateWindow(lpClass, "", WS_CHILD | WS_VISIBLE | style, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, hDlg, (HMENU)id, S.hInst,
                             lpCreateParam);
    if (hWnd == 0) {
        SetWindowWord(old, GWW_ID, (WORD)id);
        return 0;
    }
    // The placeholder must still exist here, since the new window is placed behind it to inherit
    // its tab position.
    SetWindowPos(hWnd, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(old);
    return hWnd;
}

void* NewControlRecord(HWND hWnd, WORD cb) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb);
    void* p = h ? GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    // The memory stays locked from here to FreeControlRecord, so record pointers remain valid in
    // between.
    SetWindowWord(hWnd, 0, (WORD)h);
    return p;
}

void* ControlRecord(HWND hWnd) {
    HGLOBAL h = (HGLOBAL)GetWindowWord(hWnd, 0);
    if (h == 0) return nullptr;
    void* p = GlobalLock(h);
    GlobalUnlock(h);  // the record stays locked by its creation
    return p;
}

void FreeControlRecord(HWND hWnd) {
    HGLOBAL h = (HGLOBAL)GetWindowWord(hWnd, 0);
    if (h == 0) return;
    // Cleared before the memory goes, so that later ControlRecord calls give null.
    SetWindowWord(hWnd, 0, 0);
    GlobalUnlock(h);
    GlobalFree(h);
}

HWND MakeInnerCombo(HWND hWnd, DWORD style) {
    RECT rc;
    GetClientRect(hWnd, &rc);
    // The height of 200 includes the opened list; the closed height is measured from the window
    // rectangle afterwards.
    HWND combo =
        CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | style, 0, 0,
                     rc.right, 200, hWnd, (HMENU)COMBO_ID, S.hInst, nullptr);
    if (combo == 0) return 0;
    RECT closed;
    GetWindowRect(combo, &closed);
    int height = closed.bottom - closed.top;
    RECT outer;
    GetWindowRect(hWnd, &outer);
    HWND parent = GetParent(hWnd);
    ScreenToClient(parent, (LPPOINT)&outer.left);
    // A control 30 high at 100 with a combo box 22 high moves to 100 + 8 / 2 = 104.
    int top = outer.top + (rc.bottom - height) / 2;
    MoveWindow(hWnd, outer.left, top, rc.right, height, FALSE);
    return combo;
}

HBRUSH MenuListColors(HWND hWnd, HDC hdc) {
    SetTextColor(hdc, DR.colors[CLR_MENUTEXT]);
    SetBkColor(hdc, DR.colors[CLR_MENU]);
    POINT origin{0, 0};
    ClientToScreen(hWnd, &origin);
    // GDI applies a new origin only when the brush is realized again. Patterns repeat every 8
    // pixels, hence the & 7: an origin of 13 becomes 5.
    UnrealizeObject(DR.brushes[CLR_MENU]);
    SetBrushOrg(hdc, origin.x & 7, origin.y & 7);
    return DR.brushes[CLR_MENU];
}

BOOL InnerComboMessage(HWND hWnd, const InnerCombo& c, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result) {
    switch (message) {
        case WM_SETFOCUS:
            SetFocus(c.combo);
            *result = 0;
            return TRUE;
        case UM_SETNOTIFY:
            *c.target = (HWND)wParam;
            *result = 0;
            return TRUE;
        case WM_MEASUREITEM:
            if (c.items == nullptr) return FALSE;
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = c.items->itemHeight;
            *result = TRUE;
            return TRUE;
        case WM_CTLCOLOR:
            // Other parts of the combo box keep their default colours, as FALSE leaves the message
            // to the caller.
            if (!c.menuColors || HIWORD(lParam) != CTLCOLOR_LISTBOX) return FALSE;
            *result = (LRESULT)MenuListColors(hWnd, (HDC)wParam);
            return TRUE;
    }
    return FALSE;
}
