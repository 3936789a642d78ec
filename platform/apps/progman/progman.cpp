// Program Manager: the frame "Program Manager" with one window per group inside, its File,
// Options, Window and Help menus, and the DDE server on the frame. Closing it ends the session.
#include <cstdlib>

#include "apps/progman/item_dialogs.h"
#include "apps/progman/progman_ids.h"
#include "apps/progman/progman_state.h"
#include "apps/shared/about_box.h"
#include "apps/shared/app_class.h"

namespace progman {
namespace {

#define WINDOW_MENU_FIXED 3  // the arrangements, before the groups
#define FILE_MENU 0
#define OPTIONS_MENU 1
#define WINDOW_MENU 2
#define FRAME_W 600
#define FRAME_H 400

thread_local ProgmanState t_state;

HMENU MakeMenu() {
    HMENU bar = LoadMenu(State().instance, "PROGMAN");
    State().window_menu = GetSubMenu(bar, WINDOW_MENU);
    return bar;
}

// Program Manager is the shell: leaving it ends the Windows session, once the user agrees.
void ExitWithConfirmation(HWND hWnd) {
    if (MessageBox(hWnd, "This will end your Windows session.", "Exit Windows",
                   MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
        ExitWindows(0, 0);
}

// Arrange Icons works on the items of the group in front and keeps their new places in its
// file; with a group icon in front, it lines up the group icons.
void ArrangeFrontGroup() {
    Group* g = ActiveGroup();
    if (g && IsIconic(g->hwnd))
        ArrangeGroupIcons();
    else if (g)
        ChangeGroup(State().frame, *g, ArrangeItems);
}

// Ctrl+F6 and Ctrl+Tab: the group at the back comes to the front, so that repeating the key
// visits every group in turn.
void NextGroup() {
    HWND top = GetTopWindow(State().frame);
    HWND last = top;
    for (HWND h = top; h; h = GetWindow(h, GW_HWNDNEXT)) last = h;
    if (last && last != top) ActivateGroup(last, OpenIcon::No);
}

// More Windows...: any group, also those the Window menu has no room for.
void SelectGroupWindow(HWND hWnd) {
    ProgmanState& st = State();
    Group* active = ActiveGroup();
    int chosen = ChooseGroupWindow(hWnd, active ? (int)(active - st.groups.data()) : 0);
    if (chosen >= 0) ActivateGroup(st.groups[(size_t)chosen].hwnd);
}

void Command(HWND hWnd, WPARAM id) {
    ProgmanState& st = State();
    if (ForwardToMaximizedGroup(id)) return;
    switch (id) {
        case IDM_EXIT:
            ExitWithConfirmation(st.frame);
            return;
        case IDM_AUTOARRANGE:
        case IDM_MINONRUN:
        case IDM_SAVESETTINGS:
            ToggleOption(id);
            return;
        case IDM_CASCADE:
            CascadeGroups();
            return;
        case IDM_TILE:
            TileGroups();
            return;
        case IDM_ARRANGE:
            ArrangeFrontGroup();
            return;
        case IDM_NEXTGROUP:
            NextGroup();
            return;
        case IDM_MORE_WINDOWS:
            SelectGroupWindow(hWnd);
            return;
        case IDM_ABOUT:
            peer::ShowAbout(State().instance, hWnd, "Program Manager");
            return;
    }
    if (id >= IDM_GROUP_FIRST && id < IDM_GROUP_FIRST + st.groups.size())
        ActivateGroup(st.groups[id - IDM_GROUP_FIRST].hwnd);
    else
        FileCommand(hWnd, id);
}

// The places of the group windows go into their files only when Save Settings on Exit is on.
void SaveGroupPlaces() {
    for (Group& g : State().groups) {
        RememberPlacement(g);
        ChangeGroupQuietly(g, [](Group&) {});
    }
}

// An item's shortcut key starts it while Program Manager has the keyboard.
bool StartItemByHotKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    BYTE modifiers = (GetKeyState(VK_SHIFT) < 0 ? 0x01 : 0) |
                     (GetKeyState(VK_CONTROL) < 0 ? 0x02 : 0) |
                     (GetKeyState(VK_MENU) < 0 ? 0x04 : 0);
    if (modifiers == 0) return false;
    WORD key = WORD(msg.wParam | (modifiers << 8));
    for (const Group& g : State().groups)
        for (const Item& item : g.items())
            if (item.hot_key == key) {
                StartItem(State().frame, item);
                return true;
            }
    return false;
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
            Command(hWnd, wParam);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hWnd, &ps);
            PaintGroupIconTitles(hdc);
            EndPaint(hWnd, &ps);
            return 0;
        }
        case WM_INITMENUPOPUP:
            if (HIWORD(lParam)) return 0;  // the system menu
            if (LOWORD(lParam) == FrameMenuPosition(FILE_MENU)) UpdateFileMenu((HMENU)wParam);
            if (LOWORD(lParam) == FrameMenuPosition(OPTIONS_MENU)) CheckOptions(GetMenu(hWnd));
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) RefitMaximizedGroups();
            break;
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
            if (wParam && State().options.save_settings) {
                SaveGroupPlaces();
                SaveFramePlace(hWnd);
            }
            return 0;
        case WM_DESTROY:
            ForgetMaximizedGroup();
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

BOOL RegisterFrameClass(HINSTANCE hInstance) {
    return peer::RegisterAppClass(hInstance, "Progman", FrameWndProc, COLOR_APPWORKSPACE);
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
    if (st.frame == 0) return;
    while (GetMenuItemCount(st.window_menu) > WINDOW_MENU_FIXED)
        DeleteMenu(st.window_menu, WINDOW_MENU_FIXED, MF_BYPOSITION);
    if (!st.groups.empty()) AppendMenu(st.window_menu, MF_SEPARATOR, 0, nullptr);
    Group* active = ActiveGroup();
    for (size_t i = 0; i < st.groups.size() && i < 9; i++) {
        char text[64];
        wsprintf(text, "&%d %s", (int)(i + 1), (LPSTR)st.groups[i].name.c_str());
        UINT check = active == &st.groups[i] ? MF_CHECKED : MF_UNCHECKED;
        AppendMenu(st.window_menu, MF_STRING | check, IDM_GROUP_FIRST + i, text);
    }
    if (st.groups.size() > 9)
        AppendMenu(st.window_menu, MF_STRING, IDM_MORE_WINDOWS, "&More Windows...");
    ShowMaximizedGroup();
}

// The items of the start-up group (PROGMAN.INI [Settings] Startup=, "StartUp" when not set)
// run when Program Manager starts.
void RunStartupGroup() {
    char name[64];
    GetPrivateProfileString("Settings", "Startup", "StartUp", name, sizeof name, "PROGMAN.INI");
    int i = FindGroup(name);
    if (i < 0) return;
    const std::vector<Item> items = State().groups[(size_t)i].items();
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
    st.options = ReadOptions();
    st.accelerators = LoadAccelerators(hInstance, "PROGMAN");
    if (!RegisterFrameClass(hInstance) || !RegisterGroupClass(hInstance)) return 0;
    FramePlace place = ReadFramePlace();
    const RECT& r = place.rect;
    st.frame =
        CreateWindow("Progman", FRAME_TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, r.left, r.top,
                     r.right - r.left, r.bottom - r.top, 0, MakeMenu(), hInstance, nullptr);
    if (st.frame == 0) return 0;
    st.groups = load_groups();
    st.opening_groups = true;
    for (size_t i = 0; i < st.groups.size(); i++) OpenGroupWindow((int)i);
    ShowMaximizedAtStart();
    st.opening_groups = false;
    st.active_group = GetTopWindow(st.frame);
    UpdateWindowMenu();
    CheckOptions(GetMenu(st.frame));
    // Started plainly, it comes back as it was left; a start minimized or maximized wins.
    ShowWindow(st.frame, nCmdShow == SW_SHOWNORMAL ? place.show : nCmdShow);
    UpdateWindow(st.frame);
    RunStartupGroup();
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        if (StartItemByHotKey(msg)) continue;
        if (TranslateAccelerator(st.frame, st.accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    for (Group& g : st.groups) CloseGroupWindow(g);
    st.groups.clear();
    return msg.wParam;
}
