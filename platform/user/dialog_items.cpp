// Dialog-item helpers: finding controls, their texts and numbers, buttons' checks, and dialog
// units.
#include <cstdlib>
#include <cstring>

#include "user/dialog.h"

// Searches direct children only, in z-order, so the first of several controls with the same id
// wins. Ids are compared as 16 bits: -1 finds a control with id 65535.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    for (HWND c = GetWindow(hDlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
        if (GetWindowWord(c, GWW_ID) == WORD(nIDDlgItem)) return c;
    }
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    // 0 can mean an invalid window as well as a control whose id is 0.
    return IsWindow(hwnd) ? GetWindowWord(hwnd, GWW_ID) : 0;
}

void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    HWND c = GetDlgItem(hDlg, nIDDlgItem);
    if (c != 0) SendMessage(c, WM_SETTEXT, 0, LPARAM(lpString));
}

int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount) {
    HWND c = GetDlgItem(hDlg, nIDDlgItem);
    if (lpString == nullptr || nMaxCount <= 0) return 0;
    if (c == 0) {
        // A missing control reads as an empty string, so the caller's buffer does not keep old
        // contents.
        lpString[0] = '\0';
        return 0;
    }
    return int(SendMessage(c, WM_GETTEXT, WPARAM(nMaxCount), LPARAM(lpString)));
}

void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    char text[16];
    if (bSigned) {
        // The low 16 bits are taken as signed, so 65535 is written as "-1".
        wsprintf(text, "%d", int(short(uValue)));
    } else {
        wsprintf(text, "%u", int(uValue));
    }
    SetDlgItemText(hDlg, nIDDlgItem, text);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    // Set first so that each early return below reports failure. The returned 0 alone cannot be
    // told from a real zero.
    if (lpTranslated != nullptr) *lpTranslated = FALSE;
    char text[64] = {};
    if (GetDlgItem(hDlg, nIDDlgItem) == 0) return 0;
    GetDlgItemText(hDlg, nIDDlgItem, text, sizeof text);
    // Leading and trailing blanks are allowed; anything else that is not a digit fails.
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    // In unsigned mode a minus sign is not consumed, and the digit test below rejects it.
    if (bSigned && *p == '-') {
        negative = true;
        ++p;
    }
    // At least one digit is required, so an empty text or a lone "-" fails.
    if (*p < '0' || *p > '9') return 0;
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Checked after each digit, so a long text cannot overflow value. The signed limit is
        // 32768 rather than 32767 to let "-32768" through.
        if (value > (bSigned ? 32768L : 65535L)) return 0;
    }
    while (*p == ' ') ++p;
    if (*p != '\0') return 0;
    if (negative) value = -value;
    // Now that the sign is known, "32768" without a minus is rejected.
    if (bSigned && (value > 32767 || value < -32768)) return 0;
    if (lpTranslated != nullptr) *lpTranslated = TRUE;
    // A negative number comes back as its unsigned bit pattern, to be cast to int by the caller.
    return UINT(value);
}

void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND c = GetDlgItem(hDlg, nIDButton);
    if (c != 0) SendMessage(c, BM_SETCHECK, uCheck, 0);
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    HWND c = GetDlgItem(hDlg, nIDButton);
    return c != 0 ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

// The whole id range is walked, clearing all but the chosen button. Gaps in the range are skipped,
// and a nIDCheckButton outside it leaves every button clear.
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        HWND c = GetDlgItem(hDlg, id);
        if (c != 0) SendMessage(c, BM_SETCHECK, id == nIDCheckButton ? 1 : 0, 0);
    }
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(hDlg, nIDDlgItem);
    // A missing control answers 0, just as a message returning 0 does.
    return c != 0 ? SendMessage(c, msg, wParam, lParam) : 0;
}

void MapDialogRect(HWND hDlg, LPRECT lpRect) {
    if (lpRect == nullptr) return;
    WORD bx, by;
    if (const session::dialogs::DialogState* s = session::dialogs::find_dialog(hDlg)) {
        bx = s->base_x;
        by = s->base_y;
    } else {
        DWORD units = GetDialogBaseUnits();
        bx = LOWORD(units);
        by = HIWORD(units);
    }
    using session::dialogs::du_to_x;
    using session::dialogs::du_to_y;
    // With base units 8 and 16, {4, 8, 40, 14} becomes {8, 16, 80, 28}: x values scale by 8/4, y
    // values by 16/8.
    lpRect->left = du_to_x(lpRect->left, bx);
    lpRect->right = du_to_x(lpRect->right, bx);
    lpRect->top = du_to_y(lpRect->top, by);
    lpRect->bottom = du_to_y(lpRect->bottom, by);
}

DWORD GetDialogBaseUnits() {
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
    // Width in the low word and height in the high word, as base_units_of and MapDialogRect unpack
    // them.
    return DWORD(MAKELONG(tm.tmAveCharWidth, tm.tmHeight));
}
