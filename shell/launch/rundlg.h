// "Vantrell: Run": a command line typed or taken from the last ten run, with its directory and
// window size, run through the launch engine.
#pragma once

#include "win16/windows.h"

// Opens the dialog, or brings it forward when it is open.
void OpenRunDialog(void);
// Puts a run command at the top of the Run history (an equal entry moves up; the list keeps
// ten) and refills the open dialog's list.
void AddRunHistory(LPCSTR lpCmdLine, LPCSTR lpDir, BYTE size);

BOOL RUNDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
