// Path helpers the launch engine's operations share.
#pragma once

#include "win16/windows.h"

// A path lies directly in a directory when it names an entry of the directory itself (compared
// without regard to case).
BOOL LiesDirectlyIn(LPCSTR lpPath, LPCSTR lpDir);
// When the first word of the text lies directly in the directory, removes its directory part.
void StripDirectoryIfIn(LPSTR lpText, int cbText, LPCSTR lpDir);
