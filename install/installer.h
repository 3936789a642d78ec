// The installer's state for one run and the routines its parts share: start and exit, the
// destination, the copy dialog, the conversation with Program Manager and the removal.
#pragma once

#include "win16/windows.h"

namespace installer {

#define UM_STARTWORK 0x400D

// Messages of the installer's string table.
enum {
    MSG_NOSPACE = 0,
    MSG_ASKDEINSTALL = 1,
    MSG_FILEMISSING = 2,
    MSG_ABORTED = 3,
    MSG_BADPATH = 4,
    MSG_NODIR = 5,
    MSG_INSTALLED = 6,
    MSG_RUNFAILED = 7,
    MSG_FAILED = 9,
    MSG_RUNNING = 10,
    MSG_COPYERROR = 12,
    MSG_NOPROGMAN = 13,
};

#define DIST_FILES 4
extern const char* const kDistributionFiles[DIST_FILES];

struct InstallerState {
    HINSTANCE hInst;
    char windowsDir[80];
    char ownPath[80];  // the installer's own file, lower case
    char ownDir[80];
    char previousDir[80];  // "Dir" of [Vantrell] in WIN.INI at start, or empty
    char destination[80];
    char programPath[80];
    BYTE inPlace;
    BYTE progmanDeclined;
    BYTE abortRequest;
    DWORD totalSize;
    // Progress of the copy dialog.
    DWORD units, position, phaseStart;
    HWND hDlgCopy;
    // The conversation with Program Manager.
    HWND hWndClient, hWndServer;
    BYTE terminating;
};

extern thread_local InstallerState I;

// Drawing resources, message box and buttons (ui.cpp).
BOOL SetUpResources(HINSTANCE hInst);
void FreeResources();
int ShowMessage(HWND owner, int number, ...);
void ShowResourceFailure();
// Replaces the template button of that id by a 3-D button with the glyph and label.
HWND MakeButton(HWND hDlg, int id, int glyph);
// WM_DRAWITEM of the dialogs: draws the buttons MakeButton made.
void DrawButtonItem(const DRAWITEMSTRUCT* dis);
void CenterDialog(HWND hDlg);
HCURSOR WaitCursor();

// Paths and numbers (paths.cpp).
void TrimBlanks(LPSTR text);
BOOL IsAbsolutePath(LPCSTR path);
BOOL JoinPath(LPSTR dir, LPCSTR name);
void ParentPath(LPSTR path);
LPCSTR FileNameOf(LPCSTR path);
void FormatSize(DWORD bytes, LPSTR out);
BOOL FileExists(LPCSTR path, DWORD* size);
BOOL DirectoryExists(LPCSTR path);
BOOL MakeDirectories(LPCSTR path);

// Installation (destination.cpp, copy.cpp).
void RunInstallation(HWND owner);
BOOL ChooseDestination(HWND owner);
int RunCopyDialog(HWND owner);

// Program Manager (dde.cpp).
BOOL BeginConversation(HWND owner);
BOOL SendCommand(LPCSTR command);
void EndConversation();

// Removal (removal.cpp).
BOOL IsOwnFile(LPCSTR path);
void DeleteOwnFiles(LPCSTR dir, BOOL removeDir);
void RunRemoval(HWND owner);
void DeleteDataFiles();

}  // namespace installer
