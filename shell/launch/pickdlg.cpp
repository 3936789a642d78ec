// The two "Choose Program" dialogs: a list of program items by menu name (those claiming the
// document's extension, or every one), with type-ahead; the second can make the extension an
// own association of the chosen program.
#include "shell/launch/pickdlg.h"

#include <algorithm>

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/drawing.h"
#include "shell/core/nodeblock.h"
#include "shell/core/ownerlist.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/launch/assoc.h"
#include "shell/launch/assocstore.h"
#include "shell/launch/itemfields.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/itemdraw.h"
#include "shell/menu/itemquery.h"
#include "shell/menu/menuitem.h"

// The two templates number their controls separately: 101 is the text in one and the list in the
// other. The shared helpers therefore take the control numbers as parameters.
#define IDC_PICK_LIST 100
#define IDC_PICK_TEXT 101
#define IDC_NOASSOC_LIST 101
#define IDC_NOASSOC_TEXT 106
#define IDC_NOASSOC_ASSOCIATE 108
#define MSG_NOASSOC 48
#define MSG_MULTIPLE 55

namespace {

// The question being asked: only one of these dialogs runs at a time.
struct Choice {
    // This and fileName are the caller's pointers, not copies; they must stay valid until the
    // dialog has closed.
    LPCSTR ext;       // the extension whose programs are listed; none: every program item
    LPCSTR fileName;  // as the engine names the document
    // Node of the program item, 0 while nothing is chosen.
    int chosen;
    OwnerList list;
    HACCEL hAccel;
};
thread_local Choice choice;

// Whether the item's own association list holds the extension.
BOOL ClaimsExtension(int node, LPCSTR ext) {
    // Compares whole words of the blank-separated list, so "DO" does not match "DOC". Only the
    // wanted extension is put in upper case; the list is compared as stored and has to be in upper
    // case already.
    ProgramFields f;
    if (!ReadProgramFields(node, &f)) return FALSE;
    char wanted[8];
    lstrcpyn(wanted, ext, sizeof wanted);
    AnsiUpper(wanted);
    for (LPCSTR p = f.extensions; *p;) {
        while (*p == ' ') p++;
        LPCSTR end = p;
        while (*end && *end != ' ') end++;
        if (end - p == lstrlen(wanted) && std::equal(p, end, wanted)) return TRUE;
        p = end;
    }
    return FALSE;
}

// The list holds node numbers instead of strings: LB_ADDSTRING stores the number as item data,
// which drawing, comparing and SelectedNode read back. The first entry is selected so that Enter
// works at once.
void FillPrograms(HWND hList) {
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node))
        if (NodeKind(node) == IK_PROGRAM &&
            (choice.ext == nullptr || ClaimsExtension(node, choice.ext)))
            SendMessage(hList, LB_ADDSTRING, 0, node);
    SendMessage(hList, LB_SETCURSEL, 0, 0);
}

void DrawProgram(const DRAWITEMSTRUCT* dis) {
    if (BeginOwnerItem(&choice.list, dis)) DrawMenuNode(&choice.list, (int)dis->itemData);
    // Called even when BeginOwnerItem returned FALSE and nothing was drawn in between.
    EndOwnerItem(&choice.list);
}

int SelectedNode(HWND hList) {
    int index = (int)SendMessage(hList, LB_GETCURSEL, 0, 0);
    // An empty list has no selection (-1) and gives 0, the same answer as a cancelled dialog.
    return index < 0 ? 0 : (int)SendMessage(hList, LB_GETITEMDATA, index, 0);
}

void InitChoice(HWND hDlg, int textId, int message, int listId, LPCSTR templateName) {
    CenterOnScreen(hDlg);
    // The accelerator table carries the same resource name as the dialog template.
    choice.hAccel = LoadAccelerators(S.hInst, templateName);
    AddHelpItem(hDlg);
    static const BYTE kButtons[] = {IDOK, 7, 0, IDCANCEL, 1, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    char text[256];
    wsprintf(text, LoadText(message), (LPSTR)choice.fileName);
    SetDlgItemText(hDlg, textId, text);
    HWND hList = GetDlgItem(hDlg, listId);
    FillPrograms(hList);
    SetFocus(hList);
}

// The messages both dialogs answer alike; FALSE for the others.
BOOL CommonMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int listId,
                   BOOL* result) {
    *result = TRUE;
    // The return value tells whether the message was handled; *result is what the dialog procedure
    // must then return. They differ for WM_COMPAREITEM and WM_CHARTOITEM, whose answer is a number
    // that Windows reads from the procedure's own return value.
    switch (message) {
        case WM_MEASUREITEM: {
            auto* mis = (MEASUREITEMSTRUCT*)lParam;
            // Windows can send WM_MEASUREITEM before WM_INITDIALOG, so the list is set up here on
            // first need and not in InitChoice. RunChoice clears the font to make this happen for
            // each dialog.
            if (choice.list.font == 0) SetupOwnerList(&choice.list, FontOf(hDlg), OL_ICONS);
            mis->itemHeight = choice.list.itemHeight;
            return TRUE;
        }
        case WM_DRAWITEM:
            DrawProgram((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMPAREITEM: {
            auto* cis = (const COMPAREITEMSTRUCT*)lParam;
            *result = CompareNodes((int)cis->itemData1, (int)cis->itemData2);
            return TRUE;
        }
        case WM_CHARTOITEM: {
            int found = FindByLetter(GetDlgItem(hDlg, listId), (char)wParam, 0);
            *result = found < 0 ? -2 : found;  // -2: nothing to move to
            return TRUE;
        }
        case WM_SYSCOMMAND:
            // When this is no help command the result is FALSE, and the system menu gets its
            // default handling.
            return HelpFromSystemMenu(wParam);
        case WM_COMMAND:
            if (wParam == IDM_DLGHELP) {
                ShowHelp();
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                // choice.chosen keeps the 0 set by RunChoice, which reports the cancel.
                EndDialog(hDlg, 0);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// "Run": Enter, the button, or a double click in the list.
BOOL IsRun(WPARAM wParam, LPARAM lParam, int listId) {
    // The notification code is in the high word of lParam and wParam is the bare control number,
    // as Win16 packs WM_COMMAND.
    return wParam == IDOK || (wParam == (WPARAM)listId && HIWORD(lParam) == LBN_DBLCLK);
}

// The caller sets ext and fileName first. The answer is read from choice.chosen and not from the
// dialog's return value, so it must be reset here or a cancel would repeat the previous choice.
int RunChoice(LPCSTR templateName, DLGPROC proc) {
    choice.chosen = 0;
    choice.list = OwnerList{};
    BeginProgramChoice();
    RunModalDialog(0, templateName, proc);
    EndProgramChoice();
    return choice.chosen;
}

}  // namespace

BOOL PICKDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        InitChoice(hDlg, IDC_PICK_TEXT, MSG_MULTIPLE, IDC_PICK_LIST, "PICK");
        // FALSE keeps the focus that InitChoice gave to the list; TRUE would let Windows set it to
        // the first control.
        return FALSE;
    }
    BOOL result;
    if (CommonMessage(hDlg, message, wParam, lParam, IDC_PICK_LIST, &result)) return result;
    if (message == WM_COMMAND && IsRun(wParam, lParam, IDC_PICK_LIST)) {
        choice.chosen = SelectedNode(GetDlgItem(hDlg, IDC_PICK_LIST));
        EndDialog(hDlg, choice.chosen);
        return TRUE;
    }
    return FALSE;
}

BOOL NOASSOCDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        InitChoice(hDlg, IDC_NOASSOC_TEXT, MSG_NOASSOC, IDC_NOASSOC_LIST, "NOASSOC");
        // A file without extension has nothing to associate, so the box is greyed.
        EnableWindow(GetDlgItem(hDlg, IDC_NOASSOC_ASSOCIATE), *ExtensionOf(choice.fileName) != 0);
        return FALSE;
    }
    BOOL result;
    if (CommonMessage(hDlg, message, wParam, lParam, IDC_NOASSOC_LIST, &result)) return result;
    if (message == WM_COMMAND && IsRun(wParam, lParam, IDC_NOASSOC_LIST)) {
        // Hidden before the association is stored and saved. The controls still exist until
        // EndDialog, so the selection and the check box can be read.
        ShowWindow(hDlg, SW_HIDE);
        choice.chosen = SelectedNode(GetDlgItem(hDlg, IDC_NOASSOC_LIST));
        // The association is added only for a real choice with the box checked. If adding it
        // fails, the refresh and the save are skipped but the chosen program is still returned.
        if (choice.chosen && IsDlgButtonChecked(hDlg, IDC_NOASSOC_ASSOCIATE) &&
            AddOwnAssociation(ExtensionOf(choice.fileName), choice.chosen)) {
            RefreshAssociationDialog();
            SaveConfigIfDirty(0, FALSE);
        }
        EndDialog(hDlg, choice.chosen);
        return TRUE;
    }
    return FALSE;
}

int ChooseAmongAssociated(LPCSTR lpExt, LPCSTR lpFileName) {
    choice.ext = lpExt;
    choice.fileName = lpFileName;
    return RunChoice("PICK", PICKDLGPROC);
}

int ChooseForUnassociated(LPCSTR lpFileName) {
    // Null lists every program item; left unset, the extension of an earlier ChooseAmongAssociated
    // would still filter the list.
    choice.ext = nullptr;
    choice.fileName = lpFileName;
    return RunChoice("NOASSOC", NOASSOCDLGPROC);
}
