// Program names from executables, and the editor's constructors that run the attribute dialog.
#include "newitem.h"

#include <cstring>

#include "config.h"
#include "shell/core/pathutil.h"
#include "shell/core/strutil.h"

namespace {

// Finds a readable name for a program and creates new items that pass through the attribute dialog
// before the caller gets them. The name comes from the description inside a 16-bit Windows
// executable, reached from the MZ header through the NE header to the non-resident name table,
// whose first entry is that description. If this fails or leaves nothing, the file name is used.
// The constructors build a default copy and return whatever EditItemAttributes makes of it.
#define NE_HEADER_AT 60       // offset of the new header's file position in the MZ header
#define NE_NONRESIDENT_AT 44  // offset of the non-resident name table's position in "NE"

BOOL ReadAt(HFILE hf, LONG at, void* p, UINT cb) {
    // A short read counts as failure, so a truncated file is rejected at whichever step runs out.
    return _llseek(hf, at, 0) == at && _lread(hf, p, cb) == cb;
}

BOOL ReadDescription(HFILE hf, LPSTR lpName) {
    char sig[2];
    DWORD ne, names;
    BYTE len;
    if (!ReadAt(hf, 0, sig, 2) || sig[0] != 'M' || sig[1] != 'Z') return FALSE;
    if (!ReadAt(hf, NE_HEADER_AT, &ne, 4) || ne > 0x7FFFFFF0L) return FALSE;
    if (!ReadAt(hf, (LONG)ne, sig, 2) || sig[0] != 'N' || sig[1] != 'E') return FALSE;
    if (!ReadAt(hf, (LONG)ne + NE_NONRESIDENT_AT, &names, 4) || names > 0x7FFFFFF0L) return FALSE;
    if (!ReadAt(hf, (LONG)names, &len, 1)) return FALSE;
    // The length byte can be as high as 255; cutting at 40 means lpName needs 41 bytes including
    // the zero.
    UINT take = len < MI_NAME_MAX ? len : MI_NAME_MAX;
    // No seek is needed, because the text follows directly after the length byte just read.
    if (_lread(hf, lpName, take) != take) return FALSE;
    lpName[take] = 0;
    return TRUE;
}

}  // namespace

void CutDescription(LPSTR lpText) {
    for (LPSTR p = lpText; *p; p++) {
        // A full stop or hyphen ends the name only before a blank or at the end: "Write - Text
        // Editor" becomes "Write", while "3.1" and "A-B" stay whole.
        BOOL stop = std::strchr(",:(", *p) != nullptr ||
                    ((*p == '.' || *p == '-') && (p[1] == ' ' || p[1] == 0));
        if (stop) {
            *p = 0;
            break;
        }
    }
    TrimBlanks(lpText);
}

BOOL ReadModuleDescription(LPCSTR lpPath, LPSTR lpName) {
    char ansi[PATH_LEN], oem[PATH_LEN];
    OFSTRUCT ofs;
    lstrcpyn(ansi, lpPath, sizeof ansi);
    AnsiToOem(ansi, oem);
    HFILE hf = OpenFile(oem, &ofs, OF_READ);
    if (hf == HFILE_ERROR) return FALSE;
    BOOL ok = ReadDescription(hf, lpName);
    _lclose(hf);
    if (ok) CutDescription(lpName);
    return ok;
}

void DefaultProgramName(LPCSTR lpCmdLine, LPSTR lpName) {
    char program[CMDLINE_LEN];
    // Leading blanks go first, since otherwise the cut at a blank would leave an empty program
    // name.
    lstrcpyn(program, SkipBlanks(lpCmdLine), sizeof program);
    CutAtBlank(program);
    // A description can be read and still be empty after cutting, so success alone is not enough.
    // Whatever a failed read left in lpName is overwritten by the file name.
    if (ReadModuleDescription(program, lpName) && lpName[0]) return;
    lstrcpyn(lpName, FileNameOf(program), MI_NAME_MAX + 1);
    AnsiUpper(lpName);
}

LPITEMCOPY NewProgramItemForFile(HWND hwndOwner, LPCSTR lpPath, LPCSTR lpDir, BYTE windowSize) {
    char name[MI_NAME_MAX + 1];
    DefaultProgramName(lpPath, name);
    LPITEMCOPY copy = NewProgramItem(name, lpPath, lpDir, "", "*.*");
    // Needed here because the next line writes into the copy.
    if (copy == nullptr) return nullptr;
    // Replaces the normal size set by NewProgramItem before the dialog runs, so the dialog starts
    // from the caller's window size.
    copy[MI_OPTION] = windowSize;
    return EditItemAttributes(hwndOwner, copy);
}

LPITEMCOPY NewDocumentItemForPath(HWND hwndOwner, LPCSTR lpPath) {
    return EditItemAttributes(hwndOwner, NewDocumentItem(FileNameOf(lpPath), lpPath));
}

LPITEMCOPY NewGroupItemEdited(HWND hwndOwner) {
    return EditItemAttributes(hwndOwner, NewGroupItem("Group"));
}

LPITEMCOPY NewProjectItemEdited(HWND hwndOwner) {
    return EditItemAttributes(hwndOwner, NewProjectItem("Project"));
}
