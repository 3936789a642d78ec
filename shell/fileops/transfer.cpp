// The copy and move engine. A new target is written under its own name and removed again when
// anything fails; an existing one is replaced whole or not at all. A moved source is deleted
// only after its copy was closed complete.
#include "transfer.h"

#include "shell/common/messages.h"
#include "shell/core/pathutil.h"
#include "walk.h"

namespace {

#define CHUNK 0xF000
#define CARRIED_ATTRIBUTES (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH)

struct Transfer {
    HWND hOwner;
    BOOL move;
    BOOL stopped;
    BOOL moreToDo;
    BOOL skipped;      // something of the tree being moved stayed behind
    BOOL freshTarget;  // the target directory was made by this operation: nothing to replace
    LPSTR buffer;
};

int ErrorText(const Transfer* t) {
    return t->move ? MSG_MOVEERROR : MSG_COPYERROR;
}

void Failed(Transfer* t, int number, LPCSTR lpPath) {
    t->skipped = TRUE;
    if (!ReportItemError(t->hOwner, t->moreToDo, number, lpPath)) t->stopped = TRUE;
}

BOOL Attributes(LPCSTR lpPath, unsigned* attrib) {
    char oem[PATH_LEN];
    OemPath(lpPath, oem);
    return _dos_getfileattr(oem, attrib) == 0;
}

// May an existing target file be replaced? A directory or a read-only file never is.
BOOL MayReplace(Transfer* t, LPCSTR lpTarget, unsigned attrib) {
    if (attrib & _A_SUBDIR) {
        Failed(t, MSG_DIRNAMETAKEN, lpTarget);
        return FALSE;
    }
    if (attrib & _A_RDONLY) {
        Failed(t, MSG_READONLYTARGET, lpTarget);
        return FALSE;
    }
    int answer = ShowNumbered(t->hOwner, ASK_YESNOCANCEL, MSG_REPLACE, lpTarget);
    if (answer == ANSWER_NO) t->skipped = TRUE;
    if (answer != ANSWER_YES && answer != ANSWER_NO) t->stopped = TRUE;
    return answer == ANSWER_YES;
}

#define COPY_DONE 0
#define COPY_FAILED 1
#define COPY_FULL 2

// The data from one open file to the other; every count checked, a short write is a full disk.
int CopyData(Transfer* t, HFILE hIn, HFILE hOut) {
    for (;;) {
        UINT got = _lread(hIn, t->buffer, CHUNK);
        if (got == (UINT)HFILE_ERROR) return COPY_FAILED;
        if (got == 0) return COPY_DONE;
        UINT put = _lwrite(hOut, t->buffer, got);
        if (put == got) continue;
        return put == (UINT)HFILE_ERROR && _doserrno != ERROR_HANDLE_DISK_FULL ? COPY_FAILED
                                                                               : COPY_FULL;
    }
}

// Closes the new or replacing target; FALSE when it is not complete on the disk.
BOOL FinishTarget(HFILE hOut, BOOL replacing, LPCSTR lpTarget, unsigned date, unsigned time) {
    if (!replacing) {
        _dos_setftime(hOut, date, time);
        return _lclose(hOut) == 0;
    }
    if (!CommitReplacement(hOut)) return FALSE;
    // The replaced file takes the source's date and time too.
    HFILE h = _lopen(lpTarget, WRITE);
    if (h != HFILE_ERROR) {
        _dos_setftime(h, date, time);
        _lclose(h);
    }
    return TRUE;
}

// Copies one file. FALSE when the target was not written (reported, skipped or stopped).
BOOL CopyOneFile(Transfer* t, LPCSTR lpSource, LPCSTR lpTarget, unsigned attrib) {
    unsigned targetAttrib;
    BOOL replacing = !t->freshTarget && Attributes(lpTarget, &targetAttrib);
    if (replacing && !MayReplace(t, lpTarget, targetAttrib)) return FALSE;
    HFILE hIn = _lopen(lpSource, READ | OF_SHARE_DENY_WRITE);
    if (hIn == HFILE_ERROR) {
        Failed(t, ErrorText(t), lpSource);
        return FALSE;
    }
    unsigned date = 0, time = 0;
    _dos_getftime(hIn, &date, &time);
    HFILE hOut = replacing ? OpenReplacement(lpTarget) : _lcreat(lpTarget, 0);
    if (hOut == HFILE_ERROR) {
        _lclose(hIn);
        Failed(t, ErrorText(t), lpTarget);
        return FALSE;
    }
    int result = CopyData(t, hIn, hOut);
    _lclose(hIn);
    if (result == COPY_DONE && !FinishTarget(hOut, replacing, lpTarget, date, time))
        result = COPY_FAILED;
    else if (result != COPY_DONE && replacing)
        AbandonReplacement(hOut);
    else if (result != COPY_DONE)
        _lclose(hOut);
    char oem[PATH_LEN];
    OemPath(lpTarget, oem);
    if (result != COPY_DONE && !replacing) _unlink(oem);
    if (result == COPY_FULL) {
        t->skipped = t->stopped = TRUE;
        ShowExclamation(t->hOwner, MSG_DISKFULL, AnsiUpperChar(lpTarget[0]));
        return FALSE;
    }
    if (result == COPY_FAILED) {
        Failed(t, ErrorText(t), lpSource);
        return FALSE;
    }
    // A new file has the archive bit alone; anything else is the source's to carry over.
    if (replacing || (attrib & CARRIED_ATTRIBUTES) != _A_ARCH)
        _dos_setfileattr(oem, attrib & CARRIED_ATTRIBUTES);
    Announce(replacing ? FC_CHANGED : FC_CREATED, FC_FILE, lpTarget, nullptr);
    return TRUE;
}

// Deletes a source whose copy is complete; a read-only one too, since it lives on as the copy.
void RemoveMovedSource(Transfer* t, LPCSTR lpSource, unsigned attrib) {
    char oem[PATH_LEN];
    OemPath(lpSource, oem);
    if (attrib & _A_RDONLY) _dos_setfileattr(oem, attrib & ~_A_RDONLY);
    if (_unlink(oem) == 0) {
        Announce(FC_REMOVED, FC_FILE, lpSource, nullptr);
        return;
    }
    if (attrib & _A_RDONLY) _dos_setfileattr(oem, attrib);
    Failed(t, MSG_MOVEERROR, lpSource);
}

BOOL SameDrive(LPCSTR a, LPCSTR b) {
    return AnsiLowerChar(a[0]) == AnsiLowerChar(b[0]);
}

// A rename on the same drive; FALSE when DOS refuses it (an existing target, a directory into
// another parent) and the item has to be copied.
BOOL MoveByRename(LPCSTR lpSource, LPCSTR lpTarget, BYTE kind) {
    if (!SameDrive(lpSource, lpTarget)) return FALSE;
    char from[PATH_LEN], to[PATH_LEN];
    OemPath(lpSource, from);
    OemPath(lpTarget, to);
    if (kind == FC_DIRECTORY) LeaveTree(lpSource);
    if (_rename(from, to) != 0) return FALSE;
    Announce(FC_MOVED, kind, lpSource, lpTarget);
    return TRUE;
}

void TransferFile(Transfer* t, LPCSTR lpSource, LPCSTR lpTarget, unsigned attrib) {
    if (t->move && MoveByRename(lpSource, lpTarget, FC_FILE)) return;
    if (CopyOneFile(t, lpSource, lpTarget, attrib) && t->move)
        RemoveMovedSource(t, lpSource, attrib);
}

void TransferTree(Transfer* t, LPCSTR lpSource, LPCSTR lpTarget);

struct TreeStep {
    Transfer* t;
    LPCSTR target;
};

BOOL TransferEntry(void* context, LPCSTR lpDir, const FoundEntry* entry) {
    auto* step = (TreeStep*)context;
    Transfer* t = step->t;
    char source[PATH_LEN], target[PATH_LEN];
    lstrcpy(source, lpDir);
    lstrcpy(target, step->target);
    if (!JoinFoundName(source, entry->name) || !JoinFoundName(target, entry->name))
        Failed(t, ErrorText(t), source);
    else if (entry->attrib & _A_SUBDIR)
        TransferTree(t, source, target);
    else
        TransferFile(t, source, target, (BYTE)entry->attrib);
    return !t->stopped;
}

// The target directory (made when missing), everything inside, and for a move the emptied
// source directory removed, unless something of it stayed behind.
void TransferTree(Transfer* t, LPCSTR lpSource, LPCSTR lpTarget) {
    if (t->move && MoveByRename(lpSource, lpTarget, FC_DIRECTORY)) return;
    unsigned attrib;
    // A source gone since it was listed leaves no empty target behind.
    if (!Attributes(lpSource, &attrib)) return Failed(t, ErrorText(t), lpSource);
    BOOL exists = !t->freshTarget && Attributes(lpTarget, &attrib);
    if (exists && !(attrib & _A_SUBDIR)) return Failed(t, MSG_FILENAMETAKEN, lpTarget);
    if (!exists) {
        char oem[PATH_LEN];
        OemPath(lpTarget, oem);
        if (_mkdir(oem) != 0) return Failed(t, MSG_MKDIRERROR, lpTarget);
        Announce(FC_CREATED, FC_DIRECTORY, lpTarget, nullptr);
    }
    BOOL skippedBefore = t->skipped, more = t->moreToDo, fresh = t->freshTarget;
    t->skipped = FALSE;
    t->moreToDo = TRUE;
    t->freshTarget = !exists;
    TreeStep step{t, lpTarget};
    if (WalkEntries(lpSource, TransferEntry, &step) == WALK_FAILED)
        Failed(t, ErrorText(t), lpSource);
    t->moreToDo = more;
    t->freshTarget = fresh;
    if (t->move && !t->skipped && !t->stopped && !RemoveEmptiedDirectory(lpSource))
        Failed(t, MSG_MOVEERROR, lpSource);
    t->skipped = t->skipped || skippedBefore;
}

BOOL TargetOf(const Operand& op, LPCSTR lpDest, BOOL targetName, LPSTR lpTarget) {
    lstrcpy(lpTarget, lpDest);
    return targetName || JoinPath(lpTarget, FileNameOf(op.path));
}

}  // namespace

// Nothing is written when any target is its own source (99 for a directory into itself).
BOOL TargetsAreSound(HWND hOwner, const OperandList* list, LPCSTR lpDest, BOOL targetName,
                     BOOL move) {
    char verb[16];
    lstrcpyn(verb, LoadText(move ? TEXT_MOVE : TEXT_COPY), sizeof verb);
    for (int i = 0; i < list->count; i++) {
        Operand op = GetOperand(list, i);
        char target[PATH_LEN];
        if (!TargetOf(op, lpDest, targetName, target)) continue;  // reported when it is reached
        int relation = ComparePaths(target, op.path);
        if (relation == CP_EQUAL) {
            ShowExclamation(hOwner, MSG_ONTOITSELF, verb, op.path);
            return FALSE;
        }
        if ((op.flags & DE_DIRECTORY) && relation != CP_UNRELATED) {
            ShowExclamation(hOwner, MSG_WITHINITSELF, verb, op.path);
            return FALSE;
        }
    }
    return TRUE;
}

void TransferOperands(HWND hOwner, const OperandList* list, LPCSTR lpDest, BOOL targetName,
                      BOOL move) {
    if (!TargetsAreSound(hOwner, list, lpDest, targetName, move)) return;
    Transfer t{hOwner, move, FALSE, FALSE, FALSE, FALSE, nullptr};
    HGLOBAL hBuffer = GlobalAlloc(GMEM_MOVEABLE, CHUNK);
    t.buffer = hBuffer ? (LPSTR)GlobalLock(hBuffer) : nullptr;
    if (t.buffer == nullptr) {
        if (hBuffer) GlobalFree(hBuffer);
        ShowSystemMessage(nullptr);
        return;
    }
    BeginWaitCursor();
    for (int i = 0; i < list->count && !t.stopped; i++) {
        Operand op = GetOperand(list, i);
        t.moreToDo = i + 1 < list->count;
        char target[PATH_LEN];
        if (!TargetOf(op, lpDest, targetName, target))
            Failed(&t, ErrorText(&t), op.path);
        else if (op.flags & DE_DIRECTORY)
            TransferTree(&t, op.path, target);
        else
            TransferFile(&t, op.path, target, op.attrib);
    }
    EndOfChanges();
    EndWaitCursor();
    GlobalUnlock(hBuffer);
    GlobalFree(hBuffer);
}
