// The drawing services the menu's sources draw and measure their items with, all on the pane's
// drawing context (item rectangle, DC, offsets and colour state already set).
#pragma once

#include "shell/core/ownerlist.h"
#include "win16/windows.h"

int MenuTextWidth(const OwnerList* ol, LPCSTR text);
void DrawItemText(OwnerList* ol, LPCSTR text);
void DrawIconItemText(OwnerList* ol, int icon, LPCSTR text);
// The name of a hot key ("Ctrl+Alt+S") into a 40-byte buffer.
void HotKeyText(DWORD code, LPSTR lpBuf);
int MeasureHotKeyText(const OwnerList* ol, DWORD code);
void DrawHotKeyText(OwnerList* ol, DWORD code);
// The pointer glyphs of the MONO sheet: 4 small, 5 large.
void DrawGlyph(HDC hdc, int x, int y, int n, COLORREF colour);
void DrawShadowFrame(HDC hdc, RECT* rect, HBRUSH brush);
// The arrow or pointer glyph that suits the item height.
int PointerGlyph(const OwnerList* ol);
