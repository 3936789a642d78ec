// The About box of the session's programs: the program's name and version, the mode Windows
// runs in and the free memory and system resources as the kernel reports them.
#include "apps/shared/about_box.h"

#include "apps/shared/about_box_ids.h"

namespace peer {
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

BOOL AboutDlgProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto program = (LPCSTR)lParam;
        char title[80];
        wsprintf(title, "About %s", program);
        SetWindowText(hDlg, title);
        SetDlgItemText(hDlg, IDC_ABOUT_PROGRAM, program);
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

void ShowAbout(HINSTANCE instance, HWND owner, LPCSTR program) {
    DialogBoxParam(instance, "ABOUT", owner, MakeProcInstance(AboutDlgProc, instance),
                   (LPARAM)program);
}

}  // namespace peer
