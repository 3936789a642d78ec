// The launch engine: turns a menu item, a file or a typed command line into one start request
// (command line, start directory, window size) and hands it to the program loader.
#pragma once

#include "win16/windows.h"

// Launch result codes: 0 started, otherwise the number of the message naming the failure.
#define LR_STARTED 0
#define LR_EMPTY 49      // the typed command line is empty (no message)
#define LR_TOOLONG 50    // the command line would exceed 127 characters
#define LR_NOTFOUND 51   // the program file was not found
#define LR_BADDIR 52     // the start directory cannot be entered
#define LR_CANCELLED 54  // the user cancelled a choice (no message)
#define LR_NOTEXT 56     // open as text, but nothing is associated with TXT
#define LR_WRONGWINDOWS 57
#define LR_NOMEMORY 8  // the loader ran out of memory (a fixed text, not a numbered message)

// Added to the window size code given to OpenByAssociation: open the file as text.
#define OpenAsText 0x80

// Item launches: the item is given by its node number in the configuration tree. A window size
// of 1 in LaunchProgramItem means "the item's own size".
int LaunchProgramItem(int node, LPCSTR lpDocument, LPCSTR lpDir, BYTE size);
int LaunchDocumentItem(int node);
int LaunchOtherItem(int node);
// Starts a project's members in order; an Escape press between two members stops the rest.
void LaunchProject(int node);
// Chooses a document for a program item and launches the item with it; 54 when none is chosen.
int LaunchWithChosenDocument(int programNode);

// Files and typed commands.
int OpenByAssociation(LPCSTR lpFile, LPCSTR lpDir, BYTE size);
int RunCommandLine(LPSTR lpCmdLine, LPCSTR lpDir, BYTE size);
// Opens the document of the start-up document record (the program's pending command).
void OpenStartupDocument(void);

// The start operation: runs the command as a Windows or DOS program in the qualified start
// directory. With fromItem set a missing program is left to the caller to report.
int StartProgram(LPCSTR lpCmdLine, LPCSTR lpDir, BYTE size, BOOL fromItem);

// The program loader the start operation hands its command lines to: WinExec, unless another
// one (a test's recorder) is installed; null puts WinExec back.
void SetProgramLoader(UINT (*pfnLoader)(LPCSTR lpCmdLine, UINT show));

// Command-line routines.
#define SP_NONE 0
#define SP_DONE 1
#define SP_TOOLONG 2
int SubstitutePlaceholders(LPSTR lpCmdLine /* 128 bytes */, LPCSTR lpDocument);
// The upper-case file name of the first word, in one shared buffer valid until the next call.
LPCSTR ProgramNameOf(LPCSTR lpCmdLine);
void QualifyStartDirectory(LPSTR lpDir /* 80 bytes */, LPCSTR lpCmdLine);
// TRUE when the first word is a document; the line is then cut to that word.
BOOL IsDocumentCommand(LPSTR lpCmdLine);
BOOL IsSelfCommand(LPCSTR lpCmdLine);
BOOL LookUpWindowsAssociation(LPCSTR lpExt, LPSTR lpBuf /* 128 bytes */);

// Installs the engine's entries into the menu model's links (item execution).
struct MENULINKS;
void AddLaunchLinks(MENULINKS* lpLinks);
