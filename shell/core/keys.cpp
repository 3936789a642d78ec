// Simulated typing and brush alignment.
#include "keys.h"

// Sends synthetic keystrokes synchronously to the focus window and aligns brush patterns to a
// window's screen position.
void TypeText(LPCSTR lpText) {
    HWND hwnd = GetFocus();
    if (hwnd == 0) return;
    for (LPCSTR p = lpText; *p; p++) {
        WORD vk = LOBYTE(VkKeyScan((BYTE)*p));
        WORD scan = (WORD)MapVirtualKey(vk, 0);
        LPARAM down = MAKELPARAM(1, scan);
        SendMessage(hwnd, WM_KEYDOWN, vk, down);
        SendMessage(hwnd, WM_CHAR, (BYTE)*p, down);
        // 0xC000 sets bits 30 and 31 of lParam: key previously down, now released.
        SendMessage(hwnd, WM_KEYUP, vk, MAKELPARAM(1, scan | 0xC000));
    }
}

void AlignBrush(HWND hwnd, HDC hdc, HBRUSH hBrush) {
    POINT origin = {0, 0};
    // Unrealizing makes GDI apply the new origin when the brush is next selected.
    UnrealizeObject(hBrush);
    ClientToScreen(hwnd, &origin);
    SetBrushOrg(hdc, origin.x, origin.y);
}
