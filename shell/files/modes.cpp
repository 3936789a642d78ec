// The MODES control: a drop-down of the view modes or sort orders a mask allows, reporting the
// chosen code with WM_COMMAND.
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/state.h"
#include "shell/core/strutil.h"
#include "shell/files/filectl.h"
#include "shell/files/placeholder.h"

namespace {

// Wraps a drop-down list whose rows are the codes from 1 to 16 that the mask allows, in ascending
// order. No code is stored with a row: IndexOfCode and CodeOfIndex convert by counting mask bits,
// which works only because FillModes adds the names in that same order. Until FillModes has run
// the mask is zero and no code has a row. A choice reaches the target as WM_COMMAND with the
// control's id in wParam and the code in lParam.
struct ModesRecord {
    HWND owner, target, combo;
    WORD id;
    WORD mask;  // bit c-1 for code c
};

ModesRecord* Record(HWND hWnd) {
    return (ModesRecord*)ControlRecord(hWnd);
}

// Counts the allowed codes below this one. Mask 0x16 allows codes 2, 3 and 5, so code 5 is row 2,
// while code 4 gives -1, which clears the selection in CB_SETCURSEL.
int IndexOfCode(WORD mask, int code) {
    if (code < 1 || code > 16 || !(mask & (1u << (code - 1)))) return -1;
    int index = 0;
    for (int c = 1; c < code; c++)
        if (mask & (1u << (c - 1))) index++;
    return index;
}

int CodeOfIndex(WORD mask, int index) {
    if (index < 0) return 0;
    // The index drops only at allowed codes: with mask 0x16, index 2 becomes 1 at code 2 and 0 at
    // code 3, and code 5 is returned.
    for (int c = 1; c <= 16; c++)
        if ((mask & (1u << (c - 1))) && index-- == 0) return c;
    return 0;
}

BOOL Create(HWND hWnd) {
    auto* r = (ModesRecord*)NewControlRecord(hWnd, sizeof(ModesRecord));
    if (r == nullptr) return FALSE;
    r->owner = GetParent(hWnd);
    r->target = r->owner;
    r->id = GetWindowWord(hWnd, GWW_ID);
    r->combo = MakeInnerCombo(hWnd, CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    if (r->combo == 0) return FALSE;
    SendMessage(r->combo, WM_SETFONT, (WPARAM)FontOf(r->owner), 0);
    return TRUE;
}

}  // namespace

LRESULT MODESWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ModesRecord* r = message == WM_CREATE ? nullptr : Record(hWnd);
    switch (message) {
        case WM_CREATE:
            return Create(hWnd) ? 0 : -1;
        case WM_DESTROY:
            FreeControlRecord(hWnd);
            return 0;
    }
    if (r == nullptr) return DefWindowProc(hWnd, message, wParam, lParam);
    LRESULT answer;
    if (InnerComboMessage(hWnd, InnerCombo{r->combo, &r->target, nullptr, TRUE}, message, wParam,
                          lParam, &answer))
        return answer;
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(lParam) == CBN_SELCHANGE)
                SendMessage(r->target, WM_COMMAND, r->id, SelectedMode(hWnd));
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND CreateModesControl(HWND hDlg, int id) {
    return ReplacePlaceholder(hDlg, id, "MODES", WS_TABSTOP, nullptr);
}

void FillModes(HWND hCtl, WORD mask, LPCSTR lpNames, int code) {
    ModesRecord* r = Record(hCtl);
    if (r == nullptr) return;
    r->mask = mask;
    SendMessage(r->combo, CB_RESETCONTENT, 0, 0);
    int count = 0;
    LPCSTR name = lpNames;
    // lpNames holds a name for each code, allowed or not, so name advances with c even when the
    // bit is clear. An empty string ends the list.
    for (int c = 1; c <= 16 && *name; c++, name = NextString(name))
        if (mask & (1u << (c - 1))) {
            SendMessage(r->combo, CB_ADDSTRING, 0, (LPARAM)name);
            count++;
        }
    SizeDropDown(r->combo, count, (int)SendMessage(r->combo, CB_GETITEMHEIGHT, 0, 0));
    SelectMode(hCtl, code);
}

// CB_SETCURSEL raises no CBN_SELCHANGE, so selecting from code does not notify the target.
void SelectMode(HWND hCtl, int code) {
    ModesRecord* r = Record(hCtl);
    if (r) SendMessage(r->combo, CB_SETCURSEL, (WPARAM)IndexOfCode(r->mask, code), 0);
}

int SelectedMode(HWND hCtl) {
    ModesRecord* r = Record(hCtl);
    return r ? CodeOfIndex(r->mask, (int)SendMessage(r->combo, CB_GETCURSEL, 0, 0)) : 0;
}
