// The installer's own path, file and number routines.
#include "installer.h"

namespace installer {

void TrimBlanks(LPSTR text) {
    LPSTR start = text;
    while (*start == ' ') start++;
    int n = lstrlen(start);
    while (n > 0 && start[n - 1] == ' ') n--;
    for (int i = 0; i < n; i++) text[i] = start[i];
    text[n] = 0;
}

// "x:\..." with a letter for the drive and nothing a DOS name may not hold.
BOOL IsAbsolutePath(LPCSTR path) {
    char d = path[0];
    if (!((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) || path[1] != ':' || path[2] != '\\')
        return FALSE;
    for (LPCSTR p = path + 3; *p; p++) {
        if (*p == '\\' && (p[1] == '\\' || p[1] == 0)) return FALSE;
        if (*p < ' ' || lstrlen(path) > 79) return FALSE;
        for (LPCSTR bad = "\"/[]:|<>+=;,*? "; *bad; bad++)
            if (*p == *bad) return FALSE;
    }
    return TRUE;
}

BOOL JoinPath(LPSTR dir, LPCSTR name) {
    int n = lstrlen(dir);
    BOOL slash = n > 0 && dir[n - 1] != '\\';
    if (n + slash + lstrlen(name) > 79) return FALSE;
    if (slash) dir[n++] = '\\';
    lstrcpy(dir + n, name);
    return TRUE;
}

void ParentPath(LPSTR path) {
    int cut = -1;
    for (int i = 0; path[i]; i++)
        if (path[i] == '\\') cut = i;
    if (cut < 0) return;
    path[cut == 2 ? 3 : cut] = 0;  // the root keeps its backslash
}

LPCSTR FileNameOf(LPCSTR path) {
    LPCSTR name = path;
    for (LPCSTR p = path; *p; p++)
        if (*p == '\\' || *p == ':') name = p + 1;
    return name;
}

// "%dKb" below a megabyte, "%d.%dMb" below ten, "%dMb" from there.
void FormatSize(DWORD bytes, LPSTR out) {
    DWORD kb = bytes / 1024;
    if (kb < 1024)
        wsprintf(out, "%ldKb", kb);
    else if (kb < 10 * 1024)
        wsprintf(out, "%ld.%ldMb", kb / 1024, (kb % 1024) * 10 / 1024);
    else
        wsprintf(out, "%ldMb", kb / 1024);
}

BOOL FileExists(LPCSTR path, DWORD* size) {
    struct find_t found;
    if (_dos_findfirst(path, _A_NORMAL | _A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH, &found) != 0)
        return FALSE;
    if (size) *size = found.size;
    return TRUE;
}

BOOL DirectoryExists(LPCSTR path) {
    unsigned attributes = 0;
    return _dos_getfileattr(path, &attributes) == 0 && (attributes & _A_SUBDIR);
}

// Creates every missing directory of the path; a component that is a file fails.
BOOL MakeDirectories(LPCSTR path) {
    char partial[80];
    for (int i = 3;; i++) {
        if (path[i] != '\\' && path[i] != 0) continue;
        lstrcpyn(partial, path, i + 1);
        if (!DirectoryExists(partial) && _mkdir(partial) != 0) return FALSE;
        if (path[i] == 0) return TRUE;
    }
}

}  // namespace installer
