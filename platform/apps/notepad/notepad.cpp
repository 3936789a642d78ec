// Notepad: one text file in a multi-line edit control, with the File, Edit and Search menus
// of Windows 3.1's Notepad (printing and help are not part of the session and stay greyed).
#include "apps/notepad/find.h"
#include "apps/notepad/notepad_file.h"
#include "apps/notepad/notepad_ids.h"
#include "apps/notepad/notepad_state.h"
#include "apps/notepad/time_date.h"
#include "apps/shared/about_box.h"
#include "apps/shared/app_class.h"

namespace notepad {

namespace {
thread_local NotepadState state;
}  // namespace

NotepadState& np() {
    return state;
}

#define ID_EDIT 100

HWND CreateEditControl(HWND hWnd, BOOL wordWrap) {
    DWORD style =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT | ES_NOHIDESEL;
    if (!wordWrap) style |= WS_HSCROLL | ES_AUTOHSCROLL;
    RECT rc;
    GetClientRect(hWnd, &rc);
    HWND hEdit = CreateWindow("EDIT", "", style, 0, 0, rc.right, rc.bottom, hWnd, ID_EDIT,
                              np().hInst, nullptr);
    if (hEdit) SendMessage(hEdit, EM_LIMITTEXT, 0, 0);
    return hEdit;
}

namespace {

// Word Wrap: the edit control is made anew with or without sideways scrolling; the text, the
// selection and the modified flag go over to it.
void ToggleWordWrap() {
    int length = GetWindowTextLength(np().hEdit);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    LPSTR text = (LPSTR)GlobalLock(h);
    if (text == nullptr) {
        GlobalFree(h);
        MessageBox(np().hWnd, "Not enough memory.", "Notepad", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    HWND hNew = CreateEditControl(np().hWnd, !np().wordWrap);
    if (hNew == 0) {
        GlobalUnlock(h);
        GlobalFree(h);
        return;
    }
    GetWindowText(np().hEdit, text, length + 1);
    DWORD sel = (DWORD)SendMessage(np().hEdit, EM_GETSEL, 0, 0);
    BOOL modified = (BOOL)SendMessage(np().hEdit, EM_GETMODIFY, 0, 0);
    DestroyWindow(np().hEdit);
    np().hEdit = hNew;
    np().wordWrap = !np().wordWrap;
    SetWindowText(hNew, text);
    GlobalUnlock(h);
    GlobalFree(h);
    SendMessage(hNew, EM_SETSEL, 0, MAKELPARAM(LOWORD(sel), HIWORD(sel)));
    SendMessage(hNew, EM_SETMODIFY, modified, 0);
    CheckMenuItem(GetMenu(np().hWnd), IDM_WORDWRAP, np().wordWrap ? MF_CHECKED : MF_UNCHECKED);
    SetFocus(hNew);
}

void InsertTimeDate() {
    char stamp[40];
    CurrentTimeDate(stamp);
    SendMessage(np().hEdit, EM_REPLACESEL, 0, (LPARAM)(LPSTR)stamp);
}

void SelectAll() {
    SendMessage(np().hEdit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// The Edit menu follows the edit control: what can be undone, cut, copied and pasted.
void UpdateMenus(HMENU menu) {
    DWORD sel = (DWORD)SendMessage(np().hEdit, EM_GETSEL, 0, 0);
    UINT selection = LOWORD(sel) != HIWORD(sel) ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(menu, IDM_UNDO,
                   SendMessage(np().hEdit, EM_CANUNDO, 0, 0) ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, IDM_CUT, selection);
    EnableMenuItem(menu, IDM_COPY, selection);
    EnableMenuItem(menu, IDM_DELETE, selection);
    EnableMenuItem(menu, IDM_PASTE, IsClipboardFormatAvailable(CF_TEXT) ? MF_ENABLED : MF_GRAYED);
    CheckMenuItem(menu, IDM_WORDWRAP, np().wordWrap ? MF_CHECKED : MF_UNCHECKED);
}

void OnCommand(HWND hWnd, WPARAM id) {
    switch (id) {
        case IDM_NEW:
            if (QuerySave()) NewDocument();
            return;
        case IDM_ABOUT:
            peer::ShowAbout(np().hInst, hWnd, "Notepad");
            return;
        case IDM_OPEN:
            OpenDocument();
            return;
        case IDM_SAVE:
            SaveDocument();
            return;
        case IDM_SAVEAS:
            SaveDocumentAs();
            return;
        case IDM_EXIT:
            PostMessage(hWnd, WM_CLOSE, 0, 0);
            return;
        case IDM_UNDO:
            SendMessage(np().hEdit, WM_UNDO, 0, 0);
            return;
        case IDM_CUT:
            SendMessage(np().hEdit, WM_CUT, 0, 0);
            return;
        case IDM_COPY:
            SendMessage(np().hEdit, WM_COPY, 0, 0);
            return;
        case IDM_PASTE:
            SendMessage(np().hEdit, WM_PASTE, 0, 0);
            return;
        case IDM_DELETE:
            SendMessage(np().hEdit, WM_CLEAR, 0, 0);
            return;
        case IDM_SELECTALL:
            SelectAll();
            return;
        case IDM_TIMEDATE:
            InsertTimeDate();
            return;
        case IDM_WORDWRAP:
            ToggleWordWrap();
            return;
        case IDM_FIND:
            ShowFindDialog();
            return;
        case IDM_FINDNEXT:
            FindNext();
            return;
    }
}

LRESULT NotepadWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            np().hWnd = hWnd;
            np().hEdit = CreateEditControl(hWnd, FALSE);
            return np().hEdit ? 0 : -1;
        case WM_SIZE:
            MoveWindow(np().hEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(np().hEdit);
            return 0;
        case WM_INITMENUPOPUP:
            UpdateMenus(GetMenu(hWnd));
            return 0;
        case WM_COMMAND:
            // Menu commands and accelerators; the edit control's notifications carry its window.
            if (LOWORD(lParam) == 0) OnCommand(hWnd, wParam);
            return 0;
        case WM_CLOSE:
            if (QuerySave()) DestroyWindow(hWnd);
            return 0;
        case WM_QUERYENDSESSION:
            return QuerySave();
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

// A file that is not there: Yes keeps its name for a new file, No leaves Notepad untitled,
// Cancel ends it (FALSE).
BOOL AskToCreate(LPCSTR path) {
    char name[16], question[200];
    lstrcpyn(name, FileNameOf(path), sizeof name);
    AnsiUpper(name);
    wsprintf(question, "Cannot find the %s file.\n\nDo you want to create a new file?",
             (LPSTR)name);
    switch (MessageBox(np().hWnd, question, "Notepad", MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            lstrcpyn(np().filePath, path, sizeof np().filePath);
            AnsiUpper(np().filePath);
            SetTitle();
            return TRUE;
        case IDNO:
            return TRUE;
        default:
            return FALSE;
    }
}

// Opens the file named on the command line; FALSE when Notepad should end.
BOOL OpenCommandLineFile(LPCSTR path) {
    if (*path == 0) return TRUE;
    switch (LoadDocument(path)) {
        case LoadResult::Loaded:
            return TRUE;
        case LoadResult::NotFound:
            return AskToCreate(path);
        case LoadResult::TooLarge:
            ReportTooLarge(path);
            return TRUE;
    }
    return TRUE;
}

}  // namespace
}  // namespace notepad

int NotepadMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    using namespace notepad;
    np().hInst = hInstance;
    // The class belongs to the module: the first instance registers it for all of them.
    if (hPrevInstance == 0) {
        if (!peer::RegisterAppClass(hInstance, "Notepad", NotepadWndProc, COLOR_WINDOW)) return 0;
    }
    while (*lpCmdLine == ' ') lpCmdLine++;
    char path[NOTEPAD_PATH];
    lstrcpyn(path, lpCmdLine, sizeof path);
    // The edit control fills the client area: the window never paints over it (nor over its
    // scroll bars when Word Wrap makes it anew).
    HWND hWnd =
        CreateWindow("Notepad", "Notepad", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, 0,
                     CW_USEDEFAULT, 0, 0, LoadMenu(hInstance, "NOTEPAD"), hInstance, nullptr);
    if (hWnd == 0) return 0;
    HACCEL hAccel = LoadAccelerators(hInstance, "NOTEPAD");
    SetTitle();
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);
    if (!OpenCommandLineFile(path)) DestroyWindow(hWnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (FindDialogMessage(&msg)) continue;
        if (TranslateAccelerator(hWnd, hAccel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}
