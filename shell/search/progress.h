// The "Searching..." dialog: runs the walk once it is visible and shows where it is.
#pragma once

#include "shell/search/walk.h"
#include "win16/windows.h"

// FALSE when the dialog could not be made (the user was told).
BOOL RunProgressDialog(HWND hOwner, const SearchJob* job, HGLOBAL* phResults, LPCSTR lpStartPath,
                       SearchOutcome* outcome);

BOOL SEARCH2DLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
