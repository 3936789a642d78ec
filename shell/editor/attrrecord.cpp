// Checking an attribute dialog's fields and building the new record from them.
#include "shell/editor/attrrecord.h"

#include <cstring>

#include "shell/core/pathutil.h"
#include "shell/menu/newitem.h"

namespace {

// Turns typed fields into an item record in two stages: a builder per kind cleans and checks its
// fields, then allocates the record, and BuildItemRecord adds what the kinds share. A refusal
// returns its message number before anything is allocated. A failed allocation returns 0 with no
// record, so callers must look at both results.
BOOL IsBlank(LPCSTR lpText) {
    return *SkipBlanks(lpText) == 0;
}

// A path as the dialogs test it: trimmed of blanks, in lower case.
void CleanPath(LPCSTR lpTyped, LPSTR lpPath) {
    lstrcpyn(lpPath, lpTyped, PATH_LEN);
    TrimBlanks(lpPath);
    AnsiLower(lpPath);
}

// AnalysePath gets a scratch copy, so the caller's path stays as it was cleaned, whatever happens
// to the buffer.
BYTE PathFlags(LPCSTR lpPath) {
    char probe[PATH_LEN];
    lstrcpyn(probe, lpPath, sizeof probe);
    return AnalysePath(probe);
}

// A path that ends in a backslash names a directory, not a file.
BOOL IsFilePath(LPCSTR lpPath) {
    int length = lstrlen(lpPath);
    if (length > 0 && lpPath[length - 1] == '\\') return FALSE;
    BYTE flags = PathFlags(lpPath);
    return (flags & PA_INVALID) == 0 && (flags & PA_NAME) != 0;
}

// The command line without leading blanks and with its program word in lower case.
void CleanCommand(LPCSTR lpTyped, LPSTR lpCommand) {
    lstrcpyn(lpCommand, SkipBlanks(lpTyped), CMDLINE_LEN);
    for (LPSTR p = lpCommand; *p && *p != ' '; p++) *p = AnsiLowerChar(*p);
}

// Only the program word is judged: "c:\a.exe /x" is tested as "c:\a.exe". The length test comes
// first because PathFlags cuts its copy to PATH_LEN, and a longer word would be judged by its
// beginning alone.
BOOL HasValidProgram(LPCSTR lpCommand) {
    char program[CMDLINE_LEN];
    lstrcpyn(program, lpCommand, sizeof program);
    CutAtBlank(program);
    return lstrlen(program) < PATH_LEN && IsFilePath(program);
}

int BuildProgram(const AttrFields* f, const BYTE* lpHandedIn, LPITEMCOPY* lpOut) {
    char command[CMDLINE_LEN], dir[PATH_LEN], name[NAME_LEN];
    CleanCommand(f->text, command);
    if (!HasValidProgram(command)) return MSG_BADCOMMAND;
    CleanPath(f->extra, dir);
    // An empty directory is accepted and stored as such; only a typed one can be refused.
    if (dir[0] != 0 && (PathFlags(dir) & PA_INVALID) != 0) return MSG_BADDIRECTORY;
    lstrcpyn(name, f->name, sizeof name);
    // The default name comes from the cleaned command, so it must wait until the command has
    // passed its check.
    if (IsBlank(name)) DefaultProgramName(command, name);
    *lpOut =
        NewProgramItem(name, command, dir, ItemString(lpHandedIn, 4), ItemString(lpHandedIn, 5));
    if (*lpOut) {
        (*lpOut)[MI_OPTION] = f->size;
        (*lpOut)[MI_DEFAULTDIR] = f->flag;
    }
    return 0;
}

int BuildDocument(const AttrFields* f, LPITEMCOPY* lpOut) {
    char path[PATH_LEN], name[NAME_LEN];
    CleanPath(f->text, path);
    if (!IsFilePath(path)) return MSG_BADPATH;
    lstrcpyn(name, f->name, sizeof name);
    if (IsBlank(name)) lstrcpyn(name, FileNameOf(path), sizeof name);
    *lpOut = NewDocumentItem(name, path);
    if (*lpOut) (*lpOut)[MI_OPTION] = f->size;
    return 0;
}

// The copy with its first string (the name) replaced; the copy handed in is freed.
LPITEMCOPY Renamed(LPITEMCOPY lpCopy, LPCSTR lpName) {
    if (lpCopy == nullptr) return nullptr;
    WORD head = ItemTextOffset(lpCopy[MI_KIND]);
    LPCSTR rest = NextString((LPCSTR)lpCopy + head);
    // Everything after the old name is carried over unchanged. With a head of 10, an old name of 4
    // bytes and a length of 40, the rest is 26 bytes; a new name of 6 bytes then needs 10 + 6 + 26
    // = 42.
    WORD cbRest = (WORD)(ItemCopyLength(lpCopy) - (rest - (LPCSTR)lpCopy));
    WORD cbName = (WORD)(lstrlen(lpName) + 1);
    LPITEMCOPY renamed = NewItemCopy(nullptr, (WORD)(head + cbName + cbRest));
    if (renamed) {
        std::memcpy(renamed, lpCopy, head);
        std::memcpy(renamed + head, lpName, cbName);
        std::memcpy(renamed + head + cbName, rest, cbRest);
    }
    // Freed even when the new block could not be had, so the caller must replace its pointer with
    // the result.
    FreeItemCopy(lpCopy);
    return renamed;
}

int BuildDirectory(const AttrFields* f, LPITEMCOPY* lpOut) {
    char path[PATH_LEN];
    CleanPath(f->text, path);
    BYTE flags = PathFlags(path);
    // The masked flags must equal drive plus rooted exactly: a missing drive, a missing root or
    // the invalid flag each refuses the path.
    if ((flags & (PA_INVALID | PA_DRIVE | PA_ROOTED)) != (PA_DRIVE | PA_ROOTED))
        return MSG_BADDIRECTORY;
    char filter[PATH_LEN];
    lstrcpyn(filter, f->extra, sizeof filter);
    TrimBlanks(filter);
    *lpOut = NewDirectoryItem(path, filter);
    // NewDirectoryItem supplies a name of its own, which stays unless the user typed one.
    if (*lpOut && !IsBlank(f->name)) *lpOut = Renamed(*lpOut, f->name);
    if (*lpOut) (*lpOut)[MI_OPTION] = f->flag;
    return 0;
}

int BuildNamed(BYTE kind, const AttrFields* f, LPITEMCOPY* lpOut) {
    if (IsBlank(f->name)) return MSG_NONAME;
    *lpOut = kind == IK_GROUP ? NewGroupItem(f->name) : NewProjectItem(f->name);
    if (*lpOut && kind == IK_PROJECT) (*lpOut)[MI_OPTION] = f->flag;
    return 0;
}

}  // namespace

int BuildItemRecord(BYTE kind, const AttrFields* lpFields, const BYTE* lpHandedIn,
                    LPITEMCOPY* lpOut) {
    *lpOut = nullptr;
    int refused;
    switch (kind) {
        case IK_PROGRAM:
            refused = BuildProgram(lpFields, lpHandedIn, lpOut);
            break;
        case IK_DOCUMENT:
            refused = BuildDocument(lpFields, lpOut);
            break;
        case IK_DIRECTORY:
            refused = BuildDirectory(lpFields, lpOut);
            break;
        case IK_GROUP:
        case IK_PROJECT:
            refused = BuildNamed(kind, lpFields, lpOut);
            break;
        default:
            // An unknown kind looks to the caller like a failed allocation: 0 and no record.
            return 0;
    }
    // A refused or failed build leaves the pointer null, so the shared fields are written only
    // into a finished record.
    if (*lpOut) {
        (*lpOut)[MI_FLAGS] = lpHandedIn[MI_FLAGS];
        SetItemHotKey(*lpOut, lpFields->hotKey);
    }
    return refused;
}
