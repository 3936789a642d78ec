// Typed DOS names made into full paths, and tests of what a path names.
#include "apps/shared/dos_path.h"

#include <cstring>

namespace peer {

namespace {

// Resolves "." and ".." in "X:\A\B" and upper-cases it.
BOOL Normalize(LPSTR path) {
    char out[DOS_PATH];
    lstrcpyn(out, path, 4);  // "X:\"
    LPCSTR p = path + 3;
    while (*p) {
        char part[DOS_PATH];
        int n = 0;
        while (*p && *p != '\\' && n < DOS_PATH - 1) part[n++] = *p++;
        part[n] = 0;
        while (*p == '\\') p++;
        if (n == 0 || lstrcmp(part, ".") == 0) continue;
        if (lstrcmp(part, "..") == 0) {
            if (IsRootPath(out)) return FALSE;
            LPSTR cut = strrchr(out, '\\');
            // Cuts the last part off but keeps the root's backslash: "C:\A\B" becomes "C:\A", and
            // "C:\A" becomes "C:\", not "C:".
            cut[cut == out + 2 ? 1 : 0] = 0;
            continue;
        }
        // The 2 is for the backslash JoinPath may add and the closing null.
        if (lstrlen(out) + n + 2 > DOS_PATH) return FALSE;
        JoinPath(out, out, part);
    }
    AnsiUpper(out);
    lstrcpy(path, out);
    return TRUE;
}

}  // namespace

BOOL IsRootPath(LPCSTR path) {
    return lstrlen(path) == 3 && path[1] == ':' && path[2] == '\\';
}

// `out` may be `dir` itself, to append in place. The length isn't checked here, so callers make
// sure of the room first.
void JoinPath(LPSTR out, LPCSTR dir, LPCSTR name) {
    if (out != dir) lstrcpy(out, dir);
    int n = lstrlen(out);
    if (n > 0 && out[n - 1] != '\\') lstrcat(out, "\\");
    lstrcat(out, name);
}

int DriveOfName(LPCSTR name, int current) {
    if (name[0] && name[1] == ':') return AnsiUpperChar(name[0]) - 'A';
    return current;
}

BOOL FullPath(LPCSTR name, LPCSTR dir, LPSTR out) {
    // The drive letter is dropped without a look at `dir`, which must already be on that drive.
    if (name[0] && name[1] == ':') name += 2;
    char base[DOS_PATH];
    // A name from the root keeps just "C:\" of `dir`: "\B" joins to "C:\\B", and Normalize skips
    // the empty part.
    lstrcpyn(base, dir, *name == '\\' ? 4 : DOS_PATH);
    if (lstrlen(base) + lstrlen(name) + 2 > DOS_PATH) return FALSE;
    JoinPath(out, base, name);
    return Normalize(out);
}

BOOL IsDirectory(LPCSTR path) {
    if (IsRootPath(path)) {
        char pattern[8];
        wsprintf(pattern, "%c:\\*.*", path[0]);
        struct find_t found;
        unsigned rc = _dos_findfirst(pattern, _A_SUBDIR, &found);
        // A root without entries ends the search at once, yet it is still a directory.
        return rc == 0 || rc == ERROR_NO_MORE_FILES;
    }
    unsigned attrib = 0;
    return _dos_getfileattr(path, &attrib) == 0 && (attrib & _A_SUBDIR);
}

BOOL IsFile(LPCSTR path) {
    unsigned attrib = 0;
    return _dos_getfileattr(path, &attrib) == 0 && !(attrib & _A_SUBDIR);
}

}  // namespace peer
