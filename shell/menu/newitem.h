// New items made for the editor: named after their file (a Windows program by the description
// stored in it) and finished in their attribute dialog.
#pragma once

#include "menuitem.h"

// The description of a Windows executable, cut to a name: at the first ',', ':' or '(' and at
// a '.' or '-' that a blank follows or that ends the text; blanks trimmed. FALSE when the file
// is no Windows executable or cannot be read.
BOOL ReadModuleDescription(LPCSTR lpPath, LPSTR lpName /* 41 bytes */);
void CutDescription(LPSTR lpText);
// The description, or else the file name in upper case, of the program a command line starts.
void DefaultProgramName(LPCSTR lpCmdLine, LPSTR lpName /* 41 bytes */);

// Each answers the copy the attribute dialog produced, none when it was cancelled or memory is
// short.
LPITEMCOPY NewProgramItemForFile(HWND hwndOwner, LPCSTR lpPath, LPCSTR lpDir, BYTE windowSize);
LPITEMCOPY NewDocumentItemForPath(HWND hwndOwner, LPCSTR lpPath);
LPITEMCOPY NewGroupItemEdited(HWND hwndOwner);
LPITEMCOPY NewProjectItemEdited(HWND hwndOwner);
