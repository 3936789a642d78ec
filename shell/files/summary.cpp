// The summary and status texts of a file list.
#include "summary.h"

#include "shell/core/strutil.h"

// Words the counts of a file list as text for buffers of PATH_LEN bytes. SummaryText first tries
// to name a single item and otherwise gives the counts of files and directories. StatusText picks
// the selection or the totals and puts a label before the counts; it asks for bytes but not for a
// name.
void SummaryText(const SelectionSummary* s, WORD flags, LPCSTR lpSingleName, BOOL singleIsDir,
                 LPSTR lpBuf) {
    lpBuf[0] = 0;
    if ((flags & ST_NAME) && s->items == 1 && lpSingleName) {
        wsprintf(lpBuf, "%s ", singleIsDir ? "directory" : "file");
        StrAppend(lpBuf, PATH_LEN, lpSingleName);
        // Only the name is raised: after "file " it starts at offset 5.
        AnsiUpper(lpBuf + lstrlen(singleIsDir ? "directory " : "file "));
        return;
    }
    char part[40];
    // A kind with a count of 0 is left out unless both are 0: 0 and 2 give "2 dirs", 0 and 0 give
    // "0 files and 0 dirs".
    if (s->files || !s->directories) {
        wsprintf(part, "%d file%s", s->files, s->files == 1 ? "" : "s");
        StrAppend(lpBuf, PATH_LEN, part);
        // Sizes are unsigned: 2 GB and more never turn negative.
        if ((flags & ST_BYTES) && s->files) {
            wsprintf(part, " (%lu bytes)", s->bytes);
            StrAppend(lpBuf, PATH_LEN, part);
        }
    }
    if (s->directories || !s->files) {
        if (lpBuf[0]) StrAppend(lpBuf, PATH_LEN, " and ");
        wsprintf(part, "%d dir%s", s->directories, s->directories == 1 ? "" : "s");
        StrAppend(lpBuf, PATH_LEN, part);
    }
}

void StatusText(const SelectionSummary* totals, const SelectionSummary* selection, LPSTR lpBuf) {
    BOOL selected = selection->items != 0;
    lstrcpy(lpBuf, selected ? "Selected: " : "Total: ");
    char summary[PATH_LEN];
    SummaryText(selected ? selection : totals, ST_BYTES, nullptr, FALSE, summary);
    StrAppend(lpBuf, PATH_LEN, summary);
}
