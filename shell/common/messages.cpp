// Numbered texts and the "MSGBOX" dialog: text broken to the dialog's width, glyph buttons
// chosen by the flag word, the icon drawn by an owner-drawn control.
#include "shell/common/messages.h"

#include <cstdarg>

#include "shell/common/dialogs.h"
#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/broadcast.h"
#include "shell/core/keys.h"
#include "shell/core/msgroute.h"
#include "shell/core/state.h"
#include "shell/core/textmeasure.h"
#include "shell/core/today.h"

namespace {

// LoadText's result lives here, so LoadList and CopyText copy out of it before another text is
// loaded.
thread_local char textBuffer[256];

// Carries ShowMessageBox's arguments to the dialog procedure. The text and caption pointers are
// borrowed; InitMessageBox reads them while ShowMessageBox is still running.
struct MessageBoxRequest {
    LPCSTR text;
    LPCSTR caption;
    WORD flags;
    HACCEL hAccel;
};
// The request of the message box being shown; nested boxes save and restore it.
thread_local MessageBoxRequest current;

struct ButtonSpec {
    int id;
    int glyph;
    int width;  // in units u
    LPCSTR label;
};

const ButtonSpec kOk = {MSGBOX_OK, 2, 10, "OK"};
const ButtonSpec kCancel = {MSGBOX_CANCEL, 1, 10, "Cancel"};
const ButtonSpec kYes = {MSGBOX_YES, 16, 8, "Yes"};
const ButtonSpec kNo = {MSGBOX_NO, 17, 8, "No"};

// The buttons of a button set (flag bits 0-3); count returned.
int ButtonsOf(WORD flags, const ButtonSpec* out[3]) {
    // Other button sets fall back to a lone OK, so out[0] is filled whatever the flags.
    switch (flags & 0x0F) {
        case 1:
            out[0] = &kOk;
            out[1] = &kCancel;
            return 2;
        case 3:
            out[0] = &kYes;
            out[1] = &kNo;
            out[2] = &kCancel;
            return 3;
        case 4:
            out[0] = &kYes;
            out[1] = &kNo;
            return 2;
        default:
            out[0] = &kOk;
            return 1;
    }
}

// The icon choice is kept as the icon control's window text, which DrawMessageIcon reads back at
// each paint. MSG_EXCLAIM (0x30) gives "2", MSG_INFO (0x40) gives "3".
LPCSTR IconTextOf(WORD flags) {
    switch (flags & 0xF0) {
        case 0x20:
            return "1";
        case 0x30:
            return "2";
        default:
            return "3";
    }
}

BOOL InitMessageBox(HWND hDlg) {
    // First: setting the focus below activates the box, which registers the table.
    current.hAccel = LoadAccelerators(S.hInst, "MSGBOX");
    if (current.caption) SetWindowText(hDlg, current.caption);
    RECT icon = ControlRect(GetDlgItem(hDlg, MSGBOX_ICON));
    // The icon control's size in the template sets the layout units for the whole box: a 32 by 32
    // control gives u = 8 and v = 16. It must be measured before the control is moved below.
    int u = (icon.right - icon.left) / 4;
    int v = (icon.bottom - icon.top) / 2;
    icon = RECT{2 * u, v, 2 * u + GetSystemMetrics(SM_CXICON), v + GetSystemMetrics(SM_CYICON)};
    MoveWindow(GetDlgItem(hDlg, MSGBOX_ICON), icon.left, icon.top, icon.right - icon.left,
               icon.bottom - icon.top, FALSE);

    char text[256];
    lstrcpyn(text, current.text ? current.text : "", sizeof text);
    HWND hText = GetDlgItem(hDlg, MSGBOX_TEXT);
    RECT textRect = ControlRect(hText);
    char broken[300];
    int m = 0, n = 0;
    BreakLines(FontOf(hDlg), text, textRect.right - textRect.left, broken, sizeof broken, &m, &n);

    int textLeft = icon.right + 2 * u;
    // Centres the n lines of text on the icon. With the icon from 16 to 48 and v = 16, one line
    // starts at 24; three lines would start at 8 and are held at the icon's top, growing downwards
    // instead.
    int textTop = (icon.top + icon.bottom - n * v) / 2;
    if (textTop < icon.top) textTop = icon.top;
    MoveWindow(hText, textLeft, textTop, 8 * u + m, n * v + v / 2, FALSE);
    SetWindowText(hText, broken);

    const ButtonSpec* buttons[3];
    int count = ButtonsOf(current.flags, buttons);
    // Starting at -3 cancels the gap counted after the last button: Yes, No and Cancel take -3 +
    // 11 + 11 + 13 = 32 units.
    int rowUnits = -3;
    for (int i = 0; i < count; i++) rowUnits += buttons[i]->width + 3;
    int b = u * rowUnits;
    // The client width c is set by the wider of the text and the button row, the row keeping at
    // least 2u free on either side.
    int c = textLeft + m + 2 * u;
    if (b + 4 * u > c) c = b + 4 * u;
    // The buttons start one v below whichever reaches lower, the icon or the text.
    int t = icon.bottom;
    if (textTop + n * v > t) t = textTop + n * v;
    t += v;

    int x = (c - b) / 2;
    bool hasCancel = false;
    for (int i = 0; i < count; i++) {
        RECT r{x, t, x + u * buttons[i]->width, t + 7 * v / 4};
        if (!CreateGlyphButton(hDlg, buttons[i]->id, 0, buttons[i]->glyph, buttons[i]->label, &r)) {
            EndDialog(hDlg, -1);
            return FALSE;
        }
        hasCancel |= buttons[i]->id == MSGBOX_CANCEL;
        x += u * buttons[i]->width + 3 * u;
    }
    // A box without a Cancel button has no answer for being closed, so Close leaves its system
    // menu; OnCommand ignores IDCANCEL for the same boxes.
    if (!hasCancel) DeleteMenu(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND);
    SetDlgItemText(hDlg, MSGBOX_ICON, IconTextOf(current.flags));

    // Bits 8-11 number the button that starts with the focus, from 0; a number beyond the last
    // button selects the first.
    int focusIndex = (current.flags >> 8) & 0x0F;
    if (focusIndex >= count) focusIndex = 0;
    SetFocus(GetDlgItem(hDlg, buttons[focusIndex]->id));

    RECT window, client;
    GetWindowRect(hDlg, &window);
    GetClientRect(hDlg, &client);
    // The frame and caption take the same space at any size, so the difference measured on the
    // template's window can be added to the new client size. Centring has to wait until the final
    // size is set.
    int extraW = (window.right - window.left) - client.right;
    int extraH = (window.bottom - window.top) - client.bottom;
    MoveWindow(hDlg, window.left, window.top, c + extraW, t + 7 * v / 4 + v + extraH, FALSE);
    CenterOverOwner(hDlg);
    if (current.flags & 0x1000) SetSysModalWindow(hDlg);
    return FALSE;  // the focus is set
}

void DrawMessageIcon(const DRAWITEMSTRUCT* dis) {
    char which[2];
    GetWindowText(dis->hwndItem, which, sizeof which);
    int icon = which[0] == '1'   ? ICON_QUESTION
               : which[0] == '2' ? ICON_EXCLAMATION
                                 : ICON_INFORMATION;
    DrawIcon(dis->hDC, dis->rcItem.left, dis->rcItem.top, S.icons[icon]);
}

void OnCommand(HWND hDlg, int id) {
    if (id == IDOK) {
        // Enter acts as the glyph button that holds the focus.
        HWND focus = GetFocus();
        // The focus lies in a child window of the glyph button, so its parent carries the button's
        // id. Focus anywhere else leaves Enter without effect.
        HWND container = focus ? GetParent(focus) : 0;
        if (container == 0 || GetParent(container) != hDlg) return;
        id = GetDlgCtrlID(container);
    }
    // Escape arrives from the dialog manager as IDCANCEL and counts only if the box has a Cancel
    // button.
    if (id == IDCANCEL) {
        if (GetDlgItem(hDlg, MSGBOX_CANCEL)) EndDialog(hDlg, IDCANCEL);
        return;
    }
    // Clearing bit 7 turns the button ids into the standard results: 129 becomes IDOK (1), 130
    // IDCANCEL (2), 134 IDYES (6) and 135 IDNO (7). The GetDlgItem test drops ids, such as those
    // from accelerators, whose button this box lacks.
    if ((id == MSGBOX_OK || id == MSGBOX_CANCEL || id == MSGBOX_YES || id == MSGBOX_NO) &&
        GetDlgItem(hDlg, id))
        EndDialog(hDlg, id & 0x7F);
}

}  // namespace

void BreakLines(HFONT font, LPCSTR text, int width, LPSTR out, int outSize, int* widest,
                int* lines) {
    int used = 0;
    *widest = 0;
    *lines = 0;
    LPCSTR p = text;
    for (;;) {
        int lineWidth = 0;
        int count = FitLine(font, width, p, &lineWidth);
        if (count == 0 && *p != 0 && *p != '\n') count = 1;  // never stall on a wide character
        // Leaves room for a newline and the closing zero: with outSize 300 and 290 characters
        // used, at most 8 more are copied.
        if (used + count + 2 >= outSize) count = outSize - used - 2;
        if (count < 0) count = 0;
        for (int i = 0; i < count; i++) out[used++] = p[i];
        if (lineWidth > *widest) *widest = lineWidth;
        (*lines)++;
        p += count;
        // A newline in the text is consumed alone, so blanks after it survive as indentation;
        // blanks are dropped only where the line was broken for width.
        if (*p == '\n')
            p++;
        else
            while (*p == ' ') p++;  // blanks at the start of the next line go
        // Testing after the line is counted makes an empty text one line, while a newline at the
        // very end adds none.
        if (*p == 0 || used + 2 >= outSize) break;
        out[used++] = '\n';
    }
    out[used] = 0;
}

LPSTR LoadText(int number) {
    if (LoadString(S.hInst, number, textBuffer, sizeof textBuffer) <= 0) textBuffer[0] = 0;
    for (char* c = textBuffer; *c; c++)
        if (*c == '|') *c = '\n';
    return textBuffer;
}

// Offsets count from the start of the block. "A|BC" needs 1 + 2 + 4 + 1 = 8 bytes: the count byte
// 3, offsets 3 and 5, then "A" and "BC" with their zeros. An absent text yields a list of one
// empty entry.
LPBYTE LoadList(int number) {
    LPCSTR text = LoadText(number);
    int entries = 1;
    for (LPCSTR c = text; *c; c++) entries += *c == '\n';
    int size = 1 + entries + lstrlen(text) + 1;
    // Offsets are single bytes, so a larger list could not be addressed and is refused.
    if (entries > 254 || size > 255) return nullptr;
    // The block stays locked for as long as the list is in use, which keeps the returned pointer
    // valid; FreeList unlocks it.
    LPBYTE list = (LPBYTE)GlobalLock(GlobalAlloc(GMEM_MOVEABLE, size));
    if (list == nullptr) return nullptr;
    list[0] = (BYTE)(entries + 1);
    int offset = 1 + entries;
    LPCSTR start = text;
    for (int i = 0; i < entries; i++) {
        list[1 + i] = (BYTE)offset;
        LPCSTR end = start;
        while (*end && *end != '\n') end++;
        for (LPCSTR c = start; c < end; c++) list[offset++] = (BYTE)*c;
        list[offset++] = 0;
        start = *end ? end + 1 : end;
    }
    return list;
}

int ListCount(const BYTE* list) {
    return list ? list[0] - 1 : 0;
}

// Entries are numbered from 1, so entry n finds its offset at list[n]. A null list or a number out
// of range gives an empty text, never null.
LPCSTR ListEntry(const BYTE* list, int n) {
    if (list == nullptr || n < 1 || n > ListCount(list)) return "";
    return (LPCSTR)list + list[n];
}

void FreeList(LPBYTE list) {
    if (list == nullptr) return;
    // Callers hold only the locked pointer, so the handle is recovered from it.
    HGLOBAL h = GlobalHandle(list);
    GlobalUnlock(h);
    GlobalFree(h);
}

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, WORD flags) {
    // The outer box needs its request back after an inner one closes, because its WM_ACTIVATE
    // handling reads current.hAccel.
    MessageBoxRequest saved = current;
    current = MessageBoxRequest{text, caption, flags, 0};
    int result = RunModalDialog(owner, "MSGBOX", MSGBOXDLGPROC);
    current = saved;
    return result;
}

int ShowNumberedV(HWND owner, WORD flags, int number, va_list args) {
    // As large as wvsprintf may write, so that long arguments cannot overrun it; the box
    // shows the first 255 characters.
    char text[1024];
    // Formatting into a local buffer frees the shared one, so loading other texts while the box is
    // open does not disturb this message.
    wvsprintf(text, LoadText(number), args);
    return ShowMessageBox(owner, text, "Vantrell", flags);
}

// A variadic function cannot pass its "..." on to ShowNumbered, so each wrapper collects its own
// va_list and calls ShowNumberedV.
#define SHOW_WITH_FLAGS(name, flags)                            \
    int name(HWND owner, int number, ...) {                     \
        va_list args;                                           \
        va_start(args, number);                                 \
        int result = ShowNumberedV(owner, flags, number, args); \
        va_end(args);                                           \
        return result;                                          \
    }
int ShowNumbered(HWND owner, WORD flags, int number, ...) {
    va_list args;
    va_start(args, number);
    int result = ShowNumberedV(owner, flags, number, args);
    va_end(args);
    return result;
}

SHOW_WITH_FLAGS(ShowInfo, MSG_INFO)
SHOW_WITH_FLAGS(ShowExclamation, MSG_EXCLAIM)
SHOW_WITH_FLAGS(ShowSystemExclamation, MSG_SYSEXCLAIM)

static void CopyText(int number, LPSTR buf, int size) {
    lstrcpyn(buf, LoadText(number), size);
}
static void WaitOn() {
    SetCursor(S.hcWait);
}
static void WaitOff() {
    SetCursor(S.hcArrow);
}

void InstallReportProcs() {
    const REPORTPROCS procs = {ShowNumberedV, CopyText, WaitOn, WaitOff, BroadcastFileChange};
    SetReportProcs(&procs);
}

void ShowSystemMessage(LPCSTR text) {
    MessageBox(0, text ? text : "Not enough memory!", "Vantrell", MB_SYSTEMMODAL | MB_ICONHAND);
}

BOOL MSGBOXDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return InitMessageBox(hDlg);
        case WM_DRAWITEM:
            DrawMessageIcon((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_ACTIVATE:
            // wParam is 0 when the box loses the activation, so the last argument tells whether it
            // is active.
            RegisterModalAccelerators(hDlg, current.hAccel, wParam != 0);
            return FALSE;
        case WM_DESTROY:
            ForgetAccelerators(hDlg);
            return FALSE;
        case WM_COMMAND:
            OnCommand(hDlg, wParam);
            return TRUE;
    }
    return FALSE;
}
