// Removing an installation: the program's files and directory, its WIN.INI section, its
// Program Manager group, the association mirrors and the data files of VANTSHEL. Only files
// that are the program's own are deleted, whatever directory WIN.INI names.
#include <initializer_list>

#include "installer.h"

namespace installer {

namespace {

// The first line of the distribution's README.TXT: another README.TXT is not the program's.
const char kReadmeFirstLine[] = "VANTRELL - A DESKTOP ENHANCER FOR WINDOWS 3.0 AND 3.1";

WORD WordAt(const BYTE* b, int at) {
    return (WORD)(b[at] | (b[at + 1] << 8));
}

// The module name an NE executable holds in its resident-name table, or empty.
void ModuleNameOf(LPCSTR path, LPSTR name /* 9 */) {
    name[0] = 0;
    OFSTRUCT of;
    HFILE f = OpenFile(path, &of, OF_READ);
    if (f == HFILE_ERROR) return;
    BYTE mz[64], ne[64];
    if (_lread(f, mz, sizeof mz) == sizeof mz && mz[0] == 'M' && mz[1] == 'Z') {
        LONG neAt = (LONG)WordAt(mz, 0x3C) | ((LONG)WordAt(mz, 0x3E) << 16);
        if (_llseek(f, neAt, 0) == neAt && _lread(f, ne, sizeof ne) == sizeof ne && ne[0] == 'N' &&
            ne[1] == 'E') {
            BYTE entry[10];
            LONG namesAt = neAt + WordAt(ne, 0x26);
            if (_llseek(f, namesAt, 0) == namesAt &&
                _lread(f, entry, sizeof entry) == sizeof entry && entry[0] > 0 && entry[0] <= 8) {
                for (int i = 0; i < entry[0]; i++) name[i] = (char)entry[1 + i];
                name[entry[0]] = 0;
            }
        }
    }
    _lclose(f);
}

BOOL ReadmeIsOurs(LPCSTR path) {
    OFSTRUCT of;
    HFILE f = OpenFile(path, &of, OF_READ);
    if (f == HFILE_ERROR) return FALSE;
    char head[sizeof kReadmeFirstLine];
    UINT got = _lread(f, head, sizeof head - 1);
    _lclose(f);
    head[got == HFILE_ERROR ? 0 : got] = 0;
    return lstrcmp(head, kReadmeFirstLine) == 0;
}

void DeleteKnownFile(LPCSTR path) {
    _dos_setfileattr(path, _A_NORMAL);
    _unlink(path);
}

// Whether a [Extensions] command starts VANTSHEL: its program's file name is vantshel.exe or
// vantshel, in any case.
BOOL IsMirror(LPCSTR value) {
    while (*value == ' ') value++;
    char program[128];
    int n = 0;
    while (value[n] && value[n] != ' ' && n < 127) program[n] = value[n], n++;
    program[n] = 0;
    LPCSTR name = FileNameOf(program);
    return lstrcmpi(name, "vantshel.exe") == 0 || lstrcmpi(name, "vantshel") == 0;
}

void RemoveMirrors() {
    char keys[511];
    int length = GetProfileString("Extensions", nullptr, "", keys, sizeof keys);
    if (length <= 0 || length >= 509) return;
    for (LPCSTR key = keys; *key; key += lstrlen(key) + 1) {
        char value[128];
        GetProfileString("Extensions", key, "", value, sizeof value);
        if (IsMirror(value)) WriteProfileString("Extensions", key, nullptr);
    }
}

}  // namespace

// A distribution file is the program's when it is one of its executables (by the module its
// NE header names) or its README.TXT (by its first line).
BOOL IsOwnFile(LPCSTR path) {
    if (lstrcmpi(FileNameOf(path), "README.TXT") == 0) return ReadmeIsOurs(path);
    char module[9];
    ModuleNameOf(path, module);
    return lstrcmp(module, "VANTSHEL") == 0 || lstrcmp(module, "VANTHOOK") == 0 ||
           lstrcmp(module, "INSTALL") == 0;
}

void DeleteOwnFiles(LPCSTR dir, BOOL removeDir) {
    for (LPCSTR name : kDistributionFiles) {
        char path[80];
        lstrcpy(path, dir);
        if (JoinPath(path, name) && FileExists(path, nullptr) && IsOwnFile(path))
            DeleteKnownFile(path);
    }
    if (!removeDir) return;
    _chdir(I.windowsDir);
    _rmdir(dir);  // stays when other files remain
}

void RunRemoval(HWND owner) {
    HCURSOR old = WaitCursor();
    if (I.previousDir[0]) DeleteOwnFiles(I.previousDir, TRUE);
    I.previousDir[0] = 0;
    WriteProfileString("Vantrell", nullptr, nullptr);
    if (BeginConversation(owner)) {
        SendCommand("[DeleteGroup(Vantrell)]");
    }
    EndConversation();
    RemoveMirrors();
    SetCursor(old);
}

void DeleteDataFiles() {
    for (LPCSTR name : {"vantshel.cfg", "vantshel.prf", "vantshel.hst"}) {
        char path[80];
        lstrcpy(path, I.windowsDir);
        if (JoinPath(path, name)) DeleteKnownFile(path);
    }
}

}  // namespace installer
