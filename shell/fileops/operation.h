// What every file operation shares: its operands, taken from the source list's selection before
// anything changes, DOS names of its paths, its questions and per-item error reports, and the
// change notices it sends.
#pragma once

#include "shell/core/broadcast.h"
#include "shell/core/report.h"
#include "shell/core/strutil.h"
#include "shell/files/browser.h"
#include "win16/windows.h"

// FileChange types.
#define FC_APPLY 1
#define FC_CREATED 2
#define FC_CHANGED 3
#define FC_REMOVED 4
#define FC_RENAMED 5
#define FC_MOVED 6

// Texts of the operations.
#define MSG_DELETE 64
#define MSG_READONLYDELETE 66
#define MSG_INVALIDPATH 67
#define MSG_CREATEDIR 70
#define MSG_MKDIRERROR 72
#define MSG_DIREXISTS 73
#define MSG_PATHISFILE 74
#define MSG_BADNAME 78
#define MSG_RENAMEERROR 79
#define MSG_RMDIRERROR 96
#define MSG_UNLINKERROR 97
#define MSG_NOTEMPTY 98
#define MSG_WITHINITSELF 99
#define MSG_COPYERROR 100
#define MSG_MOVEERROR 101
#define MSG_DISKFULL 103
#define TEXT_COPY 140
#define TEXT_MOVE 141
#define MSG_REPLACE 142
#define MSG_ONTOITSELF 143
#define TEXT_GOON 144
#define MSG_READONLYTARGET 145
#define MSG_DIRNAMETAKEN 146
#define MSG_FILENAMETAKEN 147
#define TEXT_READONLY 148

// Answers of the message box.
#define ANSWER_OK IDOK
#define ANSWER_YES IDYES
#define ANSWER_NO IDNO

// Flag words of the message box: buttons and icon.
#define ASK_OKCANCEL 0x0021
#define ASK_YESNOCANCEL 0x0023
#define WARN_YESNO 0x0034
#define TELL 0x0030

// One selected item: its full lower-case path, its DirEntry flags and DOS attributes.
struct Operand {
    char path[PATH_LEN];
    BYTE flags;
    BYTE attrib;
};

// The selected items of a list in a block of their own; ".." is never one of them.
struct OperandList {
    HGLOBAL hItems;
    int count;
    SelectionSummary summary;  // over the operands
};

// FALSE with nothing selected (".." alone is nothing) or after "Not enough memory!".
BOOL CollectSelection(HWND hOwner, BrowserState* b, OperandList* list);
Operand GetOperand(const OperandList* list, int index);
void FreeOperands(OperandList* list);
// "file NAME.TXT", "directory NAME" or "2 files and 1 dir" (80 bytes).
void OperandsText(const OperandList* list, LPSTR lpBuf);

// The OEM form of an ANSI path (80 bytes), as DOS calls take it.
void OemPath(LPCSTR lpAnsi, LPSTR lpOem);
// Appends a name found by DOS (OEM, upper case) to a directory as lower-case ANSI; FALSE when
// the path would not fit into 79 characters (lpPath is unchanged then).
BOOL JoinFoundName(LPSTR lpPath, LPCSTR lpOemName);
// Makes the drive's current directory the tree's parent when it lies inside the tree, so that
// the tree can be removed or moved.
void LeaveTree(LPCSTR lpTree);
// Removes a directory emptied by an operation and announces it; FALSE when DOS refuses.
BOOL RemoveEmptiedDirectory(LPCSTR lpDir);

// One change notice, and the apply-now notice that ends an operation.
void Announce(BYTE type, BYTE kind, LPCSTR lpPath1, LPCSTR lpPath2);
void EndOfChanges();

// What the dialogs of the operations answer alike: their accelerators while active, Help from
// the system menu and F1, and Cancel. TRUE when the message was one of them, the dialog
// procedure's answer in *answer.
BOOL CommonDialogMessage(HWND hDlg, HACCEL hAccel, UINT message, WPARAM wParam, BOOL* answer);

// A numbered failure of one item. With items still to do the user may go on (TRUE) or stop;
// with none left the message is only shown and FALSE returned.
BOOL ReportItemError(HWND hOwner, BOOL moreToDo, int number, ...);
