// "Vantrell: Preferences": the modeless dialog in which every setting of the record is edited
// and takes effect at once; the file is written on OK or on Yes to saving.
#pragma once

#include "win16/windows.h"

void OpenPreferencesDialog(void);

BOOL PREFSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
