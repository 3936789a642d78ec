// The Program Manager group import: the groups of PROGMAN.INI and their items made into group
// items of the configuration tree, after a divider at the end of the top menu.
#pragma once

#include "win16/windows.h"

// Runs the whole import; hDlg is the progress dialog, whose text 100 shows the group being
// read (0: none). FALSE when it stopped early (memory, or the user stopped it).
BOOL ImportAllGroups(HWND hDlg);
