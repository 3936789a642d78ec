// Numbers as the program shows them: file sizes, window show modes, scaled values.
#pragma once

#include "win16/windows.h"

// "1999Kb", "1.9Mb", "100Mb".
void SizeText(LPSTR lpBuf, DWORD cbSize);
// 0x1001 normal, 0x1002 minimized, 0x1003 maximized for a ShowWindow command.
WORD ShowModeOf(int nCmdShow);
// p x q / r with a 32-bit intermediate; 0 when r is 0.
WORD Scale(WORD p, WORD q, WORD r);
