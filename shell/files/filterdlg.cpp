// The "Configure File Filters" dialog: the filter list with a name and a pattern field, Add
// and Delete; closing it tells every filter control to refill.
#include <cstring>

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/msgroute.h"
#include "shell/core/state.h"
#include "shell/core/strutil.h"
#include "shell/files/filectl.h"
#include "shell/files/filterlist.h"
#include "shell/menu/history.h"

namespace {

// Runs a modal dialog, one at a time per thread, that edits the filter list directly.
// WM_INITDIALOG fills the list box, and WM_COMMAND then leads to Add, Delete or Close, after which
// UpdateButtons matches the buttons to the name field and the selection. The handlers share the
// window handle in fd, so it must be set before they run. Each edit takes effect at once, so
// Cancel closes the dialog just as OK does and takes nothing back.
#define IDC_LIST 100
#define IDC_NAME 103
#define IDC_PATTERNS 105
#define IDC_ADD 106
#define IDC_DELETE 107
#define MSG_BADFILTER 88

struct FilterDialog {
    HWND hDlg;
    HACCEL hAccel;
    OwnerList list;
};
// A nonzero hDlg marks the dialog as open: InitDialog sets it, WM_DESTROY clears it and
// OpenFilterDialog tests it.
thread_local FilterDialog fd;

HWND Item(int id) {
    return GetDlgItem(fd.hDlg, id);
}

void FieldText(int id, LPSTR lpBuf) {
    GetDlgItemText(fd.hDlg, id, lpBuf, PATH_LEN);
    TrimBlanks(lpBuf);
}

// An entry is stored as "Name (patterns)" and its parenthesis marks where the patterns start, so a
// name may not contain one.
BOOL NameIsValid(LPCSTR name) {
    return name[0] != 0 && std::strchr(name, '(') == nullptr;
}

// Add depends on the name alone; the patterns are checked when Add runs. With no selection
// LB_GETCURSEL gives a negative value, which disables Delete.
void UpdateButtons() {
    char name[PATH_LEN];
    FieldText(IDC_NAME, name);
    EnableWindow(Item(IDC_ADD), NameIsValid(name));
    EnableWindow(Item(IDC_DELETE), SendMessage(Item(IDC_LIST), LB_GETCURSEL, 0, 0) >= 0);
}

void FillList() {
    HWND list = Item(IDC_LIST);
    // Read before the refill and set again after it, so that the list keeps its scroll position.
    int top = (int)SendMessage(list, LB_GETTOPINDEX, 0, 0);
    Freeze(list, TRUE);
    for (int k = 1, n = FilterCount(); k <= n; k++) {
        char entry[PATH_LEN];
        FilterEntry(k, entry);
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)entry);
    }
    SendMessage(list, LB_SETTOPINDEX, top, 0);
    Thaw(list);
}

void ShowSelected() {
    HWND list = Item(IDC_LIST);
    int index = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
    char entry[PATH_LEN], name[PATH_LEN], patterns[PATH_LEN];
    // List box rows count from 0 and filter positions from 1, so row 2 is filter 3.
    if (index < 0 || !FilterEntry(index + 1, entry)) return;
    SplitFilterEntry(entry, name, sizeof name, patterns, sizeof patterns);
    SetDlgItemText(fd.hDlg, IDC_NAME, name);
    SetDlgItemText(fd.hDlg, IDC_PATTERNS, patterns);
}

// Blank patterns pass the check and make AddNamedFilter delete the filter of that name. The list
// is refilled only when something changed.
void Add() {
    char name[PATH_LEN], patterns[PATH_LEN];
    FieldText(IDC_NAME, name);
    FieldText(IDC_PATTERNS, patterns);
    if (!NameIsValid(name) || !ArePatterns(patterns)) {
        ShowExclamation(fd.hDlg, MSG_BADFILTER);
        return;
    }
    AnsiLower(patterns);
    if (!AddNamedFilter(fd.hDlg, name, patterns)) return;
    FillList();
    // The new entry selected and in view.
    for (int k = 1, n = FilterCount(); k <= n; k++) {
        char entry[PATH_LEN], other[PATH_LEN], unused[PATH_LEN];
        FilterEntry(k, entry);
        SplitFilterEntry(entry, other, sizeof other, unused, sizeof unused);
        // Ignores case, as the lookup by name in the filter list does. After a deletion no name
        // matches and nothing is selected.
        if (lstrcmpi(other, name) == 0) SelectAndShow(Item(IDC_LIST), k - 1);
    }
}

void Delete() {
    int index = (int)SendMessage(Item(IDC_LIST), LB_GETCURSEL, 0, 0);
    if (index >= 0 && DeleteFilterEntry(index + 1)) FillList();
}

void Close() {
    EndDialog(fd.hDlg, IDOK);
}

void InitDialog(HWND hDlg) {
    // Set first, because Item and FillList below find the controls through it.
    fd.hDlg = hDlg;
    fd.list = OwnerList{};
    CenterOnScreen(hDlg);
    fd.hAccel = LoadAccelerators(S.hInst, "FILEDIRS");
    AddHelpItem(hDlg);
    static const BYTE kButtons[] = {IDOK, 2, 0, IDC_ADD, 3, 0, IDC_DELETE, 4, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    // Leaves room for the terminator in the PATH_LEN buffers that FieldText fills.
    SendDlgItemMessage(hDlg, IDC_NAME, EM_LIMITTEXT, PATH_LEN - 1, 0);
    SendDlgItemMessage(hDlg, IDC_PATTERNS, EM_LIMITTEXT, PATH_LEN - 1, 0);
    FillList();
    RegisterListener(hDlg, CHANGE_FILTERS);
    SetFocus(Item(IDC_LIST));
}

BOOL OnCommand(WPARAM id, LPARAM lParam) {
    switch (id) {
        case IDC_LIST:
            if (HIWORD(lParam) == LBN_SELCHANGE) ShowSelected();
            break;
        case IDC_ADD:
            Add();
            break;
        case IDC_DELETE:
            Delete();
            break;
        case IDOK: {
            // Enter in a field adds; elsewhere it closes.
            HWND focus = GetFocus();
            if (focus == Item(IDC_NAME) || focus == Item(IDC_PATTERNS))
                Add();
            else
                Close();
            break;
        }
        case IDCANCEL:
            Close();
            break;
        case IDM_DLGHELP:
            ShowHelp();
            break;
        default:
            return FALSE;
    }
    return TRUE;
}

BOOL FILEDIRSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(hDlg);
            UpdateButtons();
            // FALSE keeps the focus that InitDialog has put on the list; TRUE would let the system
            // choose the first control.
            return FALSE;
        case WM_ACTIVATE:
            RegisterModelessDialog(hDlg, fd.hAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_MEASUREITEM:
            if (fd.list.font == 0) SetupOwnerList(&fd.list, FontOf(hDlg), 0);
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = fd.list.itemHeight;
            return TRUE;
        case WM_DRAWITEM: {
            auto* dis = (const DRAWITEMSTRUCT*)lParam;
            char text[PATH_LEN] = "";
            // For item -1, an empty list, the text stays empty and only the item's background and
            // state are left to draw.
            if ((short)dis->itemID >= 0)
                SendMessage(dis->hwndItem, LB_GETTEXT, dis->itemID, (LPARAM)text);
            if (BeginOwnerItem(&fd.list, dis)) DrawOwnerText(&fd.list, text, 2);
            EndOwnerItem(&fd.list);
            return TRUE;
        }
        case WM_VKEYTOITEM:
            // To a list box -1 means that it should handle the key itself, and -2 below that the
            // key is dealt with and needs no further action.
            if (wParam != VK_DELETE) return -1;
            Delete();
            UpdateButtons();
            return -2;
        case WM_COMMAND: {
            BOOL handled = OnCommand(wParam, lParam);
            // The command may have closed the dialog, so the window is checked before its buttons
            // are touched.
            if (IsWindow(hDlg)) UpdateButtons();
            return handled;
        }
        case UM_BROADCAST:
            if (wParam & CHANGE_FILTERS) FillList();
            return TRUE;
        case WM_DESTROY:
            RemoveListener(hDlg);
            RegisterModelessDialog(hDlg, 0, FALSE);
            fd.hDlg = 0;
            return FALSE;
    }
    return FALSE;
}

}  // namespace

void OpenFilterDialog(HWND hwndOwner) {
    if (fd.hDlg) {
        MessageBeep(0);
        return;
    }
    RunModalDialog(hwndOwner, "FILEDIRS", FILEDIRSDLGPROC);
    // Sent after each closing, changed or not. By then the dialog has removed itself as a listener
    // in WM_DESTROY.
    Broadcast(CHANGE_FILTERS, 0);
}
