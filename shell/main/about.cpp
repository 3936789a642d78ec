// The About box.
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/common/logo.h"
#include "shell/core/broadcast.h"
#include "shell/core/msgroute.h"
#include "shell/main/main.h"

// Shows the About box as a modeless dialog whose handle stays in S.hDlgAbout while it is up.
// Activation changes tell the message routing whether the box and its accelerators take part. A
// button or the closing broadcast destroys it, and WM_DESTROY undoes the registrations and clears
// the handle.
#define IDC_LOGO 100

namespace {

thread_local HACCEL hAboutAccel;

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            FitLogo(hDlg, GetDlgItem(hDlg, IDC_LOGO));
            CenterOnScreen(hDlg);
            // Lets the broadcast at the start of ShutDown close the box.
            RegisterListener(hDlg, CHANGE_CLOSING);
            hAboutAccel = LoadAccelerators(S.hInst, "ABOUT");
            AddHelpItem(hDlg);
            SetFocus(CreateGlyphButton(hDlg, IDOK, GB_CENTER, 2, nullptr, nullptr));
            // FALSE because the focus was set above; TRUE would let the dialog manager move it.
            return FALSE;
        case WM_ACTIVATE:
            RegisterModelessDialog(hDlg, hAboutAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_DRAWITEM:
            PaintLogo((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDM_DLGHELP) ShowHelp();
            if (wParam == IDOK || wParam == IDCANCEL) DestroyWindow(hDlg);
            return TRUE;
        case UM_BROADCAST:
            if (wParam & CHANGE_CLOSING) DestroyWindow(hDlg);
            return TRUE;
        case WM_DESTROY:
            RemoveListener(hDlg);
            RegisterModelessDialog(hDlg, 0, FALSE);
            S.hDlgAbout = 0;
            return FALSE;
    }
    return FALSE;
}

}  // namespace

void OpenAboutBox() {
    if (!MayOpen(S.hDlgAbout)) return;
    S.hDlgAbout = OpenModelessDialog("ABOUT", ABOUTDLGPROC);
}
