// The utilities that reach MS-DOS: current and changed directories, path checks and resolution,
// the start directory of a command, creating directory paths, and reading whole files.
#pragma once

#include "pathutil.h"
#include "win16/windows.h"

// The running program's instance, set at start-up; InProgramDirectory reads it.
extern thread_local HINSTANCE hInstProgram;

// "c:\dir" in lower case ANSI for a drive (1 = A:, 0 = the current drive); FALSE when DOS fails
// or the text would need 80 characters or more.
BOOL CurrentDirectory(int drive, LPSTR lpBuf);
BOOL ChangeDirectory(LPCSTR lpPath);
BOOL FindFile(LPCSTR lpPath, unsigned attrib, struct find_t* lpFound);
BOOL InProgramDirectory(LPSTR lpBuf, LPCSTR lpName);

// CheckPath results.
#define CHK_NONE 0
#define CHK_FILE 1
#define CHK_DIRECTORY 2  // a directory or a drive root
int CheckPath(LPCSTR lpPath);

// ResolvePath results.
#define RP_INVALID 0
#define RP_DONE 1
#define RP_DRIVEONLY 2  // the path was a drive letter and a colon; the base is unchanged
// Makes lpBase (80 bytes) the full path of lpPath taken relative to it.
int ResolvePath(LPSTR lpBase, LPCSTR lpPath);
// Turns a directory that may be relative or empty into an absolute one: relative to the
// program's directory of the command line, else to the Windows directory.
void StartDirectory(LPSTR lpDir, LPCSTR lpCmdLine);
// Creates every missing directory of the path and announces each one.
BOOL MakeDirectories(LPCSTR lpPath);

// A whole file of at most 65,535 bytes in a new moveable block; the DOS date and time when
// asked for. None on any failure.
HGLOBAL ReadWholeFile(LPCSTR lpPath, WORD* lpSize, DWORD* lpDateTime);
// A block of exactly cb bytes read from an open file, none unless all of them came.
HGLOBAL ReadOpenFile(HFILE hf, WORD cb);
