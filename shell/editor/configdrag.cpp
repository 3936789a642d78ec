// LISTBOXDRAGWNDPROC: the list box keeps its own single selection; while the button is down a
// change of selection moves the dragged entry there, after 300 ms or the first move the hand
// cursor shows.
#include "shell/editor/configdrag.h"

#include "shell/core/state.h"
#include "shell/editor/configdlg.h"

namespace {

// Takes over a list box's window procedure and keeps one DragState per list box in a local memory
// block that a window property points to. The old procedure handles each mouse message first, so
// the selection read afterwards is the new one. MoveCheck compares that selection with the dragged
// index and, when they differ, has the parent carry out the move. A press sets the dragged index
// and starts the timer, and the release checks once more before EndDrag clears both.
struct DragState {
    FARPROC oldProc;
    HWND hList;
    HCURSOR savedCursor;
    BYTE cursorShown;
    BYTE timerRunning;
    int dragged;  // -1: no drag
    int command;
    int tailEntries;
};

// Serves both as the posted message's number and as the timer id; it is 0 until AttachDragList
// registers it.
thread_local UINT dragMessage;

DragState* StateOf(HWND hWnd) {
    HLOCAL h = (HLOCAL)GetProp(hWnd, DRAG_PROPERTY);
    return h ? (DragState*)LocalLock(h) : nullptr;
}

int Count(DragState* d) {
    return (int)SendMessage(d->hList, LB_GETCOUNT, 0, 0);
}

int Selection(DragState* d) {
    return (int)SendMessage(d->hList, LB_GETCURSEL, 0, 0);
}

void StopTimer(DragState* d) {
    if (!d->timerRunning) return;
    KillTimer(d->hList, dragMessage);
    d->timerRunning = 0;
}

void ShowDragCursor(DragState* d) {
    StopTimer(d);
    if (d->cursorShown) return;
    d->savedCursor = SetCursor(S.hcHand);
    d->cursorShown = 1;
}

// Entry i to entry j: the parent moves the item, the selection follows it.
void Move(DragState* d, int from, int to) {
    SendMessage(d->hList, LB_SETCURSEL, (WPARAM)-1, 0);
    SendMessage(GetParent(d->hList), WM_COMMAND, d->command, MAKELPARAM(from, to));
    SendMessage(d->hList, LB_SETCURSEL, to, 0);
    // The drag goes on from the new place: after a move from 2 to 3, selection 3 counts as no
    // change. An Alt+arrow step outside a drag must leave -1 here.
    if (d->dragged >= 0) d->dragged = to;
}

void MoveCheck(DragState* d) {
    if (d->dragged < 0) return;
    int selected = Selection(d);
    int count = Count(d);
    int to = DragTarget(d->dragged, selected, count, d->tailEntries);
    if (to >= 0) {
        Move(d, d->dragged, to);
        ShowDragCursor(d);
    } else if (selected != d->dragged) {
        // Over the tail: the dragged entry stays where it is, and selected.
        SendMessage(d->hList, LB_SETCURSEL, d->dragged, 0);
    }
}

void EndDrag(DragState* d) {
    StopTimer(d);
    // The old cursor is put back only while the hand still shows, so a cursor set by other code in
    // the meantime stays.
    if (d->cursorShown && GetCursor() == S.hcHand) SetCursor(d->savedCursor);
    d->cursorShown = 0;
    d->dragged = -1;
}

// Alt+Up and Alt+Down: one place up or down, never into the tail.
void Step(DragState* d, int delta) {
    int selected = Selection(d);
    int to = selected + delta;
    // With 5 entries and a tail of 1 the limit is 4: entry 3 cannot go down, and entry 4 cannot go
    // up.
    if (selected < 0 || to < 0 || to >= Count(d) - d->tailEntries ||
        selected >= Count(d) - d->tailEntries)
        return;
    Move(d, selected, to);
}

}  // namespace

// With 5 entries and a tail of 1, dragging 1 over 3 gives 3, while dragging 1 over 4 gives -1.
int DragTarget(int dragged, int selected, int count, int tailEntries) {
    if (dragged < 0 || selected < 0 || selected == dragged) return -1;
    if (selected >= count - tailEntries || dragged >= count - tailEntries) return -1;
    return selected;
}

BOOL CanDragFrom(int selected, int count, int tailEntries) {
    return selected >= 0 && selected < count - tailEntries;
}

LRESULT LISTBOXDRAGWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DragState* d = StateOf(hWnd);
    if (d == nullptr) return DefWindowProc(hWnd, message, wParam, lParam);
    if (message == dragMessage && wParam == 1) {
        MoveCheck(d);
        return 0;
    }
    switch (message) {
        case WM_TIMER:
            if (wParam != dragMessage) break;
            // A WM_TIMER already queued can still arrive after KillTimer; the flag makes it do
            // nothing.
            if (d->timerRunning) ShowDragCursor(d);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                Step(d, wParam == VK_UP ? -1 : 1);
                return 0;
            }
            break;
        case WM_DESTROY: {
            EndDrag(d);
            // Copied out because the record is freed before the last call to the old procedure.
            FARPROC oldProc = d->oldProc;
            SetWindowLong(hWnd, GWL_WNDPROC, (LONG)oldProc);
            LocalFree(RemoveProp(hWnd, DRAG_PROPERTY));
            return CallWindowProc(oldProc, hWnd, message, wParam, lParam);
        }
    }
    LRESULT result = CallWindowProc(d->oldProc, hWnd, message, wParam, lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
            if (CanDragFrom(Selection(d), Count(d), d->tailEntries)) {
                d->dragged = Selection(d);
                d->cursorShown = 0;
                d->timerRunning = SetTimer(hWnd, dragMessage, DRAG_TIMER_MS, 0) != 0;
            }
            break;
        case WM_MOUSEMOVE:
            MoveCheck(d);
            break;
        case WM_PAINT:
            // Posted rather than called, so that the check, which may move entries, runs after the
            // paint is finished.
            if (d->dragged >= 0) PostMessage(hWnd, dragMessage, 1, 0);
            break;
        case WM_LBUTTONUP:
            MoveCheck(d);
            EndDrag(d);
            break;
    }
    return result;
}

BOOL AttachDragList(HWND hList, int command, int tailEntries) {
    dragMessage = RegisterWindowMessage(DRAG_MESSAGE);
    HLOCAL h = LocalAlloc(LPTR, sizeof(DragState));
    if (h == 0) return FALSE;
    DragState* d = (DragState*)LocalLock(h);
    d->oldProc = (FARPROC)GetWindowLong(hList, GWL_WNDPROC);
    d->hList = hList;
    // The block comes zeroed, and 0 would mean that the first entry is being dragged.
    d->dragged = -1;
    d->command = command;
    d->tailEntries = tailEntries;
    if (!SetProp(hList, DRAG_PROPERTY, (HANDLE)h)) {
        LocalFree(h);
        return FALSE;
    }
    // Replaced last: without the property the new procedure would pass the list box's messages to
    // DefWindowProc.
    SetWindowLong(hList, GWL_WNDPROC, (LONG)MakeProcInstance(LISTBOXDRAGWNDPROC, S.hInst));
    return TRUE;
}
