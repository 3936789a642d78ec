// Glyph buttons: 3-D buttons of class "BUTTONS" showing a glyph of the button sheet and a label
// with an underlined mnemonic, made in place of a dialog's template buttons.
#pragma once

#include "win16/windows.h"

#define UM_SETNOTIFY 0x4013

// Layout mode bits of Create.
#define GB_GROW 0x01       // bottom = top + height
#define GB_CENTER 0x02     // grow around the centre
#define GB_GLYPHONLY 0x04  // no label
#define GB_SHORT 0x08      // 18 pixels instead of 24
#define GB_BOTTOM 0x10     // aligned to the bottom

#define GLYPH_COUNT 33

BOOL RegisterGlyphButtons();
HWND CreateGlyphButton(HWND hDlg, int id, BYTE mode, BYTE glyph, LPCSTR label, const RECT* rect);
HWND MakeOkButton(HWND hDlg);
HWND MakeCancelButton(HWND hDlg);
BOOL MakeOkCancelButtons(HWND hDlg);
// Creates one button per (id, glyph, mode) triple; the list ends with id 0.
BOOL MakeGlyphButtons(HWND hDlg, const BYTE* triples);
// The template control first moved to the top of control `otherId`, then replaced.
HWND MakeGlyphButtonAlignedTo(HWND hDlg, int id, BYTE mode, BYTE glyph, int otherId);
// The template control replaced by a button with the top and bottom of control `otherId`.
HWND MakeGlyphButtonSpanning(HWND hDlg, int id, BYTE mode, BYTE glyph, int otherId);
void SetGlyphAndLabel(HWND hWnd, BYTE glyph, LPCSTR label);

LRESULT BUTTONSWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
