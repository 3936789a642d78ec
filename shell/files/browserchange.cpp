// File-change notices reaching the file list: a change inside a listed directory makes the
// listing dirty and the apply-now notice rescans it; search results lose or rename the nodes
// concerned.
#include "browser.h"
#include "shell/core/broadcast.h"
#include "shell/core/dosfiles.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/files/searchtree.h"

namespace {

#define FC_APPLY 1
#define FC_CREATED 2
#define FC_REMOVED 4
#define FC_RENAMED 5
#define FC_MOVED 6

// The path is the listed directory itself or a direct entry of it.
BOOL Concerns(BrowserState* b, LPCSTR path) {
    if (path == nullptr) return FALSE;
    int relation = ComparePaths(path, b->path);
    return relation == CP_EQUAL || relation == CP_CHILD;
}

// Search results: removals and renames change the nodes found by path; types 2 and 3 do
// not concern them.
void ApplyToSearch(BrowserState* b, const FileChange* fc) {
    if (fc->type == FC_APPLY) {
        if (!b->changeUpdates) return;  // held: the next apply-now notice brings them
        if (b->dirty) {
            RemoveDeletedNodes(b->hSearch);
            RebuildBrowser(b, 0, 0, 3, 0);
        }
        b->dirty = FALSE;
        return;
    }
    if (fc->type != FC_REMOVED && fc->type != FC_RENAMED && fc->type != FC_MOVED) return;
    int node = fc->path1 ? FindSearchNode(b->hSearch, fc->path1) : 0;
    auto* e = node ? (DirEntry*)NodeData(b->hSearch, node) : nullptr;
    if (e == nullptr) return;
    if (fc->type == FC_RENAMED) {
        if (fc->path2) lstrcpyn(e->name, fc->path2, sizeof e->name);
    } else {
        e->flags |= DE_DELETED;
    }
    NodeBlockUnpin(b->hSearch);
    b->dirty = TRUE;
}

// The listed directory is the path or lies below it.
BOOL WithinPath(BrowserState* b, LPCSTR path) {
    return path != nullptr && ComparePaths(b->path, path) != CP_UNRELATED;
}

// A renamed directory that holds the listed one: the path takes the new name in its place.
void FollowRename(BrowserState* b, const FileChange* fc) {
    if (fc->path2 == nullptr) return;
    LPCSTR newName = fc->path2;
    for (LPCSTR p = fc->path2; *p; p++)
        if (*p == '\\') newName = p + 1;
    char path[PATH_LEN];
    lstrcpy(path, fc->path1);
    ParentPath(path);
    if (!JoinPath(path, newName) || !StrAppend(path, PATH_LEN, b->path + lstrlen(fc->path1)))
        return;
    lstrcpy(b->path, path);
}

// A listed directory removed (or moved away) with a directory above it: the list goes to the
// nearest directory that still exists.
void KeepToExistingDirectory(BrowserState* b) {
    while (lstrlen(b->path) > 3 && CheckPath(b->path) != CHK_DIRECTORY) ParentPath(b->path);
}

}  // namespace

void ApplyFileChange(BrowserState* b, const FileChange* fc) {
    if (fc == nullptr) return;
    if (b->kind == KIND_SEARCH) return ApplyToSearch(b, fc);
    if (fc->type == FC_APPLY) {
        if (!b->changeUpdates) return;  // held: the next apply-now notice brings them
        if (b->dirty) {
            KeepToExistingDirectory(b);
            RescanBrowser(b);
        }
        b->dirty = FALSE;
        return;
    }
    if (fc->type < FC_CREATED || fc->type > FC_MOVED) return;
    if (fc->type >= FC_REMOVED && WithinPath(b, fc->path1)) {
        if (fc->type == FC_RENAMED) FollowRename(b, fc);
        b->dirty = TRUE;
        return;
    }
    if (b->dirty) return;
    if (Concerns(b, fc->path1) || (fc->type == FC_MOVED && Concerns(b, fc->path2))) b->dirty = TRUE;
}
