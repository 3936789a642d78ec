// "Choose Document": a document for a program item picked in a file pane, optionally installed
// as a document item under the program; the pane's filter is remembered per program.
#include "shell/browse/browse.h"
#include "shell/browse/browseshared.h"
#include "shell/browse/filepane.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"
#include "shell/launch/itemfields.h"
#include "shell/launch/launch.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"

#define IDC_OTHER_PANE 90
#define IDC_OTHER_OK 101
#define IDC_OTHER_INSTALL 102
#define IDC_OTHER_SEARCH 103
#define IDC_OTHER_PROGRAM 105
#define PROGRAM_FILTER_STRING 5  // a program item's document filter

namespace {

struct DocumentChoice {
    int program;
    char dir[PATH_LEN];     // the pane's directory
    char filter[PATH_LEN];  // the program item's document filter as it was
    char chosen[PATH_LEN];
    PaneDialog dialog;
};
thread_local DocumentChoice choice;

// The document as a document item under the program: a child of the same name is replaced,
// else one is added; the program's menu is sorted after. TRUE when a child was added.
BOOL InstallDocument(LPCSTR lpPath) {
    LPCSTR name = FileNameOf(lpPath);
    LPITEMCOPY document = NewDocumentItem(name, lpPath);
    if (document) document[MI_OPTION] = WS_CODE_NORMAL;
    int existing = FindChildByName(choice.program, name);
    BOOL stored = existing ? ReplaceFromCopy(document, existing)
                           : InsertCopy(choice.program, 0, document) != 0;
    if (!stored) {
        ShowSystemMessage(nullptr);
        return FALSE;
    }
    SortMenu(choice.program);
    return existing == 0;
}

// The pane's filter kept for the program, the document installed when asked, the
// configuration saved.
void ApplyOptions(HWND hDlg, LPCSTR lpPath) {
    char filter[PATH_LEN];
    GetFilter(choice.dialog.pane->hFilter, filter);
    if (lstrcmpi(filter, choice.filter) != 0 &&
        !StoreProgramString(choice.program, PROGRAM_FILTER_STRING, filter))
        ShowSystemMessage(nullptr);
    BOOL added = IsDlgButtonChecked(hDlg, IDC_OTHER_INSTALL) && InstallDocument(lpPath);
    SaveConfigIfDirty(0, added);
}

void Accept(HWND hDlg) {
    char path[PATH_LEN];
    if (!SelectedFilePath(choice.dialog.pane, path)) return;
    RememberDirectory(choice.dir);
    lstrcpy(choice.chosen, path);
    ApplyOptions(hDlg, path);
    EndDialog(hDlg, TRUE);
}

// A file typed into the filter field is the answer as it stands, without the options.
void AcceptTyped(HWND hDlg, LPCSTR lpPath) {
    lstrcpyn(choice.chosen, lpPath, PATH_LEN);
    EndDialog(hDlg, TRUE);
}

// The item's default directory qualified against its command line, where the pane starts;
// the Windows directory when that does not exist.
void StartingPoint(const ProgramFields& item) {
    lstrcpy(choice.dir, item.directory);
    QualifyStartDirectory(choice.dir, item.command);
    if (!IsExistingDirectory(choice.dir)) GetWindowsDir(choice.dir);
}

BOOL InitDialog(HWND hDlg) {
    CenterOnScreen(hDlg);
    AddHelpItem(hDlg);
    static const BYTE kButtons[] = {IDC_OTHER_OK, 2, 0, IDCANCEL, 1, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    PaneDialog& d = choice.dialog;
    d = PaneDialog{nullptr,      LoadAccelerators(S.hInst, "OTHER"),
                   IDC_OTHER_OK, IDC_OTHER_SEARCH,
                   FALSE,        Accept,
                   AcceptTyped};
    d.pane =
        MakeFilePane(hDlg, IDC_OTHER_PANE, BF_SINGLE | BF_OWNFILTER, choice.dir, IDC_OTHER_SEARCH);
    if (d.pane == nullptr) {
        EndDialog(hDlg, FALSE);
        return FALSE;
    }
    char name[NAME_LEN];
    ReadItemName(choice.program, name);
    SetDlgItemText(hDlg, IDC_OTHER_PROGRAM, name);
    SetFilter(d.pane->hFilter, choice.filter);
    RebuildBrowser(d.pane, KIND_DIRECTORY, 0, 1, 0);
    UpdatePaneOk(&d, hDlg);
    SetFocus(d.pane->hWnd);
    return FALSE;
}

// The program item's document filter, "*.*" when it has none.
void ReadDocumentFilter(int node, LPSTR lpFilter) {
    lstrcpy(lpFilter, "*.*");
    LPITEMCOPY item = CopyOfNode(node);
    if (item == nullptr) return;
    LPCSTR filter = ItemString(item, PROGRAM_FILTER_STRING);
    if (filter && *filter) lstrcpyn(lpFilter, filter, PATH_LEN);
    FreeItemCopy(item);
}

}  // namespace

BOOL OTHERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return InitDialog(hDlg);
    return PaneDialogMessage(&choice.dialog, hDlg, message, wParam, lParam);
}

BOOL ChooseDocument(int programNode, LPSTR lpDocument) {
    lpDocument[0] = 0;
    ProgramFields item;
    if (!ReadProgramFields(programNode, &item)) return FALSE;
    choice = DocumentChoice{};
    choice.program = programNode;
    StartingPoint(item);
    ReadDocumentFilter(programNode, choice.filter);
    BeginProgramChoice();
    BOOL chosen = RunModalDialog(0, "OTHER", OTHERDLGPROC) == TRUE;
    EndProgramChoice();
    if (chosen) lstrcpy(lpDocument, choice.chosen);
    choice = DocumentChoice{};
    return chosen;
}
