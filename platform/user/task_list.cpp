// The Task List: the system's own dialog of the top-level windows (Ctrl+Esc, a double click on
// the desktop, "Switch To..." of a system menu). It runs in the desktop's task, so it answers
// while every program is busy; from any other task the request is posted to the desktop.
#include "user/task_list.h"

#include <algorithm>
#include <vector>

#include "kernel/scheduler.h"
#include "user/dialog.h"
#include "user/window_state.h"

namespace session::user {
namespace {

enum : WORD {
    kListId = 100,
    kSwitchToId = 101,
    kEndTaskId = 102,
    kCascadeId = 103,
    kTileId = 104,
    kArrangeId = 105,
};

HWND& open_dialog() {
    static HWND dialog = 0;
    return dialog;
}

DialogItemTemplate item(LPCSTR cls, LPCSTR text, WORD id, DWORD style, RECT r) {
    DialogItemTemplate i;
    i.class_name = cls;
    i.text.text = text;
    i.id = id;
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = r.left;
    i.y = r.top;
    i.cx = r.right;
    i.cy = r.bottom;
    return i;
}

DialogTemplate task_list_template() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = "Task List";
    t.cx = 196;
    t.cy = 104;
    t.items = {
        item("LISTBOX", "", kListId,
             WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_SORT,
             {6, 6, 184, 52}),
        item("BUTTON", "&Switch To", kSwitchToId, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
             {6, 64, 56, 14}),
        item("BUTTON", "&End Task", kEndTaskId, BS_PUSHBUTTON | WS_TABSTOP, {70, 64, 56, 14}),
        item("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, {134, 64, 56, 14}),
        item("BUTTON", "&Cascade", kCascadeId, BS_PUSHBUTTON | WS_TABSTOP, {6, 84, 56, 14}),
        item("BUTTON", "&Tile", kTileId, BS_PUSHBUTTON | WS_TABSTOP, {70, 84, 56, 14}),
        item("BUTTON", "&Arrange Icons", kArrangeId, BS_PUSHBUTTON | WS_TABSTOP, {134, 84, 56, 14}),
    };
    return t;
}

// The windows the Task List offers: visible top-level windows with a title, but not itself.
std::vector<HWND> listed_windows(HWND dialog) {
    std::vector<HWND> out;
    Window* d = find_window(desktop());
    if (!d) return out;
    for (HWND h : d->children) {
        Window* w = find_window(h);
        if (w && h != dialog && (w->style & WS_VISIBLE) && !w->owner && !w->text.empty())
            out.push_back(h);
    }
    return out;
}

void fill_list(HWND dialog) {
    HWND list = GetDlgItem(dialog, kListId);
    for (HWND h : listed_windows(dialog)) {
        int at = int(SendMessage(list, LB_ADDSTRING, 0, LPARAM(find_window(h)->text.c_str())));
        SendMessage(list, LB_SETITEMDATA, WPARAM(at), LPARAM(h));
    }
    // The window that was active comes first in the selection.
    int n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    int chosen = 0;
    for (int i = 0; i < n; ++i)
        if (HWND(SendMessage(list, LB_GETITEMDATA, WPARAM(i), 0)) == focus_state().active)
            chosen = i;
    SendMessage(list, LB_SETCURSEL, WPARAM(chosen), 0);
}

HWND selected_window(HWND dialog) {
    HWND list = GetDlgItem(dialog, kListId);
    int sel = int(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (sel < 0) return 0;
    HWND h = HWND(SendMessage(list, LB_GETITEMDATA, WPARAM(sel), 0));
    return IsWindow(h) ? h : 0;
}

// Switching to an icon opens it through SC_RESTORE, so the program is asked (WM_QUERYOPEN).
void switch_to(HWND hwnd) {
    HWND target = GetLastActivePopup(hwnd);
    activate(target, WA_ACTIVE);
    if (IsIconic(hwnd)) PostMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// The windows Cascade and Tile arrange: the listed ones that are neither icons nor disabled.
std::vector<HWND> arranged_windows(HWND dialog) {
    std::vector<HWND> out;
    for (HWND h : listed_windows(dialog))
        if (!IsIconic(h) && IsWindowEnabled(h)) out.push_back(h);
    return out;
}

void place(HWND hwnd, int x, int y, int cx, int cy) {
    if (IsZoomed(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetWindowPos(hwnd, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void cascade(HWND dialog) {
    std::vector<HWND> windows = arranged_windows(dialog);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4, cy = GetSystemMetrics(SM_CYSCREEN) * 2 / 3;
    // The bottom window first, so the active one ends in front.
    int i = 0;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it, ++i)
        place(*it, i * step, i * step, cx, cy);
}

void tile(HWND dialog) {
    std::vector<HWND> windows = arranged_windows(dialog);
    if (windows.empty()) return;
    int n = int(windows.size());
    int columns = n > 3 ? 2 : 1;
    int rows = (n + columns - 1) / columns;
    int cx = GetSystemMetrics(SM_CXSCREEN) / columns;
    int height = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING);
    int cy = height / rows;
    for (int i = 0; i < n; ++i) place(windows[size_t(i)], (i / rows) * cx, (i % rows) * cy, cx, cy);
}

// What a button does; every one but Cancel also closes the Task List, as in Windows.
void on_command(HWND dialog, WORD id, WORD code) {
    switch (id) {
        case kListId:
            if (code == LBN_DBLCLK) on_command(dialog, kSwitchToId, BN_CLICKED);
            return;
        case kSwitchToId:
            if (HWND h = selected_window(dialog)) {
                EndDialog(dialog, IDOK);
                switch_to(h);
            }
            return;
        case kEndTaskId:
            if (HWND h = selected_window(dialog)) {
                EndDialog(dialog, IDOK);
                PostMessage(h, WM_CLOSE, 0, 0);
            }
            return;
        case kCascadeId:
            EndDialog(dialog, IDOK);
            cascade(dialog);
            return;
        case kTileId:
            EndDialog(dialog, IDOK);
            tile(dialog);
            return;
        case kArrangeId:
            EndDialog(dialog, IDOK);
            ArrangeIconicWindows(desktop());
            return;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return;
    }
}

BOOL task_list_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            open_dialog() = dialog;
            fill_list(dialog);
            // In the middle of the screen.
            RECT r;
            GetWindowRect(dialog, &r);
            int w = r.right - r.left, h = r.bottom - r.top;
            SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            SetFocus(GetDlgItem(dialog, kListId));
            return FALSE;
        }
        case WM_COMMAND:
            on_command(dialog, WORD(wParam), HIWORD(lParam));
            return TRUE;
        case WM_DESTROY:
            open_dialog() = 0;
            return FALSE;
    }
    return FALSE;
}

void run_task_list() {
    if (HWND open = open_dialog(); open && IsWindow(open)) {
        activate(open, WA_ACTIVE);
        return;
    }
    HWND dialog = dialogs::create_from_template(0, task_list_template(), 0,
                                                MakeProcInstance(task_list_proc, 0), 0,
                                                dialogs::DialogMode::Modal);
    if (dialog) dialogs::run_modal(dialog, 0);
}

}  // namespace

void open_task_list() {
    Window* d = find_window(desktop());
    if (!d) return;
    if (scheduler::current() == d->task)
        run_task_list();
    else
        PostMessage(desktop(), WM_SYSCOMMAND, SC_TASKLIST, 0);
}

}  // namespace session::user
