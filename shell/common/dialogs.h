// How the program opens its dialogs: modal ones disable its other windows, modeless ones exist
// once and come forward when asked for again, program-choice dialogs hold launching.
#pragma once

#include "win16/windows.h"

#define MAX_DISABLED_WINDOWS 20

// The dialog result, or -1 after "Not enough memory!" when the dialog cannot be created. The
// template name is also the creation parameter, so a dialog can load its accelerators.
int RunModalDialog(HWND owner, LPCSTR templateName, DLGPROC proc);
// The new dialog, or 0 after "Not enough memory!".
HWND OpenModelessDialog(LPCSTR templateName, DLGPROC proc);
// TRUE when the caller should create the dialog; otherwise something was brought forward.
BOOL MayOpen(HWND existing);
// Activates the window's last active popup (a disabled one only beeps, a minimized one is
// restored).
void ActivateWindow(HWND hWnd);
void BringFirstEnabledWindowForward(BOOL beep);
BOOL ModalDialogRunning();
void BeginProgramChoice();
void EndProgramChoice();
BOOL LaunchDisabled();
void AddHelpItem(HWND hDlg);
void ShowHelp();
// A dialog's system-menu command: the Help item shows the user's guide. TRUE when it was that.
BOOL HelpFromSystemMenu(WPARAM wParam);
