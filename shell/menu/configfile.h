// VANTSHEL.CFG: the configuration tree on disk, its loading with the fall-back to the default
// tree, its saving, and the default tree itself.
#pragma once

#include "win16/windows.h"

#define CONFIG_VERSION 7
#define CONFIG_FILE "VANTSHEL.CFG"

// revert 0 at start-up, 1 when the editor discards its changes.
BOOL LoadConfig(HWND hwndOwner, BOOL revert);
void SaveConfig(HWND hwndOwner);
void SaveConfigIfDirty(HWND hwndOwner, BOOL refresh);
BOOL BuildDefaultTree(void);
// Whether a sound NodeBlock can be the configuration: a tree whose node 1 is the top menu, first
// under the root, and whose every record is a sound MenuItem.
BOOL ConfigTreeIsSound(HGLOBAL hBlock);
