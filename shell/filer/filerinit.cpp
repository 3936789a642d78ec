// Opening a Quick Filer form: its glyph buttons, file lists, mode and filter controls, the
// initial layout that fits the template to the bitmap buttons, and the first contents of the
// lists (the data carried over from the other form, or a fresh scan).
#include <initializer_list>

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/core/state.h"
#include "shell/filer/filerform.h"
#include "shell/files/filectl.h"

namespace {

// Builds the controls of the form that QF.form selects and fills them from the pane records.
// InitForm fixes the order: the buttons and lists are made, the filter is set, the layout is
// fitted to the real control heights, and only then are the lists filled and the dialog placed and
// shown. Data detached from the previous form wait in QF.transfer until FillLists attaches them. A
// failure before that point leaves them there for SwitchForm to free.
#define MIN_GAP 4
#define GLYPH_DIRECTORY 8

// Valid codes run from 1 to last; 0, as in an empty record, and anything above last become 1.
BYTE ClampedCode(BYTE code, BYTE last) {
    return code >= 1 && code <= last ? code : 1;
}

BOOL MakeButtons(HWND hDlg, const FilerForm& f) {
    const BYTE one = QF.form == FORM_ONE;
    // Each button takes three bytes, its id, glyph and flags, and a zero id ends the table. Ids
    // are cast to BYTE, so they must stay below 256.
    const BYTE column[] = {(BYTE)f.open,
                           5,
                           GB_GROW,
                           (BYTE)f.edit,
                           23,
                           GB_GROW,
                           (BYTE)f.copy,
                           29,
                           GB_GROW,
                           (BYTE)f.move,
                           30,
                           GB_GROW,
                           (BYTE)f.remove,
                           28,
                           GB_GROW,
                           (BYTE)f.rename,
                           14,
                           GB_GROW,
                           (BYTE)f.search,
                           21,
                           GB_GROW,
                           (BYTE)f.one,
                           24,
                           GB_SHORT | GB_CENTER,
                           (BYTE)f.two,
                           25,
                           GB_SHORT | GB_CENTER,
                           (BYTE)f.selectAll,
                           33,
                           GB_SHORT | GB_CENTER,
                           0};
    if (!MakeGlyphButtons(hDlg, column)) return FALSE;
    // The button for the form already open is disabled, as OnCommand switches only on the other
    // form's button.
    EnableWindow(FormItem(one ? f.one : f.two), FALSE);
    for (WORD base : f.paneBase) {
        if (base == 0) continue;
        const BYTE pane[] = {(BYTE)(base + BI_REFRESH),
                             GLYPH_DIRECTORY,
                             GB_SHORT | GB_CENTER,
                             (BYTE)(base + BI_DIR),
                             GLYPH_DIRECTORY,
                             GB_SHORT | GB_CENTER,
                             0};
        if (!MakeGlyphButtons(hDlg, pane)) return FALSE;
    }
    return TRUE;
}

// The one-pane form always shows pane I: an active pane II trades places with it first.
void PaneIFirst() {
    // Must run before MakeLists, because each list is created on its pane's dir buffer and
    // swapping the records later would leave lists with the wrong path. The data carried over
    // belong to the active pane, which is pane 0 after the swap.
    if (QF.form != FORM_ONE || QF.active == 0) return;
    FilerPane swap = QF.pane[0];
    QF.pane[0] = QF.pane[1];
    QF.pane[1] = swap;
    QF.active = 0;
}

BOOL MakeLists(HWND hDlg, const FilerForm& f) {
    BYTE flags = QF.form == FORM_ONE ? BF_OWNFILTER : BF_SUBCLASS;
    for (int p = 0; p < 2; p++) {
        // The one-pane form has no second base, so its second pane keeps a null list, which other
        // code must allow for.
        if (f.paneBase[p] == 0) continue;
        QF.pane[p].list = CreateBrowser(hDlg, f.paneBase[p], flags, QF.pane[p].dir);
        if (QF.pane[p].list == nullptr) return FALSE;
    }
    if (!MakeGlyphButtonAlignedTo(hDlg, f.newDir, GB_SHORT | GB_GROW, GLYPH_DIRECTORY,
                                  f.paneBase[0] + BI_PATHS))
        return FALSE;
    if (QF.form == FORM_ONE) {
        // The one-pane list brings its own filter control, while the two-pane form makes a single
        // one on the dialog for both lists. Either way QF.hFilter is the control the rest of the
        // code uses.
        QF.hFilter = QF.pane[0].list->hFilter;
        return CreateModesControl(hDlg, f.view) && CreateModesControl(hDlg, f.sort);
    }
    QF.hFilter = CreateFilterControl(hDlg, f.filter, FD_PATHS);
    return QF.hFilter != 0;
}

void Shift(int id, int dx, int dy, int dwidth, int dheight) {
    if (HWND h = FormItem(id)) ShiftAndResize(h, dx, dy, dwidth, dheight);
}

// Restacks the button column under the bitmap buttons' heights and stretches the lists to it;
// everything below follows, and the dialog grows by as much.
void InitialLayout(HWND hDlg, const FilerForm& f) {
    HWND firstList = QF.pane[0].list->hWnd;
    RECT list = ControlRect(firstList);
    int d = 0;
    int gap = list.top - ControlRect(FormItem(f.newDir)).bottom;
    // A taller New Directory button may crowd the list. With 1 pixel left between them, d becomes
    // 3 and the button column and lists move down by that much.
    if (gap < MIN_GAP) d = MIN_GAP - gap;
    const int column[] = {f.open, f.edit, f.copy, f.move, f.remove, f.rename, f.search};
    int y = ControlRect(FormItem(f.open)).top + d;
    for (int id : column) {
        // Buttons are 2 pixels apart; this widens the gap to MIN_GAP before Copy and before
        // Search, setting off the groups.
        if (id == f.copy || id == f.search) y += MIN_GAP - 2;
        RECT r = ControlRect(FormItem(id));
        ShiftAndResize(FormItem(id), 0, y - r.top, 0, 0);
        y += r.bottom - r.top + 2;
    }
    int searchBottom = ControlRect(FormItem(f.search)).bottom;
    // Makes the lists end level with the Search button. With a list bottom of 200, d of 3 and
    // Search ending at 230, the lists grow by 27; a negative value shrinks them.
    int change = searchBottom - (list.bottom + d);
    for (const FilerPane& p : QF.pane)
        if (p.list) ShiftAndResize(p.list->hWnd, 0, d, 0, change);
    RECT select = ControlRect(FormItem(f.selectAll));
    int templateRow = (select.top + select.bottom) / 2;
    d += change;
    // Both positions are the template's, since neither variable was updated after the lists moved.
    // If 2 pixels separated them, 2 more are added to d for everything below the lists.
    if (select.top - list.bottom < MIN_GAP) d += MIN_GAP - (select.top - list.bottom);
    for (int id : {f.selectAll, (int)IDC_FILESLABEL, f.filter, (int)IDC_RUNLABEL, f.run})
        Shift(id, 0, d, 0, 0);
    HWND status = FormItem(f.status);
    RECT s = ControlRect(status);
    int height = QF.statusList.itemHeight + 2;
    // The status line gets its height from the list items and is centred on the Select All
    // button's row: an item height of 16 gives 18 pixels, starting 9 above the middle.
    MoveWindow(status, s.left, templateRow + d - height / 2, s.right - s.left, height, FALSE);
    RECT w;
    GetWindowRect(hDlg, &w);
    MoveWindow(hDlg, w.left, w.top, w.right - w.left, w.bottom - w.top + d, FALSE);
    GetWindowRect(hDlg, &w);
    // The size reached here is the smallest this form may take, used by WM_GETMINMAXINFO and
    // PlaceDialog. The client size stored below is the base from which ResizeForm measures later
    // changes.
    QF.place.minimum[QF.form] = POINT{w.right - w.left, w.bottom - w.top};
    RECT client;
    GetClientRect(hDlg, &client);
    QF.client = POINT{client.right, client.bottom};
    QF.grown = 0;
}

// The active pane's first contents: what the other form handed over, else a fresh scan. The
// two-pane form's other pane is always scanned anew.
void FillLists() {
    BrowserState* b = QF.pane[QF.active].list;
    if (QF.form == FORM_ONE) {
        // An unknown view discards the stored sort too, so both fall back together to names sorted
        // by name.
        if (QF.view != VIEW_NAMES && QF.view != VIEW_DETAILS) {
            QF.view = VIEW_NAMES;
            QF.sort = SORT_NAME;
        }
        QF.sort = ClampedCode(QF.sort, SORT_UNSORTED);
        b->listView = QF.view;
        b->listSort = QF.sort;
        // A directory carried over takes the one-pane form's own view and sort; other data, such
        // as a search result, keep those they came with.
        if (QF.hasTransfer && QF.transfer.kind == KIND_DIRECTORY)
            AttachBrowserData(b, &QF.transfer, QF.view, QF.sort);
        else if (QF.hasTransfer)
            AttachBrowserData(b, &QF.transfer, QF.transfer.view, QF.transfer.sort);
        else
            RebuildBrowser(b, KIND_DIRECTORY, QF.view, 1, QF.sort);
    } else {
        if (QF.hasTransfer)
            AttachBrowserData(b, &QF.transfer,
                              QF.transfer.kind == KIND_SEARCH ? VIEW_PATHS : VIEW_NAMES, SORT_NAME);
        else
            RebuildAsDirectory(b);
        RebuildAsDirectory(QF.pane[1 - QF.active].list);
    }
    // Marks the data as taken over; otherwise SwitchForm would free a block the new list is using.
    QF.hasTransfer = FALSE;
}

}  // namespace

BOOL InitForm(HWND hDlg) {
    const FilerForm& f = OpenForm();
    // A record with valid at 0 makes UpdateButtons set every control instead of comparing with the
    // previous form's state.
    QF.shown = ButtonStates{};
    // Zero makes ResizeForm ignore the WM_SIZE that InitialLayout's own resizing sends, which
    // would otherwise shift the controls a second time.
    QF.client = POINT{0, 0};
    QF.placing = TRUE;  // the layout's own moves are not the user's
    PaneIFirst();
    if (!MakeButtons(hDlg, f) || !MakeLists(hDlg, f)) return FALSE;
    // Has to precede FillLists, whose scan takes the active pane's filter from this control.
    SetFilter(QF.hFilter, QF.pane[QF.active].filter);
    // InitialLayout needs the item height that this sets.
    SetupOwnerList(&QF.statusList, S.hfDialog, OL_ICONS);
    InitialLayout(hDlg, f);
    // One less than the buffer length leaves room for the terminating zero.
    SendMessage(FormItem(f.run), CB_LIMITTEXT, CMDLINE_LEN - 1, 0);
    FillRunLine();
    FillLists();
    SetFocus(QF.pane[QF.active].list->hList);
    if (QF.form == FORM_TWO) SubclassForFrames(hDlg);
    // Ends the placing state and shows the window; a maximized start then resizes the controls
    // through WM_SIZE.
    PlaceDialog(hDlg);
    UpdateButtons();
    PaintPaneFrames(hDlg);
    return TRUE;
}
