// VANTSHEL's program-wide state: the instance's record, the program's own window messages and
// the main window's commands.
#pragma once

#include "win16/windows.h"

#define UM_INVOKEMENU 0x4000
#define UM_ICONDBLCLK 0x4001
#define UM_PASSCMDLINE 0x4006
#define UM_OPENPREFS 0x4008
#define UM_HOTKEY 0x4009
#define UM_STARTWORK 0x400D
#define UM_LAUNCHITEM 0x400E
#define UM_DEFERRED 0x4016

// System-menu commands of the main window.
#define IDM_QUICKFILER 16
#define IDM_RUN 32
#define IDM_CONFIG 64
#define IDM_ASSOC 80
#define IDM_PREFS 96
#define IDM_ABOUT 128
#define IDM_HELP 144
// The "Help..." item and F1 of every dialog.
#define IDM_DLGHELP 0x4000

#define MAIN_TIMER 1
#define MAIN_TIMER_MS 250
#define HOUSEKEEPING_MS 2000

#pragma pack(push, 1)
// The command line handed over by a second instance; read as one 162-byte block.
struct PendingCommand {
    char text[80];
    char directory[80];
    WORD show;
};
#pragma pack(pop)
static_assert(sizeof(PendingCommand) == 162);

enum { ICON_QUESTION, ICON_INFORMATION, ICON_EXCLAMATION, ICON_PROGRAM, ICON_FILER, ICON_COUNT };

struct ShellState {
    HINSTANCE hInst;
    HTASK hTask;
    HWND hWndMain;
    HWND hWndAccel;
    HACCEL hAccel;
    HWND hDlgModeless;
    FARPROC prevFilterHook;
    BYTE fFilterHook;
    DWORD lastTick;
    WORD clockStamp;
    PendingCommand pending;
    WORD abortFlag;
    BYTE fWin31;
    BYTE fTimerFailed;
    BYTE fVeto;
    HCURSOR hcWait, hcArrow, hcHand;
    HFONT hfDialog;
    HICON icons[ICON_COUNT];
    HBITMAP hbmMono;
    HWND hDlgAbout;
};

// One per program instance, as each instance had its own data segment.
extern thread_local ShellState S;
