// The Browse dialog: a file or, without a file buffer, a directory picked in a file pane; one
// at a time, and launching by hot key held while it is up.
#include "shell/browse/browse.h"
#include "shell/browse/browseshared.h"
#include "shell/browse/filepane.h"
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/dosfiles.h"
#include "shell/core/state.h"
#include "shell/files/filectl.h"

// Runs one modal dialog that picks a file or, when the caller gives no file buffer, a directory.
// Browse parks the caller's pointers in run, WM_INITDIALOG builds the pane from them, and
// PaneDialogMessage handles the other messages, calling back Accept or AcceptTyped. These write
// the file straight into the caller's buffer, which must therefore outlive the modal loop.
#define IDC_BROWSE_PANE 90
#define IDC_BROWSE_OK 100
#define IDC_BROWSE_SEARCH 101
#define BROWSE_FILE_FLAGS (BF_SINGLE | BF_OWNFILTER)
#define BROWSE_DIRECTORY_FLAGS (BF_SINGLE | BF_OWNFILTER | BF_CHOOSER)

namespace {

struct BrowseRun {
    BOOL open;
    LPSTR dir, file;  // file: none in directory mode
    LPCSTR filter, title;
    PaneDialog dialog;
};
thread_local BrowseRun run;

void Chosen(HWND hDlg) {
    RememberDirectory(run.dir);
    EndDialog(hDlg, 1);
}

// OK: the single selected file, or in directory mode the directory shown.
void Accept(HWND hDlg) {
    // With no file selected the dialog simply stays open; the caller of this callback does not
    // check first.
    if (run.file && !SelectedFilePath(run.dialog.pane, run.file)) return;
    Chosen(hDlg);
}

void AcceptTyped(HWND hDlg, LPCSTR lpPath) {
    if (run.file == nullptr) return MessageBeep(0);
    lstrcpyn(run.file, lpPath, PATH_LEN);
    Chosen(hDlg);
}

BOOL InitDialog(HWND hDlg) {
    CenterOnScreen(hDlg);
    if (run.title) SetWindowText(hDlg, run.title);
    AddHelpItem(hDlg);
    static const BYTE kButtons[] = {IDC_BROWSE_OK, 2, 0, IDCANCEL, 1, 0, 0};
    MakeGlyphButtons(hDlg, kButtons);
    BOOL fileMode = run.file != nullptr;
    PaneDialog& d = run.dialog;
    // The pane stays null until MakeFilePane returns, so PaneDialogMessage ignores commands that
    // arrive while it is being made.
    d = PaneDialog{nullptr,       LoadAccelerators(S.hInst, "BROWSE"),
                   IDC_BROWSE_OK, IDC_BROWSE_SEARCH,
                   !fileMode,     Accept,
                   AcceptTyped};
    d.pane =
        MakeFilePane(hDlg, IDC_BROWSE_PANE, fileMode ? BROWSE_FILE_FLAGS : BROWSE_DIRECTORY_FLAGS,
                     run.dir, IDC_BROWSE_SEARCH);
    if (d.pane == nullptr) {
        EndDialog(hDlg, -1);
        return FALSE;
    }
    // PaneButton refuses a hidden button, so in directory mode the search accelerator only beeps.
    if (!fileMode) ShowWindow(GetDlgItem(hDlg, IDC_BROWSE_SEARCH), SW_HIDE);
    if (run.filter) SetFilter(d.pane->hFilter, run.filter);
    RebuildBrowser(d.pane, KIND_DIRECTORY, VIEW_NAMES, 1, SORT_NAME);
    UpdatePaneOk(&d, hDlg);
    SetFocus(d.pane->hWnd);
    // FALSE keeps the dialog manager from moving the focus just set.
    return FALSE;
}

}  // namespace

BOOL BROWSEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return InitDialog(hDlg);
    return PaneDialogMessage(&run.dialog, hDlg, message, wParam, lParam);
}

int Browse(HWND hOwner, LPSTR lpDir, LPCSTR lpFilter, LPCSTR lpTitle, LPSTR lpFile) {
    if (run.open) {
        MessageBeep(0);
        return -1;
    }
    // Emptied up front so that no old name is left after a cancel; a refused second call has
    // returned above with both buffers untouched.
    if (lpFile) lpFile[0] = 0;
    if (!IsExistingDirectory(lpDir)) GetWindowsDir(lpDir);
    run = BrowseRun{TRUE, lpDir, lpFile, lpFilter, lpTitle, PaneDialog{}};
    BeginProgramChoice();
    int result = RunModalDialog(hOwner, "BROWSE", BROWSEDLGPROC);
    EndProgramChoice();
    // Clears open for the next call and drops the pointers to the caller's buffers.
    run = BrowseRun{};
    return result;
}
