// The group import's progress dialog: it starts the import once it is visible, shows the group
// being read, and lets the user stop the import.
#include "shell/progman/groups.h"

#include "shell/common/dialogs.h"
#include "shell/common/layout.h"
#include "shell/common/logo.h"
#include "shell/core/state.h"
#include "shell/progman/import.h"

// Runs the import inside a modal dialog by posting itself a message when first shown. The state
// variable moves from created through shown and importing to done, and decides whether a button
// ends the dialog or only requests a stop.
#define IDC_GROUPS_LOGO 102

namespace {

enum GroupsState { GS_CREATED, GS_SHOWN, GS_IMPORTING, GS_DONE };

thread_local GroupsState state;

}  // namespace

void UpdateGroups(HWND hwndOwner) {
    RunModalDialog(hwndOwner, "GROUPS", GROUPSDLGPROC);
}

BOOL GROUPSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            FitLogo(hDlg, GetDlgItem(hDlg, IDC_GROUPS_LOGO));
            CenterOverOwner(hDlg);
            state = GS_CREATED;
            return TRUE;
        case WM_SHOWWINDOW:
            // Later show messages find another state, so the import starts only once.
            if (wParam && state == GS_CREATED) {
                state = GS_SHOWN;
                // Posted rather than called, so that showing the window finishes before the long
                // work begins.
                PostMessage(hDlg, UM_STARTWORK, 0, 0);
            }
            return FALSE;
        case UM_STARTWORK:
            state = GS_IMPORTING;
            ImportAllGroups(hDlg);
            state = GS_DONE;
            EndDialog(hDlg, IDOK);
            return TRUE;
        case WM_COMMAND:
            if (wParam != IDOK && wParam != IDCANCEL) return FALSE;
            // During the import only the flag is set; UM_STARTWORK ends the dialog after
            // ImportAllGroups returns, as that still uses hDlg.
            if (state == GS_IMPORTING)
                S.abortFlag = 1;
            else
                EndDialog(hDlg, (int)wParam);
            return TRUE;
        case WM_DRAWITEM:
            PaintLogo((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
    }
    return FALSE;
}
