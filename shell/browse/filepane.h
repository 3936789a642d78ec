// A dialog's file pane: the file list control in place of its placeholders, with the "&Dir"
// and "&Search" buttons laid out beside the path control, and the commands of those buttons.
#pragma once

#include "shell/files/browser.h"
#include "win16/windows.h"

// The placeholders are the items of the file list's base id (drive, path, list, label and,
// with BF_OWNFILTER, the filter); "&Dir" is base+9. searchId 0: the pane has no "&Search".
// The control, or none when it cannot be made (the dialog should then end).
BrowserState* MakeFilePane(HWND hDlg, WORD baseId, BYTE flags, LPSTR lpPath, int searchId);
// "&Dir": back to the directory listing, read again.
void ShowPaneDirectory(BrowserState* b);
// "&Search": searches from the pane's directory and shows the results; TRUE when one ran.
BOOL SearchIntoPane(HWND hDlg, BrowserState* b);

// Enter in the dialog: the filter control's text committed when it has the focus, else the
// pane's selection opened.
void PaneEnter(BrowserState* b);
// The "&Dir" button (id base+9) or the "&Search" button (searchId), also reached by their
// accelerators while greyed or hidden, which only beep; TRUE when the pane changed.
BOOL PaneButton(HWND hDlg, BrowserState* b, int id, int searchId);
