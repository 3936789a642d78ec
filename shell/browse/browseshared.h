// What the Browse dialog, "Choose Document" and the choosers share: the modal dialog around a
// file pane, directory checks and the program item records they change.
#pragma once

#include "shell/files/browser.h"
#include "win16/windows.h"

// A modal dialog holding a file pane (base id 90) with OK, Cancel, "&Dir" and "&Search".
struct PaneDialog {
    BrowserState* pane;
    HACCEL hAccel;
    int okId, searchId;
    BOOL okAlways;                                  // OK needs no selected file
    void (*accept)(HWND hDlg);                      // OK, or a file opened in the pane
    void (*acceptTyped)(HWND hDlg, LPCSTR lpPath);  // an existing file typed into the filter
};
// Activation, help, the pane's notices, Enter, "&Dir", "&Search" and Cancel; FALSE for the
// other messages.
BOOL PaneDialogMessage(PaneDialog* d, HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
// OK enabled as the selection allows.
void UpdatePaneOk(PaneDialog* d, HWND hDlg);

// A full path (drive and root) of a directory that exists.
BOOL IsExistingDirectory(LPCSTR lpPath);
// The program item's record rebuilt with its n-th string replaced; every other field stays.
// FALSE when memory is short.
BOOL StoreProgramString(int programNode, int n, LPCSTR lpText);
