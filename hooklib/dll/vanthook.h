// VANTHOOK's shared state and routines: the one record every hook and subclass procedure uses,
// whichever task they run in, and the messages they post to the main program.
#pragma once

#include "win16/windows.h"

// Messages to the main program's windows (numbers shared with VANTSHEL by value).
#define UM_INVOKEMENU 0x4000
#define UM_ICONDBLCLK 0x4001
#define UM_MENUKEY 0x4002
#define UM_ISMENUWINDOW 0x4003
#define UM_MENUOUTSIDECLICK 0x4004
#define UM_HOTKEY 0x4009

// Qualifier bits of a hot-key code's low word.
#define HK_SHIFT 0x2000
#define HK_ALT 0x4000
#define HK_CTRL 0x8000

#pragma pack(push, 1)

// Frame metrics of the window the caption decorations are drawn on.
struct FrameData {
    RECT rWnd;
    WORD hiStyle;
    WORD wBorder, hBorder;
    WORD wFrame, hFrame;
    WORD wCtrl, hCtrl;
};

// The [intl] settings the clock follows; 40 bytes as the main program hands them over.
struct TimeDateData {
    char sShortDate[15];
    char cDate;
    char sTime[2];
    short iTime;
    short iTLZero;
    char s1159[9];
    char s2359[9];
};
static_assert(sizeof(TimeDateData) == 40);

#pragma pack(pop)

struct DLLGLOBALS {
    HINSTANCE hInst;
    HTASK hTask;
    HWND hWndMain;
    HINSTANCE hLibInst;
    HWND hWndKeys;
    FARPROC prevKybdHook;
    BYTE fKybdHookInstalled;
    BYTE hotKeyTable[256];
    BYTE fEditHotKey;
    BYTE fEnableHotKeys;
    BYTE fEscPressed;
    HWND hWndLMenu;
    FARPROC prevLMenuPostMsgHook;
    FARPROC prevLMenuSendMsgHook;
    BYTE fLMenuMsgHooksInstalled;
    BYTE LBAssign, MBAssign, RBAssign;
    BYTE fSubclassed;
    HWND hWndDesktop;
    FARPROC prevDesktopProc;
    BYTE fDesktopClick;
    WORD mQualifiers;
    WORD subclassedWindows;
    HWND hWndActive;
    FARPROC prevActiveWndProc;
    RECT rSticky;
    RECT rActiveIcon;
    FrameData frameData;
    WORD wLastClock;
    WORD time;
    WORD invokedHow;
    BYTE fCaptionIcon, fShowClock, f3DIcon;
    BYTE fLaunchDisable;
};

// GDI objects handed over by DLL_SETUPGDI.
struct CaptionGdi {
    HDC hdcMem;
    HBITMAP hbmIcons;
    HBRUSH hbBtnFace, hbBtnHilite, hbBtnShadow, hbWindowFrame;
};

extern DLLGLOBALS g;
extern TimeDateData TIMEDATEDATA;
extern CaptionGdi captionGdi;

// Internal routines shared by the library's files.
WORD GETQUALIFIERS();
void POSTMSGSAFELY(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
void POSTINVOKELMENU(WORD code, LPARAM lParam);
BOOL ISWINDOWSUBCLASSED(HWND hWnd);

// Exports, by ordinal.
void DLL_INIT(HINSTANCE hInst, HTASK hTask, HWND hWndMain);                      // 1
WORD DLL_QUIT();                                                                 // 2
HWND DLL_GETMAINWND();                                                           // 3
void DLL_SETHOTKEYSENABLE(WORD fEnable);                                         // 4
void DLL_INSTALLKYBDHOOK();                                                      // 5
void DLL_REMOVEKYBDHOOK();                                                       // 6
void DLL_SETKYBDWINDOW(HWND hWnd);                                               // 7
LPBYTE DLL_GETHOTKEYTABLE();                                                     // 8
DWORD DLL_MAKEHOTKEYCODE(WPARAM wParam, LPARAM lParam);                          // 9
void DLL_SETEDITHOTKEY(WORD fEdit);                                              // 10
BYTE DLL_WASESCPRESSED();                                                        // 11
void DLL_SETBUTTONS(WORD lb, WORD mb, WORD rb, WORD fDesktopClick, WORD quals);  // 12
void DLL_SETINVOKEDHOW(WORD how);                                                // 13
void DLL_SUBCLASSDESKTOP();                                                      // 14
void DLL_UNSUBCLASSDESKTOP();                                                    // 15
BYTE DLL_ISDESKTOPSUBCLASSED();                                                  // 16
void DLL_SUBCLASSACTIVEWINDOW(WORD fVerify);                                     // 17
void DLL_UNSUBCLASSACTIVEWINDOW(WORD fRepaint, WORD fDestroying);                // 18
void DLL_GETCAPTIONSTICKYRECT(LPRECT r);                                         // 19
void DLL_SETCAPTIONFLAGS(WORD fCaptionIcon, WORD fShowClock, WORD f3DIcon);      // 20
void DLL_SETUPGDI(HDC hdcMem, HBITMAP hbmIcons, HBRUSH face, HBRUSH hilite, HBRUSH shadow,
                  HBRUSH frame);                   // 21
void DLL_INSTALLLMENUMSGHOOKS(HWND hWndLMenu);     // 22
void DLL_REMOVELMENUMSGHOOKS();                    // 23
void DLL_SETUPTIMEDATE(const TimeDateData* data);  // 24
void DLL_MAKETIMESTR(LPSTR sTimeBuf, WORD time, WORD fLeadingSpace, WORD fSeconds,
                     WORD fSuffix);    // 25
void DLL_UPDATETIME(WORD time);        // 26
void DLL_SETLAUNCHDISABLE(WORD flag);  // 27

// Procedures Windows calls.
LRESULT KYBDHOOK(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT LMENUPOSTMSGHOOK(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT LMENUSENDMSGHOOK(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT DESKTOPPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ACTIVEWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL LIBMAIN(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize, LPSTR lpCmdLine);
int WEP(int nParameter);
