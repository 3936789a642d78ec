// Deleting the selection: one question for all, then files and whole trees, with the questions
// for read-only files and directories that are not empty, and a report per failing item.
#include "remove.h"

#include "fileops.h"
#include "shell/common/messages.h"
#include "shell/core/pathutil.h"
#include "walk.h"

namespace {

struct Removal {
    HWND hOwner;
    BOOL stopped;
    BOOL skipped;  // something inside the tree being removed was kept
    BOOL moreToDo;
};

// Asks a Yes/No/Cancel question; Cancel stops the whole removal.
BOOL Agrees(Removal* r, int number, LPCSTR lpPath, LPCSTR lpWord) {
    int answer = ShowNumbered(r->hOwner, ASK_YESNOCANCEL, number, lpPath, lpWord);
    if (answer == ANSWER_YES) return TRUE;
    if (answer != ANSWER_NO) r->stopped = TRUE;
    r->skipped = TRUE;
    return FALSE;
}

void Failed(Removal* r, int number, LPCSTR lpPath) {
    r->skipped = TRUE;
    if (!ReportItemError(r->hOwner, r->moreToDo, number, lpPath)) r->stopped = TRUE;
}

// A read-only file is deleted only after the question; its attribute comes back when the
// deletion fails.
void RemoveFile(Removal* r, LPCSTR lpPath, unsigned attrib) {
    char oem[PATH_LEN];
    OemPath(lpPath, oem);
    if (attrib & _A_RDONLY) {
        char word[32];
        lstrcpyn(word, LoadText(TEXT_READONLY), sizeof word);
        if (!Agrees(r, MSG_READONLYDELETE, lpPath, word)) return;
        _dos_setfileattr(oem, attrib & ~_A_RDONLY);
    }
    if (_unlink(oem) != 0) {
        if (attrib & _A_RDONLY) _dos_setfileattr(oem, attrib);
        Failed(r, MSG_UNLINKERROR, lpPath);
        return;
    }
    Announce(FC_REMOVED, FC_FILE, lpPath, nullptr);
}

void RemoveTree(Removal* r, LPCSTR lpDir);

BOOL RemoveEntry(void* context, LPCSTR lpDir, const FoundEntry* entry) {
    auto* r = (Removal*)context;
    char path[PATH_LEN];
    lstrcpy(path, lpDir);
    if (!JoinFoundName(path, entry->name)) {
        Failed(r, MSG_UNLINKERROR, entry->name);
    } else if (entry->attrib & _A_SUBDIR) {
        RemoveTree(r, path);
    } else {
        RemoveFile(r, path, (BYTE)entry->attrib);
    }
    return !r->stopped;
}

// Everything inside first, then the directory itself unless something inside was kept.
void RemoveTree(Removal* r, LPCSTR lpDir) {
    BOOL skippedBefore = r->skipped;
    r->skipped = FALSE;
    BOOL more = r->moreToDo;
    r->moreToDo = TRUE;
    if (WalkEntries(lpDir, RemoveEntry, r) == WALK_FAILED) Failed(r, MSG_RMDIRERROR, lpDir);
    r->moreToDo = more;
    if (!r->stopped && !r->skipped && !RemoveEmptiedDirectory(lpDir))
        Failed(r, MSG_RMDIRERROR, lpDir);
    r->skipped = r->skipped || skippedBefore;
}

void RemoveOperand(Removal* r, const Operand& op) {
    char oem[PATH_LEN];
    OemPath(op.path, oem);
    unsigned attrib;
    // What the list showed may be gone or changed since it was read.
    if (_dos_getfileattr(oem, &attrib) != 0) {
        Failed(r, (op.flags & DE_DIRECTORY) ? MSG_RMDIRERROR : MSG_UNLINKERROR, op.path);
        return;
    }
    if (!(attrib & _A_SUBDIR)) return RemoveFile(r, op.path, attrib);
    if (!IsEmptyDirectory(op.path) && !Agrees(r, MSG_NOTEMPTY, op.path, nullptr)) return;
    RemoveTree(r, op.path);
}

}  // namespace

void RemoveOperands(HWND hOwner, const OperandList* list) {
    BeginWaitCursor();
    Removal r{hOwner, FALSE, FALSE, FALSE};
    for (int i = 0; i < list->count && !r.stopped; i++) {
        r.moreToDo = i + 1 < list->count;
        RemoveOperand(&r, GetOperand(list, i));
    }
    EndOfChanges();
    EndWaitCursor();
}

void DeleteSelection(HWND hOwner, BrowserState* source) {
    OperandList list;
    if (!CollectSelection(hOwner, source, &list)) return;
    char what[PATH_LEN];
    OperandsText(&list, what);
    if (ShowNumbered(hOwner, ASK_OKCANCEL, MSG_DELETE, what) == ANSWER_OK)
        RemoveOperands(hOwner, &list);
    FreeOperands(&list);
}
