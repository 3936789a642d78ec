// The "Search" dialog: collects the criteria and the locations into the kept criteria.
#pragma once

#include "win16/windows.h"

// TRUE when the user chose Search and the criteria were read without error.
BOOL RunSearchDialog(HWND hOwner, BOOL haveResults, BOOL haveStartPath);

BOOL SEARCHDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
