// The Browse dialog, which picks a file or a directory in a file list, and the choosers built
// on it: they fill another dialog's field, or give a menu item a new program.
#pragma once

#include "win16/windows.h"

// lpDir (80 bytes) holds the start directory and, on return, the directory last shown; with
// lpFile (80 bytes) a file is picked into it, without one a directory. 1 chosen, 0 cancelled,
// -1 when a Browse dialog is open already (after a beep) or the dialog cannot be built.
int Browse(HWND hOwner, LPSTR lpDir, LPCSTR lpFilter, LPCSTR lpTitle, LPSTR lpFile);

// Each fills the dialog's field with the choice; TRUE when the field was changed.
BOOL ChooseDocumentInto(HWND hDlg, int idEdit);
// idProgramEdit names the field of the program the directory is qualified against (0: none).
BOOL ChooseDirectoryInto(HWND hDlg, int idEdit, int idProgramEdit /* 0: none */);
// The chosen program followed by the field's old arguments.
BOOL ChooseProgramInto(HWND hDlg, int idEdit);

// After question 58, a new program for the program item; TRUE when the item was changed.
BOOL ReplaceMissingProgram(int programNode, LPCSTR lpProgramName);
// "Choose Document": a document for the program item into lpDocument (80 bytes).
BOOL ChooseDocument(int programNode, LPSTR lpDocument);

BOOL BROWSEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL OTHERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
