// The DOS program window: what a DOS program (.COM, .BAT, .PIF or an MZ-only .EXE) runs as. It
// is a DOS prompt in a black text window, with a blinking cursor, that runs the commands of
// dos_commands.h; other DOS programs are named and refused, since the session runs none.
#include <cstring>

#include "apps/dosbox/dos_commands.h"
#include "apps/shared/app_class.h"
#include "win16/windows.h"

namespace dosbox {
namespace {

#define PIF_TITLE 0x02
#define PIF_TITLE_LEN 30
#define PIF_PROGRAM 0x24
#define PIF_PROGRAM_LEN 63
#define INPUT_MAX 127

// Per window: each DOS window is a task of its own.
struct DosWindow {
    char commandLine[128];
    Screen screen;
    Prompt prompt;
    char input[INPUT_MAX + 1];
    int inputLength;
    int cellWidth;
    int cellHeight;
};
thread_local DosWindow dos;

// The first row shown: the view follows the cursor down the screen.
int FirstShownRow(HWND hWnd) {
    RECT client;
    GetClientRect(hWnd, &client);
    int rows = client.bottom / dos.cellHeight;
    if (rows < 1) rows = 1;
    return dos.screen.row >= rows ? dos.screen.row - rows + 1 : 0;
}

void PlaceCursor(HWND hWnd) {
    int col = dos.screen.col < SCREEN_COLS ? dos.screen.col : SCREEN_COLS - 1;
    int row = dos.screen.row - FirstShownRow(hWnd);
    SetCaretPos(col * dos.cellWidth, row * dos.cellHeight + dos.cellHeight - 2);
}

void ScreenChanged(HWND hWnd) {
    InvalidateRect(hWnd, nullptr, TRUE);
    if (GetFocus() == hWnd) PlaceCursor(hWnd);
}

void Paint(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    HFONT old = (HFONT)SelectObject(hdc, GetStockObject(OEM_FIXED_FONT));
    SetTextColor(hdc, RGB(192, 192, 192));
    SetBkColor(hdc, RGB(0, 0, 0));
    int first = FirstShownRow(hWnd);
    for (int row = first; row < SCREEN_ROWS; row++)
        TextOut(hdc, 0, (row - first) * dos.cellHeight, dos.screen.cells[row], SCREEN_COLS);
    SelectObject(hdc, old);
    EndPaint(hWnd, &ps);
}

void OnChar(HWND hWnd, char c) {
    switch (c) {
        case '\r':
            Write(dos.screen, "\n");
            dos.input[dos.inputLength] = 0;
            dos.inputLength = 0;
            if (RunCommand(dos.prompt, dos.screen, dos.input) == After::Exit) {
                DestroyWindow(hWnd);
                return;
            }
            WritePrompt(dos.prompt, dos.screen);
            break;
        case '\b':
            if (dos.inputLength == 0) return;
            dos.inputLength--;
            Write(dos.screen, "\b \b");
            break;
        case 0x1B:  // Esc drops the line, as DOS does: a backslash, and on the next line
            dos.inputLength = 0;
            Write(dos.screen, "\\\n");
            break;
        default: {
            if ((BYTE)c < ' ' || dos.inputLength == INPUT_MAX) return;
            dos.input[dos.inputLength++] = c;
            char echo[2] = {c, 0};
            Write(dos.screen, echo);
            break;
        }
    }
    ScreenChanged(hWnd);
}

LRESULT DosWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(hWnd, &client);
            FillRect((HDC)wParam, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
            return 1;
        }
        case WM_PAINT:
            Paint(hWnd);
            return 0;
        case WM_SETFOCUS:
            // The DOS cursor: an underline that blinks.
            CreateCaret(hWnd, 0, dos.cellWidth, 2);
            PlaceCursor(hWnd);
            ShowCaret(hWnd);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            return 0;
        case WM_CHAR:
            OnChar(hWnd, (char)wParam);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// A fixed-width text field of a PIF, without its padding; FALSE when it is empty.
BOOL ReadPifField(LPCSTR path, LONG at, int width, LPSTR out) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return FALSE;
    char field[PIF_PROGRAM_LEN + 1] = "";
    BOOL ok = _llseek(f, at, 0) == at && _lread(f, field, width) == (UINT)width;
    _lclose(f);
    int n = ok ? width : 0;
    field[n] = 0;
    n = lstrlen(field);
    while (n > 0 && field[n - 1] == ' ') n--;
    field[n] = 0;
    lstrcpy(out, field);
    return n > 0;
}

// The program of the command line ("C:\WINDOWS\DOSPRMPT.PIF"), without its arguments.
void ProgramOf(LPSTR program) {
    int length = 0;
    while (dos.commandLine[length] && dos.commandLine[length] != ' ') length++;
    lstrcpyn(program, dos.commandLine, length + 1);
}

BOOL IsPif(LPCSTR program) {
    LPCSTR dot = strrchr(program, '.');
    return dot && lstrcmpi(dot, ".PIF") == 0;
}

// The name of a program without its directory and extension, in upper case.
void BaseName(LPCSTR program, LPSTR out) {
    LPCSTR name = program;
    for (LPCSTR p = program; *p; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    int n = 0;
    while (name[n] && name[n] != '.' && n < 8) n++;
    lstrcpyn(out, name, n + 1);
    AnsiUpper(out);
}

// The window title: the PIF's title, or the program's name without its extension.
void MakeTitle(LPSTR title) {
    char program[128];
    ProgramOf(program);
    if (IsPif(program) && ReadPifField(program, PIF_TITLE, PIF_TITLE_LEN, title)) return;
    BaseName(program, title);
}

// TRUE when the window runs the command interpreter itself (COMMAND.COM, directly or by PIF).
BOOL RunsCommandInterpreter() {
    char program[128], name[16];
    ProgramOf(program);
    if (IsPif(program) && !ReadPifField(program, PIF_PROGRAM, PIF_PROGRAM_LEN, program))
        return FALSE;
    BaseName(program, name);
    return lstrcmp(name, "COMMAND") == 0;
}

// The screen as the window opens: the prompt, and for another program its command refused.
void StartScreen() {
    ClearScreen(dos.screen);
    InitPrompt(dos.prompt);
    if (!RunsCommandInterpreter()) {
        WritePrompt(dos.prompt, dos.screen);
        WriteLine(dos.screen, dos.commandLine);
        WriteLine(dos.screen, "This DOS program cannot run in this session.");
        WriteLine(dos.screen, "");
    }
    WritePrompt(dos.prompt, dos.screen);
}

void MeasureFont() {
    HDC hdc = GetDC(0);
    HFONT old = (HFONT)SelectObject(hdc, GetStockObject(OEM_FIXED_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    dos.cellWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
    dos.cellHeight = tm.tmHeight > 0 ? tm.tmHeight : 12;
}

}  // namespace
}  // namespace dosbox

// lpCmdLine carries the program's path and arguments as they were started.
int DosWindowMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    using namespace dosbox;
    lstrcpyn(dos.commandLine, lpCmdLine, sizeof dos.commandLine);
    // Every DOS window is an instance of its own, so each registers the class.
    if (!peer::RegisterAppClass(hInstance, "DosWindow", DosWndProc, -1)) return 0;
    MeasureFont();
    StartScreen();
    char title[PIF_TITLE_LEN + 16];
    MakeTitle(title);
    // As wide as 80 columns and as high as 25 rows where the screen allows.
    int width = SCREEN_COLS * dos.cellWidth + 2 * GetSystemMetrics(SM_CXFRAME);
    int height = SCREEN_ROWS * dos.cellHeight + GetSystemMetrics(SM_CYCAPTION) +
                 2 * GetSystemMetrics(SM_CYFRAME);
    if (width > GetSystemMetrics(SM_CXSCREEN)) width = GetSystemMetrics(SM_CXSCREEN);
    if (height > GetSystemMetrics(SM_CYSCREEN)) height = GetSystemMetrics(SM_CYSCREEN);
    HWND hWnd = CreateWindow("DosWindow", title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, width,
                             height, 0, 0, hInstance, nullptr);
    if (hWnd == 0) return 0;
    ShowWindow(hWnd, nCmdShow);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
