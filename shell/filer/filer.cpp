// The Quick Filer's life: opening from the closed state with the stored layout, the pane
// records, the dialog procedure both forms share, switching forms and panes, and closing with
// the state written back into the history.
#include "shell/filer/filer.h"

#include "shell/common/dialogs.h"
#include "shell/common/messages.h"
#include "shell/core/broadcast.h"
#include "shell/core/dosfiles.h"
#include "shell/core/msgroute.h"
#include "shell/core/nodeblock.h"
#include "shell/core/state.h"
#include "shell/filer/filerform.h"
#include "shell/files/filectl.h"
#include "shell/menu/history.h"

// Keeps one record, QF, that outlives the dialog window and carries the pane directories, filters
// and view settings between forms. Opening fills the record first and then creates the dialog,
// whose WM_INITDIALOG builds the controls from it. After that, list notices and commands arrive
// through the dialog procedure, act on the active pane and end in a button update. Closing and
// switching forms must read the controls back into QF before the window is destroyed, since
// destruction clears the window handle and the list pointers.
thread_local QuickFiler QF;

namespace {

#define MSG_INVALIDPATH 67

// The values follow FilerForm's field order. The same number can mean different controls in the
// two forms: 127 is `two` here but `selectAll` in the two-pane table, so ids must be resolved
// through OpenForm().
const FilerForm kOnePane = {"FILER1", {90, 0}, {122, 0}, 108, 111, 112, 113, 115, 114, 103,
                            109,      126,     127,      129, 123, 94,  110, 102, 104};
const FilerForm kTwoPane = {"FILER2", {90, 80}, {123, 124}, 111, 112, 102, 103, 104, 105, 114,
                            115,      121,      122,        127, 116, 125, 108, 0,   0};

// A stored directory that is gone (or on a drive that may hold another disk by now) opens the
// Windows directory, so that the Quick Filer never starts on an error.
void TakeStoredDirectory(FilerPane* pane, LPCSTR stored) {
    lstrcpyn(pane->dir, stored, PATH_LEN);
    AnsiLower(pane->dir);
    if (CheckPath(pane->dir) != CHK_DIRECTORY) GetWindowsDir(pane->dir);
}

// Runs only while no form is open, because it overwrites both pane records. Filters are not in the
// stored record, so both panes start at "*.*", and pane 0 starts active.
void LoadState() {
    QFSTATE s;
    ReadQuickFilerState(&s);
    // Any value but FORM_ONE gives the two-pane form, so a layout of 0 or 7 still selects a form
    // that exists.
    QF.form = s.layout == FORM_ONE ? FORM_ONE : FORM_TWO;
    QF.maximized = s.maximized == 1;
    // View and sort are taken unchecked here; FillLists brings them into range before the one-pane
    // list uses them.
    QF.view = s.listFirst;
    QF.sort = s.listSecond;
    TakeStoredDirectory(&QF.pane[0], s.szDir1);
    TakeStoredDirectory(&QF.pane[1], s.szDir2);
    QF.active = 0;
    for (FilerPane& p : QF.pane) lstrcpy(p.filter, "*.*");
}

// Writes what QF holds, not what the controls show, so KeepFormState has to run first while a form
// is open.
void WriteState() {
    QFSTATE s{};
    s.layout = QF.form;
    s.maximized = QF.maximized;
    s.listFirst = QF.view;
    s.listSecond = QF.sort;
    lstrcpyn(s.szDir1, QF.pane[0].dir, sizeof s.szDir1);
    lstrcpyn(s.szDir2, QF.pane[1].dir, sizeof s.szDir2);
    WriteQuickFilerState(&s);
}

// What the open form keeps of its lists when it goes: the one-pane form's directory view and
// sort, the filter control's text as the active pane's filter, the maximized state.
void KeepFormState() {
    // The two-pane form leaves view and sort alone, so the last one-pane settings survive a stay
    // in it and are still written to the history.
    if (QF.form == FORM_ONE && QF.pane[0].list) {
        QF.view = QF.pane[0].list->listView;
        QF.sort = QF.pane[0].list->listSort;
    }
    if (QF.hFilter) GetFilter(QF.hFilter, QF.pane[QF.active].filter);
    QF.maximized = IsZoomed(QF.hDlg) ? 1 : 0;
}

int PaneOfBase(WORD base) {
    const FilerForm& f = OpenForm();
    // A base of 0 marks a pane the form lacks; without that test a command with id 0 would match
    // the one-pane form's second entry and return 1 instead of -1.
    for (int p = 0; p < 2; p++)
        if (f.paneBase[p] && f.paneBase[p] == base) return p;
    return -1;
}

void ShowFreeSpace(int pane) {
    char text[PATH_LEN];
    FreeSpaceText(QF.pane[pane].list, text);
    SetWindowText(FormItem(OpenForm().freeLabel[pane]), text);
}

void OnListNotice(int pane, BrowserNotice* notice) {
    // The list is looked up from its window and stored in the pane record here, so a notice is
    // also handled when the record has no list pointer yet.
    BrowserState* b = BrowserOf(FormItem(OpenForm().paneBase[pane] + BI_LIST));
    if (b == nullptr) return;
    QF.pane[pane].list = b;
    switch (notice->code) {
        case BN_SELECTION:
            // The status line is drawn for the active list alone, so a selection change in the
            // other pane needs no repaint.
            if (pane == QF.active) InvalidateRect(FormItem(OpenForm().status), nullptr, FALSE);
            break;
        case BN_OPEN:
            OpenFiles(b, FALSE);
            break;
        case BN_REFILLED:
            ShowFreeSpace(pane);
            break;
        case BN_NEEDFILTER:
            // The two panes share one filter control, which shows the active pane's text. That
            // text may be newer than the record, while the other pane's filter exists only in its
            // record.
            if (pane == QF.active && QF.hFilter)
                GetFilter(QF.hFilter, notice->text);
            else
                lstrcpy(notice->text, QF.pane[pane].filter);
            break;
        case BN_DELETEKEY:
            // Operations work on the active pane, so the pane that got the key must become active
            // before one is started.
            ActivatePane(pane);
            if (OperationReady(OpenForm().remove)) StartOperation(OpenForm().remove);
            break;
        case BN_LISTFOCUS:
            ActivatePane(pane);
            break;
        case BN_FILEPATH:
            // A typed path that names nothing would otherwise go unanswered.
            if (CheckPath(notice->text) == CHK_NONE)
                ShowExclamation(QF.hDlg, MSG_INVALIDPATH, notice->text);
            else
                MessageBeep(0);
            break;
    }
}

// Enter: runs the "R&un:" line, opens the active list's selection or commits the filter,
// whichever has the focus.
void OnEnter() {
    // IsChild is needed because a combo box or list window may hold the focus in an inner control.
    // With the focus anywhere else, such as on a button, nothing happens.
    HWND focus = GetFocus();
    HWND run = FormItem(OpenForm().run);
    BrowserState* b = ActiveList();
    if (focus && (focus == run || IsChild(run, focus)))
        RunLine();
    else if (b && focus && (focus == b->hWnd || IsChild(b->hWnd, focus)))
        OpenSelection(b);
    else if (QF.hFilter && focus && (focus == QF.hFilter || IsChild(QF.hFilter, focus)))
        CommitFilter(QF.hFilter);
}

// Pane notices come first, as their id is a pane base and lParam points to a BrowserNotice. The
// remaining ids are compared with the open form's table, and whatever matches no control is
// offered to OperationReady last.
void OnCommand(WPARAM id, LPARAM lParam) {
    const FilerForm& f = OpenForm();
    int pane = PaneOfBase((WORD)id);
    if (pane >= 0) {
        OnListNotice(pane, (BrowserNotice*)lParam);
        UpdateButtons();
        return;
    }
    BrowserState* b = ActiveList();
    // While the form is being built there is no active list yet, and commands its controls send
    // are dropped.
    if (b == nullptr) return;
    for (int p = 0; p < 2; p++) {
        WORD base = f.paneBase[p];
        if (base && (id == base + BI_REFRESH || id == base + BI_DIR)) {
            RebuildAsDirectory(QF.pane[p].list);
            UpdateButtons();
            return;
        }
    }
    if (id == IDOK) {
        OnEnter();
    } else if (id == IDCANCEL) {
        if (!QF.opening) CloseQuickFiler();  // else the Escape press stops the opening
        return;
    } else if (id == IDM_DLGHELP) {
        ShowHelp();
    } else if (id == IDC_REFRESHACTIVE && QF.form == FORM_TWO) {
        RebuildAsDirectory(b);
    } else if ((QF.form == FORM_ONE && id == (WPARAM)f.two) ||
               (QF.form == FORM_TWO && id == (WPARAM)f.one)) {
        SwitchForm();
        // Returns at once because the window that b belonged to has been destroyed.
        return;
    } else if (f.view && id == (WPARAM)f.view) {
        RebuildBrowser(b, 0, (int)lParam, 0, 0);
    } else if (f.sort && id == (WPARAM)f.sort) {
        RebuildBrowser(b, 0, 0, 0, (int)lParam);
    } else if (id == (WPARAM)f.open) {
        OpenFiles(b, FALSE);
    } else if (id == (WPARAM)f.edit) {
        if (b->canEdit) OpenFiles(b, TRUE);
    } else if (id == (WPARAM)f.selectAll) {
        SelectAllOrFiles(b);
    } else if (OperationReady((int)id)) {
        StartOperation((int)id);
    }
    // Opening a file or running an operation may have closed the dialog meanwhile.
    if (QF.hDlg) UpdateButtons();
}

void OnDestroy(HWND hDlg) {
    RemoveListener(hDlg);
    RegisterModelessDialog(hDlg, 0, FALSE);
    // The dialog class's icon is everybody's: it goes back to what it was.
    if (QF.iconSet) SetClassWord(hDlg, GCW_HICON, (WORD)QF.hPrevIcon);
    QF.iconSet = FALSE;
    // The shared record is cleared only when it still describes the dialog being destroyed. Null
    // list pointers then make ActiveList and the code that relies on it do nothing.
    if (QF.hDlg != hDlg) return;
    QF.hDlg = 0;
    QF.hFilter = 0;
    for (FilerPane& p : QF.pane) p.list = nullptr;
}

}  // namespace

const FilerForm& OpenForm() {
    return QF.form == FORM_ONE ? kOnePane : kTwoPane;
}

BrowserState* ActiveList() {
    return QF.hDlg ? QF.pane[QF.active].list : nullptr;
}

HWND FormItem(int id) {
    // An id of 0 stands for a control the form does not have and yields a null handle, which
    // callers test before using it.
    return id ? GetDlgItem(QF.hDlg, id) : 0;
}

void RebuildAsDirectory(BrowserState* b) {
    if (b) RebuildBrowser(b, KIND_DIRECTORY, 0, 1, 0);
}

// With the form closed, the arguments are laid over the freshly loaded state before the dialog is
// created, because InitForm builds from the records. With it open, they go into the live records
// and the active list is rebuilt. For example, "C:\DOCS" with a null filter puts the old directory
// into the history, sets "c:\docs" and leaves the filter record as it was.
void OpenQuickFiler(LPCSTR lpDirectory, LPCSTR lpFilter) {
    if (ModalDialogRunning()) {
        BringFirstEnabledWindowForward(TRUE);
        return;
    }
    BOOL open = QF.hDlg != 0 && IsWindow(QF.hDlg);
    if (!open) LoadState();
    FilerPane& pane = QF.pane[QF.active];
    if (lpDirectory && lpDirectory[0]) {
        RememberDirectory(pane.dir);
        lstrcpyn(pane.dir, lpDirectory, PATH_LEN);
        AnsiLower(pane.dir);
    }
    if (lpFilter && lpFilter[0]) lstrcpyn(pane.filter, lpFilter, PATH_LEN);
    if (!open) {
        QF.hDlg = OpenModelessDialog(OpenForm().name, FILERDLGPROC);
        return;
    }
    ActivateWindow(QF.hDlg);
    if ((lpDirectory && lpDirectory[0]) || (lpFilter && lpFilter[0])) {
        // The rebuild asks for the filter through BN_NEEDFILTER, which reads the control for the
        // active pane, so the control must be set first.
        if (QF.hFilter) SetFilter(QF.hFilter, pane.filter);
        RebuildAsDirectory(ActiveList());
        UpdateButtons();
    }
}

void CloseQuickFiler() {
    if (QF.hDlg == 0) return;
    // Reads the filter text and the zoomed state from live windows, so it must precede
    // DestroyWindow, and it fills the fields WriteState copies.
    KeepFormState();
    WriteState();
    DestroyWindow(QF.hDlg);
}

// Hands the active list's data to the other form, so switching needs no new scan of that pane and
// a search result is kept. The data are detached before the window goes, and QF.form changes only
// after it, so messages during destruction still find the old form's ids.
void SwitchForm() {
    BrowserState* b = ActiveList();
    if (b == nullptr) return;
    KeepFormState();
    DetachBrowserData(b, &QF.transfer);
    QF.hasTransfer = TRUE;
    DestroyWindow(QF.hDlg);
    QF.form = QF.form == FORM_ONE ? FORM_TWO : FORM_ONE;
    QF.hDlg = OpenModelessDialog(OpenForm().name, FILERDLGPROC);
    // Data the new form did not adopt (it could not be made) are freed here.
    if (QF.hasTransfer) NodeBlockFree(QF.transfer.hData);
    QF.hasTransfer = FALSE;
}

void ActivatePane(int pane) {
    if (pane == QF.active || QF.form != FORM_TWO) return;
    // The control's text is saved under the old pane before the index changes. If pane 0 shows
    // "*.txt" and pane 1 holds "*.*", activating pane 1 stores "*.txt" in pane 0 and then displays
    // "*.*".
    if (QF.hFilter) GetFilter(QF.hFilter, QF.pane[QF.active].filter);
    QF.active = pane;
    if (QF.hFilter) SetFilter(QF.hFilter, QF.pane[pane].filter);
    PaintPaneFrames(QF.hDlg);
    InvalidateRect(FormItem(OpenForm().status), nullptr, FALSE);
}

BOOL FILERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // Set here because InitForm reaches its controls through QF.hDlg before
            // OpenModelessDialog has returned.
            QF.hDlg = hDlg;
            QF.hAccel = LoadAccelerators(S.hInst, OpenForm().name);
            AddHelpItem(hDlg);
            if (!InitForm(hDlg) || !RegisterListener(hDlg, CHANGE_CLOSING | CHANGE_MAYEXIT)) {
                DestroyWindow(hDlg);
                return FALSE;
            }
            // FALSE keeps the dialog manager from moving the focus that InitForm has put on the
            // active list.
            return FALSE;
        case WM_ACTIVATE:
            RegisterModelessDialog(hDlg, QF.hAccel, wParam != 0);
            return FALSE;
        case WM_SYSCOMMAND:
            return HelpFromSystemMenu(wParam);
        case WM_COMMAND:
            if (QF.hDlg == hDlg) OnCommand(wParam, lParam);
            return TRUE;
        case WM_DRAWITEM: {
            auto* dis = (const DRAWITEMSTRUCT*)lParam;
            if (QF.hDlg != hDlg || (int)dis->CtlID != OpenForm().status || !ActiveList())
                return FALSE;
            DrawBrowserStatus(ActiveList(), dis, &QF.statusList);
            return TRUE;
        }
        case WM_GETMINMAXINFO: {
            POINT min = QF.place.minimum[QF.form];
            // The minimum stays 0 until the form's first layout, and no limit is set before that.
            if (QF.hDlg == hDlg && min.x > 0) ((MINMAXINFO*)lParam)->ptMinTrackSize = min;
            return TRUE;
        }
        case WM_SIZE:
            // A minimized window reports a client size of 0, which would collapse the controls if
            // it were laid out.
            if (QF.hDlg == hDlg && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED))
                ResizeForm(hDlg, LOWORD(lParam), HIWORD(lParam));
            if (QF.hDlg == hDlg) RememberPlacement(hDlg);
            return FALSE;
        case WM_MOVE:
            if (QF.hDlg == hDlg) RememberPlacement(hDlg);
            return FALSE;
        case UM_FILTEREVENT:
            // The two-pane form's filter control is a child of the dialog, not of a list, so its
            // events are passed on to the active list.
            if (ActiveList()) SendMessage(ActiveList()->hWnd, UM_FILTEREVENT, wParam, lParam);
            return TRUE;
        case UM_BROADCAST:
            // The history is saved before the closing broadcast: an open Quick Filer puts its
            // state into it and saves it again, or its last state would be lost.
            if ((wParam & CHANGE_MAYEXIT) && QF.hDlg == hDlg) {
                KeepFormState();
                WriteState();
                SaveHistory();
            }
            if (wParam & CHANGE_CLOSING) CloseQuickFiler();
            return TRUE;
        case WM_DESTROY:
            OnDestroy(hDlg);
            return FALSE;
    }
    return FALSE;
}
