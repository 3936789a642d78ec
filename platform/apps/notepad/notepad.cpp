// Notepad: one text file in a multi-line edit control, with a File menu to save it.
#include "win16/windows.h"

namespace {

#define IDM_SAVE 1
#define IDM_EXIT 2
#define ID_EDIT 100
#define MAX_TEXT 32000

// Per instance, as each Notepad had its own data segment.
thread_local char filePath[128];
thread_local HWND hEdit;
thread_local HINSTANCE hInst;

LPCSTR FileNameOf(LPCSTR path) {
    LPCSTR name = path;
    for (LPCSTR p = path; *p; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    return name;
}

void SetTitle(HWND hWnd) {
    char title[160];
    char name[16];
    lstrcpyn(name, filePath[0] ? FileNameOf(filePath) : "(Untitled)", sizeof name);
    if (filePath[0]) AnsiUpper(name);
    wsprintf(title, "Notepad - %s", (LPSTR)name);
    SetWindowText(hWnd, title);
}

// Reads the file into the edit control; FALSE when it cannot be read.
BOOL LoadFile(LPCSTR path) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return FALSE;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, MAX_TEXT + 1);
    LPSTR text = (LPSTR)GlobalLock(h);
    if (text == nullptr) {
        GlobalFree(h);
        _lclose(f);
        return FALSE;
    }
    UINT n = _lread(f, text, MAX_TEXT);
    _lclose(f);
    if (n == (UINT)HFILE_ERROR) n = 0;
    text[n] = 0;
    SetWindowText(hEdit, text);
    GlobalUnlock(h);
    GlobalFree(h);
    return TRUE;
}

BOOL SaveFile(HWND hWnd) {
    if (filePath[0] == 0) return FALSE;
    int length = GetWindowTextLength(hEdit);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    LPSTR text = (LPSTR)GlobalLock(h);
    if (text == nullptr) {
        GlobalFree(h);
        MessageBox(hWnd, "Not enough memory to save the file.", "Notepad",
                   MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    GetWindowText(hEdit, text, length + 1);
    HFILE f = OpenReplacement(filePath);
    BOOL ok = f != HFILE_ERROR && _hwrite(f, text, length) == length;
    if (f != HFILE_ERROR) ok = ok ? CommitReplacement(f) : (AbandonReplacement(f), FALSE);
    GlobalUnlock(h);
    GlobalFree(h);
    if (ok)
        SendMessage(hEdit, EM_SETMODIFY, FALSE, 0);
    else
        MessageBox(hWnd, "Cannot save the file.", "Notepad", MB_OK | MB_ICONEXCLAMATION);
    return ok;
}

// TRUE when the window may close: unsaved changes are saved or dropped as the user says.
BOOL QuerySave(HWND hWnd) {
    if (!SendMessage(hEdit, EM_GETMODIFY, 0, 0)) return TRUE;
    char question[180];
    wsprintf(question, "The text in the %s file has changed.\n\nDo you want to save the changes?",
             (LPSTR)(filePath[0] ? FileNameOf(filePath) : "(Untitled)"));
    switch (MessageBox(hWnd, question, "Notepad", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return SaveFile(hWnd);
        case IDNO:
            return TRUE;
        default:
            return FALSE;
    }
}

// A file that is not there: Yes keeps its name for a new file, No leaves Notepad untitled,
// Cancel ends it (FALSE).
BOOL AskToCreate(HWND hWnd) {
    char name[16], question[200];
    lstrcpyn(name, FileNameOf(filePath), sizeof name);
    AnsiUpper(name);
    wsprintf(question, "Cannot find the %s file.\n\nDo you want to create a new file?",
             (LPSTR)name);
    switch (MessageBox(hWnd, question, "Notepad", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            return TRUE;
        case IDNO:
            filePath[0] = 0;
            SetTitle(hWnd);
            return TRUE;
        default:
            return FALSE;
    }
}

HMENU MakeMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, IDM_SAVE, "&Save");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, IDM_EXIT, "E&xit");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    return bar;
}

LRESULT NotepadWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            hEdit = CreateWindow("EDIT", "",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                     ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_LEFT,
                                 0, 0, 0, 0, hWnd, ID_EDIT, hInst, nullptr);
            if (hEdit == 0) return -1;
            SendMessage(hEdit, EM_LIMITTEXT, MAX_TEXT, 0);
            return 0;
        case WM_SIZE:
            MoveWindow(hEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(hEdit);
            return 0;
        case WM_COMMAND:
            // Menu commands only; the edit control's notifications carry its window.
            if (LOWORD(lParam) != 0) return 0;
            if (wParam == IDM_SAVE) SaveFile(hWnd);
            if (wParam == IDM_EXIT) PostMessage(hWnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            if (QuerySave(hWnd)) DestroyWindow(hWnd);
            return 0;
        case WM_QUERYENDSESSION:
            return QuerySave(hWnd);
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

int NotepadMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    hInst = hInstance;
    // The class belongs to the module: the first instance registers it for all of them.
    if (hPrevInstance == 0) {
        WNDCLASS wc{};
        wc.lpfnWndProc = NotepadWndProc;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = "Notepad";
        if (!RegisterClass(&wc)) return 0;
    }
    while (*lpCmdLine == ' ') lpCmdLine++;
    lstrcpyn(filePath, lpCmdLine, sizeof filePath);
    HWND hWnd = CreateWindow("Notepad", "Notepad", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, 0, MakeMenu(), hInstance, nullptr);
    if (hWnd == 0) return 0;
    BOOL loaded = filePath[0] == 0 || LoadFile(filePath);
    SetTitle(hWnd);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    if (!loaded && !AskToCreate(hWnd)) DestroyWindow(hWnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
