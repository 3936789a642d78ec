// Dialog boxes: creation from templates, the dialog manager (DefDlgProc, IsDialogMessage),
// the dialog-item helpers and the message box.
#pragma once

#include "win16/types.h"
#include "win16/user.h"

// ---- Dialog styles ----
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// ---- Dialog messages and codes ----
#define DM_GETDEFID 0x0400
#define DM_SETDEFID 0x0401
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Window longs of a dialog window (its class reserves DLGWINDOWEXTRA bytes).
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DLGWINDOWEXTRA 30

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// The class of dialog windows ("#32770").
#define WC_DIALOG MAKEINTATOM(0x8002)

// lpDialogFunc is a procedure value of a DLGPROC (MakeProcInstance); 0 means none.
int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent, FARPROC lpDialogFunc);
int DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent, FARPROC lpDialogFunc,
                   LPARAM lParamInit);
// hDialogTemplate is a global memory handle holding a dialog template in the binary layout.
int DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hwndParent,
                      FARPROC lpDialogFunc);
int DialogBoxIndirectParam(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hwndParent,
                           FARPROC lpDialogFunc, LPARAM lParamInit);
HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent, FARPROC lpDialogFunc);
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplate, HWND hwndParent,
                       FARPROC lpDialogFunc, LPARAM lParamInit);
// lpTemplate points to a dialog template in the binary layout.
HWND CreateDialogIndirect(HINSTANCE hInstance, const void* lpTemplate, HWND hwndParent,
                          FARPROC lpDialogFunc);
HWND CreateDialogIndirectParam(HINSTANCE hInstance, const void* lpTemplate, HWND hwndParent,
                               FARPROC lpDialogFunc, LPARAM lParamInit);
void EndDialog(HWND hDlg, int nResult);
LRESULT DefDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);

HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hwnd);
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND hDlg, HWND hwndCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hwndCtl, BOOL bPrevious);
void MapDialogRect(HWND hDlg, LPRECT lpRect);
// LOWORD: average width of the system font's characters, HIWORD: its height.
DWORD GetDialogBaseUnits();

// ---- The message box ----
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F

#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONMASK 0x00F0

#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00

#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000

#define MB_NOFOCUS 0x8000
#define MB_MISCMASK 0xC000

// The id of the button chosen (IDOK ... IDNO), or 0 when the box cannot be shown.
int MessageBox(HWND hwndParent, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
