// The choosers built on the Browse dialog: a document, a directory or a program for another
// dialog's field, and a replacement for the missing program of a menu item.
#include "shell/browse/browse.h"
#include "shell/browse/browseshared.h"
#include "shell/common/dialogs.h"
#include "shell/common/messages.h"
#include "shell/core/dosfiles.h"
#include "shell/launch/itemfields.h"
#include "shell/launch/launch.h"
#include "shell/menu/configfile.h"

#define PROGRAM_FILTER "*.exe *.pif *.com *.bat"
#define MSG_REPLACE_PROGRAM 58
#define MB_REPLACE_QUESTION 0x1024  // Yes and No, question icon, system-modal

namespace {

// A field as the choosers read it: trimmed, its first word (the path) in lower case; the
// arguments after it keep their case.
void ReadField(HWND hDlg, int id, LPSTR lpText, int cbText) {
    lpText[0] = 0;
    GetDlgItemText(hDlg, id, lpText, cbText);
    TrimBlanks(lpText);
    for (LPSTR p = lpText; *p && *p != ' '; p++) *p = AnsiLowerChar(*p);
}

// The directory part of a path, where a chooser starts (the Browse dialog replaces one that
// does not exist by the Windows directory).
void DirectoryOf(LPCSTR lpPath, LPSTR lpDir) {
    lstrcpyn(lpDir, lpPath, PATH_LEN);
    CutAtBlank(lpDir);
    ParentPath(lpDir);
}

// A program chosen for a command line: its full path followed by the line's arguments (from
// the first blank on) into lpOut; FALSE when cancelled or when the new line would not fit.
BOOL BrowseForProgram(HWND hOwner, LPCSTR lpCmdLine, LPCSTR lpTitle, LPSTR lpOut) {
    char dir[PATH_LEN], program[PATH_LEN];
    DirectoryOf(lpCmdLine, dir);
    if (Browse(hOwner, dir, PROGRAM_FILTER, lpTitle, program) != 1) return FALSE;
    LPCSTR args = lpCmdLine;
    while (*args && *args != ' ') args++;
    if (!StrCopy(lpOut, CMDLINE_LEN, program) || !StrAppend(lpOut, CMDLINE_LEN, args)) {
        ShowExclamation(hOwner, LR_TOOLONG, ProgramNameOf(program));
        return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL ChooseDocumentInto(HWND hDlg, int idEdit) {
    char document[PATH_LEN], dir[PATH_LEN], file[PATH_LEN];
    ReadField(hDlg, idEdit, document, sizeof document);
    DirectoryOf(document, dir);
    if (Browse(hDlg, dir, nullptr, "Choose Document", file) != 1) return FALSE;
    SetDlgItemText(hDlg, idEdit, file);
    return TRUE;
}

BOOL ChooseDirectoryInto(HWND hDlg, int idEdit, int idProgramEdit) {
    char dir[PATH_LEN], command[CMDLINE_LEN] = "";
    ReadField(hDlg, idEdit, dir, sizeof dir);
    CutAtBlank(dir);
    if (idProgramEdit) ReadField(hDlg, idProgramEdit, command, sizeof command);
    QualifyStartDirectory(dir, command);
    if (Browse(hDlg, dir, nullptr, "Choose Directory", nullptr) != 1) return FALSE;
    SetDlgItemText(hDlg, idEdit, dir);
    return TRUE;
}

BOOL ChooseProgramInto(HWND hDlg, int idEdit) {
    char command[CMDLINE_LEN], chosen[CMDLINE_LEN];
    ReadField(hDlg, idEdit, command, sizeof command);
    if (!BrowseForProgram(hDlg, command, "Choose Program", chosen)) return FALSE;
    SetDlgItemText(hDlg, idEdit, chosen);
    return TRUE;
}

BOOL ReplaceMissingProgram(int programNode, LPCSTR lpProgramName) {
    ProgramFields item;
    char name[NAME_LEN];
    if (!ReadProgramFields(programNode, &item)) return FALSE;
    ReadItemName(programNode, name);
    if (ShowNumbered(0, MB_REPLACE_QUESTION, MSG_REPLACE_PROGRAM, lpProgramName, (LPSTR)name) !=
        IDYES)
        return FALSE;
    char title[40], command[CMDLINE_LEN];
    wsprintf(title, "Find Program: %s", lpProgramName);
    // Launching stays held around the chooser, nested, so that a dialog inside it closing does
    // not let hot keys through early.
    BeginProgramChoice();
    BOOL chosen = BrowseForProgram(0, item.command, title, command);
    EndProgramChoice();
    if (!chosen) return FALSE;
    if (!StoreProgramString(programNode, 2, command)) {
        ShowSystemMessage(nullptr);
        return FALSE;
    }
    SaveConfigIfDirty(0, FALSE);
    return TRUE;
}
