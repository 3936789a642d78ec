// Hot-key fields: edit controls that show the name of a key combination and take the next one
// the user presses instead of typed text; and the names of hot keys as shown everywhere.
#pragma once

#include "win16/windows.h"

// Sent by a field to its dialog: wParam HKN_CHANGED with the new code in lParam, or HKN_FOCUS
// with lParam 1 when the field gained the focus and 0 when it lost it.
#define UM_HOTKEYNOTIFY 0x400F
#define HKN_CHANGED 1
#define HKN_FOCUS 2

// Turns the dialog's edit control into a hot-key field showing "None"; FALSE leaves it a plain
// edit control.
BOOL AttachHotKeyField(HWND hDlg, int id);
// The "HK" message of a field: sets (and shows) or reads its code.
void SetHotKeyField(HWND hField, DWORD code);
DWORD HotKeyFieldCode(HWND hField);
// What a dialog does for UM_HOTKEYNOTIFY: the warnings about a new code (against the code the
// edited thing had before), or the hook library's edit mode while a field has the focus.
void HotKeyNotify(HWND hDlg, WPARAM kind, WORD value, WORD oldCode);
// The name of a code ("Ctrl+Alt+A", "None") in a shared 40-byte buffer that the next call
// overwrites; a code without a name is reset to 0.
LPCSTR HotKeyName(DWORD* code);

LRESULT HOTKEYWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
