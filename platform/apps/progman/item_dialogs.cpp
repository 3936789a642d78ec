// The File menu's dialogs. Each dialog procedure reads what it shows from, and writes what the
// user chose into, a record its caller passes in; nothing changes on Cancel.
#include "apps/progman/item_dialogs.h"

#include <cctype>
#include <map>

#include "apps/progman/item_icons.h"
#include "apps/progman/progman_ids.h"
#include "apps/progman/progman_state.h"
#include "apps/shared/file_dialog.h"

namespace progman {
namespace {

// Runs modal dialogs for callers that wait for the answer. An entry point at the end of the code
// builds a record on its stack and hands it to Run. WM_INITDIALOG files the record under the
// dialog's window with Keep, later messages fetch it with RecordOf, and Finish drops it and ends
// the dialog with a button's id, which the entry point compares with IDOK. The item dialog edits a
// draft and can open the icon dialog on it. Its shortcut field is subclassed and shares the key
// through thread-wide variables.
#define TEXT_MAX 256
#define PICTURE_ROW 36
// These bits sit in the high byte of a hot key word; the low byte holds the key's virtual code.
#define HOTKEYF_SHIFT 0x01
#define HOTKEYF_CONTROL 0x02
#define HOTKEYF_ALT 0x04

// Text beyond 255 characters is cut, as the buffer keeps one byte for the closing zero.
std::string DlgText(HWND hDlg, int id) {
    char text[TEXT_MAX];
    GetDlgItemText(hDlg, id, text, sizeof text);
    return text;
}

// DialogBoxParam returns when the dialog has ended, so the record may live on the caller's stack.
// A dialog that cannot be created gives -1, which counts as Cancel because callers test for IDOK.
int Run(LPCSTR name, HWND owner, DLGPROC proc, void* record) {
    HINSTANCE inst = State().instance;
    return DialogBoxParam(inst, name, owner, MakeProcInstance(proc, inst), (LPARAM)record);
}

// Each open dialog's record, from WM_INITDIALOG until it ends.
thread_local std::map<HWND, void*> t_records;

void Keep(HWND hDlg, LPARAM record) {
    t_records[hDlg] = (void*)record;
}

// The cast is unchecked: T must be the type whose address went to Run for this dialog. The result
// is null before WM_INITDIALOG and after Finish.
template <typename T>
T* RecordOf(HWND hDlg) {
    auto found = t_records.find(hDlg);
    return found == t_records.end() ? nullptr : (T*)found->second;
}

void Finish(HWND hDlg, WPARAM result) {
    // The record is forgotten before EndDialog, so a message that arrives while the dialog closes
    // finds null.
    t_records.erase(hDlg);
    EndDialog(hDlg, (int)result);
}

// ---- New Program Object ----

BOOL NewDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Keep(hDlg, lParam);
        bool item = *(NewKind*)lParam == NewKind::Item;
        // The two ids bound the range of buttons that is cleared, so an unrelated button must not
        // have an id between them.
        CheckRadioButton(hDlg, IDC_NEW_GROUP, IDC_NEW_ITEM, item ? IDC_NEW_ITEM : IDC_NEW_GROUP);
        return TRUE;
    }
    // wParam is the control's id alone; a notification code would be in the high word of lParam.
    // Cancel stores a kind too, which AskNewKind ignores.
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        *RecordOf<NewKind>(hDlg) =
            IsDlgButtonChecked(hDlg, IDC_NEW_ITEM) ? NewKind::Item : NewKind::Group;
        Finish(hDlg, wParam);
        return TRUE;
    }
    return FALSE;
}

// ---- Program Group Properties ----

struct GroupDialog {
    GroupProperties* properties;
    bool file_editable;
};

BOOL GroupDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Keep(hDlg, lParam);
        GroupDialog* d = (GroupDialog*)lParam;
        SetDlgItemText(hDlg, IDC_GROUP_NAME, d->properties->name.c_str());
        SetDlgItemText(hDlg, IDC_GROUP_FILE, d->properties->file.c_str());
        EnableWindow(GetDlgItem(hDlg, IDC_GROUP_FILE), d->file_editable);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (wParam == IDOK) {
        GroupDialog* d = RecordOf<GroupDialog>(hDlg);
        std::string name = DlgText(hDlg, IDC_GROUP_NAME);
        // Returning without Finish keeps the dialog open, and the caller's properties are still
        // untouched at this point.
        if (name.empty()) {
            MessageBox(hDlg, "Type a description for the group.", "Program Manager",
                       MB_OK | MB_ICONEXCLAMATION);
            SetFocus(GetDlgItem(hDlg, IDC_GROUP_NAME));
            return TRUE;
        }
        d->properties->name = name;
        // With the field disabled, the caller's path stays exactly as it was passed in.
        if (d->file_editable) d->properties->file = DlgText(hDlg, IDC_GROUP_FILE);
        Finish(hDlg, IDOK);
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        Finish(hDlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// ---- Shortcut Key: a field that takes the key pressed in it ----

thread_local FARPROC t_edit_proc = 0;
// One value for the thread, not one per dialog: InitItemDialog loads it and AcceptItemDialog takes
// it back, so a thread can have one item dialog open at a time.
thread_local WORD t_hot_key = 0;

// For letters and digits the virtual code equals the character, which hot_key_text relies on when
// it appends the low byte as text.
bool IsHotKeyKey(WPARAM vk) {
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || (vk >= VK_F1 && vk <= VK_F12);
}

// R alone gives 0x52 | (0x02 | 0x04) << 8 = 0x0652, shown as Ctrl+Alt+R; with Shift down it is
// 0x0752. Backspace, Delete and Space set 0, shown as None. Other keys go on to the edit control's
// own procedure.
LRESULT HotKeyEditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A key pressed while Alt is held arrives as WM_SYSKEYDOWN, so both messages are needed.
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
        WORD before = t_hot_key;
        if (wParam == VK_BACK || wParam == VK_DELETE || wParam == VK_SPACE)
            t_hot_key = 0;
        else if (IsHotKeyKey(wParam))
            // As Program Manager does, a key alone becomes Ctrl+Alt+key; Shift may join.
            t_hot_key = WORD(
                wParam |
                (HOTKEYF_CONTROL | HOTKEYF_ALT | (GetKeyState(VK_SHIFT) < 0 ? HOTKEYF_SHIFT : 0))
                    << 8);
        else
            return CallWindowProc(t_edit_proc, hWnd, msg, wParam, lParam);
        // A key held down repeats its message; the text is set again only when the value has
        // changed.
        if (before != t_hot_key) SetWindowText(hWnd, hot_key_text(t_hot_key).c_str());
        return 0;
    }
    // The characters that follow the key presses are swallowed, or the edit control would insert
    // them into the text set above.
    if (msg == WM_CHAR || msg == WM_SYSCHAR) return 0;
    return CallWindowProc(t_edit_proc, hWnd, msg, wParam, lParam);
}

// ---- Change Icon ----

struct IconDialog {
    Item* item;
    // The icon at index i shows the picture DrawPicture draws for i. FillPictures makes them, and
    // they are destroyed when the dialog ends.
    std::vector<HICON> pictures;
};

void FillPictures(HWND hDlg, IconDialog* d) {
    for (int i = 0; i < PictureCount(); i++) {
        Item sample;
        DrawPicture(&sample, i);
        d->pictures.push_back(CreateItemIcon(sample));
        // Row i must stand for picture i: DrawPictureRow looks icons up by row, and OK passes the
        // selected row to DrawPicture.
        SendDlgItemMessage(hDlg, IDC_ICON_LIST, LB_ADDSTRING, 0, (LPARAM)i);
    }
    // There are ten pictures, 0 to 9; an item whose icon_index is, say, 12 starts with row 0
    // selected.
    int current = d->item->icon_index < PictureCount() ? d->item->icon_index : 0;
    SendDlgItemMessage(hDlg, IDC_ICON_LIST, LB_SETCURSEL, (WPARAM)current, 0);
}

void DrawPictureRow(IconDialog* d, const DRAWITEMSTRUCT* dis) {
    // An empty list can ask for its focus to be drawn with itemID -1, which as an unsigned number
    // is past the end and stops here.
    if (dis->itemID >= d->pictures.size()) return;
    RECT r = dis->rcItem;
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(dis->hDC, &r, brush);
    DeleteObject(brush);
    // The picture is 32 pixels high, so 2 above it leave 2 below in a row of PICTURE_ROW, 36.
    DrawIcon(dis->hDC, r.left + 4, r.top + 2, d->pictures[dis->itemID]);
    // DrawFocusRect inverts what is already there, so it has to follow the background and the
    // icon.
    if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &r);
}

BOOL IconDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // This is null until WM_INITDIALOG has run. WM_MEASUREITEM can come earlier, which is why its
    // case uses no record.
    IconDialog* d = RecordOf<IconDialog>(hDlg);
    switch (msg) {
        case WM_INITDIALOG: {
            Keep(hDlg, lParam);
            d = (IconDialog*)lParam;
            const Item& item = *d->item;
            // Without an icon path the first word of the command line is shown; if it has no
            // space, find gives npos and substr takes the whole line.
            std::string file = item.icon_path.empty()
                                   ? item.command.substr(0, item.command.find(' '))
                                   : item.icon_path;
            SetDlgItemText(hDlg, IDC_ICON_FILE, file.c_str());
            FillPictures(hDlg, d);
            return TRUE;
        }
        case WM_MEASUREITEM:
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = PICTURE_ROW;
            return TRUE;
        case WM_DRAWITEM:
            if (d) DrawPictureRow(d, (const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK) {
                int chosen = (int)SendDlgItemMessage(hDlg, IDC_ICON_LIST, LB_GETCURSEL, 0, 0);
                // With no row selected LB_GETCURSEL gives -1 and the picture stays. Otherwise
                // DrawPicture replaces both planes, clears the shape header and sets icon_index.
                if (chosen >= 0) DrawPicture(d->item, chosen);
                d->item->icon_path = DlgText(hDlg, IDC_ICON_FILE);
            }
            // OK runs on into this block, so the list's icons are destroyed whichever button ends
            // the dialog.
            if (wParam == IDOK || wParam == IDCANCEL) {
                for (HICON icon : d->pictures) DestroyIcon(icon);
                Finish(hDlg, wParam);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// ---- Program Item Properties ----

struct ItemDialog {
    Item* item;  // what the dialog shows until OK
    // The icon dialog changes this copy, and AcceptItemDialog alone writes it to *item. An icon
    // chosen there is therefore dropped if this dialog is then cancelled.
    Item draft;
    HICON icon = 0;
};

void ShowItemIcon(HWND hDlg, ItemDialog* d) {
    HICON icon = CreateItemIcon(d->draft);
    SendDlgItemMessage(hDlg, IDC_ITEM_ICON, STM_SETICON, (WPARAM)icon, 0);
    // The old icon goes only after the control has the new one, so the control is not left holding
    // a destroyed icon.
    if (d->icon) DestroyIcon(d->icon);
    d->icon = icon;
}

void InitItemDialog(HWND hDlg, ItemDialog* d) {
    const Item& item = d->draft;
    SetDlgItemText(hDlg, IDC_ITEM_NAME, item.name.c_str());
    SetDlgItemText(hDlg, IDC_ITEM_COMMAND, item.command.c_str());
    SetDlgItemText(hDlg, IDC_ITEM_DIRECTORY, item.directory.c_str());
    // Loaded even if the field is never touched, because AcceptItemDialog takes the key from here
    // and not from the field's text.
    t_hot_key = item.hot_key;
    HWND hot = GetDlgItem(hDlg, IDC_ITEM_HOTKEY);
    SetWindowText(hot, hot_key_text(item.hot_key).c_str());
    // The edit control's former procedure must be kept, as HotKeyEditProc hands it the messages it
    // does not use.
    t_edit_proc = (FARPROC)SetWindowLong(hot, GWL_WNDPROC,
                                         (LONG)MakeProcInstance(HotKeyEditProc, State().instance));
    CheckDlgButton(hDlg, IDC_ITEM_MINIMIZED, item.minimized ? 1 : 0);
    ShowItemIcon(hDlg, d);
}

// A description left empty is taken from the program's file name, as for a new item.
std::string NameFromCommand(const std::string& command) {
    // "C:\TOOLS\PAINT.EXE A.BMP" becomes "C:\TOOLS\PAINT.EXE", then "PAINT.EXE", "PAINT", "paint"
    // and at last "Paint".
    std::string program = command.substr(0, command.find(' '));
    // The colon covers a path without a backslash: "A:EDIT.COM" gives "Edit".
    size_t slash = program.find_last_of("\\:");
    std::string name = program.substr(slash == std::string::npos ? 0 : slash + 1);
    name = name.substr(0, name.find('.'));
    AnsiLower(name.data());
    // toupper needs a value from 0 to 255, and an accented letter can be negative as a plain char.
    if (!name.empty()) name[0] = (char)toupper((unsigned char)name[0]);
    return name;
}

// False means the dialog must stay open; *item is then unchanged, since it is written in one
// assignment after the checks.
bool AcceptItemDialog(HWND hDlg, ItemDialog* d) {
    Item& draft = d->draft;
    draft.command = DlgText(hDlg, IDC_ITEM_COMMAND);
    if (draft.command.empty()) {
        MessageBox(hDlg, "Type the command line of the program to run.", "Program Manager",
                   MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(hDlg, IDC_ITEM_COMMAND));
        return false;
    }
    draft.name = DlgText(hDlg, IDC_ITEM_NAME);
    if (draft.name.empty()) draft.name = NameFromCommand(draft.command);
    draft.directory = DlgText(hDlg, IDC_ITEM_DIRECTORY);
    draft.hot_key = t_hot_key;
    draft.minimized = IsDlgButtonChecked(hDlg, IDC_ITEM_MINIMIZED) != 0;
    *d->item = draft;
    return true;
}

const peer::FileType kProgramTypes[] = {{"Programs", "*.EXE;*.PIF;*.COM;*.BAT"},
                                        {"All Files (*.*)", "*.*"}};
const peer::FileDialogSpec kBrowseDialog = {peer::FileDialogKind::Open, "Browse", kProgramTypes, 2,
                                            nullptr};

// Browse...: a program chosen from the drives becomes the command line. The dialog starts in
// the directory of the program the command line names.
void BrowseForProgram(HWND hDlg) {
    std::string command = DlgText(hDlg, IDC_ITEM_COMMAND);
    char path[DOS_PATH];
    // The buffer carries the starting path in and the chosen path out; a longer program name is
    // cut to fit.
    lstrcpyn(path, command.substr(0, command.find(' ')).c_str(), sizeof path);
    if (!peer::ChooseFile(State().instance, hDlg, kBrowseDialog, path)) return;
    // The whole line is replaced, including arguments typed after the old program name.
    SetDlgItemText(hDlg, IDC_ITEM_COMMAND, path);
    SetFocus(GetDlgItem(hDlg, IDC_ITEM_COMMAND));
}

BOOL ItemDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    ItemDialog* d = RecordOf<ItemDialog>(hDlg);
    if (msg == WM_INITDIALOG) {
        Keep(hDlg, lParam);
        InitItemDialog(hDlg, (ItemDialog*)lParam);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    switch (wParam) {
        case IDC_ITEM_BROWSE:
            BrowseForProgram(hDlg);
            return TRUE;
        case IDC_ITEM_CHANGE_ICON: {
            // The icon dialog derives its file name from the command when the item has no icon
            // path, so the draft needs what is typed now.
            d->draft.command = DlgText(hDlg, IDC_ITEM_COMMAND);
            IconDialog icons{&d->draft, {}};
            if (Run("CHANGEICON", hDlg, IconDlgProc, &icons) == IDOK) ShowItemIcon(hDlg, d);
            return TRUE;
        }
        case IDOK:
            // After a successful accept, OK shares the clean-up of Cancel; wParam still tells
            // Finish which button it was.
            if (!AcceptItemDialog(hDlg, d)) return TRUE;
            [[fallthrough]];
        case IDCANCEL:
            if (d->icon) DestroyIcon(d->icon);
            Finish(hDlg, wParam);
            return TRUE;
    }
    return FALSE;
}

// ---- Move and Copy ----

struct TransferDialog {
    const Item* item;
    int from;
    // An index into State().groups, written on OK.
    int to = -1;
};

BOOL TransferDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    const std::vector<Group>& groups = State().groups;
    if (msg == WM_INITDIALOG) {
        Keep(hDlg, lParam);
        TransferDialog* d = (TransferDialog*)lParam;
        SetDlgItemText(hDlg, IDC_MOVE_ITEM, d->item->name.c_str());
        // The index is not checked here: from must name an existing group, so -1 is not allowed.
        SetDlgItemText(hDlg, IDC_MOVE_FROM, groups[(size_t)d->from].name.c_str());
        // Rows are added in the order of State().groups and the selected row is returned as the
        // group's index, so the combo box must not sort them.
        for (const Group& g : groups)
            SendDlgItemMessage(hDlg, IDC_MOVE_TO, CB_ADDSTRING, 0, (LPARAM)g.name.c_str());
        // OK without another choice therefore gives back the group the item is already in.
        SendDlgItemMessage(hDlg, IDC_MOVE_TO, CB_SETCURSEL, (WPARAM)d->from, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        if (wParam == IDOK)
            RecordOf<TransferDialog>(hDlg)->to =
                (int)SendDlgItemMessage(hDlg, IDC_MOVE_TO, CB_GETCURSEL, 0, 0);
        Finish(hDlg, wParam);
        return TRUE;
    }
    return FALSE;
}

// ---- Select Window ----

BOOL SelectDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Keep(hDlg, lParam);
        for (const Group& g : State().groups)
            SendDlgItemMessage(hDlg, IDC_SELECT_LIST, LB_ADDSTRING, 0, (LPARAM)g.name.c_str());
        // The record is a single int, the row to select at first and the chosen row afterwards.
        SendDlgItemMessage(hDlg, IDC_SELECT_LIST, LB_SETCURSEL, (WPARAM) * (int*)lParam, 0);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    // A double click chooses as OK does.
    bool chosen = wParam == IDOK || (wParam == IDC_SELECT_LIST && HIWORD(lParam) == LBN_DBLCLK);
    if (chosen)
        *RecordOf<int>(hDlg) = (int)SendDlgItemMessage(hDlg, IDC_SELECT_LIST, LB_GETCURSEL, 0, 0);
    if (chosen || wParam == IDCANCEL) {
        // A double click has the list's id in wParam, so IDOK is passed explicitly for
        // ChooseGroupWindow to recognise.
        Finish(hDlg, chosen ? IDOK : IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

// ---- Run ----

struct RunDialog {
    // Both pointers lead to the caller's own variables, which supply the first contents of the
    // dialog and receive the answer.
    std::string* command;
    bool* minimized;
};

BOOL RunDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        Keep(hDlg, lParam);
        RunDialog* d = (RunDialog*)lParam;
        SetDlgItemText(hDlg, IDC_RUN_COMMAND, d->command->c_str());
        CheckDlgButton(hDlg, IDC_RUN_MINIMIZED, *d->minimized ? 1 : 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        if (wParam == IDOK) {
            RunDialog* d = RecordOf<RunDialog>(hDlg);
            *d->command = DlgText(hDlg, IDC_RUN_COMMAND);
            *d->minimized = IsDlgButtonChecked(hDlg, IDC_RUN_MINIMIZED) != 0;
            // Nothing to run keeps the dialog open, as OK without a command does nothing.
            if (d->command->empty()) return TRUE;
        }
        Finish(hDlg, wParam);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

std::string hot_key_text(WORD hot_key) {
    if (hot_key == 0) return "None";
    std::string text;
    // 0x0652 splits into modifiers 0x06 and key 0x52, giving "Ctrl+Alt+R". Modifier bits other
    // than the three tested are left out of the text.
    BYTE modifiers = BYTE(hot_key >> 8), key = BYTE(hot_key);
    if (modifiers & HOTKEYF_CONTROL) text += "Ctrl+";
    if (modifiers & HOTKEYF_SHIFT) text += "Shift+";
    if (modifiers & HOTKEYF_ALT) text += "Alt+";
    // Function keys need a name, as their codes are not their characters: F5 is 0x74, and 0x74 -
    // 0x70 + 1 = 5.
    if (key >= VK_F1 && key <= VK_F12)
        text += "F" + std::to_string(key - VK_F1 + 1);
    else
        text += (char)key;
    return text;
}

NewKind AskNewKind(HWND owner, bool item_default) {
    NewKind kind = item_default ? NewKind::Item : NewKind::Group;
    return Run("NEW", owner, NewDlgProc, &kind) == IDOK ? kind : NewKind::Cancelled;
}

BOOL EditGroupProperties(HWND owner, GroupProperties* properties, bool file_editable) {
    GroupDialog d{properties, file_editable};
    return Run("GROUPPROPS", owner, GroupDlgProc, &d) == IDOK;
}

BOOL EditItemProperties(HWND owner, Item* item) {
    ItemDialog d{item, *item};
    return Run("ITEMPROPS", owner, ItemDlgProc, &d) == IDOK;
}

int ChooseTargetGroup(HWND owner, Transfer transfer, const Item& item, int from_group) {
    TransferDialog d{&item, from_group};
    // Both templates run on TransferDlgProc, so they must use the same control ids.
    LPCSTR name = transfer == Transfer::Move ? "MOVEITEM" : "COPYITEM";
    return Run(name, owner, TransferDlgProc, &d) == IDOK ? d.to : -1;
}

int ChooseGroupWindow(HWND owner, int current) {
    // With no current group the first row is selected. If there are no groups at all, OK yields
    // the list's -1, the same answer as Cancel.
    int chosen = current < 0 ? 0 : current;
    return Run("SELECTWINDOW", owner, SelectDlgProc, &chosen) == IDOK ? chosen : -1;
}

BOOL AskRun(HWND owner, std::string* command, bool* minimized) {
    RunDialog d{command, minimized};
    return Run("RUN", owner, RunDlgProc, &d) == IDOK;
}

}  // namespace progman
