// The questions the launch engine puts to the user: which document, which program, and a
// replacement for a missing program. The dialogs that ask them install their procedures here;
// until then the built-in ones answer as a cancelled dialog does.
#pragma once

#include "win16/windows.h"

struct LAUNCHCHOICES {
    // A document for a program item into lpDocument (80 bytes); FALSE when cancelled.
    BOOL (*ChooseDocument)(int programNode, LPSTR lpDocument);
    // One of the program items claiming the extension; 0 when cancelled.
    int (*ChooseAmongAssociated)(LPCSTR lpExt, LPCSTR lpFileName);
    // Any program item for a file without association; 0 when cancelled.
    int (*ChooseForUnassociated)(LPCSTR lpFileName);
    // Gives a program item whose program is missing a new one; FALSE when none was chosen.
    BOOL (*ReplaceMissingProgram)(int programNode, LPCSTR lpProgramName);
};

// Installs the procedures; a null entry (or table) keeps the built-in one.
void SetLaunchChoices(const LAUNCHCHOICES* lpChoices);
const LAUNCHCHOICES* LaunchChoices(void);

// The choosers that fill a dialog's field from the Browse dialog, for the launch engine's own
// dialogs; a null entry has none yet, and the button that would use it is greyed.
struct FIELDCHOOSERS {
    BOOL (*ChooseProgramInto)(HWND hDlg, int idEdit);
    BOOL (*ChooseDirectoryInto)(HWND hDlg, int idEdit, int idProgramEdit /* 0: none */);
};

void SetFieldChoosers(const FIELDCHOOSERS* lpChoosers);
const FIELDCHOOSERS* FieldChoosers(void);
