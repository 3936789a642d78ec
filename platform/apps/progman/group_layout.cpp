// The Window menu's arrangements of the group windows inside the frame: cascaded from the top
// left, or tiled side by side. Groups shown as icons stay where they are.
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

#define CASCADE_STEP 24

// The groups that are not icons, the one in front last.
std::vector<HWND> OpenGroupsBackToFront() {
    std::vector<HWND> open;
    for (HWND h = GetTopWindow(State().frame); h; h = GetWindow(h, GW_HWNDNEXT))
        if (!IsIconic(h)) open.insert(open.begin(), h);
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

}  // namespace progman
