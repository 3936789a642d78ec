// "Choose Program": the launch engine's question which program item should open a document,
// when several claim its extension or none does.
#pragma once

#include "win16/windows.h"

// The chosen program item's node, 0 when cancelled.
int ChooseAmongAssociated(LPCSTR lpExt, LPCSTR lpFileName);
int ChooseForUnassociated(LPCSTR lpFileName);

BOOL PICKDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL NOASSOCDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
