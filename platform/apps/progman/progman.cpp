// Program Manager: a frame window with one child window per group showing its items as icons;
// a double click starts an item. It serves DDE under application and topic "PROGMAN".
#include <cstdlib>
#include <string>
#include <vector>

#include "dde_commands.h"
#include "groups.h"
#include "win16/windows.h"

namespace progman {
namespace {

#define ITEM_W 76
#define ITEM_H 64
#define GROUP_W 300
#define GROUP_H 150

// Per instance: the groups, the frame and the group that AddItem fills.
thread_local std::vector<Group> groups;
thread_local HWND hFrame;
thread_local HINSTANCE hInst;
thread_local int currentGroup = -1;

Group* GroupOf(HWND hWnd) {
    for (Group& g : groups)
        if (g.hwnd == hWnd) return &g;
    return nullptr;
}

int FindGroup(const std::string& name) {
    for (size_t i = 0; i < groups.size(); i++)
        if (lstrcmpi(groups[i].name.c_str(), name.c_str()) == 0) return (int)i;
    return -1;
}

POINT CellOrigin(int index, int clientWidth) {
    int perRow = clientWidth / ITEM_W;
    if (perRow < 1) perRow = 1;
    return POINT{(index % perRow) * ITEM_W, (index / perRow) * ITEM_H};
}

void PaintGroup(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    Group* g = GroupOf(hWnd);
    RECT client;
    GetClientRect(hWnd, &client);
    if (g) {
        SetBkMode(hdc, TRANSPARENT);
        HFONT old = (HFONT)SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
        HICON icon = LoadIcon(0, IDI_APPLICATION);
        for (size_t i = 0; i < g->items.size(); i++) {
            POINT at = CellOrigin((int)i, client.right);
            DrawIcon(hdc, at.x + (ITEM_W - 32) / 2, at.y + 4, icon);
            RECT label{at.x + 2, at.y + 40, at.x + ITEM_W - 2, at.y + ITEM_H};
            DrawText(hdc, g->items[i].name.c_str(), -1, &label,
                     DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        }
        SelectObject(hdc, old);
    }
    EndPaint(hWnd, &ps);
}

int ItemAt(HWND hWnd, POINT pt) {
    Group* g = GroupOf(hWnd);
    if (!g) return -1;
    RECT client;
    GetClientRect(hWnd, &client);
    for (size_t i = 0; i < g->items.size(); i++) {
        POINT at = CellOrigin((int)i, client.right);
        RECT cell{at.x, at.y, at.x + ITEM_W, at.y + ITEM_H};
        if (PtInRect(&cell, pt)) return (int)i;
    }
    return -1;
}

void StartItem(const Item& item) {
    if (!item.directory.empty()) {
        std::string dir = item.directory;
        if (dir.size() >= 2 && dir[1] == ':') _chdrive((dir[0] | 0x20) - 'a' + 1);
        _chdir(dir.c_str());
    }
    UINT result =
        WinExec(item.command.c_str(), item.minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    if (result < 32) {
        char text[200];
        wsprintf(text, "Cannot run program %s.", (LPSTR)item.command.c_str());
        MessageBox(hFrame, text, "Program Manager", MB_OK | MB_ICONEXCLAMATION);
    }
}

LRESULT GroupWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintGroup(hWnd);
            return 0;
        case WM_LBUTTONDBLCLK: {
            int i = ItemAt(hWnd, MAKEPOINT(lParam));
            Group* g = GroupOf(hWnd);
            if (g && i >= 0) StartItem(g->items[i]);
            return 0;
        }
        case WM_MOUSEACTIVATE:
        case WM_LBUTTONDOWN:
            BringWindowToTop(hWnd);
            break;
        case WM_CLOSE:
            ShowWindow(hWnd, SW_MINIMIZE);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND CreateGroupWindow(Group& g, int index) {
    RECT client;
    GetClientRect(hFrame, &client);
    int x = 8 + (index % 2) * (GROUP_W + 8), y = 8 + (index / 2) * (GROUP_H + 8);
    g.hwnd = CreateWindow("PMGroup", g.name.c_str(),
                          WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                              WS_MINIMIZEBOX | WS_CLIPSIBLINGS,
                          x, y, GROUP_W, GROUP_H, hFrame, (int)(index + 1), hInst, nullptr);
    return g.hwnd;
}

// --- The DDE server -------------------------------------------------------------------------

bool RunCommand(const DdeCommand& c) {
    auto arg = [&](size_t i) { return i < c.args.size() ? c.args[i] : std::string(); };
    if (lstrcmpi(c.name.c_str(), "CreateGroup") == 0) {
        if (arg(0).empty()) return false;
        int i = FindGroup(arg(0));
        if (i < 0) {
            Group g;
            g.name = arg(0);
            g.file = new_group_file(g.name, groups);
            if (!save_group(g)) return false;
            groups.push_back(g);
            i = (int)groups.size() - 1;
            CreateGroupWindow(groups[i], i);
            save_group_list(groups);
        }
        currentGroup = i;
        BringWindowToTop(groups[i].hwnd);
        return true;
    }
    if (lstrcmpi(c.name.c_str(), "ShowGroup") == 0) {
        int i = FindGroup(arg(0));
        if (i < 0) return false;
        currentGroup = i;
        int show = atoi(arg(1).c_str());
        ShowWindow(groups[i].hwnd, show == 0 ? SW_SHOWNORMAL : show);
        return true;
    }
    if (lstrcmpi(c.name.c_str(), "AddItem") == 0) {
        if (currentGroup < 0 || currentGroup >= (int)groups.size() || arg(0).empty()) return false;
        Group& g = groups[currentGroup];
        Item item;
        item.command = arg(0);
        item.name = arg(1);
        if (item.name.empty()) {
            std::string program = item.command.substr(0, item.command.find(' '));
            size_t slash = program.find_last_of("\\:");
            item.name = program.substr(slash == std::string::npos ? 0 : slash + 1);
            item.name = item.name.substr(0, item.name.find('.'));
        }
        item.icon_path = arg(2);
        item.icon_index = (WORD)atoi(arg(3).c_str());
        item.position = POINT{atoi(arg(4).c_str()), atoi(arg(5).c_str())};
        item.directory = arg(6);
        item.hot_key = (WORD)atoi(arg(7).c_str());
        item.minimized = atoi(arg(8).c_str()) != 0;
        g.items.push_back(item);
        InvalidateRect(g.hwnd, nullptr, TRUE);
        return save_group(g);
    }
    if (lstrcmpi(c.name.c_str(), "DeleteGroup") == 0) {
        int i = FindGroup(arg(0));
        if (i < 0) return false;
        DestroyWindow(groups[i].hwnd);
        _remove(groups[i].file.c_str());
        groups.erase(groups.begin() + i);
        if (currentGroup == i) currentGroup = -1;
        if (currentGroup > i) currentGroup--;
        save_group_list(groups);
        return true;
    }
    return false;
}

void OnDdeInitiate(HWND client, LPARAM lParam) {
    char app[64] = "", topic[64] = "";
    if (LOWORD(lParam)) GlobalGetAtomName(LOWORD(lParam), app, sizeof app);
    if (HIWORD(lParam)) GlobalGetAtomName(HIWORD(lParam), topic, sizeof topic);
    bool appOk = LOWORD(lParam) == 0 || lstrcmpi(app, "PROGMAN") == 0;
    bool topicOk = HIWORD(lParam) == 0 || lstrcmpi(topic, "PROGMAN") == 0;
    if (!appOk || !topicOk) return;
    ATOM aApp = GlobalAddAtom("PROGMAN"), aTopic = GlobalAddAtom("PROGMAN");
    SendMessage(client, WM_DDE_ACK, hFrame, MAKELPARAM(aApp, aTopic));
}

void OnDdeExecute(HWND client, LPARAM lParam) {
    HGLOBAL hCommands = HIWORD(lParam);
    LPCSTR text = (LPCSTR)GlobalLock(hCommands);
    bool ok = false;
    std::vector<DdeCommand> commands;
    if (text && parse_dde_commands(text, &commands)) {
        ok = true;
        for (const DdeCommand& c : commands) ok = ok && RunCommand(c);
    }
    if (text) GlobalUnlock(hCommands);
    PostMessage(client, WM_DDE_ACK, hFrame, MAKELPARAM(ok ? 0x8000 : 0, hCommands));
}

LRESULT FrameWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DDE_INITIATE:
            if (wParam != hWnd) OnDdeInitiate(wParam, lParam);
            return 0;
        case WM_DDE_EXECUTE:
            OnDdeExecute(wParam, lParam);
            return 0;
        case WM_DDE_TERMINATE:
            PostMessage(wParam, WM_DDE_TERMINATE, hWnd, 0);
            return 0;
        case WM_CLOSE:
            // Closing Program Manager, the shell, ends the Windows session.
            ExitWindows(0, 0);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

BOOL RegisterClasses(HINSTANCE hInstance) {
    WNDCLASS wc{};
    wc.lpfnWndProc = FrameWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "Progman";
    if (!RegisterClass(&wc)) return FALSE;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GroupWndProc;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "PMGroup";
    return RegisterClass(&wc);
}

}  // namespace
}  // namespace progman

int ProgmanMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
    using namespace progman;
    hInst = hInstance;
    if (hPrevInstance != 0) return 0;  // one Program Manager per session
    if (!RegisterClasses(hInstance)) return 0;
    hFrame = CreateWindow("Progman", "Program Manager", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                          640, 440, 0, 0, hInstance, nullptr);
    if (hFrame == 0) return 0;
    groups = load_groups();
    for (size_t i = 0; i < groups.size(); i++) CreateGroupWindow(groups[i], (int)i);
    ShowWindow(hFrame, nCmdShow);
    UpdateWindow(hFrame);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    groups.clear();
    return msg.wParam;
}
