// Numbered messages of the string table and the program's own message box.
#pragma once

#include <cstdarg>

#include "shell/core/report.h"
#include "win16/windows.h"

// Flag words of the message box.
#define MSG_INFO 0x0040
#define MSG_EXCLAIM 0x0030
#define MSG_SYSEXCLAIM 0x1030

#define MSGBOX_ICON 100
#define MSGBOX_TEXT 101
#define MSGBOX_OK 129
#define MSGBOX_CANCEL 130
#define MSGBOX_YES 134
#define MSGBOX_NO 135

// The numbered text in one shared 256-byte buffer, "|" turned into newlines; empty when absent.
// The next call overwrites it.
LPSTR LoadText(int number);
// The numbered "|"-separated list as a packed list in its own allocation (count byte =
// entries + 1, one offset byte per entry, then the entries); free it with FreeList.
LPBYTE LoadList(int number);
int ListCount(const BYTE* list);
LPCSTR ListEntry(const BYTE* list, int n);
void FreeList(LPBYTE list);

// ShowNumberedMessage (shell/core/report.h) reaches ShowNumberedV once InstallReportProcs ran.
int ShowNumberedV(HWND owner, WORD flags, int number, va_list args);
void InstallReportProcs();
// The numbered message with the arguments it formats, in a box of the flag word's layout.
int ShowNumbered(HWND owner, WORD flags, int number, ...);
int ShowInfo(HWND owner, int number, ...);
int ShowExclamation(HWND owner, int number, ...);
int ShowSystemExclamation(HWND owner, int number, ...);
int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, WORD flags);
// The plain system message box; no text means "Not enough memory!".
void ShowSystemMessage(LPCSTR text);

BOOL MSGBOXDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The message box's text broken into lines of at most `width` pixels in the font, each
// ending in a newline but the last; the widest line and the line count are returned.
void BreakLines(HFONT font, LPCSTR text, int width, LPSTR out, int outSize, int* widest,
                int* lines);
