// Program Manager's group windows: the items as 32 x 32 icons with their titles below, a click
// selects one, a double click or Enter starts it.
#include <cstring>

#include "apps/progman/item_icons.h"
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

#define CELL_W 75
#define CELL_H 60
#define FIRST_X 16
#define FIRST_Y 8
#define ICON_SIZE 32
#define LABEL_W 72
#define LABEL_GAP 2
#define GROUP_W 420
#define GROUP_H 200
#define CASCADE 24

Group* GroupOf(HWND hWnd) {
    for (Group& g : State().groups)
        if (g.hwnd == hWnd) return &g;
    return nullptr;
}

// The title under the icon: centred, broken into lines as wide as a cell.
RECT LabelRect(HDC hdc, const Item& item) {
    int centre = item.position.x + ICON_SIZE / 2;
    RECT r{centre - LABEL_W / 2, 0, centre + LABEL_W / 2, 0};
    DrawText(hdc, item.name.c_str(), -1, &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    int width = r.right - r.left, height = r.bottom - r.top;
    int top = item.position.y + ICON_SIZE + LABEL_GAP;
    return RECT{centre - width / 2 - 1, top, centre + width - width / 2 + 1, top + height};
}

HFONT SelectTitleFont(HDC hdc) {
    return (HFONT)SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
}

void PaintItem(HDC hdc, const Group& g, size_t i, BOOL active) {
    const Item& item = g.items[i];
    DrawIcon(hdc, item.position.x, item.position.y, g.icons[i]);
    RECT label = LabelRect(hdc, item);
    BOOL highlighted = active && (int)i == g.selected;
    if (highlighted) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(hdc, &label, brush);
        DeleteObject(brush);
    }
    SetTextColor(hdc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawText(hdc, item.name.c_str(), -1, &label, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

void PaintGroup(HWND hWnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    Group* g = GroupOf(hWnd);
    if (g) {
        SetBkMode(hdc, TRANSPARENT);
        HFONT old = SelectTitleFont(hdc);
        BOOL active = GetTopWindow(State().frame) == hWnd;
        for (size_t i = 0; i < g->items.size(); i++) PaintItem(hdc, *g, i, active);
        SelectObject(hdc, old);
    }
    EndPaint(hWnd, &ps);
}

int ItemAt(HWND hWnd, POINT pt) {
    Group* g = GroupOf(hWnd);
    if (!g) return -1;
    HDC hdc = GetDC(hWnd);
    HFONT old = SelectTitleFont(hdc);
    int found = -1;
    for (size_t i = 0; i < g->items.size() && found < 0; i++) {
        const Item& item = g->items[i];
        RECT icon{item.position.x, item.position.y, item.position.x + ICON_SIZE,
                  item.position.y + ICON_SIZE};
        RECT label = LabelRect(hdc, item);
        if (PtInRect(&icon, pt) || PtInRect(&label, pt)) found = (int)i;
    }
    SelectObject(hdc, old);
    ReleaseDC(hWnd, hdc);
    return found;
}

// The next free cell in reading order, for an item added without a place.
POINT NextCell(HWND hWnd, size_t index) {
    RECT client;
    GetClientRect(hWnd, &client);
    int columns = (client.right - FIRST_X) / CELL_W;
    if (columns < 1) columns = 1;
    return POINT{FIRST_X + (int)(index % columns) * CELL_W,
                 FIRST_Y + (int)(index / columns) * CELL_H};
}

// The item nearest to the selected one in the direction of an arrow key: along the row for
// Left and Right, the closest column in the rows above or below for Up and Down.
int ItemInDirection(const Group& g, WPARAM key) {
    if (g.items.empty()) return -1;
    if (g.selected < 0) return 0;
    const POINT from = g.items[(size_t)g.selected].position;
    int best = -1;
    long bestDistance = 0;
    for (size_t i = 0; i < g.items.size(); i++) {
        const POINT at = g.items[i].position;
        long dx = at.x - from.x, dy = at.y - from.y;
        BOOL ahead = key == VK_RIGHT  ? dy == 0 && dx > 0
                     : key == VK_LEFT ? dy == 0 && dx < 0
                     : key == VK_DOWN ? dy > 0
                     : key == VK_UP   ? dy < 0
                                      : FALSE;
        if (!ahead) continue;
        long distance = dx * dx + 4 * dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = (int)i;
            bestDistance = distance;
        }
    }
    return best;
}

void MoveSelection(HWND hWnd, WPARAM key) {
    Group* g = GroupOf(hWnd);
    if (!g) return;
    int next = ItemInDirection(*g, key);
    if (next < 0 || next == g->selected) return;
    g->selected = next;
    InvalidateRect(hWnd, nullptr, TRUE);
}

void Select(HWND hWnd, POINT pt) {
    ActivateGroup(hWnd);
    Group* g = GroupOf(hWnd);
    if (!g) return;
    g->selected = ItemAt(hWnd, pt);
    InvalidateRect(hWnd, nullptr, TRUE);
}

void Open(HWND hWnd, POINT pt) {
    Group* g = GroupOf(hWnd);
    int i = ItemAt(hWnd, pt);
    if (g && i >= 0) StartItem(hWnd, g->items[(size_t)i]);
}

LRESULT GroupWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintGroup(hWnd);
            return 0;
        case WM_LBUTTONDOWN:
            Select(hWnd, MAKEPOINT(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            Open(hWnd, MAKEPOINT(lParam));
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN)
                OpenSelectedItem(hWnd);
            else
                MoveSelection(hWnd, wParam);
            return 0;
        case WM_NCLBUTTONDOWN:
            ActivateGroup(hWnd);
            break;
        case WM_MOVE:
        case WM_SIZE:
            if (Group* g = GroupOf(hWnd)) RememberPlacement(*g);
            break;
        case WM_CLOSE:
            // A group is not closed, only made an icon.
            ShowWindow(hWnd, SW_MINIMIZE);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

BOOL RegisterGroupClass(HINSTANCE hInstance) {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = GroupWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "PMGroup";
    return RegisterClass(&wc);
}

void StartItem(HWND hWnd, const Item& item) {
    if (!item.directory.empty()) {
        const char* dir = item.directory.c_str();
        if (item.directory.size() >= 2 && dir[1] == ':') _chdrive((dir[0] | 0x20) - 'a' + 1);
        _chdir(dir);
    }
    UINT result =
        WinExec(item.command.c_str(), item.minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    if (result < 32) {
        char text[200];
        wsprintf(text, "Cannot run the program %s.", (LPSTR)item.command.c_str());
        MessageBox(hWnd, text, "Program Manager", MB_OK | MB_ICONEXCLAMATION);
    }
}

void ActivateGroup(HWND hGroup) {
    ProgmanState& st = State();
    HWND previous = GetTopWindow(st.frame);
    if (IsIconic(hGroup)) ShowWindow(hGroup, SW_RESTORE);
    BringWindowToTop(hGroup);
    BOOL frameActive = GetActiveWindow() == st.frame;
    // Focus only inside an active frame: a DDE client keeps its own activation.
    if (frameActive) SetFocus(hGroup);
    if (previous == hGroup) return;
    if (previous) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        InvalidateRect(previous, nullptr, TRUE);
    }
    SendMessage(hGroup, WM_NCACTIVATE, frameActive, 0);
    InvalidateRect(hGroup, nullptr, TRUE);
}

void OpenSelectedItem(HWND hGroup) {
    Group* g = GroupOf(hGroup);
    if (g && g->selected >= 0 && g->selected < (int)g->items.size())
        StartItem(hGroup, g->items[(size_t)g->selected]);
}

int FindGroup(const std::string& name) {
    const std::vector<Group>& groups = State().groups;
    for (size_t i = 0; i < groups.size(); i++)
        if (lstrcmpi(groups[i].name.c_str(), name.c_str()) == 0) return (int)i;
    return -1;
}

HWND OpenGroupWindow(int index) {
    ProgmanState& st = State();
    Group& g = st.groups[(size_t)index];
    RECT r = g.normal;
    if (IsRectEmpty(&r)) {
        int step = (index % 8) * CASCADE;
        r = RECT{8 + step, 8 + step, 8 + step + GROUP_W, 8 + step + GROUP_H};
    }
    g.hwnd = CreateWindow("PMGroup", g.name.c_str(),
                          WS_CHILD | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                              WS_MAXIMIZEBOX | WS_CLIPSIBLINGS,
                          r.left, r.top, r.right - r.left, r.bottom - r.top, st.frame,
                          (HMENU)(index + 1), st.instance, nullptr);
    if (g.hwnd == 0) return 0;
    g.icons.clear();
    for (const Item& item : g.items) g.icons.push_back(CreateItemIcon(item));
    g.selected = g.items.empty() ? -1 : 0;
    ShowWindow(g.hwnd, g.show == SW_SHOWMINIMIZED ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
    // A new child goes below its siblings; the group opened last is the one in front.
    BringWindowToTop(g.hwnd);
    return g.hwnd;
}

void CloseGroupWindow(Group& group) {
    DestroyWindow(group.hwnd);
    group.hwnd = 0;
    for (HICON icon : group.icons) DestroyIcon(icon);
    group.icons.clear();
}

void AddItemToGroup(Group& group, Item item) {
    if (item.and_plane.empty()) DrawDefaultPicture(&item);
    if (item.position.x < 0 || item.position.y < 0)
        item.position = NextCell(group.hwnd, group.items.size());
    group.icons.push_back(CreateItemIcon(item));
    group.items.push_back(std::move(item));
    group.selected = (int)group.items.size() - 1;
    InvalidateRect(group.hwnd, nullptr, TRUE);
}

void ArrangeItems(Group& group) {
    for (size_t i = 0; i < group.items.size(); i++)
        group.items[i].position = NextCell(group.hwnd, i);
    InvalidateRect(group.hwnd, nullptr, TRUE);
}

void RememberPlacement(Group& group) {
    if (group.hwnd == 0) return;
    if (IsIconic(group.hwnd)) {
        group.show = SW_SHOWMINIMIZED;
        return;
    }
    group.show = SW_SHOWNORMAL;
    RECT r;
    GetWindowRect(group.hwnd, &r);
    MapWindowPoints(0, State().frame, (LPPOINT)&r, 2);
    group.normal = r;
}

}  // namespace progman
