// The file search: the Search dialog that collects the criteria and the Searching... dialog
// that walks the chosen locations into a file list's search results.
#pragma once

#include "win16/windows.h"

// The Search dialog and the walk; TRUE when a search ran. The caller rebuilds its file list as
// search results (KIND_SEARCH, VIEW_PATHS, sort Name). A second one only beeps.
BOOL Search(HWND hOwner, HGLOBAL* phResults, LPCSTR lpStartPath);
