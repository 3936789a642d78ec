// The sample dialog program, written as a Windows 3.1 program: WinMain, a main window, a modal
// dialog procedure with every control kind, a popup menu and an accelerator table.
#include "demo_dialog/demo_dialog.h"

#include "demo_dialog/demo_dialog_ids.h"
#include "kernel/resource.h"

// Runs a main window whose title carries the last status text, and a modal dialog that tries out
// the standard controls. DemoDialogMain registers the class, creates the window and pumps
// messages; DEMODLGWNDPROC hands menu and popup choices to OnCommand, which opens the dialog with
// CONTROLSDLGPROC. Both paths report through SetStatus, which writes to hwndMain, so that window
// has to exist first. Menus, accelerators and the dialog are loaded by name from the instance, so
// RegisterDemoDialogResources has to bind them before DemoDialogMain runs.
extern const session::ResourceTable vantrell_demo_dialog_resources;

static HINSTANCE hInst;
static HWND hwndMain;
static HMENU hPopup;
// The text last given to SetStatus, cut to 199 characters; OnPaint draws it in the client area.
static char szStatus[200] = "ready";

static const char* aFruits[] = {"Pear", "Apple", "Cherry", "Banana", "Plum", "Grape", "Lemon"};
static const char* aColours[] = {"Red", "Green", "Blue", "Yellow"};
static const char* aSizes[] = {"Small", "Medium", "Large"};
static const char* aPicks[] = {"One", "Two", "Three"};
static const char* aOwner[] = {"Drawn one", "Drawn two", "Drawn three"};

static void SetStatus(LPCSTR lpsz) {
    char szTitle[260];
    lstrcpyn(szStatus, lpsz, sizeof szStatus);
    // The longest title is 11 characters of DEMODLG_TITLE, 3 of separator and 199 of status, which
    // with the terminator takes 214 of the 260 bytes.
    wsprintf(szTitle, "%s - %s", (LPCSTR)DEMODLG_TITLE, (LPCSTR)szStatus);
    SetWindowText(hwndMain, szTitle);
}

static void FillControls(HWND hDlg) {
    int i;
    // The literal bounds 7, 4 and 3 are the lengths of the arrays above and must change with them.
    for (i = 0; i < 7; i++) SendDlgItemMessage(hDlg, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)aFruits[i]);
    for (i = 0; i < 4; i++)
        SendDlgItemMessage(hDlg, IDC_COMBO, CB_ADDSTRING, 0, (LPARAM)aColours[i]);
    for (i = 0; i < 3; i++) {
        SendDlgItemMessage(hDlg, IDC_DROPLIST, CB_ADDSTRING, 0, (LPARAM)aSizes[i]);
        SendDlgItemMessage(hDlg, IDC_SIMPLE, CB_ADDSTRING, 0, (LPARAM)aPicks[i]);
        // Adds the index itself, not a string; DrawOwnerItem gets it back as itemData. This needs
        // a list box without LBS_HASSTRINGS, or i would be taken for a string pointer.
        SendDlgItemMessage(hDlg, IDC_OWNER_LIST, LB_ADDSTRING, 0, (LPARAM)i);
        SendDlgItemMessage(hDlg, IDC_MULTI, LB_ADDSTRING, 0, (LPARAM)aPicks[i]);
    }
    // Index 1 is "Medium" both in the order added and in a sorted list (Large, Medium, Small).
    SendDlgItemMessage(hDlg, IDC_DROPLIST, CB_SETCURSEL, 1, 0);
    SetScrollRange(GetDlgItem(hDlg, IDC_SCROLL), SB_CTL, 0, 10, FALSE);
    // Clears every id from the first to the second before checking the third, so the radio ids
    // must stay consecutive.
    CheckRadioButton(hDlg, IDC_RADIO_SMALL, IDC_RADIO_LARGE, IDC_RADIO_MEDIUM);
}

// A scroll bar control does not move its own thumb, so the new position is worked out here, set,
// and shown as text. The control's handle in lParam is not looked at: each WM_HSCROLL is taken to
// come from IDC_SCROLL.
static void OnScroll(HWND hDlg, WPARAM code, LPARAM lParam) {
    HWND hwndBar = GetDlgItem(hDlg, IDC_SCROLL);
    int nPos = GetScrollPos(hwndBar, SB_CTL);
    char szValue[8];
    switch (code) {
        case SB_LINEUP:
            nPos -= 1;
            break;
        case SB_LINEDOWN:
            nPos += 1;
            break;
        case SB_PAGEUP:
            nPos -= 5;
            break;
        case SB_PAGEDOWN:
            nPos += 5;
            break;
        case SB_TOP:
            nPos = 0;
            break;
        case SB_BOTTOM:
            nPos = 10;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            nPos = LOWORD(lParam);
            break;
        // SB_ENDSCROLL, sent when the user lets go, ends here because the position is already set.
        default:
            return;
    }
    // The limits match the range set in FillControls: a page down from 8 gives 13 and is held at
    // 10, a line up from 0 gives -1 and is held at 0.
    if (nPos < 0) nPos = 0;
    if (nPos > 10) nPos = 10;
    SetScrollPos(hwndBar, SB_CTL, nPos, TRUE);
    wsprintf(szValue, "%d", nPos);
    SetDlgItemText(hDlg, IDC_SCROLL_VALUE, szValue);
}

// What the dialog ended with, for the title: the fields the scripts look at.
static void ReportFields(HWND hDlg, LPCSTR lpszHow) {
    char szName[40], szList[40], szCombo[40], szDrop[40], szOut[200];
    int nSel = (int)SendDlgItemMessage(hDlg, IDC_LIST, LB_GETCURSEL, 0, 0);
    GetDlgItemText(hDlg, IDC_NAME, szName, sizeof szName);
    szList[0] = 0;
    // LB_GETTEXT takes no buffer size, so the strings in aFruits must stay under 40 characters.
    // Without a selection the fruit is reported as empty text.
    if (nSel != LB_ERR) SendDlgItemMessage(hDlg, IDC_LIST, LB_GETTEXT, nSel, (LPARAM)szList);
    GetDlgItemText(hDlg, IDC_COMBO, szCombo, sizeof szCombo);
    GetDlgItemText(hDlg, IDC_DROPLIST, szDrop, sizeof szDrop);
    // Name, colour and size have at most 39 characters and a fruit at most 6, so the longest line,
    // with "Apply", is 170 characters and fits szOut. The value radio=3 is also what no checked
    // button would give.
    wsprintf(szOut, "%s name=%s fruit=%s colour=%s size=%s bold=%d radio=%d", lpszHow,
             (LPCSTR)szName, (LPCSTR)szList, (LPCSTR)szCombo, (LPCSTR)szDrop,
             (int)IsDlgButtonChecked(hDlg, IDC_CHECK),
             IsDlgButtonChecked(hDlg, IDC_RADIO_SMALL)    ? 1
             : IsDlgButtonChecked(hDlg, IDC_RADIO_MEDIUM) ? 2
                                                          : 3);
    SetStatus(szOut);
}

// Serves both the owner-drawn button, which is repainted whole on each request, and the owner
// list, whose items are repainted only as itemAction asks.
static void DrawOwnerItem(const DRAWITEMSTRUCT* lpdis) {
    HDC hdc = lpdis->hDC;
    RECT rc = lpdis->rcItem;
    BOOL fSelected = (lpdis->itemState & ODS_SELECTED) != 0;
    if (lpdis->CtlType == ODT_BUTTON) {
        HBRUSH hbr = CreateSolidBrush(fSelected ? RGB(0, 0, 128) : RGB(0, 128, 128));
        FillRect(hdc, &rc, hbr);
        // The brush was never selected into the device context, so it can be deleted as soon as
        // the fill is done.
        DeleteObject(hbr);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        DrawText(hdc, "Owner", 5, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (lpdis->itemState & ODS_FOCUS) {
            InflateRect(&rc, -3, -3);
            DrawFocusRect(hdc, &rc);
        }
        return;
    }
    // An empty list box with the focus sends item -1, which has no itemData to draw. DrawFocusRect
    // inverts pixels, so the same call shows the rectangle when focus comes and removes it when
    // focus goes.
    if (lpdis->itemID == (UINT)-1) {
        if (lpdis->itemAction & ODA_FOCUS) DrawFocusRect(hdc, &rc);
        return;
    }
    if (lpdis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        HBRUSH hbr = CreateSolidBrush(GetSysColor(fSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        HBRUSH hbrSwatch = CreateSolidBrush(lpdis->itemData == 0   ? RGB(255, 0, 0)
                                            : lpdis->itemData == 1 ? RGB(0, 160, 0)
                                                                   : RGB(0, 0, 255));
        // With the item height of 16 the swatch is 12 by 12 pixels, and the text at left + 18
        // starts 4 pixels after it.
        RECT rcSwatch = {rc.left + 2, rc.top + 2, rc.left + 14, rc.bottom - 2};
        FillRect(hdc, &rc, hbr);
        FillRect(hdc, &rcSwatch, hbrSwatch);
        DeleteObject(hbr);
        DeleteObject(hbrSwatch);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(fSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        TextOut(hdc, rc.left + 18, rc.top + 1, aOwner[lpdis->itemData % 3],
                lstrlen(aOwner[lpdis->itemData % 3]));
    }
    if (lpdis->itemState & ODS_FOCUS) DrawFocusRect(hdc, &rc);
}

BOOL CONTROLSDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            FillControls(hDlg);
            return TRUE;
        // For a fixed-height list this arrives while the dialog is being created, before
        // WM_INITDIALOG, so it must not depend on FillControls.
        case WM_MEASUREITEM:
            ((MEASUREITEMSTRUCT*)lParam)->itemHeight = 16;
            return TRUE;
        case WM_DRAWITEM:
            DrawOwnerItem((const DRAWITEMSTRUCT*)lParam);
            return TRUE;
        case WM_HSCROLL:
            OnScroll(hDlg, wParam, lParam);
            return TRUE;
        case WM_COMMAND:
            // In 16-bit Windows wParam is the bare control id; the notification code sits in
            // lParam and is not checked.
            switch (wParam) {
                case IDOK:
                    ReportFields(hDlg, "OK");
                    EndDialog(hDlg, IDOK);
                    return TRUE;
                case IDCANCEL:
                    SetStatus("Cancel");
                    EndDialog(hDlg, IDCANCEL);
                    return TRUE;
                case IDC_APPLY:
                    ReportFields(hDlg, "Apply");
                    return TRUE;
                case IDC_OWNER_BUTTON:
                    SetStatus("Owner button");
                    return TRUE;
            }
            break;
    }
    return FALSE;
}

static void OnCommand(HWND hwnd, WPARAM id) {
    char szOut[40];
    switch (id) {
        case IDM_CONTROLS:
            // Modal: the call returns only after EndDialog, and by then the dialog procedure has
            // set the status, so the result is not used.
            DialogBox(hInst, "CONTROLS", hwnd, MakeProcInstance(CONTROLSDLGPROC, hInst));
            break;
        case IDM_MESSAGE:
            // The title gets the id of the button pressed: Yes gives "Message 6", No "Message 7"
            // and Cancel "Message 2".
            wsprintf(szOut, "Message %d",
                     MessageBox(hwnd, "Save the changes to the sample?", "Dialog Demo",
                                MB_YESNOCANCEL | MB_ICONQUESTION));
            SetStatus(szOut);
            break;
        case IDM_NOTE:
            MessageBox(hwnd, "The sample was saved.", "Dialog Demo", MB_OK | MB_ICONINFORMATION);
            break;
        case IDM_WARNING:
            MessageBox(hwnd, "The disk is almost full.", "Dialog Demo",
                       MB_OKCANCEL | MB_ICONEXCLAMATION);
            break;
        case IDM_ERROR:
            MessageBox(hwnd, "Cannot read the sample.", "Dialog Demo",
                       MB_RETRYCANCEL | MB_ICONSTOP);
            break;
        case IDM_EXIT:
            DestroyWindow(hwnd);
            break;
        case IDM_POPUP_FIRST:
        case IDM_POPUP_SECOND:
        case IDM_POPUP_CHECKED:
        case IDM_POPUP_DEEP:
            wsprintf(szOut, "Popup %d", (int)id);
            SetStatus(szOut);
            break;
    }
}

static void OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    DrawText(hdc, szStatus, lstrlen(szStatus), &rc, DT_WORDBREAK);
    EndPaint(hwnd, &ps);
}

LRESULT DEMODLGWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(hwnd, wParam);
            return 0;
        case WM_RBUTTONDOWN: {
            POINT pt = MAKEPOINT(lParam);
            // The mouse message gives client coordinates, but TrackPopupMenu wants screen
            // coordinates. The choice comes back to this procedure as WM_COMMAND.
            ClientToScreen(hwnd, &pt);
            TrackPopupMenu(GetSubMenu(hPopup, 0), TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0,
                           hwnd, NULL);
            return 0;
        }
        case WM_PAINT:
            OnPaint(hwnd);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterDemoDialogResources(HINSTANCE hInstance) {
    session::register_module_resources(hInstance, &vantrell_demo_dialog_resources);
}

int DemoDialogMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int nCmdShow) {
    WNDCLASS wc;
    MSG msg;
    HACCEL hAccel;
    hInst = hInstance;
    // Instances of a 16-bit program share its window classes, so only the first one registers the
    // class.
    if (!hPrevInstance) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DEMODLGWNDPROC;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 0;
        wc.hInstance = hInstance;
        wc.hIcon = LoadIcon(hInstance, "DEMOICON");
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszMenuName = "DEMODLG";
        wc.lpszClassName = DEMODLG_CLASS;
        if (!RegisterClass(&wc)) return 0;
    }
    hwndMain = CreateWindow(DEMODLG_CLASS, DEMODLG_TITLE, WS_OVERLAPPEDWINDOW, 20, 20, 420, 160, 0,
                            0, hInstance, NULL);
    if (!hwndMain) return 0;
    hPopup = LoadMenu(hInstance, "DEMOPOPUP");
    hAccel = LoadAccelerators(hInstance, "DEMODLG");
    SetStatus("ready");
    ShowWindow(hwndMain, nCmdShow);
    UpdateWindow(hwndMain);
    while (GetMessage(&msg, 0, 0, 0)) {
        // A translated accelerator has already been delivered as a command, so dispatching its key
        // message too would handle the key twice.
        if (!TranslateAccelerator(hwndMain, hAccel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // This menu belongs to no window, so it is not destroyed along with the main window.
    DestroyMenu(hPopup);
    return (int)msg.wParam;
}
