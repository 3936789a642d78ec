// The demo program, written as a Windows 3.1 program: register the class, create two windows,
// run the message loop; each window paints its text and the face bitmap.
#include "apps/demo/demo.h"

#include <cstring>

#include "apps/shared/app_class.h"

namespace {

// 32 x 32 monochrome picture: '#' is ink (a 0 bit, drawn in the text colour), anything else
// paper (a 1 bit, drawn in the background colour).
const char* const kFace[32] = {
    "           ##########           ", "        ################        ",
    "      ####............####      ", "     ###................###     ",
    "    ##....................##    ", "   ##......................##   ",
    "  ##........................##  ", "  #..........................#  ",
    " ##.......###......###.......## ", " #.......#####....#####.......# ",
    " #.......#####....#####.......# ", "##.......#####....#####.......##",
    "#.........###......###.........#", "#..............................#",
    "#..............................#", "#..............................#",
    "#..............................#", "#...##....................##...#",
    "#....##..................##....#", "##....##................##....##",
    " #.....###............###.....# ", " #.......####......####.......# ",
    " ##.........########.........## ", "  #..........................#  ",
    "  ##........................##  ", "   ##......................##   ",
    "    ##....................##    ", "     ###................###     ",
    "      ####............####      ", "        ################        ",
    "           ##########           ", "                                ",
};

HBITMAP hbmFace;
// Windows still open. CreateDemoWindow counts one up once it exists, and OnDestroy counts down and
// ends the message loop at zero.
int nWindows;

HBITMAP MakeFaceBitmap(void) {
    BYTE bits[32 * 4];
    int x, y;
    // Starts with every bit set, which is paper; the loop then clears a bit for each "#".
    std::memset(bits, 0xFF, sizeof bits);
    for (y = 0; y < 32; y++)
        for (x = 0; x < 32; x++)
            if (kFace[y][x] == '#') bits[y * 4 + x / 8] &= (BYTE) ~(0x80 >> (x % 8));
    return CreateBitmap(32, 32, 1, 1, bits);
}

void PaintText(HDC hdc, HWND hwnd) {
    char szTitle[64];
    char szLine[96];
    GetWindowText(hwnd, szTitle, sizeof szTitle);
    SetBkMode(hdc, TRANSPARENT);
    // PaintBitmap has left its own text colour in the same device context, so black must be set
    // again here.
    SetTextColor(hdc, RGB(0, 0, 0));
    lstrcpy(szLine, "Hello from the demo program.");
    TextOut(hdc, 56, 14, szLine, lstrlen(szLine));
    // Fits with room to spare: at most 63 characters of title and 11 around it, in 96 bytes.
    wsprintf(szLine, "This is \"%s\".", (LPSTR)szTitle);
    TextOut(hdc, 56, 34, szLine, lstrlen(szLine));
}

void PaintBitmap(HDC hdc) {
    HDC hdcMem = CreateCompatibleDC(hdc);
    HBITMAP hbmOld;
    if (!hdcMem) return;
    hbmOld = (HBITMAP)SelectObject(hdcMem, hbmFace);
    // Copying from a monochrome bitmap gives 0 bits the target's text colour and 1 bits its
    // background colour, so the face comes out dark blue on yellow.
    SetTextColor(hdc, RGB(0, 0, 128));
    SetBkColor(hdc, RGB(255, 255, 0));
    BitBlt(hdc, 12, 12, 32, 32, hdcMem, 0, 0, SRCCOPY);
    // Takes the shared bitmap out again, so that the next paint can select it and DemoMain can
    // delete it.
    SelectObject(hdcMem, hbmOld);
    DeleteDC(hdcMem);
}

void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintBitmap(hdc);
    PaintText(hdc, hwnd);
    EndPaint(hwnd, &ps);
}

void OnDestroy(void) {
    if (--nWindows == 0) PostQuitMessage(0);
}

LRESULT DemoWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

BOOL RegisterDemoClass(HINSTANCE hInstance) {
    return peer::RegisterAppClass(hInstance, DEMO_CLASS, DemoWndProc, COLOR_WINDOW,
                                  CS_HREDRAW | CS_VREDRAW);
}

HWND CreateDemoWindow(HINSTANCE hInstance, LPCSTR lpszTitle, int x, int y, int nCmdShow) {
    HWND hwnd = CreateWindow(DEMO_CLASS, lpszTitle, WS_OVERLAPPEDWINDOW, x, y, 320, 200, 0, 0,
                             hInstance, NULL);
    if (!hwnd) return 0;
    nWindows++;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    return hwnd;
}

}  // namespace

int DemoMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    MSG msg;
    (void)lpCmdLine;
    // Under Windows 3.1 a class is shared by all instances of a program, so only the first one
    // registers it.
    if (!hPrevInstance && !RegisterDemoClass(hInstance)) return 0;
    // Must exist before the windows do, because UpdateWindow in CreateDemoWindow paints at once.
    hbmFace = MakeFaceBitmap();
    nWindows = 0;
    if (!CreateDemoWindow(hInstance, DEMO_FIRST_TITLE, 40, 40, nCmdShow) ||
        !CreateDemoWindow(hInstance, DEMO_SECOND_TITLE, 200, 160, nCmdShow)) {
        DeleteObject(hbmFace);
        return 0;
    }
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The loop ends only after the last window is destroyed, so no paint can need the bitmap any
    // more.
    DeleteObject(hbmFace);
    // WM_QUIT carries the value given to PostQuitMessage, here 0.
    return (int)msg.wParam;
}
