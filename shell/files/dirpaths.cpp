// The DIRPATHS control: a drop-down of the directory history whose face shows the file list's
// path buffer; choosing an entry or double-clicking a directory of the face picks a path.
#include <cstdint>

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/broadcast.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/core/textmeasure.h"
#include "shell/files/filectl.h"
#include "shell/files/placeholder.h"
#include "shell/menu/history.h"

namespace {

// Wraps an owner-drawn combo box in a control window and lets the user change a path buffer that
// belongs to the control's creator. A choice from the list arrives as WM_COMMAND and a double
// click through the subclassed combo procedure. Both write the new path into the shared buffer
// first and then send UM_PATHPICKED, which carries only the control's id. The list items hold
// positions in the global history instead of text, so a CHANGE_DIRPATHS broadcast makes the
// control fill its list again.
#define TEXT_LEFT 2

struct DirPathsRecord {
    // The target receives UM_PATHPICKED. It starts as the owner, and InnerComboMessage is given
    // its address.
    HWND owner, target, combo;
    FARPROC prevComboProc;
    OwnerList ol;
    LPSTR path;  // the file list's path buffer
    int shown;   // history entries in the list
};

DirPathsRecord* Record(HWND hWnd) {
    return (DirPathsRecord*)ControlRecord(hWnd);
}

// Positions count from 1. With no history list or no such entry, the result is FALSE and the
// buffer is empty; it must hold PATH_LEN bytes.
BOOL HistoryPath(int position, LPSTR lpBuf) {
    lpBuf[0] = 0;
    int list = HistoryListNode(HL_PATHS);
    int node = list ? NodeChildAt(hHistory, list, position) : 0;
    return node && NodeCopyString(hHistory, node, 0, 1, lpBuf, PATH_LEN);
}

void Fill(DirPathsRecord* r) {
    SendMessage(r->combo, CB_RESETCONTENT, 0, 0);
    int list = HistoryListNode(HL_PATHS);
    r->shown = list ? NodeChildCount(hHistory, list) : 0;
    // The item data is the history position, and the text is looked up at each draw or choice. The
    // list must therefore be refilled when positions change.
    for (int k = 1; k <= r->shown; k++) SendMessage(r->combo, CB_ADDSTRING, 0, k);
    RECT rc;
    GetWindowRect(r->combo, &rc);
    GetClientRect(GetParent(r->combo), &rc);
    RECT closed;
    GetWindowRect(r->combo, &closed);
    // Counted in half items to stay in whole numbers: 3 entries give 7 halves, which at an item
    // height of 16 is 56 pixels.
    int rows2 = 2 * r->shown + 1;  // all entries and half an item more
    MoveWindow(r->combo, 0, 0, rc.right,
               closed.bottom - closed.top + rows2 * r->ol.itemHeight / 2 + 2, FALSE);
    // With no selection the face is drawn as item -1, which Draw takes from the path buffer and
    // not from the history.
    SendMessage(r->combo, CB_SETCURSEL, (WPARAM)-1, 0);
}

// The text as drawn into an item of the width: shortened from the left with "...\".
void Shown(DirPathsRecord* r, LPCSTR path, int itemWidth, LPSTR out) {
    AbbreviatePath(path, r->ol.font, itemWidth - 4, out);
}

void Draw(DirPathsRecord* r, const DRAWITEMSTRUCT* dis) {
    char path[PATH_LEN], shown[PATH_LEN];
    if ((short)dis->itemID < 0)
        lstrcpyn(path, r->path, sizeof path);
    else
        HistoryPath((int)dis->itemData, path);
    // The face (item -1) shows the path buffer; Begin item answers FALSE for it.
    BOOL face = (short)dis->itemID < 0 && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT));
    // BeginOwnerItem stands first so that it runs for the face too, preparing the OwnerList that
    // DrawOwnerText uses.
    if (BeginOwnerItem(&r->ol, dis) || face) {
        Shown(r, path, dis->rcItem.right - dis->rcItem.left, shown);
        DrawOwnerText(&r->ol, shown, TEXT_LEFT);
    }
    EndOwnerItem(&r->ol);
}

void Picked(HWND hWnd, DirPathsRecord* r) {
    SendMessage(r->target, UM_PATHPICKED, GetWindowWord(hWnd, GWW_ID), 0);
}

void Choose(HWND hWnd, DirPathsRecord* r, int position) {
    char chosen[PATH_LEN];
    // The path is copied out before RememberDirectory runs, because that call can change the
    // history and with it what a position means.
    if (!HistoryPath(position, chosen)) return;
    // The directory being left is remembered while the buffer still holds it.
    RememberDirectory(r->path);
    RememberDirectory(chosen);
    lstrcpy(r->path, chosen);
    Picked(hWnd, r);
    SendMessage(r->combo, CB_SETCURSEL, (WPARAM)-1, 0);
}

// A double click on the face picks the directory whose name lies under the mouse.
void PickUnderMouse(HWND hWnd, DirPathsRecord* r, int x) {
    RECT rc;
    GetClientRect(r->combo, &rc);
    char shown[PATH_LEN], path[PATH_LEN];
    // The text is shortened with the same function as in Draw, so the widths measured below belong
    // to what is seen on the face.
    Shown(r, r->path, rc.right - GetSystemMetrics(SM_CXVSCROLL), shown);
    lstrcpy(path, r->path);
    BOOL cut = FALSE, stopped = FALSE;
    while (!stopped && lstrlen(shown) > 3) {
        ParentPath(shown);
        // For "c:\win\sys", a click right of "c:\win" stops at once and leaves the path alone. A
        // click between "c:\" and the end of "c:\win" cuts path to "c:\win" on the first pass and
        // stops on the second. TEXT_LEFT is taken off because the text is drawn that far in.
        stopped = x - TEXT_LEFT >= TextWidth(r->ol.font, shown);
        if (stopped) break;
        ParentPath(path);
        cut = TRUE;
    }
    // Cut down to the root of an abbreviated text: the path becomes that root.
    if (!stopped && cut) lstrcpyn(path, shown, 4);
    // The last name was hit, so there is nothing to change and nothing is reported.
    if (lstrcmp(path, r->path) == 0) return;
    lstrcpy(r->path, path);
    SendMessage(r->combo, CB_SHOWDROPDOWN, FALSE, 0);
    InvalidateRect(r->combo, nullptr, TRUE);
    Picked(hWnd, r);
}

LRESULT DIRPATHSCOMBOPROC(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = GetParent(combo);
    DirPathsRecord* r = Record(hWnd);
    if (r == nullptr) return 0;
    // On a closed list these keys would move the selection, and the resulting CBN_SELCHANGE would
    // pick a directory at each key press. With the list open they pass through.
    if (message == WM_KEYDOWN && !SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) {
        switch (wParam) {
            case VK_PRIOR:
            case VK_NEXT:
            case VK_END:
            case VK_HOME:
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                return 0;
        }
    }
    if (message == WM_LBUTTONDBLCLK) {
        PickUnderMouse(hWnd, r, (short)LOWORD(lParam));
        return 0;
    }
    return CallWindowProc(r->prevComboProc, combo, message, wParam, lParam);
}

// The record comes first because the combo procedure finds it through the parent window. The
// previous procedure must be saved before the new one is installed, since unhandled messages are
// passed to it. FALSE becomes -1 for WM_CREATE, which makes the window creation fail.
BOOL Create(HWND hWnd, const CREATESTRUCT* cs) {
    auto* r = (DirPathsRecord*)NewControlRecord(hWnd, sizeof(DirPathsRecord));
    if (r == nullptr) return FALSE;
    r->owner = GetParent(hWnd);
    r->target = r->owner;
    // Only the pointer is kept, so the caller's buffer must outlive the control and hold PATH_LEN
    // bytes.
    r->path = (LPSTR)cs->lpCreateParams;
    SetupOwnerList(&r->ol, FontOf(r->owner), 0);
    r->combo = MakeInnerCombo(hWnd, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    if (r->combo == 0) return FALSE;
    SendMessage(r->combo, WM_SETFONT, (WPARAM)r->ol.font, 0);
    r->prevComboProc = (FARPROC)GetWindowLong(r->combo, GWL_WNDPROC);
    SetWindowLong(r->combo, GWL_WNDPROC, (LONG)MakeProcInstance(DIRPATHSCOMBOPROC, S.hInst));
    Fill(r);
    return RegisterListener(hWnd, CHANGE_DIRPATHS);
}

}  // namespace

LRESULT DIRPATHSWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DirPathsRecord* r = message == WM_CREATE ? nullptr : Record(hWnd);
    switch (message) {
        case WM_CREATE:
            return Create(hWnd, (const CREATESTRUCT*)lParam) ? 0 : -1;
        case WM_DESTROY:
            // Listening ends before the record is freed, as a broadcast would make Fill use it.
            RemoveListener(hWnd);
            FreeControlRecord(hWnd);
            return 0;
    }
    // Some messages arrive before WM_CREATE has made the record.
    if (r == nullptr) return DefWindowProc(hWnd, message, wParam, lParam);
    LRESULT answer;
    if (InnerComboMessage(hWnd, InnerCombo{r->combo, &r->target, &r->ol, TRUE}, message, wParam,
                          lParam, &answer))
        return answer;
    switch (message) {
        case WM_DRAWITEM:
            Draw(r, (const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(lParam) == CBN_SELCHANGE) {
                int index = (int)SendMessage(r->combo, CB_GETCURSEL, 0, 0);
                if (index >= 0)
                    Choose(hWnd, r, (int)SendMessage(r->combo, CB_GETITEMDATA, index, 0));
            }
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
                RECT rc;
                GetWindowRect(r->combo, &rc);
                // Only the width follows the control; the position arguments are ignored because
                // of SWP_NOMOVE.
                SetWindowPos(r->combo, 0, 0, 0, LOWORD(lParam), rc.bottom - rc.top,
                             SWP_NOMOVE | SWP_NOZORDER);
            }
            return 0;
        case UM_BROADCAST:
            if (wParam & CHANGE_DIRPATHS) Fill(r);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND CreateDirPathsControl(HWND hDlg, int id, LPSTR lpPathBuffer) {
    return ReplacePlaceholder(hDlg, id, "DIRPATHS", WS_TABSTOP, lpPathBuffer);
}

// Needed after the owner has written to the path buffer itself, as the control does not notice
// such a change.
void RepaintDirPaths(HWND hCtl) {
    DirPathsRecord* r = Record(hCtl);
    if (r) InvalidateRect(r->combo, nullptr, TRUE);
}

void RememberDirectory(LPCSTR lpPath) {
    int list = HistoryListNode(HL_PATHS);
    if (list == 0) return;
    // Looked up before the entry is added, since afterwards the path would be found in any case.
    // Only a path that is new to the list is broadcast, which spares the listening controls a
    // refill. The comparison is exact, so a different spelling counts as new.
    BOOL known = FALSE;
    for (int k = 1; int node = NodeChildAt(hHistory, list, k); k++) {
        char entry[PATH_LEN];
        if (NodeCopyString(hHistory, node, 0, 1, entry, sizeof entry) &&
            lstrcmp(entry, lpPath) == 0)
            known = TRUE;
    }
    if (AddPathEntry(lpPath) && !known) Broadcast(CHANGE_DIRPATHS, 0);
}
