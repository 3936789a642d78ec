// The "Searching..." dialog: "Dir:" or "File:" with the shortened path being examined, the
// count of matched files, and Stop, which ends the search of the current location.
#include "shell/search/progress.h"

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/msgroute.h"
#include "shell/core/state.h"
#include "shell/search/criteria.h"

namespace {

#define IDC_LABEL 200
#define IDC_WHERE 201
#define IDC_COUNT 203
#define GLYPH_STOP 27

// The state moves forward only, from created through shown and running to done. It keeps the walk
// from being started twice and decides whether a press of Stop interrupts the walk or closes the
// dialog.
enum ProgressState { PS_CREATED, PS_SHOWN, PS_RUNNING, PS_DONE };

// The pointers are borrowed from the caller of RunProgressDialog; they stay valid because the
// modal call returns only after the dialog has ended.
struct Progress {
    HWND hDlg;
    ProgressState state;
    const SearchJob* job;
    HGLOBAL* phResults;
    LPCSTR startPath;
    SearchOutcome* outcome;
};
thread_local Progress pr;

BOOL StopRequested(void*) {
    return YieldLoop() != 0;
}

void ShowWhere(void*, LPCSTR lpPath) {
    ShowPath(pr.hDlg, IDC_WHERE, lpPath);
}

void ShowCount(void*, WORD count) {
    SetDlgItemInt(pr.hDlg, IDC_COUNT, count, FALSE);
}

// RunSearch works synchronously inside this message. Stop is noticed only because the walk keeps
// calling StopRequested, which lets the click reach the dialog procedure. A stopped walk also ends
// with IDOK; the caller judges by the outcome and the result tree.
void Run() {
    pr.state = PS_RUNNING;
    const SearchMonitor monitor{StopRequested, ShowWhere, ShowCount, nullptr};
    RunSearch(pr.job, pr.phResults, pr.startPath, &monitor, pr.outcome);
    pr.state = PS_DONE;
    EndDialog(pr.hDlg, IDOK);
}

}  // namespace

BOOL RunProgressDialog(HWND hOwner, const SearchJob* job, HGLOBAL* phResults, LPCSTR lpStartPath,
                       SearchOutcome* outcome) {
    // Must be filled before the dialog is made, since WM_INITDIALOG already reads pr.job.
    pr = Progress{0, PS_CREATED, job, phResults, lpStartPath, outcome};
    return RunModalDialog(hOwner, "SEARCH2", SEARCH2DLGPROC) != -1;
}

BOOL SEARCH2DLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            pr.hDlg = hDlg;
            CenterOverOwner(hDlg);
            static const BYTE kButtons[] = {IDCANCEL, GLYPH_STOP, 0, 0};
            MakeGlyphButtons(hDlg, kButtons);
            if (pr.job->switches & CRIT_TEXT) SetDlgItemText(hDlg, IDC_LABEL, "File:");
            return TRUE;
        }
        case WM_SHOWWINDOW:
            if (wParam && pr.state == PS_CREATED) {
                pr.state = PS_SHOWN;
                // Posted, not called, so that the showing can finish before the long walk begins.
                PostMessage(hDlg, UM_STARTWORK, 0, 0);
            }
            return FALSE;
        case UM_STARTWORK:
            Run();
            return TRUE;
        case WM_COMMAND:
            if (wParam != IDOK && wParam != IDCANCEL) return FALSE;
            // While the walk runs it still writes to this dialog's controls, so the dialog is not
            // closed here; Run closes it once RunSearch has returned.
            if (pr.state == PS_RUNNING)
                S.abortFlag = 1;
            else
                EndDialog(hDlg, (int)wParam);
            return TRUE;
    }
    return FALSE;
}
