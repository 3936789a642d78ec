// Program Manager: the frame "Program Manager" with one window per group inside, its File and
// Window menus, and the DDE server on the frame. Closing it ends the Windows session.
#include <cstdlib>

#include "apps/progman/progman_state.h"

namespace progman {
namespace {

#define IDM_OPEN 100
#define IDM_EXIT 101
#define IDM_CASCADE 110
#define IDM_TILE 111
#define IDM_ARRANGE 112
#define WINDOW_MENU_FIXED 4  // the arrangements and a separator, before the groups
#define IDM_GROUP_FIRST 200
#define FRAME_W 600
#define FRAME_H 400

thread_local ProgmanState t_state;

HMENU MakeMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, IDM_OPEN, "&Open\tEnter");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, IDM_EXIT, "E&xit Windows...");
    HMENU window = CreatePopupMenu();
    AppendMenu(window, MF_STRING, IDM_CASCADE, "&Cascade");
    AppendMenu(window, MF_STRING, IDM_TILE, "&Tile");
    AppendMenu(window, MF_STRING, IDM_ARRANGE, "&Arrange Icons");
    AppendMenu(window, MF_SEPARATOR, 0, nullptr);
    State().window_menu = window;
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, file, "&File");
    AppendMenu(bar, MF_POPUP, State().window_menu, "&Window");
    return bar;
}

// Program Manager is the shell: leaving it ends the Windows session, once the user agrees.
void ExitWithConfirmation(HWND hWnd) {
    if (MessageBox(hWnd, "This will end your Windows session.", "Exit Windows",
                   MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
        ExitWindows(0, 0);
}

// Arrange Icons works on the group in front and keeps the new places in its file.
void ArrangeFrontGroup() {
    HWND top = GetTopWindow(State().frame);
    for (Group& g : State().groups)
        if (g.hwnd == top) {
            ArrangeItems(g);
            save_group(g);
        }
}

void Command(WPARAM id) {
    ProgmanState& st = State();
    if (id == IDM_OPEN) {
        HWND top = GetTopWindow(st.frame);
        if (top) OpenSelectedItem(top);
    } else if (id == IDM_EXIT) {
        ExitWithConfirmation(st.frame);
    } else if (id == IDM_CASCADE) {
        CascadeGroups();
    } else if (id == IDM_TILE) {
        TileGroups();
    } else if (id == IDM_ARRANGE) {
        ArrangeFrontGroup();
    } else if (id >= IDM_GROUP_FIRST && id < IDM_GROUP_FIRST + st.groups.size()) {
        ActivateGroup(st.groups[id - IDM_GROUP_FIRST].hwnd);
    }
}

void SaveGroups() {
    for (Group& g : State().groups) {
        RememberPlacement(g);
        save_group(g);
    }
}

// The frame's place from PROGMAN.INI [Settings] Window= "left top right bottom show".
struct FramePlace {
    RECT rect{CW_USEDEFAULT, 0, CW_USEDEFAULT + FRAME_W, FRAME_H};
    int show = SW_SHOWNORMAL;
};

FramePlace ReadFramePlace() {
    FramePlace place;
    char text[64];
    GetPrivateProfileString("Settings", "Window", "", text, sizeof text, "PROGMAN.INI");
    int v[5];
    char* p = text;
    for (int i = 0; i < 5; i++) {
        char* end;
        v[i] = (int)strtol(p, &end, 10);
        if (end == p) return place;
        p = end;
    }
    if (v[2] <= v[0] || v[3] <= v[1]) return place;
    place.rect = RECT{v[0], v[1], v[2], v[3]};
    place.show = v[4] == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    return place;
}

// Keeps the frame's place for the next start; a maximized frame keeps its normal place.
void SaveFramePlace(HWND hWnd) {
    if (GetPrivateProfileInt("Settings", "SaveSettings", 1, "PROGMAN.INI") == 0) return;
    if (IsIconic(hWnd)) return;
    FramePlace place = ReadFramePlace();
    BOOL zoomed = IsZoomed(hWnd);
    if (!zoomed) GetWindowRect(hWnd, &place.rect);
    if (place.rect.left == CW_USEDEFAULT) return;
    char text[64];
    wsprintf(text, "%d %d %d %d %d", place.rect.left, place.rect.top, place.rect.right,
             place.rect.bottom, zoomed ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    WritePrivateProfileString("Settings", "Window", text, "PROGMAN.INI");
}

LRESULT FrameWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DDE_INITIATE:
        case WM_DDE_EXECUTE:
        case WM_DDE_TERMINATE:
            return DdeMessage(hWnd, message, wParam, lParam);
        case WM_COMMAND:
            Command(wParam);
            return 0;
        case WM_SETFOCUS:
            if (HWND top = GetTopWindow(hWnd)) SetFocus(top);
            return 0;
        case WM_NCACTIVATE:
            // The group in front shows its caption as the frame does.
            if (HWND top = GetTopWindow(hWnd)) SendMessage(top, WM_NCACTIVATE, wParam, 0);
            break;
        case WM_CLOSE:
            ExitWithConfirmation(hWnd);
            return 0;
        case WM_ENDSESSION:
            if (wParam) {
                SaveGroups();
                SaveFramePlace(hWnd);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

BOOL RegisterFrameClass(HINSTANCE hInstance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "Progman";
    return RegisterClass(&wc);
}

// A second Program Manager only brings the first one forward.
void ShowRunningCopy() {
    HWND running = FindWindow("Progman", nullptr);
    if (running == 0) return;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    BringWindowToTop(running);
}

}  // namespace

ProgmanState& State() {
    return t_state;
}

void UpdateWindowMenu() {
    ProgmanState& st = State();
    while (GetMenuItemCount(st.window_menu) > WINDOW_MENU_FIXED)
        DeleteMenu(st.window_menu, WINDOW_MENU_FIXED, MF_BYPOSITION);
    for (size_t i = 0; i < st.groups.size() && i < 9; i++) {
        char text[64];
        wsprintf(text, "&%d %s", (int)(i + 1), (LPSTR)st.groups[i].name.c_str());
        AppendMenu(st.window_menu, MF_STRING, IDM_GROUP_FIRST + i, text);
    }
}

// The items of the start-up group (PROGMAN.INI [Settings] Startup=, "StartUp" when not set)
// run when Program Manager starts.
void RunStartupGroup() {
    char name[64];
    GetPrivateProfileString("Settings", "Startup", "StartUp", name, sizeof name, "PROGMAN.INI");
    int i = FindGroup(name);
    if (i < 0) return;
    const std::vector<Item> items = State().groups[(size_t)i].items;
    for (const Item& item : items) StartItem(State().frame, item);
}

}  // namespace progman

int ProgmanMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
    using namespace progman;
    if (hPrevInstance != 0) {
        ShowRunningCopy();
        return 0;
    }
    ProgmanState& st = State();
    st = ProgmanState{};
    st.instance = hInstance;
    if (!RegisterFrameClass(hInstance) || !RegisterGroupClass(hInstance)) return 0;
    FramePlace place = ReadFramePlace();
    const RECT& r = place.rect;
    st.frame =
        CreateWindow("Progman", "Program Manager", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r.left,
                     r.top, r.right - r.left, r.bottom - r.top, 0, MakeMenu(), hInstance, nullptr);
    if (st.frame == 0) return 0;
    st.groups = load_groups();
    for (size_t i = 0; i < st.groups.size(); i++) OpenGroupWindow((int)i);
    UpdateWindowMenu();
    // Started plainly, it comes back as it was left; a start minimized or maximized wins.
    ShowWindow(st.frame, nCmdShow == SW_SHOWNORMAL ? place.show : nCmdShow);
    UpdateWindow(st.frame);
    RunStartupGroup();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    for (Group& g : st.groups) CloseGroupWindow(g);
    st.groups.clear();
    return msg.wParam;
}
