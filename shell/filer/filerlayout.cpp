// Where the Quick Filer stands and how its controls follow a change of size: the placement it
// keeps for the program's run, the resizing rules of both forms and the active pane's frame.
#include <initializer_list>

#include "shell/common/layout.h"
#include "shell/core/drawing.h"
#include "shell/core/state.h"
#include "shell/filer/filerform.h"

namespace {

#define FRAME_WIDTH 2
#define FRAME_GAP 3

void Move(int id, int dx, int dy, int dwidth, int dheight) {
    if (HWND h = FormItem(id)) ShiftAndResize(h, dx, dy, dwidth, dheight);
}

void MoveList(int pane, int dx, int dwidth, int dheight) {
    if (BrowserState* b = QF.pane[pane].list) ShiftAndResize(b->hWnd, dx, 0, dwidth, dheight);
}

// The rows under the lists, alike in both forms: the status line, the filter and "R&un:".
void MoveBottomRows(const FilerForm& f, int dx, int dy, int h) {
    Move(f.status, 0, dy, dx, 0);
    Move(IDC_FILESLABEL, 0, dy, 0, 0);
    Move(f.filter, 0, dy, h, 0);
    Move(IDC_RUNLABEL, h, dy, 0, 0);
    Move(f.run, h, dy, dx - h, 0);
    Move(f.selectAll, dx, dy, 0, 0);
}

void ResizeOnePane(const FilerForm& f, int dx, int dy, int h) {
    for (int id : {f.newDir, f.view, f.sort, (int)IDC_VIEWLABEL, (int)IDC_SORTLABEL})
        Move(id, dx, 0, 0, 0);
    Move(f.paneBase[0] + BI_PATHS, 0, 0, dx, 0);
    MoveList(0, 0, dx, dy);
    MoveBottomRows(f, dx, dy, h);
}

// The extra width is split evenly between the panes; the button column stays between them.
void ResizeTwoPanes(const FilerForm& f, int dx, int dy, int h) {
    WORD first = f.paneBase[0], second = f.paneBase[1];
    Move(first + BI_PATHS, 0, 0, h, 0);
    MoveList(0, 0, h, dy);
    const int middle[] = {first + BI_REFRESH,
                          first + BI_DIR,
                          f.freeLabel[0],
                          second + BI_DRIVES,
                          second + BI_LABEL,
                          f.open,
                          f.edit,
                          f.copy,
                          f.move,
                          f.remove,
                          f.rename,
                          f.search,
                          f.newDir};
    for (int id : middle) Move(id, h, 0, 0, 0);
    Move(second + BI_PATHS, h, 0, dx - h, 0);
    MoveList(1, h, dx - h, dy);
    for (int id : {second + BI_REFRESH, second + BI_DIR, f.freeLabel[1]}) Move(id, dx, 0, 0, 0);
    MoveBottomRows(f, dx, dy, h);
}

thread_local FARPROC prevDialogProc;

// The two-pane form's dialog window, subclassed so that the frames follow every paint.
LRESULT FILERFRAMEPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProc(prevDialogProc, hDlg, message, wParam, lParam);
    if (message == WM_PAINT) PaintPaneFrames(hDlg);
    return result;
}

}  // namespace

void SubclassForFrames(HWND hDlg) {
    prevDialogProc = (FARPROC)GetWindowLong(hDlg, GWL_WNDPROC);
    SetWindowLong(hDlg, GWL_WNDPROC, (LONG)MakeProcInstance(FILERFRAMEPROC, S.hInst));
}

void PlaceDialog(HWND hDlg) {
    QF.hPrevIcon = (HICON)SetClassWord(hDlg, GCW_HICON, (WORD)S.icons[ICON_FILER]);
    RECT w;
    GetWindowRect(hDlg, &w);
    FilerPlacement& p = QF.place;
    if (!p.known) {
        CenterOnScreen(hDlg);
    } else {
        POINT min = p.minimum[QF.form];
        int width = p.width[QF.form] ? p.width[QF.form] : w.right - w.left;
        int height = p.height;
        if (width < min.x) width = min.x;
        if (height < min.y) height = min.y;
        ClampAndMove(hDlg, p.centre.x - width / 2, p.centre.y - height / 2, width, height);
    }
    QF.placing = FALSE;
    RememberPlacement(hDlg);
    ShowWindow(hDlg, QF.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
}

void RememberPlacement(HWND hDlg) {
    if (QF.placing || IsIconic(hDlg) || IsZoomed(hDlg)) return;
    RECT w;
    GetWindowRect(hDlg, &w);
    FilerPlacement& p = QF.place;
    p.known = TRUE;
    p.centre = POINT{(w.left + w.right) / 2, (w.top + w.bottom) / 2};
    p.height = w.bottom - w.top;
    p.width[QF.form] = w.right - w.left;
}

void ResizeForm(HWND hDlg, int cx, int cy) {
    if (QF.client.x == 0) return;  // not laid out yet
    int dx = cx - QF.client.x, dy = cy - QF.client.y;
    if (dx == 0 && dy == 0) return;
    int h = (QF.grown + dx) / 2 - QF.grown / 2;
    QF.grown += dx;
    QF.client = POINT{cx, cy};
    const FilerForm& f = OpenForm();
    if (QF.form == FORM_ONE)
        ResizeOnePane(f, dx, dy, h);
    else
        ResizeTwoPanes(f, dx, dy, h);
    InvalidateRect(hDlg, nullptr, TRUE);
}

// A 2-pixel line in the window-text colour 3 pixels outside the active pane's list; the other
// pane's frame is painted over.
void PaintPaneFrames(HWND hDlg) {
    if (QF.form != FORM_TWO || QF.hDlg != hDlg) return;
    HDC hdc = GetDC(hDlg);
    for (int p = 0; p < 2; p++) {
        if (QF.pane[p].list == nullptr) continue;
        RECT r = ControlRect(QF.pane[p].list->hWnd);
        InflateRect(&r, FRAME_GAP + FRAME_WIDTH, FRAME_GAP + FRAME_WIDTH);
        HBRUSH brush = DR.brushes[p == QF.active ? CLR_WINDOWTEXT : CLR_WINDOW];
        for (int i = 0; i < FRAME_WIDTH; i++) {
            FrameRect(hdc, &r, brush);
            InflateRect(&r, -1, -1);
        }
    }
    ReleaseDC(hDlg, hdc);
}
