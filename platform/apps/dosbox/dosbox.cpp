// The DOS program window: what a DOS program (.COM, .BAT, .PIF or an MZ-only .EXE) runs as.
// It shows the program's name at a DOS prompt in a black text window until it is closed.
#include "win16/windows.h"

namespace {

thread_local char commandLine[128];

LRESULT DosWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hWnd, &ps);
            HFONT old = (HFONT)SelectObject(hdc, GetStockObject(OEM_FIXED_FONT));
            SetTextColor(hdc, RGB(192, 192, 192));
            SetBkColor(hdc, RGB(0, 0, 0));
            char prompt[160];
            int n = wsprintf(prompt, "C:\\>%s", (LPSTR)commandLine);
            TextOut(hdc, 0, 0, prompt, n);
            SelectObject(hdc, old);
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

// lpCmdLine carries the program's path and arguments as they were started.
int DosWindowMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    lstrcpyn(commandLine, lpCmdLine, sizeof commandLine);
    if (hPrevInstance == 0) {
        WNDCLASS wc{};
        wc.lpfnWndProc = DosWndProc;
        wc.hInstance = hInstance;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        wc.lpszClassName = "DosWindow";
        if (!RegisterClass(&wc)) return 0;
    }
    char title[140];
    LPCSTR name = commandLine;
    for (LPCSTR p = commandLine; *p && *p != ' '; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    int n = 0;
    while (name[n] && name[n] != ' ' && name[n] != '.' && n < 8) n++;
    lstrcpyn(title, name, n + 1);
    AnsiUpper(title);
    HWND hWnd = CreateWindow("DosWindow", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 480, 200, 0,
                             0, hInstance, nullptr);
    if (hWnd == 0) return 0;
    ShowWindow(hWnd, nCmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
