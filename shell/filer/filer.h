// The Quick Filer: the program's file manager, a modeless dialog in a one-pane and a two-pane
// form whose layout and directories are remembered in the history.
#pragma once

#include "win16/windows.h"

// Opens the Quick Filer, or brings it forward; a given directory becomes the active pane's
// (the old one is remembered in the directory history) and a given filter its filter. Either
// may be null.
void OpenQuickFiler(LPCSTR lpDirectory, LPCSTR lpFilter);
