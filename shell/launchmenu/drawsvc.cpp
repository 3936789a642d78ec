// Item texts, hot-key names, glyphs and the shadow frame of the launch menu's panes.
#include "drawsvc.h"

#include "pane.h"
#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell/prefs/hotkeyfield.h"

int MenuTextWidth(const OwnerList* ol, LPCSTR text) {
    HFONT old = (HFONT)SelectObject(DR.hdcMem, ol->font);
    int width = LOWORD(GetTextExtent(DR.hdcMem, text, lstrlen(text)));
    SelectObject(DR.hdcMem, old);
    return width;
}

void DrawItemText(OwnerList* ol, LPCSTR text) {
    TextOut(ol->hdc, ol->rcItem.left + 10, ol->rcItem.top + ol->textOffset, text, lstrlen(text));
}

void DrawIconItemText(OwnerList* ol, int icon, LPCSTR text) {
    DrawSmallIcon(ol->hdc, ol->rcItem.left + 10, ol->rcItem.top + ol->iconLine, ol->variant, icon);
    TextOut(ol->hdc, ol->rcItem.left + 20, ol->rcItem.top + ol->textOffset, text, lstrlen(text));
}

void HotKeyText(DWORD code, LPSTR lpBuf) {
    lstrcpy(lpBuf, HotKeyName(&code));
}

int MeasureHotKeyText(const OwnerList* ol, DWORD code) {
    char text[40];
    HotKeyText(code, text);
    return MenuTextWidth(ol, text) + LM.digitsWidth;
}

void DrawHotKeyText(OwnerList* ol, DWORD code) {
    char text[40];
    HotKeyText(code, text);
    UINT old = SetTextAlign(ol->hdc, TA_RIGHT);
    TextOut(ol->hdc, ol->rcItem.right - 14, ol->rcItem.top + ol->textOffset, text, lstrlen(text));
    SetTextAlign(ol->hdc, old);
}

void DrawGlyph(HDC hdc, int x, int y, int n, COLORREF colour) {
    HBITMAP old = (HBITMAP)SelectObject(DR.hdcMem, S.hbmMono);
    int sx = (n & 1) * 16, sy = (n & ~1) * 8;
    // The sheet reads as black glyph on white whether it is kept monochrome or in colour.
    COLORREF oldText = SetTextColor(hdc, DR.black);
    COLORREF oldBk = SetBkColor(hdc, DR.white);
    HBRUSH brush = CreateSolidBrush(colour);
    HBRUSH oldBrush = (HBRUSH)SelectObject(hdc, brush);
    // Clear the glyph's pixels (destination AND source), then paint the brush into them
    // (destination OR (brush AND NOT source)); the background stays transparent.
    BitBlt(hdc, x - 8, y - 8, 16, 16, DR.hdcMem, sx, sy, SRCAND);
    BitBlt(hdc, x - 8, y - 8, 16, 16, DR.hdcMem, sx, sy, 0x00BA0B09);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
    SetTextColor(hdc, oldText);
    SetBkColor(hdc, oldBk);
    SelectObject(DR.hdcMem, old);
}

void DrawShadowFrame(HDC hdc, RECT* rect, HBRUSH brush) {
    RECT r = *rect;
    const RECT edges[4] = {{r.left, r.top, r.right - 1, r.top + 1},
                           {r.left, r.top, r.left + 1, r.bottom - 1},
                           {r.right - 2, r.top + 1, r.right, r.bottom},
                           {r.left + 1, r.bottom - 2, r.right, r.bottom}};
    for (const RECT& e : edges) FillRect(hdc, &e, brush);
    *rect = RECT{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
}

int PointerGlyph(const OwnerList* ol) {
    return ol->itemHeight >= 13 ? 5 : 4;
}
