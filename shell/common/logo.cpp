// The program logo in dialogs: its bitmap, loaded when a dialog first shows it.
#include "shell/common/logo.h"

#include "shell/common/layout.h"
#include "shell/core/state.h"

namespace {

struct LogoRecord {
    HBITMAP hbm;
    int width, height;
};

// Kept per thread. A zero hbm means nothing is loaded: FitLogo then loads the bitmap, and FreeLogo
// has nothing to delete.
thread_local LogoRecord logo;

// Halves rounding down for negative values too, where plain division rounds towards zero: -5 gives
// -(6 / 2) = -3.
int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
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
    // For a narrower logo only the control shrinks, moving right by half the loss to stay centred.
    // Zeroing dw and h keeps the dialog's width and the other controls' columns.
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
        // Tested against the logo's old rectangle, so controls beside it stay where they are.
        RECT r = ControlRect(c);
        if (r.top >= before.bottom)
            ShiftAndResize(c, h, dh, 0, 0);
        else if (r.bottom <= before.top)
            ShiftAndResize(c, h, 0, 0, 0);
    }
}

void PaintLogo(const DRAWITEMSTRUCT* dis) {
    HDC hdcMem = CreateCompatibleDC(dis->hDC);
    HBITMAP old = (HBITMAP)SelectObject(hdcMem, logo.hbm);
    BitBlt(dis->hDC, dis->rcItem.left, dis->rcItem.top, logo.width, logo.height, hdcMem, 0, 0,
           SRCCOPY);
    // The bitmap must leave the DC, or FreeLogo could not delete it later.
    SelectObject(hdcMem, old);
    DeleteDC(hdcMem);
}

void FreeLogo() {
    if (logo.hbm != 0) DeleteObject(logo.hbm);
    logo = LogoRecord{};
}
