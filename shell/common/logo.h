// The program logo in dialogs: fitting a dialog around the logo's owner-drawn control, painting
// it there, and letting the bitmap go.
#pragma once

#include "win16/windows.h"

// Sizes the control to the logo, grows or shrinks the dialog by the difference and moves the
// controls above and below it, centred under the logo's new width.
void FitLogo(HWND hDlg, HWND hLogo);
void PaintLogo(const DRAWITEMSTRUCT* dis);
// Frees the bitmap; the next FitLogo loads it again.
void FreeLogo();
