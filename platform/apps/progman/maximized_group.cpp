// A maximized group in Program Manager's frame: its caption lies out of sight above the frame's
// client area, its system-menu box and restore box stand in the frame's menu bar, and the
// frame's caption names it, as a maximized document window does in its program.
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

// The group whose boxes the frame's menu bar carries now, and what they were made of.
struct BarBoxes {
    HWND group = 0;
    HMENU system_menu = 0;  // the group's, the popup of the box at the bar's left end
    HBITMAP system_box = 0;
    HBITMAP restore_box = 0;
};

thread_local BarBoxes t_boxes;

// The document window's system-menu box: the right half of the system's OBM_CLOSE.
HBITMAP DocumentSystemBox() {
    HBITMAP both = LoadBitmap(0, MAKEINTRESOURCE(OBM_CLOSE));
    if (!both) return 0;
    BITMAP bm{};
    GetObject(both, sizeof bm, &bm);
    int width = bm.bmWidth / 2;
    HDC screen = GetDC(0);
    HBITMAP half = CreateCompatibleBitmap(screen, width, bm.bmHeight);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    HGDIOBJ oldFrom = SelectObject(from, both), oldTo = SelectObject(to, half);
    BitBlt(to, 0, 0, width, bm.bmHeight, from, width, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(both);
    return half;
}

void DeleteBoxBitmaps() {
    if (t_boxes.system_box) DeleteObject(t_boxes.system_box);
    if (t_boxes.restore_box) DeleteObject(t_boxes.restore_box);
    t_boxes = BarBoxes{};
}

void RemoveBarBoxes(HMENU bar) {
    if (!t_boxes.group) return;
    // Removed, not deleted: the system menu stays the group's.
    if (GetSubMenu(bar, 0) == t_boxes.system_menu) RemoveMenu(bar, 0, MF_BYPOSITION);
    int last = GetMenuItemCount(bar) - 1;
    if (last >= 0 && GetMenuItemID(bar, last) == SC_RESTORE) DeleteMenu(bar, last, MF_BYPOSITION);
    DeleteBoxBitmaps();
}

void AddBarBoxes(HMENU bar, HWND group) {
    t_boxes.group = group;
    t_boxes.system_menu = GetSystemMenu(group, FALSE);
    t_boxes.system_box = DocumentSystemBox();
    t_boxes.restore_box = LoadBitmap(0, MAKEINTRESOURCE(OBM_RESTORE));
    InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, (UINT)t_boxes.system_menu,
               (LPCSTR)(std::uintptr_t)t_boxes.system_box);
    AppendMenu(bar, MF_BITMAP | MF_HELP, SC_RESTORE, (LPCSTR)(std::uintptr_t)t_boxes.restore_box);
}

void ShowFrameTitle(const Group* zoomed) {
    std::string title = FRAME_TITLE;
    if (zoomed) title += " - [" + zoomed->name + "]";
    char current[128];
    GetWindowText(State().frame, current, sizeof current);
    if (title != current) SetWindowText(State().frame, title.c_str());
}

// Where a maximized group lies in the frame: its client area on the frame's, its frame and
// caption outside it.
RECT MaximizedRect(HWND hGroup) {
    RECT client;
    GetClientRect(State().frame, &client);
    AdjustWindowRect(&client, (DWORD)GetWindowLong(hGroup, GWL_STYLE), FALSE);
    return client;
}

}  // namespace

void ShowMaximizedGroup() {
    ProgmanState& st = State();
    if (st.frame == 0) return;
    Group* active = ActiveGroup();
    Group* zoomed = active && IsZoomed(active->hwnd) ? active : nullptr;
    ShowFrameTitle(zoomed);
    HWND group = zoomed ? zoomed->hwnd : 0;
    if (group == t_boxes.group) return;
    HMENU bar = GetMenu(st.frame);
    RemoveBarBoxes(bar);
    if (group) AddBarBoxes(bar, group);
    DrawMenuBar(st.frame);
}

void ShowMaximizedAtStart() {
    // The last one opened maximized stays so, in front; any other is restored behind it.
    HWND front = 0;
    for (auto g = State().groups.rbegin(); g != State().groups.rend(); ++g) {
        if (!g->hwnd || !IsZoomed(g->hwnd)) continue;
        if (front)
            ShowWindow(g->hwnd, SW_SHOWNOACTIVATE);
        else
            front = g->hwnd;
    }
    if (front) BringWindowToTop(front);
}

void FitMaximizedGroup(HWND hGroup, MINMAXINFO* mmi) {
    RECT r = MaximizedRect(hGroup);
    mmi->ptMaxPosition = POINT{r.left, r.top};
    mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
    mmi->ptMaxTrackSize = mmi->ptMaxSize;
}

void RefitMaximizedGroups() {
    for (const Group& g : State().groups) {
        if (!g.hwnd || !IsZoomed(g.hwnd)) continue;
        RECT r = MaximizedRect(g.hwnd);
        SetWindowPos(g.hwnd, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void PassOnMaximized(HWND from, HWND to) {
    // A group's icon too comes forward maximized: no icon can stand in front of a maximized group.
    if (!from || from == to || !IsWindow(from) || !IsZoomed(from) || IsZoomed(to)) return;
    ShowWindow(to, SW_SHOWMAXIMIZED);
    ShowWindow(from, SW_SHOWNOACTIVATE);
}

bool ForwardToMaximizedGroup(WPARAM id) {
    if (id < 0xF000 || !t_boxes.group || !IsWindow(t_boxes.group)) return false;
    SendMessage(t_boxes.group, WM_SYSCOMMAND, id, 0);
    return true;
}

void ForgetMaximizedGroup() {
    // The frame's menu bar, which holds them, goes with the frame.
    DeleteBoxBitmaps();
}

int FrameMenuPosition(int menu) {
    return menu + (t_boxes.group ? 1 : 0);
}

}  // namespace progman
