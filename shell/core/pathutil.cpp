// Path analysis and the pure path operations: no file-system access here.
#include "pathutil.h"

#include <cstring>

#include "strutil.h"

// Checks, splits, joins and compares MS-DOS paths as plain text, mostly in the caller's own
// buffer. FileNameOf is the base of ParentPath and ExtensionOf, and IsExecutable and FileIcon
// build on the latter. Two pieces of state are set from outside: this per-thread table, whose
// initial zeros make no drive removable, and the association test that FileIcon asks, which is
// shared by all threads.
thread_local BYTE DriveTable[26];

int DriveNumber(char letter) {
    if (letter >= 'A' && letter <= 'Z') return letter - 'A' + 1;
    if (letter >= 'a' && letter <= 'z') return letter - 'a' + 1;
    return 0;
}

BOOL IsValidName(LPCSTR lpName, int cbName) {
    static const char kBad[] = " \\:?*/|<>[];,";
    int dot = -1;
    for (int i = 0; i < cbName; i++) {
        char c = lpName[i];
        if (c == 0 || std::strchr(kBad, c)) return FALSE;
        if (c == '.') {
            if (dot >= 0) return FALSE;
            dot = i;
        }
    }
    int base = dot >= 0 ? dot : cbName;
    if (base < 1 || base > 8) return FALSE;
    // Counting the dot, an extension takes 2 to 4 characters, so "A." fails here, while "." has
    // already failed with an empty base.
    return dot < 0 || (cbName - dot >= 2 && cbName - dot <= 4);
}

BYTE AnalysePath(LPSTR lpPath) {
    int len = lstrlen(lpPath);
    if (len == 0 || len >= PATH_LEN) return PA_INVALID;
    BYTE flags = 0;
    int at = 0;
    if (lpPath[1] == ':') {
        if (DriveNumber(lpPath[0]) == 0) return PA_INVALID;
        flags |= PA_DRIVE;
        at = 2;
    }
    if (lpPath[at] == '\\') {
        flags |= PA_ROOTED;
        at++;
    }
    while (lpPath[at]) {
        int end = at;
        while (lpPath[end] && lpPath[end] != '\\') end++;
        // The flags gathered so far stay set beside PA_INVALID, so callers must test the bit
        // rather than compare the whole value.
        if (!IsValidName(lpPath + at, end - at)) return flags | PA_INVALID;
        flags |= PA_NAME;
        if (lpPath[end] == 0) break;
        // Only a backslash after a name gets here, so "C:\DOS\" loses its last one while "C:\"
        // keeps it. A doubled backslash inside the path yields an empty name and is invalid.
        if (lpPath[end + 1] == 0) {
            lpPath[end] = 0;
            break;
        }
        at = end + 1;
    }
    return flags;
}

BOOL JoinPath(LPSTR lpDir, LPCSTR lpName) {
    int len = lstrlen(lpDir);
    if (len > 0 && lpDir[len - 1] != '\\' && !StrAppend(lpDir, PATH_LEN, "\\")) return FALSE;
    return StrAppend(lpDir, PATH_LEN, lpName);
}

void ParentPath(LPSTR lpPath) {
    LPSTR name = FileNameOf(lpPath);
    if (*name == 0) return;
    // "C:\DOS\A.TXT" becomes "C:\DOS", without the separator; "C:\DOS" becomes "C:\" and "\DOS"
    // becomes "\", because there the backslash is the root.
    if (name > lpPath && name[-1] == '\\' && name - 1 > lpPath && name[-2] != ':') name--;
    *name = 0;
}

LPSTR FileNameOf(LPCSTR lpPath) {
    LPCSTR name = lpPath;
    for (LPCSTR p = lpPath; *p; p++)
        if (*p == ':' || *p == '\\') name = p + 1;
    return (LPSTR)name;
}

LPSTR ExtensionOf(LPCSTR lpPath) {
    LPSTR name = FileNameOf(lpPath);
    LPSTR dot = std::strchr(name, '.');
    // Without a dot the result points at the terminating NUL, so it is an empty string and not
    // null.
    return dot ? dot + 1 : name + lstrlen(name);
}

BOOL IsExecutable(LPCSTR lpPath) {
    static const char* const kExecutable[] = {"EXE", "COM", "PIF", "BAT"};
    LPCSTR ext = ExtensionOf(lpPath);
    for (LPCSTR e : kExecutable)
        if (lstrcmpi(ext, e) == 0) return TRUE;
    return FALSE;
}

namespace {

BOOL NoAssociation(LPCSTR) {
    return FALSE;
}
BOOL (*hasAssociation)(LPCSTR) = NoAssociation;

}  // namespace

void SetAssociationTest(BOOL (*pfnHasAssociation)(LPCSTR lpExt)) {
    hasAssociation = pfnHasAssociation ? pfnHasAssociation : NoAssociation;
}

int FileIcon(LPCSTR lpPath) {
    if (IsExecutable(lpPath)) return ICON_PROGRAMFILE;
    char ext[PATH_LEN];
    // ExtensionOf points into the caller's path, so upper-casing needs a copy.
    lstrcpyn(ext, ExtensionOf(lpPath), sizeof ext);
    AnsiUpper(ext);
    return hasAssociation(ext) ? ICON_DOCUMENTFILE : ICON_OTHERFILE;
}

BOOL IsRemovableDrive(int drive) {
    if (drive < 1 || drive > 26) return FALSE;
    return DriveTable[drive - 1] == DRIVETYPE_REMOVABLE || DriveTable[drive - 1] == DRIVETYPE_CDROM;
}

BOOL IsRemovablePath(LPCSTR lpPath) {
    return lpPath[0] && lpPath[1] == ':' && IsRemovableDrive(DriveNumber(lpPath[0]));
}

BOOL GetWindowsDir(LPSTR lpBuf) {
    UINT len = GetWindowsDirectory(lpBuf, PATH_LEN);
    // GetWindowsDirectory returns the needed size when the buffer is too small, so a large length
    // also means failure.
    if (len == 0 || len >= PATH_LEN) {
        lpBuf[0] = 0;
        return FALSE;
    }
    AnsiLower(lpBuf);
    return TRUE;
}

BOOL InWindowsDirectory(LPSTR lpBuf, LPCSTR lpName) {
    return GetWindowsDir(lpBuf) && JoinPath(lpBuf, lpName);
}

int ComparePaths(LPCSTR a, LPCSTR b) {
    int i = 0;
    while (a[i] && a[i] == b[i]) i++;
    if (a[i] == 0 && b[i] == 0) return CP_EQUAL;
    if (b[i] != 0 || a[i] == 0) return CP_UNRELATED;
    // The common part must end at a separator: "c:\dosx" is unrelated to "c:\dos", while
    // "c:\dos\a" is its child. Case counts, so both paths need the same one.
    if (!((i > 0 && b[i - 1] == '\\') || a[i] == '\\')) return CP_UNRELATED;
    LPCSTR rest = a + i + (a[i] == '\\' ? 1 : 0);
    return std::strchr(rest, '\\') ? CP_DEEPER : CP_CHILD;
}
