// MS-DOS paths in 80-byte buffers: analysis, joining and splitting, resolution against a base
// directory, comparison, and the drive table the drive scan fills.
#pragma once

#include "strutil.h"
#include "win16/windows.h"

// AnalysePath flags.
#define PA_DRIVE 0x01   // starts with a drive letter and a colon
#define PA_ROOTED 0x02  // a backslash follows the drive, or starts the path
#define PA_INVALID 0x04
#define PA_NAME 0x08  // has at least one name component

// Drive table entries, one byte per letter A..Z, filled by the drive scan.
#define DRIVETYPE_NONE 0
#define DRIVETYPE_REMOVABLE 9
#define DRIVETYPE_FIXED 10
#define DRIVETYPE_NETWORK 11
#define DRIVETYPE_RAMDRIVE 13
#define DRIVETYPE_CDROM 14
extern thread_local BYTE DriveTable[26];

int DriveNumber(char letter);  // 1..26, 0 for anything but a letter
BOOL IsValidName(LPCSTR lpName, int cbName);
// Also removes a backslash that ends the path after a name component.
BYTE AnalysePath(LPSTR lpPath);
BOOL JoinPath(LPSTR lpDir, LPCSTR lpName);  // lpDir is an 80-byte buffer
void ParentPath(LPSTR lpPath);
LPSTR FileNameOf(LPCSTR lpPath);
LPSTR ExtensionOf(LPCSTR lpPath);
BOOL IsExecutable(LPCSTR lpPath);
// Menu icon of a file: 1 a program, 19 a document with an association, 17 any other file.
#define ICON_PROGRAMFILE 1
#define ICON_OTHERFILE 17
#define ICON_DOCUMENTFILE 19
int FileIcon(LPCSTR lpPath);
// The associations answer whether an extension (upper case) has one; until they install their
// test, no extension has.
void SetAssociationTest(BOOL (*pfnHasAssociation)(LPCSTR lpExt));
BOOL IsRemovableDrive(int drive);
BOOL IsRemovablePath(LPCSTR lpPath);

// The Windows directory in lower case, and a name joined to it.
BOOL GetWindowsDir(LPSTR lpBuf);
BOOL InWindowsDirectory(LPSTR lpBuf, LPCSTR lpName);

// ComparePaths results.
#define CP_UNRELATED 0
#define CP_EQUAL 1
#define CP_CHILD 2   // a is directly inside b
#define CP_DEEPER 3  // a is deeper inside b
int ComparePaths(LPCSTR a, LPCSTR b);
