// About Program Manager: the program's name and version, the mode Windows runs in and the free
// memory and system resources as the kernel reports them.
#include "apps/progman/progman_ids.h"
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

LPCSTR ModeText(DWORD win_flags) {
    if (win_flags & WF_ENHANCED) return "386 Enhanced Mode";
    if (win_flags & WF_STANDARD) return "Standard Mode";
    return "Real Mode";
}

// "14,936 KB Free": the free global heap in kilobytes, in groups of three digits.
void FormatFreeMemory(LPSTR out, DWORD free_bytes) {
    char digits[16];
    wsprintf(digits, "%lu", free_bytes / 1024);
    int length = lstrlen(digits);
    LPSTR p = out;
    for (int i = 0; i < length; i++) {
        if (i > 0 && (length - i) % 3 == 0) *p++ = ',';
        *p++ = digits[i];
    }
    lstrcpy(p, " KB Free");
}

void ShowFigures(HWND hDlg) {
    SetDlgItemText(hDlg, IDC_ABOUT_MODE, ModeText(GetWinFlags()));
    char text[40];
    FormatFreeMemory(text, GetFreeSpace(0));
    SetDlgItemText(hDlg, IDC_ABOUT_MEMORY, text);
    wsprintf(text, "%u%% Free", GetFreeSystemResources(GFSR_SYSTEMRESOURCES));
    SetDlgItemText(hDlg, IDC_ABOUT_RESOURCES, text);
}

BOOL AboutDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        ShowFigures(hDlg);
        return TRUE;
    }
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(hDlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowAbout(HWND owner) {
    HINSTANCE inst = State().instance;
    DialogBox(inst, "ABOUT", owner, MakeProcInstance(AboutDlgProc, inst));
}

}  // namespace progman
