// The installation's course: measuring the distribution, choosing and checking the destination,
// copying, and starting the installed program.
#include "installer.h"

#define IDC_DIR_EDIT 100
#define SPACE_RESERVE 20480L

namespace installer {

namespace {

// Adds up the distribution files in the installer's own directory; FALSE when one is missing.
BOOL MeasureDistribution() {
    I.totalSize = 0;
    for (LPCSTR name : kDistributionFiles) {
        char path[80];
        lstrcpy(path, I.ownDir);
        DWORD size = 0;
        if (!JoinPath(path, name) || !FileExists(path, &size)) return FALSE;
        I.totalSize += size;
    }
    return TRUE;
}

BOOL DIRDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            MakeButton(hDlg, IDOK, 8);
            MakeButton(hDlg, IDCANCEL, 7);
            SendDlgItemMessage(hDlg, IDC_DIR_EDIT, EM_LIMITTEXT, 79, 0);
            SetDlgItemText(hDlg, IDC_DIR_EDIT, I.destination);
            SendDlgItemMessage(hDlg, IDC_DIR_EDIT, EM_SETSEL, 0, MAKELPARAM(0, -1));
            CenterDialog(hDlg);
            return TRUE;
        case WM_DRAWITEM:
            DrawButtonItem((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDCANCEL) {
                EndDialog(hDlg, IDCANCEL);
                return TRUE;
            }
            if (wParam == IDOK) {
                char typed[90];
                GetDlgItemText(hDlg, IDC_DIR_EDIT, typed, 80);
                TrimBlanks(typed);
                // "c:" means the root of drive C.
                if (lstrlen(typed) == 2 && typed[1] == ':') lstrcat(typed, "\\");
                if (!IsAbsolutePath(typed)) {
                    ShowMessage(hDlg, MSG_BADPATH);
                    SetFocus(GetDlgItem(hDlg, IDC_DIR_EDIT));
                    return TRUE;
                }
                AnsiLower(typed);
                lstrcpy(I.destination, typed);
                EndDialog(hDlg, IDOK);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

// Free bytes of the destination's drive; FALSE when the drive cannot be read.
BOOL FreeSpace(LPCSTR path, DWORD* bytes) {
    char d = path[0] | 0x20;
    struct diskfree_t df;
    if (_dos_getdiskfree((unsigned)(d - 'a' + 1), &df) != 0) return FALSE;
    *bytes = (DWORD)df.avail_clusters * df.sectors_per_cluster * df.bytes_per_sector;
    return TRUE;
}

// The destination exists already: what the installer finds of its own there goes, and the
// directory too when nothing else is left in it.
void ClearExistingDestination() {
    if (!DirectoryExists(I.destination)) return;
    DeleteOwnFiles(I.destination, TRUE);
}

}  // namespace

BOOL ChooseDestination(HWND owner) {
    char ownDrive[4] = {I.ownDir[0], ':', '\\', 0};
    if (GetDriveType(ownDrive[0] - (ownDrive[0] >= 'a' ? 'a' : 'A')) == DRIVE_FIXED) {
        I.inPlace = TRUE;
        lstrcpy(I.destination, I.ownDir);
        // An earlier installation elsewhere goes; one here keeps its files, which are these.
        if (I.previousDir[0] && lstrcmpi(I.previousDir, I.ownDir) == 0) I.previousDir[0] = 0;
        RunRemoval(owner);
    } else {
        I.inPlace = FALSE;
        lstrcpy(I.destination, I.windowsDir);
        ParentPath(I.destination);
        JoinPath(I.destination, "vantshel");
        for (;;) {
            if (DialogBox(I.hInst, "DIR", owner, MakeProcInstance(DIRDLGPROC, I.hInst)) != IDOK)
                return FALSE;
            _chdir(I.windowsDir);
            ClearExistingDestination();
            RunRemoval(owner);
            DWORD free = 0;
            if (!FreeSpace(I.destination, &free)) {
                ShowMessage(owner, MSG_NODIR, (LPSTR)I.destination);
                continue;
            }
            const DWORD required = I.totalSize + SPACE_RESERVE;
            if (free / 1024 < required / 1024) {
                char need[16], have[16];
                FormatSize(required, need);
                FormatSize(free, have);
                ShowMessage(owner, MSG_NOSPACE, (LPSTR)need, (int)(I.destination[0] & ~0x20),
                            (LPSTR)have);
                continue;
            }
            break;
        }
    }
    lstrcpy(I.programPath, I.destination);
    JoinPath(I.programPath, "vantshel.exe");
    return TRUE;
}

void RunInstallation(HWND owner) {
    if (!MeasureDistribution()) {
        ShowMessage(owner, MSG_FILEMISSING);
        return;
    }
    int result;
    do {
        if (!ChooseDestination(owner)) return;
        result = RunCopyDialog(owner);
    } while (result == 1);
    if (result != 0) return;
    if (ShowMessage(owner, MSG_INSTALLED) != IDYES) return;
    HCURSOR old = WaitCursor();
    UINT started = WinExec(I.programPath, SW_SHOWNORMAL);
    SetCursor(old);
    if (started < 32) ShowMessage(owner, MSG_RUNFAILED);
}

}  // namespace installer
