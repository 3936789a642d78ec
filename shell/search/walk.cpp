// The walk over a location's directories. It never changes the DOS current directory: every
// task shares those, so it lists each directory by its full path.
#include "shell/search/walk.h"

#include <algorithm>
#include <array>
#include <vector>

#include "shell/core/match.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/files/searchtree.h"
#include "shell/search/criteria.h"

namespace {

#define DOS_NO_MORE_FILES 18
#define COUNT_EVERY 10

enum WalkResult { WALK_DONE, WALK_STOPPED, WALK_FULL, WALK_NOT_ENTERED };

struct Walk {
    const SearchJob* job;
    const SearchMonitor* monitor;
    SearchOutcome* outcome;
    HGLOBAL tree;
    BOOL subdirs;
    char path[PATH_LEN];  // the directory walked, lower-case ANSI
};

BOOL Stopped(Walk* w) {
    return w->monitor->stop(w->monitor->context);
}

void ShowCount(Walk* w) {
    w->monitor->showCount(w->monitor->context, w->outcome->matched);
}

// The first of the node's children that carries the name, 0 if none.
int ChildNamed(HGLOBAL tree, int node, LPCSTR name) {
    LPNODELINKS links = NodeLinks(tree, node);
    int child = links ? links->child : 0;
    if (links) NodeBlockUnpin(tree);
    while (child > 0) {
        auto* e = (DirEntry*)NodeData(tree, child);
        BOOL same = e && lstrcmp(e->name, name) == 0;
        if (e) NodeBlockUnpin(tree);
        if (same) return child;
        links = NodeLinks(tree, child);
        child = links ? links->next : 0;
        if (links) NodeBlockUnpin(tree);
    }
    return 0;
}

BOOL InRange(DWORD value, DWORD from, DWORD to) {
    return value >= from && value <= to;
}

// The name, date and size criteria; the text comes last, as it reads the file.
BOOL PassesListedCriteria(const SearchJob* job, const find_t& found, LPCSTR name) {
    if ((job->switches & CRIT_NAMES) && !MatchFilter(job->patterns, name)) return FALSE;
    if ((job->switches & CRIT_DATE) &&
        !InRange(MAKELONG(found.wr_time, found.wr_date), job->dateFrom, job->dateTo))
        return FALSE;
    if ((job->switches & CRIT_SIZE) && !InRange(found.size, job->sizeFrom, job->sizeTo))
        return FALSE;
    return TRUE;
}

// The text criterion for the file at the full path: CS_FOUND, CS_NOTFOUND, CS_UNREADABLE or
// CS_STOPPED. The Windows swap file is never opened.
int PassesText(Walk* w, LPCSTR name, LPCSTR fullPath) {
    if (lstrcmpi(name, "win386.swp") == 0) return CS_NOTFOUND;
    w->monitor->showPath(w->monitor->context, fullPath);
    char oem[PATH_LEN];
    AnsiToOem(fullPath, oem);
    return ScanContents(oem, &w->job->text, w->monitor->stop, w->monitor->context);
}

// Adds the entry below the node; 0 when the tree is full.
int AddEntry(Walk* w, int node, int position, const find_t& found, LPCSTR name) {
    DirEntry e{};
    BOOL directory = (found.attrib & _A_SUBDIR) != 0;
    e.flags = directory ? DE_DIRECTORY : DE_FILE;
    e.typeCode = directory ? ICON_DIRECTORY : FileTypeCode(name);
    e.attrib = (BYTE)found.attrib;
    e.time = found.wr_time;
    e.date = found.wr_date;
    e.size = directory ? 0 : found.size;
    e.order = (WORD)position;
    lstrcpy(e.name, name);
    return AddSearchNode(w->tree, node, &e);
}

using EntryName = std::array<char, 13>;

BOOL NameBefore(const EntryName& a, const EntryName& b) {
    return lstrcmp(a.data(), b.data()) < 0;
}

// The names of the node's children, sorted for looking names up.
std::vector<EntryName> SortedChildNames(HGLOBAL tree, int node) {
    std::vector<EntryName> names;
    LPNODELINKS links = NodeLinks(tree, node);
    int child = links ? links->child : 0;
    if (links) NodeBlockUnpin(tree);
    while (child > 0) {
        if (auto* e = (DirEntry*)NodeData(tree, child)) {
            EntryName name{};
            lstrcpyn(name.data(), e->name, (int)name.size());
            names.push_back(name);
            NodeBlockUnpin(tree);
        }
        links = NodeLinks(tree, child);
        child = links ? links->next : 0;
        if (links) NodeBlockUnpin(tree);
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

// Lists the directory w->path into the node's children: subdirectories all, files that pass.
WalkResult ListDirectory(Walk* w, int node, BOOL isStart) {
    // The directory's path with its backslash, each entry's name put behind it in turn.
    char full[PATH_LEN], oemPattern[PATH_LEN];
    lstrcpy(full, w->path);
    if (!JoinPath(full, "*.*")) {
        w->outcome->skipped++;
        return WALK_DONE;
    }
    AnsiToOem(full, oemPattern);
    LPSTR nameInFull = FileNameOf(full);
    const int room = PATH_LEN - (int)(nameInFull - full);
    // What an earlier search left here is merged with: those entries are not added again.
    const std::vector<EntryName> earlier = SortedChildNames(w->tree, node);
    int position = (int)earlier.size();
    find_t found;
    unsigned rc = _dos_findfirst(oemPattern, _A_SUBDIR, &found);
    // A start location that cannot be listed is skipped without a word.
    if (isStart && rc != 0 && rc != DOS_NO_MORE_FILES) return WALK_NOT_ENTERED;
    for (; rc == 0; rc = _dos_findnext(&found)) {
        if (Stopped(w)) return WALK_STOPPED;
        char raw[13];
        EntryName name;
        lstrcpyn(raw, found.name, sizeof raw);
        OemToAnsi(raw, name.data());
        AnsiLower(name.data());
        if (!earlier.empty() &&
            std::binary_search(earlier.begin(), earlier.end(), name, NameBefore))
            continue;
        BOOL directory = (found.attrib & _A_SUBDIR) != 0;
        if (directory && name[0] == '.') continue;
        if (!StrCopy(nameInFull, room, name.data())) {  // a path the results could not hold
            w->outcome->skipped++;
            continue;
        }
        if (!directory) {
            if (!PassesListedCriteria(w->job, found, name.data())) continue;
            if (w->job->switches & CRIT_TEXT) {
                int scan = PassesText(w, name.data(), full);
                if (scan == CS_STOPPED) return WALK_STOPPED;
                if (scan == CS_UNREADABLE) w->outcome->skipped++;
                if (scan != CS_FOUND) continue;
            }
        }
        if (AddEntry(w, node, ++position, found, name.data()) == 0) return WALK_FULL;
        if (directory) continue;
        w->outcome->matched++;
        if ((w->job->switches & CRIT_TEXT) || w->outcome->matched % COUNT_EVERY == 0) ShowCount(w);
    }
    // A directory that could not be read to its end keeps what was found and is counted.
    if (rc != DOS_NO_MORE_FILES) w->outcome->skipped++;
    ShowCount(w);
    return WALK_DONE;
}

// Walks the directory w->path whose node is given, then its subdirectories; directory nodes
// that received no file are removed again.
WalkResult WalkDirectory(Walk* w, int node, BOOL isStart) {
    w->monitor->showPath(w->monitor->context, w->path);
    WalkResult result = ListDirectory(w, node, isStart);
    if (result == WALK_NOT_ENTERED) return WALK_DONE;
    LPNODELINKS links = NodeLinks(w->tree, node);
    int child = links ? links->child : 0;
    if (links) NodeBlockUnpin(w->tree);
    for (int position = 1; child > 0;) {
        links = NodeLinks(w->tree, child);
        int next = links ? links->next : 0;
        if (links) NodeBlockUnpin(w->tree);
        auto* e = (DirEntry*)NodeData(w->tree, child);
        BOOL directory = e && (e->flags & DE_DIRECTORY);
        char name[13] = "";
        if (e) {
            lstrcpy(name, e->name);
            NodeBlockUnpin(w->tree);
        }
        if (directory && w->subdirs && result == WALK_DONE) {
            int length = lstrlen(w->path);
            if (JoinPath(w->path, name)) {
                result = WalkDirectory(w, child, FALSE);
                w->path[length] = 0;
            }
        }
        // Searched or not, a directory without results goes, also after Stop.
        if (directory && NodeChildCount(w->tree, child) == 0)
            NodeRemoveSubtree(w->tree, node, position);
        else
            position++;
        child = next;
    }
    return result;
}

// The directory child of that name, added behind the others when missing; 0 when the tree is
// full.
int DirectoryNode(HGLOBAL tree, int parent, LPCSTR name, BYTE flags, BYTE typeCode) {
    int node = ChildNamed(tree, parent, name);
    if (node != 0) return node;
    DirEntry e{};
    e.flags = flags;
    e.typeCode = typeCode;
    e.attrib = _A_SUBDIR;
    e.order = (WORD)(NodeChildCount(tree, parent) + 1);
    lstrcpy(e.name, name);
    return AddSearchNode(tree, parent, &e);
}

}  // namespace

int InsertSearchPath(HGLOBAL hTree, LPCSTR lpPath) {
    int drive = DriveNumber(lpPath[0]);
    if (drive == 0 || lpPath[1] != ':') return -1;
    char root[4] = {AnsiLowerChar(lpPath[0]), ':', '\\', 0};
    BYTE driveType = DriveTable[drive - 1] ? DriveTable[drive - 1] : DRIVETYPE_FIXED;
    int node = DirectoryNode(hTree, 0, root, DE_DIRECTORY | DE_ROOT, driveType);
    for (LPCSTR p = lpPath + 2; node > 0 && *p;) {
        while (*p == '\\') p++;
        char name[13];
        int n = 0;
        for (; *p && *p != '\\'; p++) {
            if (n == 12) return -1;  // no DOS name: never a cut one
            name[n++] = AnsiLowerChar(*p);
        }
        name[n] = 0;
        if (n > 0) node = DirectoryNode(hTree, node, name, DE_DIRECTORY, ICON_DIRECTORY);
    }
    return node;
}

BOOL RunSearch(const SearchJob* job, HGLOBAL* phResults, LPCSTR lpStartPath,
               const SearchMonitor* monitor, SearchOutcome* outcome) {
    *outcome = SearchOutcome{};
    if (*phResults == 0) *phResults = NewSearchTree();
    if (*phResults == 0) return FALSE;
    Walk w{job, monitor, outcome, *phResults, FALSE, ""};
    // The start path first, then every chosen drive from its root.
    auto walkFrom = [&](LPCSTR start, BOOL subdirs) {
        if (!StrCopy(w.path, sizeof w.path, start)) return WALK_DONE;
        AnsiLower(w.path);
        w.subdirs = subdirs;
        int node = InsertSearchPath(w.tree, w.path);
        if (node < 0) return WALK_DONE;  // no start path to search
        if (node == 0) return WALK_FULL;
        return WalkDirectory(&w, node, TRUE);
    };
    if ((job->locations & (SL_CURRENT | SL_SUBDIRS)) && lpStartPath && lpStartPath[0]) {
        if (walkFrom(lpStartPath, (job->locations & SL_SUBDIRS) != 0) == WALK_FULL)
            outcome->full = TRUE;
    }
    for (int drive = 1; drive <= 26 && !outcome->full; drive++) {
        if (!(job->locations & SL_DRIVE(drive))) continue;
        char root[4] = {(char)('a' + drive - 1), ':', '\\', 0};
        if (walkFrom(root, TRUE) == WALK_FULL) outcome->full = TRUE;
    }
    return TRUE;
}
