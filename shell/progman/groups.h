// "Updating Groups...": the progress dialog in which the Program Manager group import runs.
#pragma once

#include "win16/windows.h"

// Runs the import in its modal progress dialog over the owner (0: none).
void UpdateGroups(HWND hwndOwner);

BOOL GROUPSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
