// The Quick Filer's file operations and search on the active pane. The file operations are
// not part of the program yet: their buttons stay greyed.
#include "shell/filer/filerform.h"
#include "shell/search/search.h"

namespace {

void SearchActivePane(BrowserState* b) {
    if (Search(QF.hDlg, &b->hSearch, b->path) && QF.hDlg)
        RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
}

}  // namespace

BOOL OperationReady(int id) {
    return id == OpenForm().search;
}

void StartOperation(int id) {
    BrowserState* b = ActiveList();
    if (b == nullptr) return;
    if (id == OpenForm().search) SearchActivePane(b);
}
