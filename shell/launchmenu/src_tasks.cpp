// The Tasks menu: the visible, unowned, titled top-level windows sorted by title, the one
// that was active marked; choosing switches to a task, Delete asks it to close.
#include <cstddef>
#include <cstring>

#include "drawsvc.h"
#include "shell/common/dialogs.h"
#include "shell/core/nodeblock.h"
#include "shell/core/state.h"
#include "sources.h"

namespace {

// Takes a snapshot of the task windows when the menu opens and holds it in a node block until the
// menu closes or is opened again. The callbacks copy single records out by position, counted from
// 1, through a helper that pins and unpins the block. A window may vanish while the menu is up, so
// the stored handle is checked before it is acted on.
thread_local HGLOBAL hTasks;

// Serves as the Close callback and as the first step of TasksOpen. Clearing the handle makes a
// repeated call harmless and makes ReadTask report no record.
void FreeTasks(WORD) {
    if (hTasks) NodeBlockFree(hTasks);
    hTasks = 0;
}

// A copy of record i, FALSE when there is none.
BOOL ReadTask(int i, TaskRecord* out) {
    LPBYTE data = hTasks ? NodeData(hTasks, i) : nullptr;
    if (data == nullptr) return FALSE;
    *out = TaskRecord{};
    // Records are stored cut off after the title's terminator, so just the stored length is
    // copied; the rest of the output keeps the zeros set above.
    int length = NodeDataLength(hTasks, i);
    std::memcpy(out, data, length < (int)sizeof *out ? length : sizeof *out);
    out->title[sizeof out->title - 1] = 0;
    NodeBlockUnpin(hTasks);
    return TRUE;
}

// GetParent also returns the owner of a popup, so an active dialog leads to the task window that
// owns it, which is the one the list can contain.
HWND ActiveTopLevel() {
    HWND h = GetActiveWindow();
    while (h != 0 && GetParent(h) != 0) h = GetParent(h);
    return h;
}

int TasksOpen(WORD id) {
    FreeTasks(id);
    hTasks = NodeBlockCreate(8, 0);
    if (hTasks == 0) return 0;
    HWND active = ActiveTopLevel();
    for (HWND h = GetWindow(S.hWndMain, GW_HWNDFIRST); h != 0; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h) || GetParent(h) != 0 || h == S.hWndMain) continue;
        TaskRecord r{};
        if (GetWindowText(h, r.title, sizeof r.title) <= 0) continue;
        r.hwnd = h;
        r.active = h == active;
        // Stores no unused title space: "Notes" takes the offset of the title plus 6 bytes.
        WORD size = (WORD)(offsetof(TaskRecord, title) + lstrlen(r.title) + 1);
        // If one record cannot be added the whole list is dropped and the menu has no items,
        // rather than an incomplete set.
        if (!NodeAddToList(hTasks, 0, size, &r)) {
            FreeTasks(id);
            return 0;
        }
    }
    SortTaskList(hTasks);
    return NodeSlotCount(hTasks);
}

int TasksItemWidth(WORD, int i, OwnerList* ol) {
    TaskRecord r;
    return ReadTask(i, &r) ? MenuTextWidth(ol, r.title) + 10 : 0;
}

void TasksDrawItem(WORD, int i, OwnerList* ol) {
    TaskRecord r;
    if (!ReadTask(i, &r)) return;
    DrawItemText(ol, r.title);
    if (r.active)
        DrawGlyph(ol->hdc, ol->rcItem.left + 5, ol->rcItem.top + ol->iconLine, PointerGlyph(ol),
                  GetTextColor(ol->hdc));
}

void TasksExecute(WORD, int i) {
    TaskRecord r;
    // The sign carries the action: 3 switches to record 3, -3 asks it to close.
    if (!ReadTask(i < 0 ? -i : i, &r) || !IsWindow(r.hwnd)) return;
    if (i > 0)
        ActivateWindow(r.hwnd);
    else
        CloseTaskWindow(r.hwnd);
}

char TasksMnemonic(WORD, int i) {
    TaskRecord r;
    return ReadTask(i, &r) ? r.title[0] : 0;
}

// Leaves the block pinned, so each call needs a matching NodeBlockUnpin once the text has been
// used.
LPCSTR TitleOf(HGLOBAL hList, int node) {
    return (LPCSTR)NodeData(hList, node) + offsetof(TaskRecord, title);
}

}  // namespace

// Binary insertion sort: slots 1 to k-1 are already in order, and slot k is moved to the place
// found. With B, D, C and k = 3, C is below D but not below B, so it goes to slot 2. The strict
// comparison puts a title after its equals, which keeps their order.
void SortTaskList(HGLOBAL hList) {
    int count = NodeSlotCount(hList);
    for (int k = 2; k <= count; k++) {
        int lo = 1, hi = k;
        while (lo != hi) {
            int mid = (lo + hi) / 2;
            // Both pins go with the two unpins below.
            BOOL before = lstrcmpi(TitleOf(hList, k), TitleOf(hList, mid)) < 0;
            NodeBlockUnpin(hList);
            NodeBlockUnpin(hList);
            if (before)
                hi = mid;
            else
                lo = mid + 1;
        }
        if (lo != k) NodeMoveSlot(hList, k, lo);
    }
}

void CloseTaskWindow(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    UINT state = menu ? GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) : (UINT)-1;
    // A missing system menu and a missing Close item both give -1 and are refused like a greyed
    // one.
    if (state == (UINT)-1 || (state & (MF_GRAYED | MF_DISABLED))) {
        MessageBeep(0);
        return;
    }
    // Posting avoids waiting for the other task, which may still put up a question or decline.
    PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

const MenuSource kTasksSource = {
    .Open = TasksOpen,
    .ItemWidth = TasksItemWidth,
    .DrawItem = TasksDrawItem,
    .IsChoosable = AlwaysChoosable,
    .Execute = TasksExecute,
    .Close = FreeTasks,
    .Mnemonic = TasksMnemonic,
};
