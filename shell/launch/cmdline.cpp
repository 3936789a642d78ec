// The command-line routines of the launch engine: placeholders, the program word, the start
// directory, and telling documents, programs and VANTSHEL itself apart.
#include <cstring>

#include "launch.h"
#include "launchpaths.h"
#include "shell/core/dosfiles.h"
#include "shell/core/strutil.h"

namespace {

// Room for a DOS 8.3 name of 12 characters and its NUL; ProgramNameOf cuts longer names.
thread_local char programName[13];

// The length of a document text without its extension and the dot before it.
int LengthWithoutExtension(LPCSTR lpDocument) {
    LPCSTR ext = ExtensionOf(lpDocument);
    int len = (int)(ext - lpDocument);
    // The dot goes even when nothing follows it: "LETTER.DOC" and "LETTER." both give 6.
    if (*ext != 0 || (len > 0 && lpDocument[len - 1] == '.')) len--;
    return len < 0 ? 0 : len;
}

}  // namespace

// Works in place from the first blank on, so a "^" in the program word stays. With "letter.doc",
// "edit ^" becomes "edit letter.doc", "edit ^." becomes "edit letter" and "edit ^.bak" becomes
// "edit letter.bak". On SP_TOOLONG, replacements already made remain in the line.
int SubstitutePlaceholders(LPSTR lpCmdLine, LPCSTR lpDocument) {
    LPSTR blank = std::strchr(lpCmdLine, ' ');
    if (blank == nullptr) return SP_NONE;
    int result = SP_NONE;
    int at = (int)(blank - lpCmdLine);
    while (lpCmdLine[at] != 0) {
        if (lpCmdLine[at] != '^') {
            at++;
            continue;
        }
        char next = lpCmdLine[at + 1];
        if (next == '^') {
            // "^^" stands for a plain "^": one is removed and the other stepped over. The result
            // stays as it was, so a line with no other caret reports SP_NONE.
            StrSplice(lpCmdLine, CMDLINE_LEN, at, 1, "", 0);
            at++;
            continue;
        }
        int cbInsert = lstrlen(lpDocument);
        int cDelete = 1;
        if (next == '.') {
            cbInsert = LengthWithoutExtension(lpDocument);
            char after = lpCmdLine[at + 2];
            if (after == 0 || after == ' ') cDelete = 2;
        }
        if (!StrSplice(lpCmdLine, CMDLINE_LEN, at, cDelete, lpDocument, cbInsert))
            return SP_TOOLONG;
        result = SP_DONE;
        // Steps over the inserted text, so that a "^" in the document's own name is not replaced
        // in turn.
        at += cbInsert;
    }
    return result;
}

LPCSTR ProgramNameOf(LPCSTR lpCmdLine) {
    char word[CMDLINE_LEN];
    lstrcpyn(word, lpCmdLine, sizeof word);
    CutAtBlank(word);
    lstrcpyn(programName, FileNameOf(word), sizeof programName);
    AnsiUpper(programName);
    return programName;
}

void QualifyStartDirectory(LPSTR lpDir, LPCSTR lpCmdLine) {
    StartDirectory(lpDir, lpCmdLine);
}

BOOL IsDocumentCommand(LPSTR lpCmdLine) {
    LPSTR blank = CutAtBlank(lpCmdLine);
    BOOL document = *ExtensionOf(lpCmdLine) != 0 && !IsExecutable(lpCmdLine);
    if (!document && blank) *blank = ' ';
    return document;
}

BOOL IsSelfCommand(LPCSTR lpCmdLine) {
    char word[CMDLINE_LEN];
    lstrcpyn(word, SkipBlanks(lpCmdLine), sizeof word);
    CutAtBlank(word);
    LPCSTR name = FileNameOf(word);
    return lstrcmpi(name, "VANTSHEL.EXE") == 0 || lstrcmpi(name, "VANTSHEL") == 0;
}

BOOL LookUpWindowsAssociation(LPCSTR lpExt, LPSTR lpBuf) {
    GetProfileString("Extensions", lpExt, "", lpBuf, CMDLINE_LEN);
    if (lpBuf[0] == 0) return FALSE;
    RemoveLeadingBlanks(lpBuf);
    return lpBuf[0] != 0;
}

BOOL LiesDirectlyIn(LPCSTR lpPath, LPCSTR lpDir) {
    // The lengths are tested first because the lstrcpy calls below have no bound.
    if (lpDir[0] == 0 || lstrlen(lpPath) >= PATH_LEN || lstrlen(lpDir) >= PATH_LEN) return FALSE;
    char path[PATH_LEN], dir[PATH_LEN];
    lstrcpy(path, lpPath);
    lstrcpy(dir, lpDir);
    AnsiLower(path);
    AnsiLower(dir);
    return ComparePaths(path, dir) == CP_CHILD;
}

void StripDirectoryIfIn(LPSTR lpText, int cbText, LPCSTR lpDir) {
    LPSTR blank = CutAtBlank(lpText);
    int cut = LiesDirectlyIn(lpText, lpDir) ? (int)(FileNameOf(lpText) - lpText) : 0;
    // The blank goes back before the splice, so that the arguments move up with the name: in
    // C:\WORK, "C:\WORK\EDIT.EXE /R" loses 8 characters and becomes "EDIT.EXE /R".
    if (blank) *blank = ' ';
    if (cut) StrSplice(lpText, cbText, 0, cut, "", 0);
}
