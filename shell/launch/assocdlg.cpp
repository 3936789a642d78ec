// The modeless "Vantrell: Association" dialog: the list of Windows and own associations, and
// adding, changing and deleting them.
#include <cstring>

#include "assoc.h"
#include "assocstore.h"
#include "choices.h"
#include "itemfields.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/drawing.h"
#include "shell/core/msgroute.h"
#include "shell/core/ownerlist.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/itemdraw.h"
#include "shell/menu/itemquery.h"

// Runs the association dialog on one set of state per thread, filled when the dialog opens and
// zeroed when it is destroyed. List entries carry a record position and combo box entries a
// program node, so drawing, sorting and the buttons read the data afresh through these numbers. A
// change goes through the association store first, which also updates WIN.INI or the program item;
// then the table of extensions is rebuilt, the list refilled and the configuration saved if it is
// dirty. Removing a record shifts the later positions, so the list has to be refilled after each
// change.
#define IDC_LIST 100
#define IDC_WINDOWS 101
#define IDC_OWN 102
#define IDC_EXT 103
#define IDC_BROWSE 104
#define IDC_COMMAND 105
#define IDC_ADD 106
#define IDC_DELETE 107
#define IDC_PROGRAMS 108
#define IDC_CHANGE 109

namespace {

// hDlg is 0 while no dialog is open. A font of 0 in either OwnerList means that it still has to be
// set up.
struct AssocDialog {
    HWND hDlg;
    HACCEL hAccel;
    OwnerList list;
    OwnerList combo;
    int extWidth;
    FARPROC prevComboProc;
};
thread_local AssocDialog dlg;

BOOL ASSOCDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

HWND Item(int id) {
    return GetDlgItem(dlg.hDlg, id);
}

int ProgramOfEntry(int comboIndex) {
    // With nothing selected the index is CB_ERR, the query fails as well, and the result is 0,
    // which callers take as no program.
    LRESULT data = SendMessage(Item(IDC_PROGRAMS), CB_GETITEMDATA, comboIndex, 0);
    return data == CB_ERR ? 0 : (int)data;
}

// Extension in byte order, Windows before own, own ones by program, else by record position.
int CompareRecords(int posA, int posB) {
    AssocRecord a, b;
    // A record that cannot be read counts as equal, which leaves its place to the list box.
    if (!ReadAssoc(posA, &a) || !ReadAssoc(posB, &b)) return 0;
    int cmp = std::strcmp(a.ext, b.ext);
    if (cmp != 0) return cmp < 0 ? -1 : 1;
    if (a.type != b.type) return a.type < b.type ? -1 : 1;
    if (a.type == AT_OWN && a.program != b.program) return CompareNodes(a.program, b.program);
    return posA < posB ? -1 : (posA > posB ? 1 : 0);
}

// ---- Filling ----------------------------------------------------------------------------------

void FillList(int selectPosition) {
    HWND list = Item(IDC_LIST);
    // The scroll position is kept for a refill that selects nothing; otherwise the list would jump
    // back to its top.
    int top = (int)SendMessage(list, LB_GETTOPINDEX, 0, 0);
    // Redrawing is off while the list is rebuilt, so the single repaint at the end shows only the
    // finished state.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    AssocRecord r;
    for (int pos = 1; pos <= AssocCount(); pos++) {
        // Mirrors only repeat own associations in WIN.INI and are not shown as entries.
        if (!ReadAssoc(pos, &r) || r.type == AT_MIRROR) continue;
        // The position is passed in place of a string and becomes the item data, which drawing,
        // comparing and SelectedPosition get back.
        int index = (int)SendMessage(list, LB_ADDSTRING, 0, pos);
        if (pos == selectPosition) SendMessage(list, LB_SETCURSEL, index, 0);
    }
    if (selectPosition == 0 && top > 0) SendMessage(list, LB_SETTOPINDEX, top, 0);
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void FillPrograms(void) {
    HWND combo = Item(IDC_PROGRAMS);
    // The choice is remembered by node and not by index, as items may have come or gone before the
    // refill.
    int keep = ProgramOfEntry((int)SendMessage(combo, CB_GETCURSEL, 0, 0));
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        if (NodeKind(node) != IK_PROGRAM) continue;
        int index = (int)SendMessage(combo, CB_ADDSTRING, 0, node);
        if (node == keep) SendMessage(combo, CB_SETCURSEL, index, 0);
    }
}

// ---- The type and the buttons -----------------------------------------------------------------

BOOL WindowsType(void) {
    return IsDlgButtonChecked(dlg.hDlg, IDC_WINDOWS) != 0;
}

void ShowType(BOOL windows) {
    // CheckRadioButton clears the whole range of ids between the two, so they have to stay next to
    // each other.
    CheckRadioButton(dlg.hDlg, IDC_WINDOWS, IDC_OWN, windows ? IDC_WINDOWS : IDC_OWN);
    // The command field with its browse button and the program combo box take turns: only the
    // controls of the current type are visible.
    ShowWindow(Item(IDC_COMMAND), windows ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(IDC_BROWSE), windows ? SW_SHOW : SW_HIDE);
    ShowWindow(Item(IDC_PROGRAMS), windows ? SW_HIDE : SW_SHOW);
}

// The extension field trimmed and in upper case; FALSE when it is no valid extension.
BOOL TypedExtension(LPSTR lpExt /* 80 bytes */) {
    GetDlgItemText(dlg.hDlg, IDC_EXT, lpExt, PATH_LEN);
    TrimBlanks(lpExt);
    AnsiUpper(lpExt);
    return IsValidExtension(lpExt);
}

int SelectedPosition(void) {
    HWND list = Item(IDC_LIST);
    int index = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
    // 0 can stand for no selection because record positions start at 1.
    if (index == LB_ERR) return 0;
    return (int)SendMessage(list, LB_GETITEMDATA, index, 0);
}

void UpdateButtons(void) {
    char ext[PATH_LEN];
    BOOL valid = TypedExtension(ext);
    EnableWindow(Item(IDC_ADD), valid);
    // Changing needs both a valid extension and an entry to replace; adding needs only the first
    // and deleting only the second.
    EnableWindow(Item(IDC_CHANGE), valid && SelectedPosition() != 0);
    EnableWindow(Item(IDC_DELETE), SelectedPosition() != 0);
    // Browsing works only while a program chooser is installed.
    EnableWindow(Item(IDC_BROWSE), FieldChoosers()->ChooseProgramInto != nullptr);
}

// The command without the " ^.EXT" ending that adding it appended.
void ShownCommand(const AssocRecord& r, LPSTR lpOut) {
    lstrcpy(lpOut, r.command);
    char ending[8] = "^.";
    lstrcat(ending, r.ext);
    int len = lstrlen(lpOut), cut = lstrlen(ending);
    // Compared without regard to case, since the ending is stored in lower case: for TXT,
    // "notepad.exe ^.txt" loses its last 5 characters and then the blank, leaving "notepad.exe". A
    // "^.txt" in the middle of a command stays.
    if (len >= cut && lstrcmpi(lpOut + len - cut, ending) == 0) {
        lpOut[len - cut] = 0;
        RemoveTrailingBlanks(lpOut);
    }
}

void ShowSelectedRecord(void) {
    AssocRecord r;
    if (!ReadAssoc(SelectedPosition(), &r)) return;
    // Setting the text makes the edit field send EN_CHANGE, so the buttons are already updated for
    // the new extension here.
    SetDlgItemText(dlg.hDlg, IDC_EXT, r.ext);
    if (r.type == AT_WINDOWS) {
        char command[CMDLINE_LEN];
        ShownCommand(r, command);
        SetDlgItemText(dlg.hDlg, IDC_COMMAND, command);
    } else {
        HWND combo = Item(IDC_PROGRAMS);
        // Looks for the entry that carries the record's program node. If there is none, the combo
        // box keeps its selection.
        for (int i = (int)SendMessage(combo, CB_GETCOUNT, 0, 0) - 1; i >= 0; i--)
            if (ProgramOfEntry(i) == r.program) {
                SendMessage(combo, CB_SETCURSEL, i, 0);
                break;
            }
    }
    ShowType(r.type == AT_WINDOWS);
}

// ---- Adding, changing, deleting ---------------------------------------------------------------

void SaveIfChanged(void) {
    if (fConfigDirty) SaveConfigIfDirty(0, FALSE);
}

void DeleteSelected(BOOL refill) {
    int pos = SelectedPosition();
    if (pos == 0) return;
    // With side effects: an own association also leaves its program item's list, a Windows one its
    // WIN.INI key.
    RemoveAssoc(pos, TRUE);
    ReconcileAssociations(TRUE);
    // Without refill the caller is about to add the replacement and does the rebuilding, refilling
    // and saving itself. Until then the positions in the list box are out of date.
    if (!refill) return;
    RebuildAssociatedTable();
    FillList(0);
    SaveIfChanged();
}

// Windows type: the typed command for the extension; FALSE after a message.
BOOL AddWindowsEntry(LPCSTR lpExt, BOOL change) {
    char typed[CMDLINE_LEN], command[CMDLINE_LEN];
    GetDlgItemText(dlg.hDlg, IDC_COMMAND, typed, sizeof typed);
    RemoveLeadingBlanks(typed);
    // Checked before anything is removed, so an empty or overlong command leaves the old
    // association in place.
    if (typed[0] == 0 || !MakeWindowsCommand(lpExt, typed, command)) {
        ShowExclamation(dlg.hDlg, 85);
        return FALSE;
    }
    if (change) DeleteSelected(FALSE);
    // Clears every record of the extension, whatever its type, so that the Windows one replaces
    // them all. The search starts again after each removal because the positions have shifted, and
    // the loop ends once no type has a match.
    while (AssocCount() > 0) {
        int pos = 0;
        for (BYTE type = AT_WINDOWS; type <= AT_MIRROR && pos == 0; type++)
            pos = FindAssoc(type, lpExt);
        if (pos == 0) break;
        RemoveAssoc(pos, TRUE);
    }
    // WIN.INI comes first: a record is added only for a key that was really written.
    if (!WriteExtensionKey(lpExt, command)) {
        ShowExclamation(dlg.hDlg, 86);
        return FALSE;
    }
    if (!AddAssoc(AT_WINDOWS, lpExt, command, 0)) {
        ShowSystemMessage(nullptr);
        return FALSE;
    }
    return TRUE;
}

// Own type: the chosen program item for the extension; FALSE after a message or when nothing
// had to change.
BOOL AddOwnEntry(LPCSTR lpExt, BOOL change) {
    HWND combo = Item(IDC_PROGRAMS);
    // Read before the selected association is deleted, since that may change program items.
    int program = ProgramOfEntry((int)SendMessage(combo, CB_GETCURSEL, 0, 0));
    if (program == 0) {
        ShowExclamation(dlg.hDlg, 85);
        return FALSE;
    }
    // The item already lists the extension, so even a change leaves the selected association
    // alone.
    if (ItemListHas(program, lpExt)) return FALSE;
    // The selected association is given up only once the new one is known to fit.
    if (!ItemListCanTake(program, lpExt)) {
        ShowSystemMessage(nullptr);
        return FALSE;
    }
    if (change) DeleteSelected(FALSE);
    if (!AddOwnAssociation(lpExt, program)) {
        ShowSystemMessage(nullptr);
        return FALSE;
    }
    return TRUE;
}

void AddOrChange(BOOL change) {
    char ext[PATH_LEN];
    if (!TypedExtension(ext)) {
        ShowExclamation(dlg.hDlg, 82);
        return;
    }
    // Selects the whole field, from 0 to -1, so that the next extension typed replaces this one.
    SendDlgItemMessage(dlg.hDlg, IDC_EXT, EM_SETSEL, 0, MAKELPARAM(0, -1));
    BOOL windows = WindowsType();
    BOOL added = windows ? AddWindowsEntry(ext, change) : AddOwnEntry(ext, change);
    // Done after a failure too, because records may have been removed before the step that failed.
    RebuildAssociatedTable();
    int select = 0;
    if (added) {
        int program = windows ? 0
                              : ProgramOfEntry((int)SendDlgItemMessage(dlg.hDlg, IDC_PROGRAMS,
                                                                       CB_GETCURSEL, 0, 0));
        AssocRecord r;
        // Finds the new record by its content, as its position is not reported back. For own ones
        // the program has to match too: several items can list the same extension.
        for (int pos = 1; pos <= AssocCount() && select == 0; pos++)
            if (ReadAssoc(pos, &r) && r.type == (windows ? AT_WINDOWS : AT_OWN) &&
                lstrcmpi(r.ext, ext) == 0 && (windows || r.program == program))
                select = pos;
    }
    // With 0, after a failure, nothing is selected and the scroll position is kept.
    FillList(select);
    SaveIfChanged();
}

// ---- Drawing ----------------------------------------------------------------------------------

void DrawProgram(OwnerList* ol, int x, int node) {
    char name[NAME_LEN];
    ReadItemName(node, name);
    DrawSmallIcon(ol->hdc, ol->rcItem.left + x + 8, ol->rcItem.top + ol->iconLine, ol->variant,
                  (int)QueryItem(IK_PROGRAM, IQ_ICON, 0));
    DrawOwnerText(ol, name, x + 20);
}

void DrawListEntry(const DRAWITEMSTRUCT* dis) {
    OwnerList* ol = &dlg.list;
    AssocRecord r;
    // The record is read at each drawing, so the entry shows what the store holds now.
    if (BeginOwnerItem(ol, dis) && ReadAssoc((int)dis->itemData, &r)) {
        DrawOwnerText(ol, r.ext, 2);
        // Both kinds start their second column 4 pixels after the width measured for the
        // extension.
        if (r.type == AT_WINDOWS)
            DrawOwnerText(ol, r.command, dlg.extWidth + 4);
        else
            DrawProgram(ol, dlg.extWidth + 4, r.program);
    }
    EndOwnerItem(ol);
}

void DrawComboEntry(const DRAWITEMSTRUCT* dis) {
    OwnerList* ol = &dlg.combo;
    // Here the item data is the program node itself and no record is read.
    if (BeginOwnerItem(ol, dis)) DrawProgram(ol, 0, (int)dis->itemData);
    EndOwnerItem(ol);
}

// ---- The program combo box's type-ahead -------------------------------------------------------

LRESULT ASC_COMBOWNDPROC(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Blanks and control characters such as Enter, Escape and Backspace keep their normal
    // handling, like every message other than WM_CHAR.
    if (message != WM_CHAR || wParam <= ' ')
        return CallWindowProc(dlg.prevComboProc, hWnd, message, wParam, lParam);
    char key = AnsiUpperChar((char)wParam);
    int count = (int)SendMessage(hWnd, CB_GETCOUNT, 0, 0);
    int current = (int)SendMessage(hWnd, CB_GETCURSEL, 0, 0);
    for (int step = 1; step <= count; step++) {
        // Starts after the current entry and wraps round, so pressing a letter again moves to the
        // next match. With 5 entries and entry 3 current the order is 4, 0, 1, 2, 3; with none
        // current it starts at 0.
        int i = ((current < 0 ? -1 : current) + step) % count;
        char name[NAME_LEN];
        ReadItemName(ProgramOfEntry(i), name);
        if (AnsiUpperChar(name[0]) == key) {
            SendMessage(hWnd, CB_SETCURSEL, i, 0);
            break;
        }
    }
    // The character is swallowed even without a match, so the combo box does no search of its own.
    return 0;
}

// ---- The dialog -------------------------------------------------------------------------------

void InitDialog(HWND hDlg) {
    // Set before anything else: Item and the helpers below reach the controls through it, and
    // OpenModelessDialog has not returned yet.
    dlg.hDlg = hDlg;
    CenterOnScreen(hDlg);
    dlg.hAccel = LoadAccelerators(S.hInst, "ASSOC");
    AddHelpItem(hDlg);
    HFONT font = FontOf(hDlg);
    HFONT old = (HFONT)SelectObject(DR.hdcMem, font);
    // Three wide letters give the extension column room for the longest valid extension. The
    // shared memory DC gets its old font back right after measuring.
    dlg.extWidth = LOWORD(GetTextExtent(DR.hdcMem, "WWW", 3));
    SelectObject(DR.hdcMem, old);
    static const BYTE kButtons[] = {IDOK, 2,          0, IDC_ADD, 3,          0,  IDC_CHANGE, 19,
                                    0,    IDC_DELETE, 4, 0,       IDC_BROWSE, 12, 0,          0};
    MakeGlyphButtons(hDlg, kButtons);
    // The limits leave one byte for the terminator in the buffers that take these texts.
    SendDlgItemMessage(hDlg, IDC_COMMAND, EM_LIMITTEXT, CMDLINE_LEN - 1, 0);
    SendDlgItemMessage(hDlg, IDC_EXT, EM_LIMITTEXT, EXT_LEN - 1, 0);
    FillList(0);
    HWND combo = Item(IDC_PROGRAMS);
    // The old procedure is stored before the new one goes in, because the new one passes nearly
    // every message on to it.
    dlg.prevComboProc = (FARPROC)GetWindowLong(combo, GWL_WNDPROC);
    SetWindowLong(combo, GWL_WNDPROC, (LONG)MakeProcInstance(ASC_COMBOWNDPROC, S.hInst));
    FillPrograms();
    // The item height is known by now: the measuring message came while the controls were being
    // created.
    SizeDropDown(combo, 5, dlg.combo.itemHeight);
    ShowType(FALSE);
    RegisterListener(hDlg, CHANGE_CONFIG | CHANGE_CLOSING);
    SetFocus(Item(IDOK));
    UpdateButtons();
}

void OnCommand(WPARAM id, LPARAM lParam) {
    // In 16-bit messages the notification code is the high word of lParam, and wParam is the
    // control's id alone.
    WORD code = HIWORD(lParam);
    // Accelerators reach the buttons even while they are greyed.
    if ((id == IDC_ADD || id == IDC_CHANGE || id == IDC_DELETE) && !IsWindowEnabled(Item(id)))
        return;
    switch (id) {
        case IDM_DLGHELP:
            ShowHelp();
            return;
        case IDCANCEL:
            // Returns at once, as the state is cleared during the destruction and there are no
            // buttons left to update.
            DestroyWindow(dlg.hDlg);
            return;
        case IDC_WINDOWS:
        case IDC_OWN:
            ShowType(id == IDC_WINDOWS);
            break;
        case IDC_LIST:
            if (code == LBN_SELCHANGE) ShowSelectedRecord();
            break;
        case IDC_ADD:
        case IDC_CHANGE:
            AddOrChange(id == IDC_CHANGE);
            break;
        case IDC_DELETE:
            DeleteSelected(TRUE);
            break;
        case IDC_BROWSE:
            // The button is hidden for own associations, but its command can still arrive from the
            // keyboard.
            if (IsWindowVisible(Item(IDC_BROWSE)) && IsWindowEnabled(Item(IDC_BROWSE)))
                FieldChoosers()->ChooseProgramInto(dlg.hDlg, IDC_COMMAND);
            break;
    }
    // A handler may have shown a message box or another dialog, and this one can be gone by then;
    // dlg.hDlg is 0 in that case.
    if (IsWindow(dlg.hDlg)) UpdateButtons();
}

// Enter (and "OK") adds when the focus is in an entry field; anywhere else it closes.
void OnEnter(void) {
    HWND focus = GetFocus();
    if (focus == Item(IDC_PROGRAMS) || focus == Item(IDC_COMMAND) || focus == Item(IDC_EXT)) {
        // Enter always adds: a selected entry is replaced only through the Change button.
        AddOrChange(FALSE);
        UpdateButtons();
    } else {
        DestroyWindow(dlg.hDlg);
    }
}

void OnBroadcast(WPARAM bits) {
    // Tested first, because nothing may be refilled after the window is destroyed.
    if (bits & CHANGE_CLOSING) {
        DestroyWindow(dlg.hDlg);
        return;
    }
    if (bits & CHANGE_CONFIG) {
        // Programs may have been renamed, moved or removed, so both lists are read again. The
        // selection in the association list is dropped.
        FillList(0);
        FillPrograms();
        UpdateButtons();
    }
}

BOOL ASSOCDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(hDlg);
            // FALSE keeps the focus that InitDialog has set on the OK button.
            return FALSE;
        case WM_ACTIVATE:
            // wParam is nonzero on activation: the accelerators apply only while this dialog is
            // the active one.
            RegisterModelessDialog(hDlg, dlg.hAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_MEASUREITEM: {
            auto* mis = (MEASUREITEMSTRUCT*)lParam;
            OwnerList* ol = mis->CtlID == IDC_LIST ? &dlg.list : &dlg.combo;
            // This message arrives before WM_INITDIALOG, so the lists are set up here, each once,
            // with the font taken from hDlg because dlg.hDlg is not set yet.
            if (ol->font == 0) SetupOwnerList(ol, FontOf(hDlg), OL_ICONS);
            mis->itemHeight = ol->itemHeight;
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* dis = (const DRAWITEMSTRUCT*)lParam;
            if (dis->CtlID == IDC_LIST)
                DrawListEntry(dis);
            else
                DrawComboEntry(dis);
            return TRUE;
        }
        case WM_COMPAREITEM: {
            auto* cis = (const COMPAREITEMSTRUCT*)lParam;
            // The item data differs: record positions in the list, configuration nodes in the
            // combo box.
            if (cis->CtlID == IDC_LIST)
                return CompareRecords((int)cis->itemData1, (int)cis->itemData2);
            return CompareNodes((int)cis->itemData1, (int)cis->itemData2);
        }
        case WM_CHARTOITEM:
            return -1;
        case WM_VKEYTOITEM:
            if (wParam == VK_DELETE) {
                DeleteSelected(TRUE);
                UpdateButtons();
                // -2 tells the list box that the key was fully handled; -1 leaves it to the
                // default action.
                return -2;
            }
            return -1;
        case WM_COMMAND:
            if (wParam == IDOK) {
                OnEnter();
                return TRUE;
            }
            // Of the extension field's notifications only a change of the text matters; the others
            // end here without updating the buttons.
            if (wParam == IDC_EXT && HIWORD(lParam) != EN_CHANGE) return TRUE;
            OnCommand(wParam, lParam);
            return TRUE;
        case UM_BROADCAST:
            OnBroadcast(wParam);
            return TRUE;
        case WM_DESTROY:
            // The combo box outlives this message: it gets its own procedure back first.
            SetWindowLong(Item(IDC_PROGRAMS), GWL_WNDPROC, (LONG)dlg.prevComboProc);
            RemoveListener(hDlg);
            RegisterModelessDialog(hDlg, 0, FALSE);
            // Comes last, since the lines above still need the window and the old procedure. The
            // zeroed fonts make the next opening set up its lists again.
            dlg = AssocDialog{};
            return FALSE;
    }
    return FALSE;
}

}  // namespace

void OpenAssociationDialog(void) {
    if (!MayOpen(dlg.hDlg)) return;
    // The records must be there before the window is created, as WM_INITDIALOG already fills the
    // list. FALSE: merely opening the dialog writes no missing mirrors.
    LoadAssociations(FALSE);
    dlg.hDlg = OpenModelessDialog("ASSOC", ASSOCDLGPROC);
}

void RefreshAssociationDialog(void) {
    if (dlg.hDlg == 0 || !IsWindow(dlg.hDlg)) return;
    // Nothing is selected after the refill, so the buttons have to follow.
    FillList(0);
    UpdateButtons();
}
