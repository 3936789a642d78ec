// The session's start after the desktop: the shell of SYSTEM.INI, then the load= and run=
// programs of WIN.INI, as Windows 3.1 starts them.
#include <cstring>

#include "apps/peer_programs.h"
#include "win16/windows.h"

namespace apps {
namespace {

BOOL IsProgramFile(LPCSTR name) {
    static const char* const kPrograms[] = {".EXE", ".COM", ".BAT", ".PIF"};
    LPCSTR base = name;
    for (LPCSTR p = name; *p; p++)
        if (*p == '\\' || *p == ':') base = p + 1;
    LPCSTR dot = strrchr(base, '.');
    if (dot == nullptr) return TRUE;  // WinExec adds .EXE
    for (const char* extension : kPrograms)
        if (lstrcmpi(dot, extension) == 0) return TRUE;
    return FALSE;
}

// A document starts with the program WIN.INI [Extensions] names for its extension: the
// entry "txt=notepad.exe ^.txt" with "^" standing for the document's path without extension.
UINT StartDocument(LPCSTR document, UINT show) {
    LPCSTR dot = strrchr(document, '.');
    char association[128];
    if (dot == nullptr ||
        GetProfileString("Extensions", dot + 1, "", association, sizeof association) == 0)
        return 31;  // no association
    char command[260];
    int n = 0;
    for (LPCSTR a = association; *a && n < (int)sizeof command - 1; a++) {
        if (*a != '^') {
            command[n++] = *a;
            continue;
        }
        for (LPCSTR d = document; d < dot && n < (int)sizeof command - 1; d++) command[n++] = *d;
    }
    command[n] = 0;
    return WinExec(command, show);
}

// Starts every entry of the list (separated by blanks or commas).
void StartList(LPCSTR key, UINT show) {
    char list[512];
    GetProfileString("windows", key, "", list, sizeof list);
    char* p = list;
    while (*p) {
        while (*p == ' ' || *p == ',' || *p == '\t') p++;
        if (!*p) break;
        char* start = p;
        while (*p && *p != ' ' && *p != ',' && *p != '\t') p++;
        char saved = *p;
        *p = 0;
        if (IsProgramFile(start))
            WinExec(start, show);
        else
            StartDocument(start, show);
        *p = saved;
    }
}

}  // namespace

void start_shell_and_programs() {
    char shell[128];
    GetPrivateProfileString("boot", "shell", "", shell, sizeof shell, "SYSTEM.INI");
    WinExec(shell[0] ? shell : "progman.exe", SW_SHOWNORMAL);
    StartList("load", SW_SHOWMINNOACTIVE);
    StartList("run", SW_SHOWNORMAL);
}

}  // namespace apps
