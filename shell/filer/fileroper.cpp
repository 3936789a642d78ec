// The Quick Filer's file operations and search on the active pane. Copy and Move in the
// two-pane form go straight to the other pane's directory, unless Shift is held down or the
// other pane shows search results; the lists follow the changes from the operations' notices.
#include "shell/fileops/fileops.h"
#include "shell/filer/filerform.h"
#include "shell/search/search.h"

namespace {

// The other pane's directory as the destination, or none when the dialog is to ask.
LPCSTR DirectDestination() {
    if (QF.form != FORM_TWO || GetKeyState(VK_SHIFT) < 0) return nullptr;
    BrowserState* other = QF.pane[1 - QF.active].list;
    if (other == nullptr || other->kind == KIND_SEARCH) return nullptr;
    return other->path;
}

void SearchActivePane(BrowserState* b) {
    if (Search(QF.hDlg, &b->hSearch, b->path) && QF.hDlg)
        RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
}

// The operations that act on the selection.
BOOL OnSelection(int id) {
    const FilerForm& f = OpenForm();
    return id == f.copy || id == f.move || id == f.remove || id == f.rename;
}

}  // namespace

BOOL OperationReady(int id) {
    const FilerForm& f = OpenForm();
    return OnSelection(id) || id == f.newDir || id == f.search;
}

void StartOperation(int id) {
    BrowserState* b = ActiveList();
    if (b == nullptr) return;
    const FilerForm& f = OpenForm();
    if (OnSelection(id) && !b->anySelected) {
        MessageBeep(0);
        return;
    }
    if (id == f.copy || id == f.move)
        CopyOrMoveSelection(QF.hDlg, b, id == f.move, DirectDestination());
    else if (id == f.remove)
        DeleteSelection(QF.hDlg, b);
    else if (id == f.rename)
        RenameSelection(QF.hDlg, b);
    else if (id == f.newDir)
        NewDirectory(QF.hDlg, b);
    else if (id == f.search)
        SearchActivePane(b);
}
