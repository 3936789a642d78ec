// The DRIVES control: a drop-down of the existing drives, each shown as its icon and its
// lower-case letter, reporting a chosen drive with UM_DRIVEPICKED.
#include <cstdint>

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/broadcast.h"
#include "shell/core/drivescan.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"
#include "shell/files/placeholder.h"

namespace {

// Keeps a current drive number and a combo box in step, and tells the target window when the user
// picks a drive. A pick comes from the list, a typed letter or a double click; the first two store
// the drive before UM_DRIVEPICKED goes out, so that the receiver can ask GetDrive for it. SetDrive
// changes the drive without a message. The list is built from the global DriveTable when the
// control is created and again on a CHANGE_DRIVES broadcast.
struct DrivesRecord {
    HWND owner, target, combo;
    FARPROC prevComboProc;
    OwnerList ol;
    int drive;  // 1 = A:, 0 = none
};

DrivesRecord* Record(HWND hWnd) {
    return (DrivesRecord*)ControlRecord(hWnd);
}

// The low word of the item data is the drive number and the high word its DriveTable value, as
// packed in Fill.
int DriveOfItem(HWND combo, int index) {
    return LOWORD(SendMessage(combo, CB_GETITEMDATA, index, 0));
}

// Gives -1 for a drive that is not listed; CB_SETCURSEL takes that as no selection.
int IndexOfDrive(HWND combo, int drive) {
    int count = (int)SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        if (DriveOfItem(combo, i) == drive) return i;
    return -1;
}

void Fill(DrivesRecord* r) {
    SendMessage(r->combo, CB_RESETCONTENT, 0, 0);
    int count = 0;
    for (int i = 0; i < 26; i++) {
        // Missing drives are skipped, so an index is not a drive number: with only A: and C:
        // present, C: is number 3 at index 1.
        if (DriveTable[i] == DRIVETYPE_NONE) continue;
        SendMessage(r->combo, CB_ADDSTRING, 0, MAKELPARAM(i + 1, DriveTable[i]));
        count++;
    }
    SizeDropDown(r->combo, count, r->ol.itemHeight);
    // The reset dropped the selection, so it is set again from the record. A drive that has
    // vanished shows as no selection, but its number stays in r->drive.
    SendMessage(r->combo, CB_SETCURSEL, IndexOfDrive(r->combo, r->drive), 0);
}

void Picked(HWND hWnd, DrivesRecord* r) {
    SendMessage(r->target, UM_DRIVEPICKED, GetWindowWord(hWnd, GWW_ID), 0);
}

void Draw(DrivesRecord* r, const DRAWITEMSTRUCT* dis) {
    // Without a selection there is no item data to draw from.
    if ((short)dis->itemID < 0) return;
    DWORD data = (DWORD)dis->itemData;
    // Drive 3 gives 'a' + 3 - 1, which is 'c'.
    char letter[2] = {(char)('a' + LOWORD(data) - 1), 0};
    if (BeginOwnerItem(&r->ol, dis)) DrawOwnerIconText(&r->ol, HIWORD(data), letter);
    EndOwnerItem(&r->ol);
}

LRESULT DRIVESCOMBOPROC(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hWnd = GetParent(combo);
    DrivesRecord* r = Record(hWnd);
    if (r == nullptr) return 0;
    // No character reaches the combo's own procedure; one that names no listed drive does nothing.
    if (message == WM_CHAR) {
        int drive = DriveNumber((char)wParam);
        int index = drive ? IndexOfDrive(combo, drive) : -1;
        if (index >= 0) {
            SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
            SendMessage(combo, CB_SETCURSEL, index, 0);
            r->drive = drive;
            // CB_SETCURSEL sends no CBN_SELCHANGE, so the pick has to be reported here.
            Picked(hWnd, r);
        }
        return 0;
    }
    if (message == WM_LBUTTONDBLCLK) {
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        // Reports the current drive again although it has not changed.
        Picked(hWnd, r);
        return 0;
    }
    return CallWindowProc(r->prevComboProc, combo, message, wParam, lParam);
}

// The drive and the table must be set before Fill, which reads both, and the previous procedure
// must be saved before it is replaced.
BOOL Create(HWND hWnd, const CREATESTRUCT* cs) {
    auto* r = (DrivesRecord*)NewControlRecord(hWnd, sizeof(DrivesRecord));
    if (r == nullptr) return FALSE;
    r->owner = GetParent(hWnd);
    r->target = r->owner;
    // The creation parameter is the drive number itself, cast to a pointer by CreateDrivesControl,
    // and must not be dereferenced.
    r->drive = (int)(intptr_t)cs->lpCreateParams;
    SetupOwnerList(&r->ol, FontOf(r->owner), OL_ICONS);
    r->combo = MakeInnerCombo(hWnd, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
    if (r->combo == 0) return FALSE;
    SendMessage(r->combo, WM_SETFONT, (WPARAM)r->ol.font, 0);
    r->prevComboProc = (FARPROC)GetWindowLong(r->combo, GWL_WNDPROC);
    SetWindowLong(r->combo, GWL_WNDPROC, (LONG)MakeProcInstance(DRIVESCOMBOPROC, S.hInst));
    RefreshDriveTable();
    Fill(r);
    return RegisterListener(hWnd, CHANGE_DRIVES);
}

}  // namespace

LRESULT DRIVESWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DrivesRecord* r = message == WM_CREATE ? nullptr : Record(hWnd);
    switch (message) {
        case WM_CREATE:
            return Create(hWnd, (const CREATESTRUCT*)lParam) ? 0 : -1;
        case WM_DESTROY:
            // Taken off the listeners first, because a broadcast would reach Fill with a freed
            // record.
            RemoveListener(hWnd);
            FreeControlRecord(hWnd);
            return 0;
    }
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
                if (index >= 0) {
                    r->drive = DriveOfItem(r->combo, index);
                    Picked(hWnd, r);
                }
            }
            return 0;
        case UM_BROADCAST:
            // Fill uses DriveTable as it stands; this branch does not refresh it.
            if (wParam & CHANGE_DRIVES) Fill(r);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND CreateDrivesControl(HWND hDlg, int id, int drive) {
    return ReplacePlaceholder(hDlg, id, "DRIVES", WS_TABSTOP, (void*)(intptr_t)drive);
}

// Sends no UM_DRIVEPICKED, so an owner can call it while handling that message without starting a
// loop.
void SetDrive(HWND hCtl, int drive) {
    DrivesRecord* r = Record(hCtl);
    if (r == nullptr || r->drive == drive) return;
    r->drive = drive;
    SendMessage(r->combo, CB_SETCURSEL, IndexOfDrive(r->combo, drive), 0);
}

// The result 0 stands both for no drive and for a window without a record.
int GetDrive(HWND hCtl) {
    DrivesRecord* r = Record(hCtl);
    return r ? r->drive : 0;
}
