// The generic Windows program: what a Windows executable without a builtin image runs as. Its
// window is titled with the program's description and shows nothing else.
#include "win16/windows.h"

namespace {

LRESULT GenericWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

// lpCmdLine carries the program's description as the loader read it from the executable.
int GenericMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    if (hPrevInstance == 0) {
        WNDCLASS wc{};
        wc.lpfnWndProc = GenericWndProc;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "GenericApp";
        if (!RegisterClass(&wc)) return 0;
    }
    HWND hWnd = CreateWindow("GenericApp", lpCmdLine, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, 0, 0, hInstance, nullptr);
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
