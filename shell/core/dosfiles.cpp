// Directory, path and file routines over the DOS services; texts are ANSI here and OEM below.
#include "dosfiles.h"

#include <cstring>

#include "report.h"
#include "strutil.h"

thread_local HINSTANCE hInstProgram;

namespace {

BOOL DrivePresent(char letter) {
    int drive = DriveNumber(letter);
    // Number 0 must be ruled out before the lookup, since the table holds drive 1 at index 0.
    return drive != 0 && DriveTable[drive - 1] != DRIVETYPE_NONE;
}

// An ANSI path as the DOS layer wants it.
void ToOem(LPCSTR lpAnsi, LPSTR lpOem) {
    // Cutting to PATH_LEN - 1 characters first lets the callers' PATH_LEN buffers hold the result
    // whatever the length of the input.
    char buf[PATH_LEN];
    lstrcpyn(buf, lpAnsi, sizeof buf);
    AnsiToOem(buf, lpOem);
}

}  // namespace

BOOL CurrentDirectory(int drive, LPSTR lpBuf) {
    char oem[PATH_LEN + 1];
    if (_getdcwd(drive, oem, sizeof oem) == nullptr || lstrlen(oem) >= PATH_LEN) {
        lpBuf[0] = 0;
        return FALSE;
    }
    OemToAnsi(oem, lpBuf);
    AnsiLower(lpBuf);
    return TRUE;
}

BOOL ChangeDirectory(LPCSTR lpPath) {
    if (lpPath[0] && lpPath[1] == ':') {
        if (!DrivePresent(lpPath[0]) || _chdrive(DriveNumber(lpPath[0])) != 0) return FALSE;
    }
    char oem[PATH_LEN];
    ToOem(lpPath, oem);
    return _chdir(oem) == 0;
}

BOOL FindFile(LPCSTR lpPath, unsigned attrib, struct find_t* lpFound) {
    char oem[PATH_LEN];
    ToOem(lpPath, oem);
    return _dos_findfirst(oem, attrib, lpFound) == 0;
}

BOOL InProgramDirectory(LPSTR lpBuf, LPCSTR lpName) {
    char module[PATH_LEN];
    if (GetModuleFileName(hInstProgram, module, sizeof module) <= 0) return FALSE;
    lstrcpy(lpBuf, module);
    ParentPath(lpBuf);
    return JoinPath(lpBuf, lpName);
}

// Only full paths can exist here: one without a drive or without a root, such as "c:dir", gives
// CHK_NONE.
int CheckPath(LPCSTR lpPath) {
    char path[PATH_LEN];
    if (lstrlen(lpPath) >= PATH_LEN) return CHK_NONE;
    lstrcpy(path, lpPath);
    BYTE flags = AnalysePath(path);
    if ((flags & (PA_DRIVE | PA_ROOTED | PA_INVALID)) != (PA_DRIVE | PA_ROOTED)) return CHK_NONE;
    if (!DrivePresent(path[0])) return CHK_NONE;
    // A root has no directory entry for a search to find, so the drive's presence is the answer.
    if (!(flags & PA_NAME)) return CHK_DIRECTORY;
    struct find_t found;
    // The attributes widen the search beyond normal files; without _A_SUBDIR every directory would
    // seem missing.
    if (!FindFile(path, _A_SUBDIR | _A_HIDDEN | _A_SYSTEM | _A_RDONLY, &found)) return CHK_NONE;
    return (found.attrib & _A_SUBDIR) ? CHK_DIRECTORY : CHK_FILE;
}

// The new path is built in a local buffer and copied over lpBase only on success, so a failure
// leaves the base as it was.
int ResolvePath(LPSTR lpBase, LPCSTR lpPath) {
    char path[PATH_LEN];
    if (lstrlen(lpPath) >= PATH_LEN) return RP_INVALID;
    lstrcpy(path, lpPath);
    BYTE flags = AnalysePath(path);
    if (flags & PA_INVALID) return RP_INVALID;
    char result[PATH_LEN];
    if (flags & PA_DRIVE) {
        if (!DrivePresent(path[0])) return RP_INVALID;
        if (flags & PA_ROOTED) {
            lstrcpy(lpBase, path);
            return RP_DONE;
        }
        if (!(flags & PA_NAME)) return RP_DRIVEONLY;
        // "c:sub" is relative to that drive's own current directory, not to lpBase; path + 2 skips
        // the "c:".
        if (!CurrentDirectory(DriveNumber(path[0]), result) || !JoinPath(result, path + 2))
            return RP_INVALID;
    } else {
        lstrcpy(result, lpBase);
        if (flags & PA_ROOTED) {
            // Keeps just the root of the base: "\dos" taken against "c:\win\sys" becomes "c:\" and
            // then "c:\dos".
            if (lstrlen(result) > 3) result[3] = 0;
            if ((flags & PA_NAME) && !JoinPath(result, path + 1)) return RP_INVALID;
        } else if (!(flags & PA_NAME) || !JoinPath(result, path)) {
            return RP_INVALID;
        }
    }
    lstrcpy(lpBase, result);
    return RP_DONE;
}

void StartDirectory(LPSTR lpDir, LPCSTR lpCmdLine) {
    BYTE flags = AnalysePath(lpDir);
    if (flags & PA_INVALID) lpDir[0] = 0;
    // A drive without a root is taken from the root: "c:dir" becomes "c:\dir". The flags are then
    // stale, hence the second AnalysePath.
    if ((flags & (PA_DRIVE | PA_ROOTED | PA_INVALID)) == PA_DRIVE)
        StrInsert(lpDir, PATH_LEN, 2, "\\");
    if (lpDir[0] && (AnalysePath(lpDir) & (PA_DRIVE | PA_ROOTED)) == (PA_DRIVE | PA_ROOTED)) return;

    char base[PATH_LEN];
    char program[PATH_LEN];
    lstrcpyn(program, SkipBlanks(lpCmdLine), sizeof program);
    CutAtBlank(program);
    BYTE programFlags = AnalysePath(program);
    // The first word of the command line helps only if it is a full path with a name.
    if ((programFlags & (PA_DRIVE | PA_ROOTED | PA_NAME | PA_INVALID)) ==
        (PA_DRIVE | PA_ROOTED | PA_NAME)) {
        lstrcpy(base, program);
        ParentPath(base);
    } else {
        GetWindowsDir(base);
    }
    // The result needs no test: when lpDir cannot be resolved, base is unchanged and becomes the
    // start directory itself.
    ResolvePath(base, lpDir);
    lstrcpy(lpDir, base);
}

BOOL MakeDirectories(LPCSTR lpPath) {
    char path[PATH_LEN];
    if (lstrlen(lpPath) >= PATH_LEN) return FALSE;
    lstrcpy(path, lpPath);
    AnalysePath(path);  // drops a trailing backslash
    // Climbs to the nearest existing directory, counting the missing levels, then creates them
    // from the top down. For c:\a\b\c with only c:\a present, missing is 2: level 2 makes c:\a\b,
    // level 1 c:\a\b\c.
    int missing = 0;
    int state;
    while ((state = CheckPath(path)) == CHK_NONE) {
        char before[PATH_LEN];
        lstrcpy(before, path);
        ParentPath(path);
        // A parent equal to the path means the top was reached without finding a directory, and
        // the loop would never end.
        if (lstrcmp(before, path) == 0 || path[0] == 0) return FALSE;
        missing++;
    }
    if (state == CHK_FILE) return FALSE;
    char full[PATH_LEN];
    lstrcpyn(full, lpPath, sizeof full);
    AnalysePath(full);
    for (int level = missing; level > 0; level--) {
        // The path down to the level that is still missing.
        lstrcpy(path, full);
        for (int up = 1; up < level; up++) ParentPath(path);
        char oem[PATH_LEN];
        ToOem(path, oem);
        if (_mkdir(oem) != 0) return FALSE;
        AnsiLower(path);
        NoticeFileChange(FC_DIRECTORY, path);
    }
    return TRUE;
}

HGLOBAL ReadOpenFile(HFILE hf, WORD cb) {
    // A moveable block of 0 bytes cannot be locked, so an empty read still gets one byte.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, cb ? cb : 1);
    void* p = h ? GlobalLock(h) : nullptr;
    if (p == nullptr) {
        if (h) GlobalFree(h);
        return 0;
    }
    BOOL ok = _lread(hf, p, cb) == cb;
    GlobalUnlock(h);
    if (!ok) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

HGLOBAL ReadWholeFile(LPCSTR lpPath, WORD* lpSize, DWORD* lpDateTime) {
    char oem[PATH_LEN];
    OFSTRUCT ofs;
    ToOem(lpPath, oem);
    HFILE hf = OpenFile(oem, &ofs, OF_READ);
    if (hf == HFILE_ERROR) return 0;
    LONG size = _llseek(hf, 0, 2);
    HGLOBAL h = 0;
    // The limit keeps the cast to WORD exact. The second seek returns to the start, since finding
    // the size left the position at the end.
    if (size >= 0 && size <= 65535L && _llseek(hf, 0, 0) == 0) {
        h = ReadOpenFile(hf, (WORD)size);
        unsigned date = 0, time = 0;
        // The caller's size and date are written only after a successful read.
        if (h && lpDateTime) {
            _dos_getftime(hf, &date, &time);
            *lpDateTime = MAKELONG(time, date);
        }
        if (h && lpSize) *lpSize = (WORD)size;
    }
    _lclose(hf);
    return h;
}
