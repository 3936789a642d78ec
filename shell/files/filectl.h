// The companion controls of the file list: drive, directory-path, mode and filter drop-downs,
// each a child window around one combo box that reports to a target window.
#pragma once

#include "shell/core/ownerlist.h"
#include "win16/windows.h"

#define UM_PATHPICKED 0x4011
#define UM_DRIVEPICKED 0x4012
#define UM_FILTEREVENT 0x4015

// What a UM_FILTEREVENT's lParam points to: the event code and its text (none for code 3).
#define FE_FILTER 1
#define FE_PATH 2
#define FE_EDITED 3
struct FilterEvent {
    WORD code;
    LPCSTR text;
};

#define COMBO_ID 100
#define FD_PATHS 1  // FILEDIRS creation flag: a text without wildcards may be a path

BOOL RegisterFileControls(HINSTANCE hInst);

// Create operations: the new control in place of the dialog's placeholder item; 0 on failure.
HWND CreateDrivesControl(HWND hDlg, int id, int drive);
HWND CreateDirPathsControl(HWND hDlg, int id, LPSTR lpPathBuffer);
HWND CreateModesControl(HWND hDlg, int id);
HWND CreateFilterControl(HWND hDlg, int id, BYTE flags);

void SetDrive(HWND hCtl, int drive);
int GetDrive(HWND hCtl);
void RepaintDirPaths(HWND hCtl);
// Puts a full path at the head of the directory history.
void RememberDirectory(LPCSTR lpPath);
void FillModes(HWND hCtl, WORD mask, LPCSTR lpNames, int code);
void SelectMode(HWND hCtl, int code);
int SelectedMode(HWND hCtl);
void CommitFilter(HWND hCtl);
void GetFilter(HWND hCtl, LPSTR lpBuf);  // 80 bytes
void SetFilter(HWND hCtl, LPCSTR lpFilter);

// The modal "Configure File Filters" dialog; only a beep while it is open already.
void OpenFilterDialog(HWND hwndOwner);

LRESULT DRIVESWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DIRPATHSWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MODESWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FILEDIRSWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
