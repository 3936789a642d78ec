// File-change notices reaching a directory listing: a change inside the listed directory makes
// the listing dirty, and the apply-now notice rescans a dirty listing.
#include "browser.h"
#include "shell/core/broadcast.h"
#include "shell/core/pathutil.h"

namespace {

#define FC_APPLY 1
#define FC_CREATED 2
#define FC_MOVED 6

// The path is the listed directory itself or a direct entry of it.
BOOL Concerns(BrowserState* b, LPCSTR path) {
    if (path == nullptr) return FALSE;
    int relation = ComparePaths(path, b->path);
    return relation == CP_EQUAL || relation == CP_CHILD;
}

}  // namespace

void ApplyFileChange(BrowserState* b, const FileChange* fc) {
    if (fc == nullptr) return;
    if (fc->type == FC_APPLY) {
        if (b->dirty && b->changeUpdates) RescanBrowser(b);
        b->dirty = FALSE;
        return;
    }
    if (fc->type < FC_CREATED || fc->type > FC_MOVED || b->dirty) return;
    if (Concerns(b, fc->path1) || (fc->type == FC_MOVED && Concerns(b, fc->path2))) b->dirty = TRUE;
}
