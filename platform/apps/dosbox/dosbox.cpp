// The DOS program window: what a DOS program (.COM, .BAT, .PIF or an MZ-only .EXE) runs as.
// It shows the program's name at a DOS prompt in a black text window until it is closed.
#include <cstring>

#include "win16/windows.h"

namespace {

#define PIF_TITLE 0x02
#define PIF_TITLE_LEN 30

thread_local char commandLine[128];

LRESULT DosWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hWnd, &client);
            FillRect((HDC)wParam, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
            return 1;
        }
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

// A PIF's title: 30 characters at its start, padded with blanks; FALSE when it has none.
BOOL ReadPifTitle(LPCSTR path, LPSTR title) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return FALSE;
    char field[PIF_TITLE_LEN + 1] = "";
    BOOL ok =
        _llseek(f, PIF_TITLE, 0) == PIF_TITLE && _lread(f, field, PIF_TITLE_LEN) == PIF_TITLE_LEN;
    _lclose(f);
    int n = ok ? PIF_TITLE_LEN : 0;
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == 0)) n--;
    field[n] = 0;
    lstrcpy(title, field);
    return n > 0;
}

// The window title: the PIF's title, or the program's name without its extension.
void MakeTitle(LPSTR title) {
    char program[128];
    int length = 0;
    while (commandLine[length] && commandLine[length] != ' ') length++;
    lstrcpyn(program, commandLine, length + 1);
    LPCSTR dot = strrchr(program, '.');
    if (dot && lstrcmpi(dot, ".PIF") == 0 && ReadPifTitle(program, title)) return;
    LPCSTR name = program;
    for (LPCSTR p = program; *p; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    int n = 0;
    while (name[n] && name[n] != '.' && n < 8) n++;
    lstrcpyn(title, name, n + 1);
    AnsiUpper(title);
}

}  // namespace

// lpCmdLine carries the program's path and arguments as they were started.
int DosWindowMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    lstrcpyn(commandLine, lpCmdLine, sizeof commandLine);
    // Every DOS window is an instance of its own, so each registers the class.
    WNDCLASS wc{};
    wc.lpfnWndProc = DosWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "DosWindow";
    if (!RegisterClass(&wc)) return 0;
    char title[PIF_TITLE_LEN + 16];
    MakeTitle(title);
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
