// VANTHOOK's 27 entry points as the program binds them by ordinal at start.
#pragma once

#include "win16/windows.h"

struct TimeDateData;

struct HookEntries {
    void (*DLL_INIT)(HINSTANCE, HTASK, HWND);
    WORD (*DLL_QUIT)();
    HWND (*DLL_GETMAINWND)();
    void (*DLL_SETHOTKEYSENABLE)(WORD);
    void (*DLL_INSTALLKYBDHOOK)();
    void (*DLL_REMOVEKYBDHOOK)();
    void (*DLL_SETKYBDWINDOW)(HWND);
    LPBYTE (*DLL_GETHOTKEYTABLE)();
    DWORD (*DLL_MAKEHOTKEYCODE)(WPARAM, LPARAM);
    void (*DLL_SETEDITHOTKEY)(WORD);
    BYTE (*DLL_WASESCPRESSED)();
    void (*DLL_SETBUTTONS)(WORD, WORD, WORD, WORD, WORD);
    void (*DLL_SETINVOKEDHOW)(WORD);
    void (*DLL_SUBCLASSDESKTOP)();
    void (*DLL_UNSUBCLASSDESKTOP)();
    BYTE (*DLL_ISDESKTOPSUBCLASSED)();
    void (*DLL_SUBCLASSACTIVEWINDOW)(WORD);
    void (*DLL_UNSUBCLASSACTIVEWINDOW)(WORD, WORD);
    void (*DLL_GETCAPTIONSTICKYRECT)(LPRECT);
    void (*DLL_SETCAPTIONFLAGS)(WORD, WORD, WORD);
    void (*DLL_SETUPGDI)(HDC, HBITMAP, HBRUSH, HBRUSH, HBRUSH, HBRUSH);
    void (*DLL_INSTALLLMENUMSGHOOKS)(HWND);
    void (*DLL_REMOVELMENUMSGHOOKS)();
    void (*DLL_SETUPTIMEDATE)(const TimeDateData*);
    void (*DLL_MAKETIMESTR)(LPSTR, WORD, WORD, WORD, WORD);
    void (*DLL_UPDATETIME)(WORD);
    void (*DLL_SETLAUNCHDISABLE)(WORD);
};

#define HOOK_ENTRY_COUNT 27

extern thread_local HookEntries HOOK;
extern thread_local HINSTANCE hHookLib;

// Loads VANTHOOK.DLL from the program's own directory and binds ordinals 1 to 27; every one must
// resolve. On failure the library is freed again and FALSE returned.
BOOL LoadHookLibrary();
void FreeHookLibrary();
