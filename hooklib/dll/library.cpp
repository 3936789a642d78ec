// VANTHOOK's life: loading, DLL_INIT with the extra self-reference, DLL_QUIT, and the exports
// that only store what the main program tells them.
#include "vanthook.h"

DLLGLOBALS g;
TimeDateData TIMEDATEDATA;
CaptionGdi captionGdi;

BOOL LIBMAIN(HINSTANCE, WORD, WORD, LPSTR) {
    g = DLLGLOBALS{};
    return 1;
}

int WEP(int) {
    return 1;
}

void DLL_INIT(HINSTANCE hInst, HTASK hTask, HWND hWndMain) {
    g.hInst = hInst;
    g.hTask = hTask;
    g.hWndMain = hWndMain;
    if (g.hLibInst == 0) {
        // The extra reference keeps the library's code alive while foreign windows still route
        // messages through its procedures after the main program has freed it.
        HINSTANCE self = LoadLibrary("VANTHOOK.DLL");
        g.hLibInst = self < 32 ? 0 : self;
    }
}

WORD DLL_QUIT() {
    DLL_UNSUBCLASSACTIVEWINDOW(1, 0);
    DLL_UNSUBCLASSDESKTOP();
    DLL_REMOVEKYBDHOOK();
    DLL_REMOVELMENUMSGHOOKS();
    if (!ISWINDOWSUBCLASSED(GetDesktopWindow()) && g.subclassedWindows == 0 && g.hLibInst != 0) {
        while (GetModuleUsage(g.hLibInst) > 1) FreeLibrary(g.hLibInst);
        g.hLibInst = 0;
    }
    return g.hLibInst != 0;
}

HWND DLL_GETMAINWND() {
    return g.hWndMain;
}

void DLL_SETHOTKEYSENABLE(WORD fEnable) {
    g.fEnableHotKeys = (BYTE)fEnable;
}

void DLL_SETKYBDWINDOW(HWND hWnd) {
    g.hWndKeys = hWnd;
}

LPBYTE DLL_GETHOTKEYTABLE() {
    return g.hotKeyTable;
}

void DLL_SETEDITHOTKEY(WORD fEdit) {
    g.fEditHotKey = (BYTE)fEdit;
}

BYTE DLL_WASESCPRESSED() {
    BYTE was = g.fEscPressed;
    g.fEscPressed = 0;
    return was;
}

void DLL_SETINVOKEDHOW(WORD how) {
    g.invokedHow = how;
}

void DLL_SETUPTIMEDATE(const TimeDateData* data) {
    TIMEDATEDATA = *data;
}

void DLL_SETUPGDI(HDC hdcMem, HBITMAP hbmIcons, HBRUSH face, HBRUSH hilite, HBRUSH shadow,
                  HBRUSH frame) {
    captionGdi = CaptionGdi{hdcMem, hbmIcons, face, hilite, shadow, frame};
}

void DLL_SETLAUNCHDISABLE(WORD flag) {
    g.fLaunchDisable = (BYTE)flag;
}

void POSTMSGSAFELY(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd != 0 && IsWindow(hWnd)) PostMessage(hWnd, message, wParam, lParam);
}
