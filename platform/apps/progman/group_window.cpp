// Program Manager's group windows: the items as 32 x 32 icons with their titles below, a click
// selects one, a double click or Enter starts it; the window scrolls when they do not fit.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "apps/progman/item_icons.h"
#include "apps/progman/progman_ids.h"
#include "apps/progman/progman_state.h"
#include "apps/shared/app_class.h"

namespace progman {
namespace {

#define CELL_W GetSystemMetrics(SM_CXICONSPACING)  // WIN.INI [desktop] IconSpacing=
#define CELL_H 60
#define FIRST_X 16
#define FIRST_Y 8
#define ICON_SIZE 32
#define LABEL_W (CELL_W - 3)
#define LABEL_GAP 2
#define GROUP_W 420
#define GROUP_H 200
#define CASCADE 24
#define SCROLL_LINE 8

// The title under the icon: centred, broken into lines as wide as a cell.
RECT LabelRect(HDC hdc, const Item& item) {
    int centre = item.position.x + ICON_SIZE / 2;
    RECT r{centre - LABEL_W / 2, 0, centre + LABEL_W / 2, 0};
    DrawText(hdc, item.name.c_str(), -1, &r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    int width = r.right - r.left, height = r.bottom - r.top;
    int top = item.position.y + PictureHeight(item) + LABEL_GAP;
    return RECT{centre - width / 2 - 1, top, centre + width - width / 2 + 1, top + height};
}

HFONT SelectTitleFont(HDC hdc) {
    return (HFONT)SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
}

// Whether any of the item's cell can show inside `clip` (the paint's clip box): the column of
// its title and below its top. Items of a group with many items mostly cannot.
bool MayShow(const Item& item, const RECT& clip) {
    int centre = item.position.x + ICON_SIZE / 2;
    return centre - LABEL_W / 2 - 1 < clip.right && centre + LABEL_W / 2 + 1 > clip.left &&
           item.position.y < clip.bottom;
}

// Items get their icons when they are first painted.
HICON ItemIcon(Group& g, size_t i) {
    if (g.icons.size() < g.items().size()) g.icons.resize(g.items().size(), 0);
    if (!g.icons[i]) g.icons[i] = ShareItemIcon(g.items()[i]);
    return g.icons[i];
}

void PaintItem(HDC hdc, Group& g, size_t i, BOOL active, const RECT& clip) {
    const Item& item = g.items()[i];
    if (!MayShow(item, clip)) return;
    RECT label = LabelRect(hdc, item);
    RECT picture{item.position.x, item.position.y, item.position.x + ICON_SIZE,
                 item.position.y + PictureHeight(item)};
    RECT cell;
    UnionRect(&cell, &picture, &label);
    if (!RectVisible(hdc, &cell)) return;
    DrawIcon(hdc, item.position.x, item.position.y, ItemIcon(g, i));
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
        SetWindowOrg(hdc, g->scroll.x, g->scroll.y);
        HFONT old = SelectTitleFont(hdc);
        BOOL active = GetTopWindow(State().frame) == hWnd;
        RECT clip;
        GetClipBox(hdc, &clip);
        for (size_t i = 0; i < g->items().size(); i++) PaintItem(hdc, *g, i, active, clip);
        SelectObject(hdc, old);
    }
    EndPaint(hWnd, &ps);
}

int ItemAt(HWND hWnd, POINT pt) {
    Group* g = GroupOf(hWnd);
    if (!g) return -1;
    pt.x += g->scroll.x, pt.y += g->scroll.y;
    HDC hdc = GetDC(hWnd);
    HFONT old = SelectTitleFont(hdc);
    int found = -1;
    for (size_t i = 0; i < g->items().size() && found < 0; i++) {
        const Item& item = g->items()[i];
        RECT icon{item.position.x, item.position.y, item.position.x + ICON_SIZE,
                  item.position.y + PictureHeight(item)};
        RECT label = LabelRect(hdc, item);
        if (PtInRect(&icon, pt) || PtInRect(&label, pt)) found = (int)i;
    }
    SelectObject(hdc, old);
    ReleaseDC(hWnd, hdc);
    return found;
}

int Columns(HWND hWnd) {
    RECT client{0, 0, GROUP_W, GROUP_H};
    if (hWnd) GetClientRect(hWnd, &client);
    int columns = (client.right - FIRST_X) / CELL_W;
    return columns < 1 ? 1 : columns;
}

// The cell of the index-th item in reading order.
POINT Cell(HWND hWnd, size_t index) {
    int columns = Columns(hWnd);
    return POINT{FIRST_X + (int)(index % columns) * CELL_W,
                 FIRST_Y + (int)(index / columns) * CELL_H};
}

// Where the items reach: the bottom right corner of the last cell.
POINT ItemsExtent(const Group& g) {
    POINT extent{0, 0};
    for (const Item& item : g.items()) {
        extent.x = std::max(extent.x, (int)item.position.x + CELL_W - FIRST_X / 2);
        extent.y = std::max(extent.y, (int)item.position.y + CELL_H);
    }
    return extent;
}

void ScrollTo(Group& g, POINT to, POINT extent) {
    RECT client;
    GetClientRect(g.hwnd, &client);
    to.x = std::clamp(to.x, 0, std::max(0, extent.x - client.right));
    to.y = std::clamp(to.y, 0, std::max(0, extent.y - client.bottom));
    if (to.x == g.scroll.x && to.y == g.scroll.y) return;
    g.scroll = to;
    SetScrollPos(g.hwnd, SB_HORZ, to.x, TRUE);
    SetScrollPos(g.hwnd, SB_VERT, to.y, TRUE);
    InvalidateRect(g.hwnd, nullptr, TRUE);
}

// The bars cover what the window cannot show; showing a bar narrows the window, so the
// ranges are worked out again once.
void UpdateScrollBars(Group& g) {
    if (g.hwnd == 0) return;
    const POINT extent = ItemsExtent(g);
    for (int pass = 0; pass < 2; pass++) {
        RECT client;
        GetClientRect(g.hwnd, &client);
        SetScrollRange(g.hwnd, SB_HORZ, 0, std::max(0, extent.x - client.right), TRUE);
        SetScrollRange(g.hwnd, SB_VERT, 0, std::max(0, extent.y - client.bottom), TRUE);
    }
    POINT at = g.scroll;
    g.scroll = POINT{-1, -1};
    ScrollTo(g, at, extent);
}

// Scrolls just far enough that the selected item shows whole.
void ScrollSelectionIntoView(Group& g) {
    if (g.selected < 0 || g.selected >= (int)g.items().size()) return;
    RECT client;
    GetClientRect(g.hwnd, &client);
    const POINT at = g.items()[(size_t)g.selected].position;
    RECT cell{at.x - FIRST_X / 2, at.y - FIRST_Y, at.x - FIRST_X / 2 + CELL_W,
              at.y - FIRST_Y + CELL_H};
    POINT to = g.scroll;
    if (cell.right > to.x + client.right) to.x = cell.right - client.right;
    if (cell.left < to.x) to.x = cell.left;
    if (cell.bottom > to.y + client.bottom) to.y = cell.bottom - client.bottom;
    if (cell.top < to.y) to.y = cell.top;
    ScrollTo(g, to, ItemsExtent(g));
}

void Scroll(HWND hWnd, int bar, WPARAM code, int thumb) {
    Group* g = GroupOf(hWnd);
    if (!g) return;
    RECT client;
    GetClientRect(hWnd, &client);
    int page = bar == SB_HORZ ? client.right : client.bottom;
    int pos = bar == SB_HORZ ? g->scroll.x : g->scroll.y;
    switch (code) {
        case SB_LINEUP:
            pos -= SCROLL_LINE;
            break;
        case SB_LINEDOWN:
            pos += SCROLL_LINE;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            pos = thumb;
            break;
        default:
            return;
    }
    POINT to = g->scroll;
    (bar == SB_HORZ ? to.x : to.y) = pos;
    ScrollTo(*g, to, ItemsExtent(*g));
}

// The item nearest to the selected one in the direction of an arrow key: along the row for
// Left and Right, the closest column in the rows above or below for Up and Down.
int ItemInDirection(const Group& g, WPARAM key) {
    if (g.items().empty()) return -1;
    if (g.selected < 0) return 0;
    const POINT from = g.items()[(size_t)g.selected].position;
    int best = -1;
    long bestDistance = 0;
    for (size_t i = 0; i < g.items().size(); i++) {
        const POINT at = g.items()[i].position;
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
    ScrollSelectionIntoView(*g);
    InvalidateRect(hWnd, nullptr, TRUE);
}

void Select(HWND hWnd, POINT pt) {
    // A click on a group's icon only brings it forward.
    ActivateGroup(hWnd, OpenIcon::No);
    Group* g = GroupOf(hWnd);
    if (!g || IsIconic(hWnd)) return;
    g->selected = ItemAt(hWnd, pt);
    InvalidateRect(hWnd, nullptr, TRUE);
}

void Open(HWND hWnd, POINT pt) {
    // A group's icon opens into its window; its items are not under the mouse.
    if (IsIconic(hWnd)) {
        ActivateGroup(hWnd);
        return;
    }
    Group* g = GroupOf(hWnd);
    int i = ItemAt(hWnd, pt);
    if (g && i >= 0) StartItem(hWnd, g->items()[(size_t)i]);
}

bool IsArranged(const Group& g) {
    for (size_t i = 0; i < g.items().size(); i++) {
        POINT cell = Cell(g.hwnd, i);
        if (cell.x != g.items()[i].position.x || cell.y != g.items()[i].position.y) return false;
    }
    return true;
}

// A new size: Auto Arrange fits the items to it, the bars follow, and a maximized group
// names itself in the frame's caption.
void Resized(HWND hWnd, WPARAM how) {
    Group* g = GroupOf(hWnd);
    if (!g) return;
    RememberPlacement(*g);
    // Auto Arrange follows a width that changes the rows, not the window's first showing.
    int columns = Columns(hWnd);
    bool rows_changed = g->columns != 0 && columns != g->columns;
    if (how != SIZE_MINIMIZED) g->columns = columns;
    if (how != SIZE_MINIMIZED && rows_changed && State().options.auto_arrange && !IsArranged(*g))
        ChangeGroupQuietly(*g, ArrangeItems);
    // An icon shows no items.
    if (how != SIZE_MINIMIZED) UpdateScrollBars(*g);
    if (!State().opening_groups) UpdateWindowMenu();
    InvalidateGroupIconTitles();
}

// A group made an icon hands the active look on to the next group in front, as a document
// window made an icon does in its frame.
void MinimizeGroup(HWND hWnd) {
    ShowWindow(hWnd, SW_MINIMIZE);
    if (State().active_group != hWnd) return;
    for (HWND h = GetTopWindow(State().frame); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != hWnd && GroupOf(h)) {
            ActivateGroup(h, OpenIcon::No);
            return;
        }
}

// The group's system commands that move the active look: Next (Ctrl+F6) steps through the
// groups as the Window menu's Next does, Minimize hands the look on.
bool GroupSysCommand(HWND hWnd, WPARAM command) {
    switch (command & 0xFFF0) {
        case SC_NEXTWINDOW:
            SendMessage(State().frame, WM_COMMAND, IDM_NEXTGROUP, 0);
            return true;
        case SC_MINIMIZE:
            MinimizeGroup(hWnd);
            return true;
    }
    return false;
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
            // Ctrl+F4 and Ctrl+F6 are the group's system-menu keys: the default handling has them.
            if ((wParam == VK_F4 || wParam == VK_F6) && GetKeyState(VK_CONTROL) < 0) break;
            if (wParam == VK_RETURN)
                OpenSelectedItem(hWnd);
            else
                MoveSelection(hWnd, wParam);
            return 0;
        case WM_NCLBUTTONDOWN:
            ActivateGroup(hWnd, OpenIcon::No);
            break;
        case WM_HSCROLL:
        case WM_VSCROLL:
            Scroll(hWnd, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam, LOWORD(lParam));
            return 0;
        case WM_MOVE:
            if (Group* g = GroupOf(hWnd)) RememberPlacement(*g);
            if (IsIconic(hWnd)) InvalidateGroupIconTitles();
            break;
        case WM_SIZE:
            Resized(hWnd, wParam);
            break;
        case WM_SYSCOMMAND:
            if (GroupSysCommand(hWnd, wParam)) return 0;
            break;
        case WM_GETMINMAXINFO:
            FitMaximizedGroup(hWnd, (MINMAXINFO*)lParam);
            return 0;
        case WM_CLOSE:
            // A group is not closed, only made an icon.
            MinimizeGroup(hWnd);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

}  // namespace

BOOL RegisterGroupClass(HINSTANCE hInstance) {
    return peer::RegisterAppClass(hInstance, "PMGroup", GroupWndProc, COLOR_WINDOW, CS_DBLCLKS);
}

Group* GroupOf(HWND hWnd) {
    for (Group& g : State().groups)
        if (g.hwnd == hWnd) return &g;
    return nullptr;
}

Group* ActiveGroup() {
    HWND top = GetTopWindow(State().frame);
    return top ? GroupOf(top) : nullptr;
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
    } else if (State().options.min_on_run) {
        ShowWindow(State().frame, SW_MINIMIZE);
    }
}

void ActivateGroup(HWND hGroup, OpenIcon open) {
    ProgmanState& st = State();
    HWND previous = st.active_group;
    if (open == OpenIcon::Yes && IsIconic(hGroup)) ShowWindow(hGroup, SW_RESTORE);
    BringWindowToTop(hGroup);
    PassOnMaximized(previous, hGroup);
    BOOL frameActive = GetActiveWindow() == st.frame;
    // Focus only inside an active frame: a DDE client keeps its own activation.
    if (frameActive) SetFocus(hGroup);
    if (previous == hGroup) return;
    st.active_group = hGroup;
    if (previous && IsWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        InvalidateRect(previous, nullptr, TRUE);
    }
    SendMessage(hGroup, WM_NCACTIVATE, frameActive, 0);
    InvalidateRect(hGroup, nullptr, TRUE);
    UpdateWindowMenu();
    InvalidateGroupIconTitles();
}

void OpenSelectedItem(HWND hGroup) {
    Group* g = GroupOf(hGroup);
    // Opening a group's icon opens the group.
    if (g && IsIconic(hGroup))
        ActivateGroup(hGroup);
    else if (g && g->selected >= 0 && g->selected < (int)g->items().size())
        StartItem(hGroup, g->items()[(size_t)g->selected]);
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
                              WS_MAXIMIZEBOX | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL,
                          r.left, r.top, r.right - r.left, r.bottom - r.top, st.frame,
                          (HMENU)(index + 1), st.instance, nullptr);
    if (g.hwnd == 0) return 0;
    // The first item is selected; an icon shows its items, and reads them, once it opens.
    g.selected = 0;
    const bool icon = g.show == SW_SHOWMINIMIZED;
    if (!icon) RefreshGroupWindow(g);
    // A new child goes below its siblings; the group opened last is the one in front. Raised
    // while hidden, it is drawn once, where it ends up.
    BringWindowToTop(g.hwnd);
    ShowWindow(g.hwnd, icon                         ? SW_SHOWMINNOACTIVE
                       : g.show == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED
                                                    : SW_SHOWNOACTIVATE);
    // An icon goes where the group file puts it, when that lies inside the frame.
    RECT client;
    GetClientRect(st.frame, &client);
    POINT at = g.icon;
    if (icon && at.x >= 0 && at.y >= 0 && at.x < client.right && at.y < client.bottom)
        SetWindowPos(g.hwnd, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    g.columns = Columns(g.hwnd);
    return g.hwnd;
}

void CloseGroupWindow(Group& group) {
    if (State().active_group == group.hwnd) State().active_group = 0;
    DestroyWindow(group.hwnd);
    group.hwnd = 0;
    for (HICON icon : group.icons) ReleaseItemIcon(icon);
    group.icons.clear();
}

void RefreshGroupWindow(Group& group) {
    if (group.hwnd == 0) return;
    for (HICON icon : group.icons) ReleaseItemIcon(icon);
    group.icons.assign(group.items().size(), 0);
    if (group.selected >= (int)group.items().size()) group.selected = (int)group.items().size() - 1;
    SetWindowText(group.hwnd, group.name.c_str());
    UpdateScrollBars(group);
    ScrollSelectionIntoView(group);
    InvalidateRect(group.hwnd, nullptr, TRUE);
}

POINT NextFreeCell(const Group& group) {
    for (size_t cell = 0;; cell++) {
        POINT at = Cell(group.hwnd, cell);
        bool taken = false;
        for (const Item& item : group.items())
            taken = taken || (std::abs(item.position.x - at.x) < CELL_W / 2 &&
                              std::abs(item.position.y - at.y) < CELL_H / 2);
        if (!taken) return at;
    }
}

void ArrangeItems(Group& group) {
    for (size_t i = 0; i < group.items().size(); i++)
        group.items()[i].position = Cell(group.hwnd, i);
    if (group.hwnd) InvalidateRect(group.hwnd, nullptr, TRUE);
}

void RememberPlacement(Group& group) {
    // Until it is shown the window is not yet where the file puts it.
    if (group.hwnd == 0 || !IsWindowVisible(group.hwnd)) return;
    RECT r;
    GetWindowRect(group.hwnd, &r);
    MapWindowPoints(0, State().frame, (LPPOINT)&r, 2);
    if (IsIconic(group.hwnd)) {
        group.show = SW_SHOWMINIMIZED;
        group.icon = POINT{r.left, r.top};
        return;
    }
    // A maximized group keeps the place it is restored to.
    if (IsZoomed(group.hwnd)) {
        group.show = SW_SHOWMAXIMIZED;
        return;
    }
    group.show = SW_SHOWNORMAL;
    group.normal = r;
}

}  // namespace progman
