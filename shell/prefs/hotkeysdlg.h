// "Define Hot Keys": the modal dialog in which the hot keys of the 13 built-in functions are
// chosen; every change works at once, Cancel puts all of them back.
#pragma once

#include "win16/windows.h"

void OpenDefineHotKeys(HWND owner);

BOOL HOTKEYSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
