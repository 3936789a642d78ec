// Kept texts in local memory blocks.
#include "textkeep.h"

// A slot owns one movable block at a time. KeepText replaces that block, and CopyOutText locks it
// just long enough to copy the text out, cut to the buffer, with an empty string for an empty
// slot.
BOOL KeepText(HLOCAL* lpSlot, LPCSTR lpText) {
    if (*lpSlot) LocalFree(*lpSlot);
    *lpSlot = 0;
    if (lpText == nullptr) return TRUE;
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, (UINT)(lstrlen(lpText) + 1));
    LPSTR p = h ? (LPSTR)LocalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) LocalFree(h);
        return FALSE;
    }
    lstrcpy(p, lpText);
    LocalUnlock(h);
    *lpSlot = h;
    return TRUE;
}

void CopyOutText(HLOCAL hText, LPSTR lpBuf, int cbBuf) {
    if (cbBuf <= 0) return;
    LPSTR p = hText ? (LPSTR)LocalLock(hText) : nullptr;
    if (p == nullptr) {
        lpBuf[0] = 0;
        return;
    }
    lstrcpyn(lpBuf, p, cbBuf);
    LocalUnlock(hText);
}
