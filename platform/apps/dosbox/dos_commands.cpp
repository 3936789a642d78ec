// The DOS window's commands, each writing to the window's screen as DOS does.
#include "apps/dosbox/dos_commands.h"

#include <cstring>

namespace dosbox {
namespace {

using peer::FullPath;
using peer::IsDirectory;
using peer::IsFile;
using peer::JoinPath;

// The current directory of a drive, "" when there is no such drive.
LPCSTR DirOf(Prompt& prompt, int drive) {
    // Drives count from 0 for A. Callers pass whatever they computed from a typed character, so
    // the range is checked before it indexes the table.
    if (drive < 0 || drive >= 26 || GetDriveType(drive) == 0) return "";
    LPSTR dir = prompt.dirs[drive];
    // An empty entry means the drive has not been asked yet; its directory is then fetched once
    // and kept. _getdcwd counts drives from 1. If it fails, the root is taken.
    if (dir[0] == 0 && _getdcwd(drive + 1, dir, DOS_PATH) == nullptr)
        wsprintf(dir, "%c:\\", 'A' + drive);
    return dir;
}

// The full path of a typed name; FALSE (and "Invalid drive") for a drive that is not there.
BOOL Resolve(Prompt& prompt, Screen& screen, LPCSTR name, LPSTR out) {
    // A name is resolved against the directory of its own drive, not of the prompt's, since each
    // drive keeps a current directory.
    LPCSTR dir = DirOf(prompt, peer::DriveOfName(name, prompt.drive));
    if (*dir == 0) {
        WriteLine(screen, "Invalid drive");
        return FALSE;
    }
    if (!FullPath(name, dir, out)) {
        WriteLine(screen, "Invalid directory");
        return FALSE;
    }
    return TRUE;
}

// ---- DIR ----

void WriteVolumeLine(Screen& screen, int drive) {
    char pattern[8], line[64];
    wsprintf(pattern, "%c:\\*.*", 'A' + drive);
    struct find_t label;
    if (_dos_findfirst(pattern, _A_VOLID, &label) == 0) {
        // A label is stored like a file name, with a dot after eight characters, so "MYDISKLA.BEL"
        // is closed up to "MYDISKLABEL".
        LPSTR dot = strchr(label.name, '.');
        if (dot) lstrcpy(dot, dot + 1);
        wsprintf(line, " Volume in drive %c is %s", 'A' + drive, (LPSTR)label.name);
    } else {
        wsprintf(line, " Volume in drive %c has no label", 'A' + drive);
    }
    WriteLine(screen, line);
}

// "WIN      INI      1234 12-25-26  10:30a", or "<DIR>" in place of the size.
void WriteEntry(Screen& screen, const struct find_t& entry) {
    char base[9] = "", ext[4] = "";
    // The entries "." and ".." begin with a dot and are kept whole as the base name, which would
    // otherwise be empty.
    LPCSTR dot = entry.name[0] == '.' ? nullptr : strchr(entry.name, '.');
    // The count includes the closing NUL: in "WIN.INI" the dot is at 3, so a count of 4 copies
    // "WIN".
    lstrcpyn(base, entry.name, dot ? int(dot - entry.name) + 1 : (int)sizeof base);
    if (dot) lstrcpyn(ext, dot + 1, sizeof ext);
    char size[16];
    if (entry.attrib & _A_SUBDIR)
        lstrcpy(size, "<DIR>     ");
    else
        wsprintf(size, "%10lu", (DWORD)entry.size);
    int hour = entry.wr_time >> 11;
    char line[64];
    // The date holds years since 1980, so 46 prints as (46 + 80) % 100 = 26. Hour 0 prints as 12
    // with "a", hour 12 as 12 with "p", and hour 15 as 3 with "p".
    wsprintf(line, "%-8s %-3s %s %02d-%02d-%02d  %2d:%02d%c", (LPSTR)base, (LPSTR)ext, (LPSTR)size,
             (entry.wr_date >> 5) & 15, entry.wr_date & 31, ((entry.wr_date >> 9) + 80) % 100,
             hour % 12 == 0 ? 12 : hour % 12, (entry.wr_time >> 5) & 63, hour < 12 ? 'a' : 'p');
    WriteLine(screen, line);
}

// DIR [path or pattern]; switches (/W, /P) are taken and ignored.
void Dir(Prompt& prompt, Screen& screen, LPCSTR arg) {
    char name[DOS_PATH];
    // An argument that starts with a switch names nothing. Otherwise the name ends at the first
    // blank or slash, so "*.TXT /W" leaves "*.TXT".
    lstrcpyn(name, *arg == '/' ? "" : arg, sizeof name);
    for (LPSTR p = name; *p; p++)
        if (*p == ' ' || *p == '/') *p = 0;
    char path[DOS_PATH + 4];
    if (!Resolve(prompt, screen, *name ? name : ".", path)) return;
    char dir[DOS_PATH], pattern[DOS_PATH + 4];
    if (IsDirectory(path)) {
        lstrcpy(dir, path);
        JoinPath(pattern, path, "*.*");
    } else {
        lstrcpy(pattern, path);
        // A last component without a dot matches any extension, so "DIR WIN" lists WIN.INI too.
        // Dots in the directories before it do not count.
        if (strchr(strrchr(pattern, '\\'), '.') == nullptr) lstrcat(pattern, ".*");
        LPSTR cut = strrchr(path, '\\');
        // The root keeps its backslash: "C:\WIN.INI" becomes "C:\", while "C:\DOS\EDIT.COM"
        // becomes "C:\DOS".
        cut[cut == path + 2 ? 1 : 0] = 0;
        lstrcpy(dir, path);
    }
    // Counts on the full path starting with an upper-case drive letter.
    int drive = dir[0] - 'A';
    WriteLine(screen, "");
    WriteVolumeLine(screen, drive);
    char line[DOS_PATH + 24];
    wsprintf(line, " Directory of %s", (LPSTR)dir);
    WriteLine(screen, line);
    WriteLine(screen, "");
    struct find_t entry;
    int files = 0;
    DWORD bytes = 0;
    // Hidden and system files are not asked for and so do not appear. Directories do, and count as
    // files in the total, but add no bytes.
    for (unsigned rc = _dos_findfirst(pattern, _A_SUBDIR | _A_RDONLY | _A_ARCH, &entry); rc == 0;
         rc = _dos_findnext(&entry)) {
        WriteEntry(screen, entry);
        files++;
        if (!(entry.attrib & _A_SUBDIR)) bytes += entry.size;
    }
    if (files == 0) {
        WriteLine(screen, "File not found");
        return;
    }
    wsprintf(line, "%9d file(s) %11lu bytes", files, bytes);
    WriteLine(screen, line);
    struct diskfree_t space;
    DWORD free = 0;
    if (_dos_getdiskfree(drive + 1, &space) == 0)
        free = (DWORD)space.avail_clusters * space.sectors_per_cluster * space.bytes_per_sector;
    wsprintf(line, "%21s%11lu bytes free", (LPSTR) "", free);
    WriteLine(screen, line);
}

// ---- CD, TYPE, VER, drive changes ----

void ChangeDirectory(Prompt& prompt, Screen& screen, LPCSTR arg) {
    int drive = peer::DriveOfName(arg, prompt.drive);
    // "CD" alone or "CD D:" shows the directory of that drive and changes nothing.
    if (arg[0] == 0 || (arg[1] == ':' && arg[2] == 0)) {
        LPCSTR dir = DirOf(prompt, drive);
        WriteLine(screen, *dir ? dir : "Invalid drive");
        return;
    }
    char path[DOS_PATH];
    if (!Resolve(prompt, screen, arg, path)) return;
    if (!IsDirectory(path)) {
        WriteLine(screen, "Invalid directory");
        return;
    }
    // Only the prompt's own table changes. "CD D:\DATA" typed on C sets where D will stand without
    // switching to it, and the session's real directory moves only in RunProgram.
    lstrcpy(prompt.dirs[drive], path);
}

void ChangeDrive(Prompt& prompt, Screen& screen, char letter) {
    int drive = AnsiUpperChar(letter) - 'A';
    char root[4];
    wsprintf(root, "%c:\\", 'A' + drive);
    // A character that is no letter falls outside 0 to 25 and gets "" from DirOf: "1:" gives -16.
    // The root is checked as well, because a remembered directory does not show that the drive can
    // still be read.
    if (*DirOf(prompt, drive) == 0 || !IsDirectory(root)) {
        WriteLine(screen, "Invalid drive");
        return;
    }
    prompt.drive = drive;
}

void Type(Prompt& prompt, Screen& screen, LPCSTR arg) {
    if (*arg == 0) {
        WriteLine(screen, "Required parameter missing");
        return;
    }
    char path[DOS_PATH];
    if (!Resolve(prompt, screen, arg, path)) return;
    HFILE f = IsFile(path) ? _lopen(path, OF_READ) : HFILE_ERROR;
    if (f == HFILE_ERROR) {
        char line[DOS_PATH + 20];
        wsprintf(line, "File not found - %s", (LPSTR)arg);
        WriteLine(screen, line);
        return;
    }
    // One byte more than is read at a time, for the NUL that makes each chunk a string.
    char chunk[257];
    UINT n;
    BOOL end = FALSE;
    // A read error ends the listing just as the end of the file does; what was already shown
    // stays.
    while (!end && (n = _lread(f, chunk, sizeof chunk - 1)) != 0 && n != (UINT)HFILE_ERROR) {
        chunk[n] = 0;
        // A NUL would end the text early: it shows as a blank. Ctrl+Z ends a text file.
        for (UINT i = 0; i < n; i++)
            if (chunk[i] == 0) chunk[i] = ' ';
        // The search is for a string's character, so it must follow the loop that removes NULs, or
        // it would stop at the first one.
        LPSTR eof = strchr(chunk, 0x1A);
        if (eof) {
            *eof = 0;
            end = TRUE;
        }
        Write(screen, chunk);
    }
    _lclose(f);
    // A file without a final line break would otherwise leave the cursor in mid-line.
    if (screen.col != 0) WriteLine(screen, "");
}

// ---- Programs ----

// TRUE when the file is a Windows (NE) executable.
BOOL IsWindowsProgram(LPCSTR path) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return FALSE;
    BYTE header[0x40];
    char signature[2] = {0, 0};
    BOOL ok =
        _lread(f, header, sizeof header) == sizeof header && header[0] == 'M' && header[1] == 'Z';
    if (ok) {
        LONG at = header[0x3C] | (header[0x3D] << 8) | ((LONG)header[0x3E] << 16);
        // A plain DOS program may hold anything at 0x3C, so both the seek and the two-byte read
        // must succeed before the signature is compared.
        ok = _llseek(f, at, 0) == at && _lread(f, signature, 2) == 2;
    }
    _lclose(f);
    return ok && signature[0] == 'N' && signature[1] == 'E';
}

// Finds a program by name in the current directory, then the Windows and system directories,
// trying .COM, .EXE and .BAT when the name has no extension.
BOOL FindProgram(Prompt& prompt, LPCSTR name, LPSTR out) {
    char dirs[3][DOS_PATH];
    lstrcpy(dirs[0], DirOf(prompt, peer::DriveOfName(name, prompt.drive)));
    GetWindowsDirectory(dirs[1], DOS_PATH);
    GetSystemDirectory(dirs[2], DOS_PATH);
    // A name with a drive or a path is looked for in that one place only, without going on to the
    // Windows directories.
    BOOL pathGiven = strchr(name, '\\') != nullptr || strchr(name, ':') != nullptr;
    // The dot is looked for after the last backslash, so "..\EDIT" still counts as having no
    // extension.
    BOOL hasExtension = strchr(strrchr(name, '\\') ? strrchr(name, '\\') : name, '.') != nullptr;
    static const LPCSTR kExtensions[] = {".COM", ".EXE", ".BAT"};
    for (int d = 0; d < (pathGiven ? 1 : 3); d++) {
        char base[DOS_PATH];
        if (!FullPath(name, dirs[d], base)) return FALSE;
        if (hasExtension) {
            lstrcpy(out, base);
            if (IsFile(out)) return TRUE;
            continue;
        }
        for (LPCSTR ext : kExtensions) {
            // Five bytes are the dot, three letters and the closing NUL.
            if (lstrlen(base) + 5 > DOS_PATH) break;
            wsprintf(out, "%s%s", (LPSTR)base, (LPSTR)ext);
            if (IsFile(out)) return TRUE;
        }
    }
    return FALSE;
}

void RunProgram(Prompt& prompt, Screen& screen, LPCSTR name, LPCSTR args) {
    char path[DOS_PATH];
    if (!FindProgram(prompt, name, path)) {
        WriteLine(screen, "Bad command or file name");
        return;
    }
    if (!IsWindowsProgram(path)) {
        WriteLine(screen, "This DOS program cannot run in this session.");
        return;
    }
    // The program starts in the prompt's directory, as a program started by another inherits
    // its current directory.
    _chdrive(prompt.drive + 1);
    _chdir(DirOf(prompt, prompt.drive));
    char command[DOS_PATH + 130];
    // Without arguments the second format is used, which leaves no trailing blank and ignores the
    // extra parameter.
    wsprintf(command, *args ? "%s %s" : "%s", (LPSTR)path, (LPSTR)args);
    UINT result = WinExec(command, SW_SHOWNORMAL);
    // WinExec reports failure by a value below 32, and that value is the error shown.
    if (result < 32) {
        char line[48];
        wsprintf(line, "Cannot start the program (error %u).", result);
        WriteLine(screen, line);
    }
}

// Splits "CD\WINDOWS" and "CD.." as DOS does: an internal command's name ends at a blank, a
// backslash or a dot.
BOOL IsCommand(LPCSTR word, LPCSTR name, LPCSTR& rest) {
    int n = lstrlen(name);
    // A word shorter than the name fails at its closing NUL, so the character read after the loop
    // is still within the text. "CD.." gives the rest "..", while "DIRX" is no DIR.
    for (int i = 0; i < n; i++)
        if (AnsiUpperChar(word[i]) != name[i]) return FALSE;
    char next = word[n];
    if (next != 0 && next != ' ' && next != '\\' && next != '.' && next != '/') return FALSE;
    rest = word + n;
    while (*rest == ' ') rest++;
    return TRUE;
}

}  // namespace

void InitPrompt(Prompt& prompt) {
    // Zeroed directories mark every drive as not asked yet, which DirOf relies on. _getdrive
    // counts from 1, the prompt from 0.
    memset(&prompt, 0, sizeof prompt);
    prompt.drive = _getdrive() - 1;
}

void WritePrompt(Prompt& prompt, Screen& screen) {
    char text[DOS_PATH + 2];
    wsprintf(text, "%s>", (LPSTR)DirOf(prompt, prompt.drive));
    Write(screen, text);
}

After RunCommand(Prompt& prompt, Screen& screen, LPCSTR line) {
    char text[130];
    while (*line == ' ') line++;
    // Cuts the line to 129 characters, which also bounds the arguments that RunProgram puts in its
    // command buffer.
    lstrcpyn(text, line, sizeof text);
    int n = lstrlen(text);
    while (n > 0 && text[n - 1] == ' ') text[--n] = 0;
    // An empty line brings the prompt back without the blank line that follows other commands.
    if (n == 0) return After::Prompt;
    LPCSTR arg;
    if (n == 2 && text[1] == ':') {
        ChangeDrive(prompt, screen, text[0]);
    } else if (IsCommand(text, "DIR", arg)) {
        Dir(prompt, screen, arg);
    } else if (IsCommand(text, "CHDIR", arg) || IsCommand(text, "CD", arg)) {
        ChangeDirectory(prompt, screen, arg);
    } else if (IsCommand(text, "TYPE", arg)) {
        Type(prompt, screen, arg);
    } else if (IsCommand(text, "VER", arg)) {
        WriteLine(screen, "");
        WriteLine(screen, "DOS Version 5.00");
    } else if (IsCommand(text, "CLS", arg)) {
        ClearScreen(screen);
        // Returns before the closing blank line, so nothing is written after the screen is
        // cleared.
        return After::Prompt;
    } else if (IsCommand(text, "EXIT", arg)) {
        return After::Exit;
    } else {
        // Splits the text in place at its first blank, so a program name cannot contain one; the
        // blanks before the arguments are dropped.
        LPSTR blank = strchr(text, ' ');
        LPCSTR args = "";
        if (blank) {
            *blank = 0;
            args = blank + 1;
            while (*args == ' ') args++;
        }
        RunProgram(prompt, screen, text, args);
    }
    WriteLine(screen, "");
    return After::Prompt;
}

}  // namespace dosbox
