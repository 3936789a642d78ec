// The generic Windows program: what a Windows executable without a builtin image runs as. Its
// window is titled with the program's description and says in its client area which program
// it stands for and that the program itself is not part of the session.
#include "apps/shared/app_class.h"
#include "win16/windows.h"

namespace {

#define ID_NOTICE 100

LRESULT GenericWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            LPCSTR notice = (LPCSTR)((const CREATESTRUCT*)lParam)->lpCreateParams;
            HWND hNotice =
                CreateWindow("STATIC", notice, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0,
                             0, 0, 0, hWnd, ID_NOTICE, GetWindowWord(hWnd, GWW_HINSTANCE), nullptr);
            return hNotice ? 0 : -1;
        }
        case WM_SIZE: {
            // The notice sits below the top third of the client area.
            int width = LOWORD(lParam), height = HIWORD(lParam);
            MoveWindow(GetDlgItem(hWnd, ID_NOTICE), 8, height / 3, width - 16, height - height / 3,
                       TRUE);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

// lpCmdLine carries the program's path and then its description as the loader read it from
// the executable's NE header.
int GenericMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (hPrevInstance == 0) {
        if (!peer::RegisterAppClass(hInstance, "GenericApp", GenericWndProc, COLOR_WINDOW))
            return 0;
    }
    char path[128];
    int n = 0;
    while (lpCmdLine[n] && lpCmdLine[n] != ' ' && n < (int)sizeof path - 1) {
        path[n] = lpCmdLine[n];
        n++;
    }
    path[n] = 0;
    LPCSTR description = lpCmdLine + n;
    while (*description == ' ') description++;
    char notice[400];
    wsprintf(notice, "%s\n%s\n\nThis program is not part of this session: only its window is here.",
             (LPSTR)description, (LPSTR)path);
    HWND hWnd = CreateWindow("GenericApp", description, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, 0, 0, hInstance, notice);
    if (hWnd == 0) return 0;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
