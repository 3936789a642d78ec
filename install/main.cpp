// The installer's entry: its start checks, the title dialog, the removal on "-", and its exit.
#include "installer.h"

#define IDC_DEINSTALL 101

namespace installer {

// One state per thread, cleared at the start of WinMain. hInst has to be set before ReadOwnPaths,
// which asks for the module's file name with it.
thread_local InstallerState I;

const char* const kDistributionFiles[DIST_FILES] = {"vantshel.EXE", "vanthook.DLL", "README.TXT",
                                                    "INSTALL.EXE"};

namespace {

// The installation directory WIN.INI records, when it is an absolute path that fits.
void ReadPreviousDirectory() {
    char dir[90];
    GetProfileString("Vantrell", "Dir", "", dir, sizeof dir);
    TrimBlanks(dir);
    // The buffer is larger than the limit so that a long entry shows as long: 100 characters
    // arrive as 89 and are refused, where an 80-byte buffer would cut them to a different path.
    if (lstrlen(dir) >= 80 || !IsAbsolutePath(dir)) dir[0] = 0;
    AnsiLower(dir);
    lstrcpy(I.previousDir, dir);
}

BOOL ReadOwnPaths() {
    if (GetWindowsDirectory(I.windowsDir, sizeof I.windowsDir) == 0 || lstrlen(I.windowsDir) > 79)
        return FALSE;
    char own[128];
    int n = GetModuleFileName(I.hInst, own, sizeof own);
    if (n <= 0 || n > 79) return FALSE;
    lstrcpy(I.ownPath, own);
    AnsiLower(I.windowsDir);
    AnsiLower(I.ownPath);
    // ParentPath cuts in place, so the full path is copied first: "c:\setup\install.exe" leaves
    // "c:\setup", and "a:\install.exe" leaves "a:\".
    lstrcpy(I.ownDir, I.ownPath);
    ParentPath(I.ownDir);
    return TRUE;
}

BOOL TITLEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            MakeButton(hDlg, IDOK, 8);
            MakeButton(hDlg, IDC_DEINSTALL, 6);
            MakeButton(hDlg, IDCANCEL, 7);
            CenterDialog(hDlg);
            return TRUE;
        case WM_DRAWITEM:
            DrawButtonItem((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDC_DEINSTALL || wParam == IDCANCEL) {
                // The button's id becomes the result of DialogBox, on which WinMain chooses
                // between installing, removing and leaving.
                EndDialog(hDlg, (int)wParam);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

void RemoveWithFiles(HWND owner) {
    RunRemoval(owner);
    DeleteDataFiles();
}

}  // namespace

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    I = InstallerState{};
    I.hInst = hInstance;
    if (!SetUpResources(hInstance) || !ReadOwnPaths()) {
        ShowResourceFailure();
        FreeResources();
        return 0;
    }
    SetErrorMode(SEM_FAILCRITICALERRORS);
    // Looked for twice, so that the user can close the running program while the message is up and
    // then go on.
    if (FindWindow(nullptr, "Vantrell")) {
        ShowMessage(0, MSG_RUNNING);
        if (FindWindow(nullptr, "Vantrell")) {
            FreeResources();
            return 0;
        }
    }
    // Comes before both branches, because RunRemoval deletes program files only from the directory
    // recorded here.
    ReadPreviousDirectory();
    if (lpCmdLine && lpCmdLine[0] == '-') {
        if (ShowMessage(0, MSG_ASKDEINSTALL) == IDYES) RemoveWithFiles(0);
    } else {
        // Cancel, or a dialog that could not be created, matches no case and goes straight to the
        // cleanup.
        switch (DialogBox(hInstance, "TITLE", 0, MakeProcInstance(TITLEDLGPROC, hInstance))) {
            case IDOK:
                RunInstallation(0);
                break;
            case IDC_DEINSTALL:
                RemoveWithFiles(0);
                break;
        }
    }
    FreeResources();
    return 0;
}

}  // namespace installer
