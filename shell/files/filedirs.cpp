// The FILEDIRS control: an editable drop-down of the named file filters; applying a text sets
// the current filter, adds a named filter or hands a typed path to the target.
#include <cstdint>
#include <cstring>

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/broadcast.h"
#include "shell/core/state.h"
#include "shell/core/strutil.h"
#include "shell/files/filectl.h"
#include "shell/files/filterlist.h"
#include "shell/files/placeholder.h"
#include "shell/menu/history.h"

namespace {

// Wraps an owner-drawn combo box whose item 0 opens the filter dialog and whose items from 1 on
// match the positions of the filter list. A list choice travels from CBN_SELCHANGE through a
// posted UM_DEFERRED to Chosen and on to Apply, while typed text is applied only when CommitFilter
// or GetFilter reads the edit field. Apply tells plain patterns, named filters and paths apart,
// and the target hears of the result by UM_FILTEREVENT. The record of each window holds the
// patterns in force, which ShowCurrent puts back over a refused or finished entry.
#define CONFIGURE_TEXT "--- Configure ---"
#define FILTER_VISIBLE 10

struct FilterRecord {
    HWND owner, target, combo;
    OwnerList ol;
    int items;
    BYTE flags;
    // Zero until Create has filled the list. It gates FE_FILTER and the FE_EDITED of typing, but
    // not FE_PATH or the FE_EDITED that Chosen sends.
    BYTE notify;
    BYTE settingText;       // the control itself is changing the edit field
    char filter[PATH_LEN];  // the current patterns
};

FilterRecord* Record(HWND hWnd) {
    return (FilterRecord*)ControlRecord(hWnd);
}

// The event lives on this stack frame, so it must be sent, not posted, and the target has to copy
// any text it wants to keep.
void Send(HWND hWnd, FilterRecord* r, WORD code, LPCSTR text) {
    FilterEvent event{code, text};
    SendMessage(r->target, UM_FILTEREVENT, GetWindowWord(hWnd, GWW_ID), (LPARAM)&event);
}

void ShowCurrent(FilterRecord* r) {
    // Fill calls this with the flag already set, so the old value is restored instead of cleared;
    // clearing it would end Fill's suppression early.
    BYTE setting = r->settingText;
    r->settingText = TRUE;
    SetWindowText(r->combo, r->filter);
    r->settingText = setting;
    if (FocusInside(r->combo)) SendMessage(r->combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0x7FFF));
}

void Fill(FilterRecord* r) {
    r->settingText = TRUE;
    SendMessage(r->combo, CB_RESETCONTENT, 0, 0);
    // Must be added first: it takes index 0, so filter k gets index k and Chosen can pass the
    // combo index straight to FilterEntry. A sorted combo box would break this.
    SendMessage(r->combo, CB_ADDSTRING, 0, (LPARAM)CONFIGURE_TEXT);
    r->items = FilterCount();
    for (int k = 1; k <= r->items; k++) {
        char entry[PATH_LEN];
        FilterEntry(k, entry);
        SendMessage(r->combo, CB_ADDSTRING, 0, (LPARAM)entry);
    }
    SizeDropDown(r->combo, FILTER_VISIBLE, r->ol.itemHeight);
    // Resetting the content also empties the edit field, so the current patterns are written back.
    ShowCurrent(r);
    r->settingText = FALSE;
}

// Applies an entry or a typed text; with adding, a named filter joins the filter list.
void Apply(HWND hWnd, FilterRecord* r, LPCSTR text, BOOL adding, BOOL notify) {
    SendMessage(r->combo, CB_SHOWDROPDOWN, FALSE, 0);
    char name[PATH_LEN], patterns[PATH_LEN];
    SplitFilterEntry(text, name, sizeof name, patterns, sizeof patterns);
    // A parenthesis marks a named filter: "Sources (*.C)" gives the patterns "*.c" once lowered,
    // and only those become the current filter.
    BOOL named = std::strchr(text, '(') != nullptr;
    if (named) {
        if (!ArePatterns(patterns)) {
            ShowCurrent(r);
            MessageBeep(0);
            return;
        }
        AnsiLower(patterns);
        if (adding && AddNamedFilter(r->owner, name, patterns)) Broadcast(CHANGE_FILTERS, 0);
        // "Sources ()" has no patterns: with adding it has just deleted that name from the list,
        // and the current filter stays as it was.
        if (patterns[0] == 0) {
            ShowCurrent(r);
            return;
        }
    } else {
        lstrcpyn(patterns, text, sizeof patterns);
        TrimBlanks(patterns);
        // With FD_PATHS, "C:\Work" has no wildcard and goes out as FE_PATH with its case kept,
        // leaving the filter alone. Without the flag the same text becomes the filter, and a blank
        // text gives an empty filter either way.
        if ((r->flags & FD_PATHS) && patterns[0] && !ArePatterns(patterns)) {
            ShowCurrent(r);
            if (notify) Send(hWnd, r, FE_PATH, patterns);
            return;
        }
        AnsiLower(patterns);
    }
    lstrcpy(r->filter, patterns);
    ShowCurrent(r);
    if (notify && r->notify) Send(hWnd, r, FE_FILTER, r->filter);
}

void Chosen(HWND hWnd, FilterRecord* r, int index) {
    // The combo box has put the Configure text into its edit field, so the patterns are restored
    // before the dialog opens.
    if (index == 0) {
        ShowCurrent(r);
        OpenFilterDialog(r->owner);
        return;
    }
    char entry[PATH_LEN];
    if (!FilterEntry(index, entry)) return;
    Apply(hWnd, r, entry, FALSE, TRUE);
    Send(hWnd, r, FE_EDITED, nullptr);
}

void Draw(FilterRecord* r, const DRAWITEMSTRUCT* dis) {
    // An empty combo box asks for item -1; the cast to short makes that negative whatever the
    // width of itemID.
    if ((short)dis->itemID < 0) return;
    char text[PATH_LEN];
    SendMessage(r->combo, CB_GETLBTEXT, dis->itemID, (LPARAM)text);
    if (BeginOwnerItem(&r->ol, dis)) DrawOwnerText(&r->ol, text, 2);
    EndOwnerItem(&r->ol);
}

BOOL Create(HWND hWnd, const CREATESTRUCT* cs) {
    auto* r = (FilterRecord*)NewControlRecord(hWnd, sizeof(FilterRecord));
    if (r == nullptr) return FALSE;
    r->owner = GetParent(hWnd);
    r->target = r->owner;
    r->flags = (BYTE)(intptr_t)cs->lpCreateParams;
    lstrcpy(r->filter, "*.*");
    // Comes before the combo box is made, because creating a fixed owner-drawn combo box sends
    // WM_MEASUREITEM, which is answered from this item height.
    SetupOwnerList(&r->ol, FontOf(r->owner), 0);
    r->combo =
        MakeInnerCombo(hWnd, CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_AUTOHSCROLL);
    if (r->combo == 0) return FALSE;
    SendMessage(r->combo, WM_SETFONT, (WPARAM)r->ol.font, 0);
    SendMessage(r->combo, CB_LIMITTEXT, PATH_LEN - 1, 0);
    Fill(r);
    r->notify = TRUE;
    return RegisterListener(hWnd, CHANGE_FILTERS);
}

void OnCommand(HWND hWnd, FilterRecord* r, WORD code) {
    if (code == CBN_SELCHANGE) {
        int index = (int)SendMessage(r->combo, CB_GETCURSEL, 0, 0);
        if (index < 0) return;
        // The combo box finishes its own work first; the main window sends this back.
        HWND via = S.hWndMain ? S.hWndMain : hWnd;
        // Sent by way of the main window, wParam carries this control's handle; posted directly to
        // the control it is 0. The handler reads only the index in lParam.
        PostMessage(via, UM_DEFERRED, via == hWnd ? 0 : hWnd, index);
    } else if (code == CBN_EDITCHANGE && r->notify && !r->settingText) {
        Send(hWnd, r, FE_EDITED, nullptr);
    }
}

}  // namespace

LRESULT FILEDIRSWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // There is no record before Create has stored one or after WM_DESTROY, and such messages fall
    // through to DefWindowProc.
    FilterRecord* r = message == WM_CREATE ? nullptr : Record(hWnd);
    switch (message) {
        case WM_CREATE:
            return Create(hWnd, (const CREATESTRUCT*)lParam) ? 0 : -1;
        case WM_DESTROY:
            RemoveListener(hWnd);
            FreeControlRecord(hWnd);
            return 0;
    }
    if (r == nullptr) return DefWindowProc(hWnd, message, wParam, lParam);
    LRESULT answer;
    if (InnerComboMessage(hWnd, InnerCombo{r->combo, &r->target, &r->ol, FALSE}, message, wParam,
                          lParam, &answer))
        return answer;
    switch (message) {
        case WM_DRAWITEM:
            Draw(r, (const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMMAND:
            OnCommand(hWnd, r, HIWORD(lParam));
            return 0;
        case UM_DEFERRED:
            Chosen(hWnd, r, (int)lParam);
            return 0;
        case UM_BROADCAST:
            if (wParam & CHANGE_FILTERS) Fill(r);
            return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

HWND CreateFilterControl(HWND hDlg, int id, BYTE flags) {
    return ReplacePlaceholder(hDlg, id, "FILEDIRS", WS_TABSTOP, (void*)(intptr_t)flags);
}

void CommitFilter(HWND hCtl) {
    FilterRecord* r = Record(hCtl);
    if (r == nullptr) return;
    char text[PATH_LEN];
    GetWindowText(r->combo, text, sizeof text);
    Apply(hCtl, r, text, TRUE, TRUE);
}

// Applies the edit field first, so the caller gets what is typed now without the target being
// told. A typed named filter still joins the list; a refused text or a path leaves the previous
// filter as the answer.
void GetFilter(HWND hCtl, LPSTR lpBuf) {
    FilterRecord* r = Record(hCtl);
    lpBuf[0] = 0;
    if (r == nullptr) return;
    char text[PATH_LEN];
    GetWindowText(r->combo, text, sizeof text);
    Apply(hCtl, r, text, TRUE, FALSE);
    lstrcpy(lpBuf, r->filter);
}

// Stores the text as given, cut to the field's size, with no pattern check, no lowering of case
// and no event to the target.
void SetFilter(HWND hCtl, LPCSTR lpFilter) {
    FilterRecord* r = Record(hCtl);
    if (r == nullptr) return;
    lstrcpyn(r->filter, lpFilter, sizeof r->filter);
    ShowCurrent(r);
}
