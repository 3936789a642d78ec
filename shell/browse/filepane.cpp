// The file pane that the Browse, Choose Document and configuration dialogs share: the file
// list control with its companions, and its "&Dir" and "&Search" buttons.
#include "shell/browse/filepane.h"

#include "shell/common/glyphbtn.h"
#include "shell/common/layout.h"
#include "shell/files/filectl.h"
#include "shell/search/search.h"

#define GLYPH_DIR 8
#define GLYPH_SEARCH 21

BrowserState* MakeFilePane(HWND hDlg, WORD baseId, BYTE flags, LPSTR lpPath, int searchId) {
    BrowserState* b = CreateBrowser(hDlg, baseId, flags, lpPath);
    if (b == nullptr) return nullptr;
    // The buttons take the path control's top once it has its final height.
    int pathId = baseId + BI_PATHS;
    if (GetDlgItem(hDlg, baseId + BI_DIR))
        b->hDirButton =
            MakeGlyphButtonAlignedTo(hDlg, baseId + BI_DIR, GB_GROW | GB_SHORT, GLYPH_DIR, pathId);
    if (searchId) MakeGlyphButtonAlignedTo(hDlg, searchId, 0, GLYPH_SEARCH, pathId);
    // The glyph button replaced the template's, which the control had taken as its Dir button.
    if (b->hDirButton) ShowWindow(b->hDirButton, b->kind == KIND_SEARCH ? SW_SHOWNA : SW_HIDE);
    return b;
}

void ShowPaneDirectory(BrowserState* b) {
    RebuildBrowser(b, KIND_DIRECTORY, 0, 1, 0);
}

BOOL SearchIntoPane(HWND hDlg, BrowserState* b) {
    if (!Search(hDlg, &b->hSearch, b->path) || b->hSearch == 0) return FALSE;
    RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
    return TRUE;
}

void PaneEnter(BrowserState* b) {
    if (b->hFilter && FocusInside(b->hFilter))
        CommitFilter(b->hFilter);
    else
        OpenSelection(b);
}

BOOL PaneButton(HWND hDlg, BrowserState* b, int id, int searchId) {
    HWND button = GetDlgItem(hDlg, id);
    if (button == 0 || !IsWindowVisible(button) || !IsWindowEnabled(button)) {
        MessageBeep(0);
        return FALSE;
    }
    if (id == searchId) return SearchIntoPane(hDlg, b);
    ShowPaneDirectory(b);
    return TRUE;
}
