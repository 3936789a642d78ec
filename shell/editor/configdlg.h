// "Vantrell: Configuration": the modeless editor of the menu tree, a file pane beside one level
// of the tree, with insertion, cut and paste, sorting, reordering by drag and the attribute
// dialogs; the file is written when it closes with saving.
#pragma once

#include "win16/windows.h"

void OpenConfiguration(void);
// Whether the editor is open, and its item list shown again after a change made elsewhere.
BOOL IsConfigurationOpen(void);
void ReloadConfigurationList(void);

BOOL CONFIGDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT LISTBOXDRAGWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
