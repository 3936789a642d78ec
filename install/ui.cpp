// The installer's own drawing resources, message box and 3-D glyph buttons: the same look as
// VANTSHEL's, carried by the installer itself, which links nothing of the program it installs.
#include <cstdarg>

#include "installer.h"

#define GLYPH_W 24
#define GLYPH_H 16
// Controls 100 and 101 are looked up in the MSGBOX dialog, while the Yes, No or OK buttons are
// created at run time by InitMessageBox.
#define IDC_MSG_ICON 100
#define IDC_MSG_TEXT 101
#define IDC_MSG_YES 134
#define IDC_MSG_NO 135

namespace installer {

namespace {

// The glyph a button shows, kept with the button.
const char kGlyphProperty[] = "GLYPH";

struct Resources {
    HFONT hfDialog;
    HICON question, information, exclamation;
    HBITMAP glyphs;  // the button sheet on the button-face colour
    HCURSOR arrow, wait;
};
// Filled by SetUpResources and emptied by FreeResources. The drawing code below reads it, so both
// dialogs depend on that order.
thread_local Resources R;

// The sheet with its transparent colour (the pixel at 0,0) turned into the button face.
HBITMAP PrepareGlyphs(HINSTANCE hInst) {
    HBITMAP source = LoadBitmap(hInst, "BICONS");
    if (source == 0) return 0;
    BITMAP bm;
    GetObject(source, sizeof bm, &bm);
    HDC screen = GetDC(0);
    HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
    HBITMAP prepared = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    ReleaseDC(0, screen);
    // Any of the three may have failed on its own, so each is freed only if it exists. The caller
    // then sees 0, which makes SetUpResources fail.
    if (src == 0 || dst == 0 || prepared == 0) {
        if (src) DeleteDC(src);
        if (dst) DeleteDC(dst);
        if (prepared) DeleteObject(prepared);
        DeleteObject(source);
        return 0;
    }
    HBITMAP oldSrc = (HBITMAP)SelectObject(src, source);
    HBITMAP oldDst = (HBITMAP)SelectObject(dst, prepared);
    BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    const COLORREF key = GetPixel(src, 0, 0), face = GetSysColor(COLOR_BTNFACE);
    // The test reads the source and the change goes to the copy. Every pixel of the key colour is
    // replaced, also one inside a glyph, so a glyph cannot use that colour for itself.
    for (int y = 0; y < bm.bmHeight; y++)
        for (int x = 0; x < bm.bmWidth; x++)
            if (GetPixel(src, x, y) == key) SetPixel(dst, x, y, face);
    // A bitmap still selected into a device context cannot be deleted, nor selected into another
    // one later, so both are taken out before the contexts go.
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteObject(source);
    return prepared;
}

HFONT CreateDialogFont() {
    HDC screen = GetDC(0);
    // Eight points in pixels, rounded to nearest by working in halves; the minus sign asks for
    // character height without internal leading. At 96 dots per inch: 1536 / 72 = 21, plus 1 is
    // 22, halved is 11, so -11.
    int height = -((8 * 2 * GetDeviceCaps(screen, LOGPIXELSY) / 72 + 1) / 2);
    ReleaseDC(0, screen);
    HFONT font =
        CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
    // The stock font stands in when creation fails, and FreeResources must recognise it because it
    // is not the installer's to delete.
    return font ? font : (HFONT)GetStockObject(SYSTEM_FONT);
}

// The message box of one request: its text, its buttons and its icon.
struct MessageRequest {
    LPCSTR text;
    int icon;  // 1 question, 2 information, 3 exclamation
    BOOL yesNo;
};
// Carries the arguments of ShowMessage to the dialog procedure. Its text points into ShowMessage's
// stack frame, so it holds good only while that modal box is open.
thread_local MessageRequest request;

void DrawGlyphButton(const DRAWITEMSTRUCT* dis) {
    HDC hdc = dis->hDC;
    RECT r = dis->rcItem;
    BOOL pressed = (dis->itemState & ODS_SELECTED) != 0;
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(hdc, &r, frame);
    DeleteObject(frame);
    InflateRect(&r, -1, -1);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(hdc, &r, face);
    DeleteObject(face);
    // Bevel: light at the top left, shadow at the bottom right (swapped while pressed).
    HPEN light =
        CreatePen(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    HPEN old = (HPEN)SelectObject(hdc, light);
    // LineTo leaves out its end point and keeps the position there. The dark pen therefore starts
    // by drawing the top right corner, and the bottom left corner stays in the first pen's colour.
    MoveTo(hdc, r.left, r.bottom - 1);
    LineTo(hdc, r.left, r.top);
    LineTo(hdc, r.right - 1, r.top);
    SelectObject(hdc, dark);
    LineTo(hdc, r.right - 1, r.bottom - 1);
    LineTo(hdc, r.left, r.bottom - 1);
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(dark);

    // GetProp gives 0 for a button without the property, so glyph numbers start at 1 and 0 draws
    // the label alone.
    const int glyph = (int)(UINT)GetProp(dis->hwndItem, kGlyphProperty);
    char label[40];
    GetWindowText(dis->hwndItem, label, sizeof label);
    HFONT oldFont = (HFONT)SelectObject(hdc, R.hfDialog);
    RECT measure{0, 0, 0, 0};
    // Only measures, drawing nothing; measure.right becomes the label's width, without the "&"
    // that marks its access key.
    DrawText(hdc, label, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    int shift = pressed ? 1 : 0;
    int width = GLYPH_W + 2 + measure.right;
    int x = (r.left + r.right - width) / 2 + shift;
    int y = (r.top + r.bottom - GLYPH_H) / 2 + shift;
    if (glyph > 0 && R.glyphs) {
        HDC mem = CreateCompatibleDC(hdc);
        HBITMAP oldBm = (HBITMAP)SelectObject(mem, R.glyphs);
        // The sheet holds four glyphs to a row, numbered from 1. Glyph 6 is at column 1, row 1, so
        // at pixel (24, 16); glyph 17 is at column 0, row 4, so at (0, 64).
        BitBlt(hdc, x, y, GLYPH_W, GLYPH_H, mem, ((glyph - 1) % 4) * GLYPH_W,
               ((glyph - 1) / 4) * GLYPH_H, SRCCOPY);
        SelectObject(mem, oldBm);
        DeleteDC(mem);
    }
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc,
                 GetSysColor((dis->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    RECT text{x + GLYPH_W + 2, r.top + shift, r.right, r.bottom + shift};
    DrawText(hdc, label, -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (dis->itemState & ODS_FOCUS) {
        RECT focus = r;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(hdc, &focus);
    }
    SelectObject(hdc, oldFont);
}

BOOL InitMessageBox(HWND hDlg) {
    SetWindowText(hDlg, "Vantrell Installer");
    HWND hText = GetDlgItem(hDlg, IDC_MSG_TEXT);
    HDC hdc = GetDC(hText);
    // Measured in the font the text is shown in: the dialog's.
    HFONT shown = (HFONT)SendMessage(hText, WM_GETFONT, 0, 0);
    HFONT old = (HFONT)SelectObject(hdc, shown ? shown : R.hfDialog);
    // Text wraps at 260 pixels. The measuring call then sets box.right to the width really used
    // and box.bottom to the height, from which the whole layout follows.
    RECT box{0, 0, 260, 0};
    DrawText(hdc, request.text, -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, old);
    ReleaseDC(hText, hdc);
    const int icon = GetSystemMetrics(SM_CXICON);
    const int textLeft = 16 + icon + 12, textTop = 16;
    int textBottom = textTop + box.bottom;
    // A single line of text is lower than the icon, so the icon's bottom edge then decides where
    // the buttons go.
    if (textBottom < 16 + icon) textBottom = 16 + icon;
    // A little wider than measured, so the control breaks its lines where the measure did.
    MoveWindow(hText, textLeft, textTop, box.right + 8, box.bottom, FALSE);
    SetWindowText(hText, request.text);
    MoveWindow(GetDlgItem(hDlg, IDC_MSG_ICON), 16, 16, icon, icon, FALSE);
    int clientWidth = textLeft + box.right + 8 + 16;
    const int buttonWidth = 64, gap = 12, count = request.yesNo ? 2 : 1;
    int row = count * buttonWidth + (count - 1) * gap;
    // Short text must still leave 16 pixels on each side of the buttons. Two buttons take 2 * 64 +
    // 12 = 140 pixels, so the client area is at least 172 wide.
    if (clientWidth < row + 32) clientWidth = row + 32;
    int x = (clientWidth - row) / 2, y = textBottom + 14;
    // The second entry of these arrays is used only for a question, since count is 1 otherwise.
    const int ids[2] = {request.yesNo ? IDC_MSG_YES : IDOK, IDC_MSG_NO};
    const int glyphs[2] = {request.yesNo ? 16 : 2, 17};
    const char* labels[2] = {request.yesNo ? "&Yes" : "OK", "&No"};
    for (int i = 0; i < count; i++, x += buttonWidth + gap) {
        HWND b =
            CreateWindow("BUTTON", labels[i], BS_OWNERDRAW | WS_CHILD | WS_VISIBLE | WS_TABSTOP, x,
                         y, buttonWidth, 24, hDlg, (HMENU)ids[i], I.hInst, nullptr);
        // DrawGlyphButton finds the glyph by this property, so it has to be there before the
        // button is first painted.
        SetProp(b, kGlyphProperty, (HANDLE)glyphs[i]);
        if (i == 0) SetFocus(b);
    }
    RECT window, client;
    GetWindowRect(hDlg, &window);
    GetClientRect(hDlg, &client);
    // The difference between window and client size is the border and caption, added here because
    // MoveWindow takes the outer size. CenterDialog needs the final size and so comes after.
    MoveWindow(hDlg, window.left, window.top,
               clientWidth + (window.right - window.left) - client.right,
               y + 24 + 14 + (window.bottom - window.top) - client.bottom, FALSE);
    CenterDialog(hDlg);
    // FALSE tells Windows that the focus has been set already; TRUE would let it choose a control
    // itself.
    return FALSE;
}

BOOL MSGBOXDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return InitMessageBox(hDlg);
        case WM_DRAWITEM: {
            const DRAWITEMSTRUCT* dis = (const DRAWITEMSTRUCT*)lParam;
            // The icon's control is owner-drawn too, so its request arrives by the same message
            // and is told apart by its id.
            if (dis->CtlID == IDC_MSG_ICON) {
                HICON icon = request.icon == 1   ? R.question
                             : request.icon == 2 ? R.information
                                                 : R.exclamation;
                DrawIcon(dis->hDC, dis->rcItem.left, dis->rcItem.top, icon);
            } else {
                DrawGlyphButton(dis);
            }
            return TRUE;
        }
        case WM_COMMAND:
            switch (wParam) {
                case IDOK: {
                    // Enter acts as the button that holds the focus.
                    int focused = GetDlgCtrlID(GetFocus());
                    EndDialog(hDlg, focused == IDC_MSG_NO    ? IDNO
                                    : focused == IDC_MSG_YES ? IDYES
                                                             : IDOK);
                    return TRUE;
                }
                case IDC_MSG_YES:
                    EndDialog(hDlg, IDYES);
                    return TRUE;
                case IDC_MSG_NO:
                    EndDialog(hDlg, IDNO);
                    return TRUE;
                case IDCANCEL:
                    // Escape closes a plain message as OK does, but a question stays open until
                    // Yes or No is chosen.
                    if (!request.yesNo) EndDialog(hDlg, IDOK);
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

}  // namespace

// On failure the handles that did load stay in R, and the caller releases them with FreeResources,
// as WinMain does. The two cursors do not count towards the result.
BOOL SetUpResources(HINSTANCE hInst) {
    R.hfDialog = CreateDialogFont();
    R.question = LoadIcon(hInst, "QUESTION");
    R.information = LoadIcon(hInst, "INFORMATION");
    R.exclamation = LoadIcon(hInst, "EXCLAMATION");
    R.glyphs = PrepareGlyphs(hInst);
    R.arrow = LoadCursor(0, IDC_ARROW);
    R.wait = LoadCursor(0, IDC_WAIT);
    return R.hfDialog && R.question && R.information && R.exclamation && R.glyphs;
}

void FreeResources() {
    if (R.glyphs) DeleteObject(R.glyphs);
    if (R.hfDialog && R.hfDialog != (HFONT)GetStockObject(SYSTEM_FONT)) DeleteObject(R.hfDialog);
    // Clearing the handles lets a second call find nothing left to delete.
    R = Resources{};
}

void ShowResourceFailure() {
    // Uses the system's own box, since ShowMessage depends on the resources that may just have
    // failed to load.
    MessageBox(0, "Insufficient system resources to run Vantrell Installer!", "Vantrell Installer",
               MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
}

// Questions (1, 6, 13) have Yes and No and the question icon, 3 informs, the rest warn.
int ShowMessage(HWND owner, int number, ...) {
    char format[256], text[512];
    if (LoadString(I.hInst, number, format, sizeof format) <= 0) format[0] = 0;
    va_list args;
    va_start(args, number);
    wvsprintf(text, format, args);
    va_end(args);
    // A "|" in the string stands for a line break. It is replaced after formatting, so one that
    // comes in with an argument breaks the line as well.
    for (char* c = text; *c; c++)
        if (*c == '|') *c = '\n';
    // The outer request is kept and put back afterwards, so a message shown while another is open
    // does not change what the first one draws.
    MessageRequest saved = request;
    BOOL question =
        number == MSG_ASKDEINSTALL || number == MSG_INSTALLED || number == MSG_NOPROGMAN;
    request = MessageRequest{text, question ? 1 : number == MSG_ABORTED ? 2 : 3, question};
    int result = DialogBox(I.hInst, "MSGBOX", owner, MakeProcInstance(MSGBOXDLGPROC, I.hInst));
    request = saved;
    return result;
}

HWND MakeButton(HWND hDlg, int id, int glyph) {
    HWND b = GetDlgItem(hDlg, id);
    if (b == 0) return 0;
    // The low four bits hold the button type. Only they are replaced, so the tab stop and
    // visibility from the dialog template remain.
    SetWindowLong(b, GWL_STYLE, (GetWindowLong(b, GWL_STYLE) & ~0x0FL) | BS_OWNERDRAW);
    SetProp(b, kGlyphProperty, (HANDLE)glyph);
    InvalidateRect(b, nullptr, TRUE);
    return b;
}

void DrawButtonItem(const DRAWITEMSTRUCT* dis) {
    if (dis->CtlType == ODT_BUTTON) DrawGlyphButton(dis);
}

void CenterDialog(HWND hDlg) {
    RECT r;
    GetWindowRect(hDlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    // Leaves a third of the free height above the dialog: on a 480-line screen a dialog 180 high
    // starts at 100, with 200 below it.
    MoveWindow(hDlg, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - h) / 3, w, h, FALSE);
}

HCURSOR WaitCursor() {
    // Returns the cursor that was shown before, which the caller hands to SetCursor when done, as
    // RunRemoval does.
    return SetCursor(R.wait);
}

}  // namespace installer
