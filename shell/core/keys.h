// Typing text into the focused window as key strokes, and lining up patterned brushes.
#pragma once

#include "win16/windows.h"

// WM_KEYDOWN, WM_CHAR and WM_KEYUP for each character; nothing without a focus window.
void TypeText(LPCSTR lpText);
// Puts the brush origin of the DC at the window's screen origin, so that patterns line up
// across controls.
void AlignBrush(HWND hwnd, HDC hdc, HBRUSH hBrush);
