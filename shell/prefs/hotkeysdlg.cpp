// The Define Hot Keys dialog: the built-in functions with their hot keys in an owner-drawn list,
// one hot-key field for the selected one; the hook library's table follows every change.
#include "shell/prefs/hotkeysdlg.h"

#include <cstring>

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/msgroute.h"
#include "shell/core/ownerlist.h"
#include "shell/core/state.h"
#include "shell/menu/hotkeys.h"
#include "shell/prefs/hotkeyfield.h"
#include "shell/prefs/preferences.h"

#define IDC_FIELD 103
#define IDC_FUNCTIONS 114
#define IDC_FUNCTIONLABEL 118
#define IDC_HOTKEYLABEL 119
#define STR_FUNCTIONS 36

namespace {

struct HotKeysDialog {
    HWND hDlg;
    HACCEL hAccel;
    LPBYTE names;  // the function names, a list of LoadList
    int selected;  // -1: none
    DWORD backup[HK_SLOTS];
    BYTE changed;
    BYTE updating;  // the program itself writes the field: its EN_CHANGE is no edit
    int column;     // x of the hot-key column inside a list entry
    OwnerList list;
};
thread_local HotKeysDialog hd;

HWND Item(int id) {
    return GetDlgItem(hd.hDlg, id);
}

void ShowSlot(int index) {
    hd.updating = 1;
    SetHotKeyField(Item(IDC_FIELD), Prefs().hotKeys[index]);
    hd.updating = 0;
}

// The hot-key column starts under the "Hot Key" label; the "Function" label moves over the
// entries' text.
void LineUpColumns() {
    RECT list = ControlRect(Item(IDC_FUNCTIONS));
    RECT hotKey = ControlRect(Item(IDC_HOTKEYLABEL));
    int border = GetSystemMetrics(SM_CXBORDER);
    hd.column = hotKey.left - list.left - border;
    RECT function = ControlRect(Item(IDC_FUNCTIONLABEL));
    SetWindowPos(Item(IDC_FUNCTIONLABEL), 0, list.left + border + 2, function.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL InitDialog(HWND hDlg, LPCSTR templateName) {
    hd = HotKeysDialog{};
    hd.hDlg = hDlg;
    hd.selected = -1;
    CenterOverOwner(hDlg);
    hd.hAccel = LoadAccelerators(S.hInst, templateName);
    AddHelpItem(hDlg);
    std::memcpy(hd.backup, Prefs().hotKeys, sizeof hd.backup);
    hd.names = LoadList(STR_FUNCTIONS);
    if (hd.names == nullptr || ListCount(hd.names) < HK_SLOTS) return FALSE;
    // A plain edit control would hand its empty code to the slots: no dialog without the field.
    if (!AttachHotKeyField(hDlg, IDC_FIELD)) return FALSE;
    LineUpColumns();
    HWND hList = Item(IDC_FUNCTIONS);
    for (int i = 0; i < HK_SLOTS; i++) SendMessage(hList, LB_ADDSTRING, 0, i);
    SendMessage(hList, LB_SETCURSEL, 0, 0);
    hd.selected = 0;
    ShowSlot(0);
    static const BYTE kButtons[] = {IDOK, 2, 0, IDCANCEL, 1, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    SetFocus(Item(IDOK));
    return TRUE;
}

void DrawFunction(const DRAWITEMSTRUCT* dis) {
    int slot = (int)dis->itemData;
    if (BeginOwnerItem(&hd.list, dis) && hd.names && slot >= 0 && slot < HK_SLOTS) {
        DrawOwnerText(&hd.list, ListEntry(hd.names, slot + 1), 2);
        DWORD code = Prefs().hotKeys[slot];
        DrawOwnerText(&hd.list, HotKeyName(&code), hd.column);
    }
    EndOwnerItem(&hd.list);
}

void OnSelectionChange() {
    hd.selected = (int)SendMessage(Item(IDC_FUNCTIONS), LB_GETCURSEL, 0, 0);
    if (hd.selected < 0 || hd.selected >= HK_SLOTS) return;
    ShowSlot(hd.selected);
    SetFocus(Item(IDC_FIELD));
}

// The user entered a combination: the slot takes it and the key works at once.
void OnFieldChange() {
    if (hd.updating || hd.selected < 0) return;
    Prefs().hotKeys[hd.selected] = HotKeyFieldCode(Item(IDC_FIELD));
    HWND hList = Item(IDC_FUNCTIONS);
    SendMessage(hList, LB_SETCURSEL, (WPARAM)-1, 0);
    SendMessage(hList, LB_SETCURSEL, (WPARAM)hd.selected, 0);
    RebuildHotKeyTable();
    hd.changed = 1;
}

void OnCommand(WPARAM id, WORD code) {
    switch (id) {
        case IDOK:
            if (hd.changed) MarkPreferencesChanged();
            EndDialog(hd.hDlg, 0);
            return;
        case IDCANCEL:
            std::memcpy(Prefs().hotKeys, hd.backup, sizeof hd.backup);
            RebuildHotKeyTable();
            EndDialog(hd.hDlg, 0);
            return;
        case IDM_DLGHELP:
            ShowHelp();
            return;
        case IDC_FUNCTIONS:
            if (code == LBN_SELCHANGE) OnSelectionChange();
            return;
        case IDC_FIELD:
            if (code == EN_CHANGE) OnFieldChange();
            return;
    }
}

WORD SelectedCode() {
    return hd.selected < 0 ? 0 : LOWORD(Prefs().hotKeys[hd.selected]);
}

}  // namespace

BOOL HOTKEYSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            if (!InitDialog(hDlg, (LPCSTR)lParam)) EndDialog(hDlg, -1);
            return FALSE;
        case WM_MEASUREITEM:
            if (hd.list.font == 0) SetupOwnerList(&hd.list, FontOf(hDlg), 0);
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = hd.list.itemHeight;
            return TRUE;
        case WM_DRAWITEM:
            DrawFunction((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_VKEYTOITEM:
            return -1;  // the list box moves as usual
        case WM_CHARTOITEM:
            return -2;  // typing selects nothing
        case WM_COMMAND:
            OnCommand(wParam, HIWORD(lParam));
            return TRUE;
        case UM_HOTKEYNOTIFY:
            HotKeyNotify(hDlg, wParam, LOWORD(lParam), SelectedCode());
            return TRUE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_ACTIVATE:
            RegisterModalAccelerators(hDlg, hd.hAccel, wParam != 0);
            return FALSE;
        case WM_DESTROY:
            ForgetAccelerators(hDlg);
            if (hd.names) FreeList(hd.names);
            hd.names = nullptr;
            return FALSE;
    }
    return FALSE;
}

void OpenDefineHotKeys(HWND owner) {
    RunModalDialog(owner, "HOTKEYS", HOTKEYSDLGPROC);
}
