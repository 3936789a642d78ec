// The group windows inside the frame: the Window menu's arrangements (cascaded from the top
// left, or tiled side by side; groups shown as icons stay where they are) and the titles under
// the groups' icons, which the frame paints.
#include <algorithm>

#include "apps/progman/progman_state.h"

namespace progman {
namespace {

#define CASCADE_STEP 24
#define ICON_SIZE 32
#define ICON_TOP 4  // room above a row of group icons

// The groups that are not icons, the one in front last; a maximized one is restored first.
std::vector<HWND> OpenGroupsBackToFront() {
    std::vector<HWND> open;
    for (HWND h = GetTopWindow(State().frame); h; h = GetWindow(h, GW_HWNDNEXT))
        if (!IsIconic(h)) open.insert(open.begin(), h);
    for (HWND h : open)
        if (IsZoomed(h)) ShowWindow(h, SW_SHOWNOACTIVATE);
    return open;
}

}  // namespace

void CascadeGroups() {
    std::vector<HWND> open = OpenGroupsBackToFront();
    if (open.empty()) return;
    RECT client;
    GetClientRect(State().frame, &client);
    int span = (int)(open.size() - 1) * CASCADE_STEP;
    int width = client.right - span, height = client.bottom - span;
    if (width < client.right / 2) width = client.right / 2;
    if (height < client.bottom / 2) height = client.bottom / 2;
    for (size_t i = 0; i < open.size(); i++) {
        int offset = (int)i * CASCADE_STEP;
        MoveWindow(open[i], offset, offset, width, height, TRUE);
        BringWindowToTop(open[i]);
    }
}

void TileGroups() {
    std::vector<HWND> open = OpenGroupsBackToFront();
    if (open.empty()) return;
    RECT client;
    GetClientRect(State().frame, &client);
    int columns = 1;
    while (columns * columns < (int)open.size()) columns++;
    int rows = ((int)open.size() + columns - 1) / columns;
    int width = client.right / columns, height = client.bottom / rows;
    // The group in front takes the first cell.
    for (size_t i = 0; i < open.size(); i++) {
        int cell = (int)(open.size() - 1 - i);
        MoveWindow(open[i], (cell % columns) * width, (cell / columns) * height, width, height,
                   TRUE);
    }
}

void ArrangeGroupIcons() {
    ProgmanState& st = State();
    RECT client;
    GetClientRect(st.frame, &client);
    int sx = GetSystemMetrics(SM_CXICONSPACING), sy = GetSystemMetrics(SM_CYICONSPACING);
    int per_row = std::max(1, (int)client.right / sx);
    int n = 0;
    // In rows from the bottom left of the frame, in the groups' order.
    for (Group& g : st.groups) {
        if (!g.hwnd || !IsIconic(g.hwnd)) continue;
        int x = (n % per_row) * sx + (sx - ICON_SIZE) / 2;
        int y = client.bottom - (n / per_row + 1) * sy + ICON_TOP;
        SetWindowPos(g.hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        n++;
    }
    InvalidateGroupIconTitles();
}

// Titles that cannot show in the part being painted are not drawn: many group icons may lie
// under other windows, or in one place.
void PaintGroupIconTitles(HDC hdc) {
    ProgmanState& st = State();
    RECT clip;
    if (GetClipBox(hdc, &clip) == NULLREGION) return;
    HFONT old = (HFONT)SelectObject(hdc, GetStockObject(ANSI_VAR_FONT));
    for (const Group& g : st.groups) {
        if (!g.hwnd || !IsIconic(g.hwnd) || !IsWindowVisible(g.hwnd)) continue;
        RECT icon;
        GetWindowRect(g.hwnd, &icon);
        MapWindowPoints(0, st.frame, (LPPOINT)&icon, 2);
        int centre = (icon.left + icon.right) / 2;
        // Titles wrap within an icon spacing, so that neighbours stay apart.
        int half = GetSystemMetrics(SM_CXICONSPACING) / 2 - 2;
        RECT text{centre - half, icon.bottom + 2, centre + half, 0};
        if (text.top >= clip.bottom) continue;
        DrawText(hdc, g.name.c_str(), -1, &text,
                 DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        int width = text.right - text.left;
        text.left = centre - width / 2, text.right = text.left + width;
        if (!RectVisible(hdc, &text)) continue;
        bool active = g.hwnd == st.active_group;
        SetBkMode(hdc, active ? OPAQUE : TRANSPARENT);
        SetBkColor(hdc, GetSysColor(COLOR_ACTIVECAPTION));
        SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
        DrawText(hdc, g.name.c_str(), -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    SelectObject(hdc, old);
}

void InvalidateGroupIconTitles() {
    if (State().frame) InvalidateRect(State().frame, nullptr, TRUE);
}

}  // namespace progman
