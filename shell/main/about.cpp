// The About box and the fitting of a dialog around the program logo.
#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/broadcast.h"
#include "shell/core/msgroute.h"
#include "shell/main/main.h"

#define IDC_LOGO 100

struct LogoRecord {
    HBITMAP hbm;
    int width, height;
};

namespace {

thread_local LogoRecord logo;
thread_local HACCEL hAboutAccel;

int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

void PaintLogo(const DRAWITEMSTRUCT* dis) {
    HDC hdcMem = CreateCompatibleDC(dis->hDC);
    HBITMAP old = (HBITMAP)SelectObject(hdcMem, logo.hbm);
    BitBlt(dis->hDC, dis->rcItem.left, dis->rcItem.top, logo.width, logo.height, hdcMem, 0, 0,
           SRCCOPY);
    SelectObject(hdcMem, old);
    DeleteDC(hdcMem);
}

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            FitLogo(hDlg, GetDlgItem(hDlg, IDC_LOGO));
            CenterOnScreen(hDlg);
            RegisterListener(hDlg, CHANGE_CLOSING);
            hAboutAccel = LoadAccelerators(S.hInst, "ABOUT");
            AddHelpItem(hDlg);
            SetFocus(CreateGlyphButton(hDlg, IDOK, GB_CENTER, 2, nullptr, nullptr));
            return FALSE;
        case WM_ACTIVATE:
            RegisterModelessDialog(hDlg, hAboutAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != IDM_DLGHELP) return FALSE;
            ShowHelp();
            return TRUE;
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

void FitLogo(HWND hDlg, HWND hLogo) {
    if (logo.hbm == 0) {
        logo.hbm = LoadBitmap(S.hInst, "LOGO");
        BITMAP bm{};
        GetObject(logo.hbm, sizeof bm, &bm);
        logo.width = bm.bmWidth;
        logo.height = bm.bmHeight;
    }
    RECT before = ControlRect(hLogo);
    int dw = logo.width - (before.right - before.left);
    int dh = logo.height - (before.bottom - before.top);
    int h = FloorHalf(dw);
    if (dw < 0) {
        ShiftAndResize(hLogo, -h, 0, dw, 0);
        dw = 0;
        h = 0;
    } else {
        ShiftAndResize(hLogo, 0, 0, dw, 0);
    }
    ShiftAndResize(hLogo, 0, 0, 0, dh);
    RECT dlg;
    GetWindowRect(hDlg, &dlg);
    MoveWindow(hDlg, dlg.left, dlg.top, dlg.right - dlg.left + dw, dlg.bottom - dlg.top + dh,
               FALSE);
    for (HWND c = GetWindow(hDlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c == hLogo) continue;
        RECT r = ControlRect(c);
        if (r.top >= before.bottom)
            ShiftAndResize(c, h, dh, 0, 0);
        else if (r.bottom <= before.top)
            ShiftAndResize(c, h, 0, 0, 0);
    }
}

void OpenAboutBox() {
    if (!MayOpen(S.hDlgAbout)) return;
    S.hDlgAbout = OpenModelessDialog("ABOUT", ABOUTDLGPROC);
}
