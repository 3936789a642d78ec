// DOS file services as Windows programs reach them: the C run time's find first/next, drives,
// directories, free space, attributes and times; KERNEL's file handles, OpenFile and drive types.
// Paths and names at this layer are OEM text (code page 437); names come back in upper case.
#pragma once

#include "win16/types.h"

// ---- DOS error codes, as the services return them and as OFSTRUCT.nErrCode holds them ----
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_ACCESS 12
#define ERROR_INVALID_DATA 13
#define ERROR_INVALID_DRIVE 15
#define ERROR_CURRENT_DIRECTORY 16
#define ERROR_NOT_SAME_DEVICE 17
#define ERROR_NO_MORE_FILES 18
#define ERROR_WRITE_PROTECT 19
#define ERROR_NOT_READY 21
#define ERROR_WRITE_FAULT 29
#define ERROR_READ_FAULT 30
#define ERROR_GEN_FAILURE 31
#define ERROR_SHARING_VIOLATION 32
#define ERROR_HANDLE_DISK_FULL 39
#define ERROR_FILE_EXISTS 80

// The DOS error of the last failed C run-time call (its errno is set as well).
extern int _doserrno;

// ---- Find first / next ----
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// The disk transfer area of a search: `reserved` carries the search state between calls.
struct find_t {
    char reserved[21];
    char attrib;
    WORD wr_time;
    WORD wr_date;
    DWORD size;
    char name[13];
};

// Starts a search for `path` (wildcards * and ? in the last component). Entries match when
// their attributes hold no hidden, system or directory bit that `attrib` lacks; _A_VOLID
// finds the volume label instead. Answers 0 or a DOS error: 18 when nothing (more) matches,
// 3 for a missing directory, 15 for no such drive, 21 for a drive that cannot be read.
unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* buffer);
// The next entry of the search in `buffer`; 18 when there is none.
unsigned _dos_findnext(struct find_t* buffer);

// ---- Drives, directories and free space ----
// Function 36h: counts fit 16 bits; drives above 2 GB report 2 GB at most.
struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};

// `drive` 0 is the current drive, 1 is A:. Answers 0 or a DOS error (15).
unsigned _dos_getdiskfree(unsigned drive, struct diskfree_t* diskspace);
// The current drive, 1 is A:.
void _dos_getdrive(unsigned* drive);
// Makes `drive` (1 is A:) current when it exists; *numdrives is the LASTDRIVE count (26).
void _dos_setdrive(unsigned drive, unsigned* numdrives);
// The current drive, 1 is A:.
int _getdrive(void);
// Makes `drive` (1 is A:) current: 0, or -1 when there is no such drive.
int _chdrive(int drive);

// The current directory of the current drive ("C:\WINDOWS"), or NULL when it does not fit.
// A NULL buffer is not supported (the host's heap is not the task's).
char* _getcwd(char* buffer, int maxlen);
// The current directory of `drive` (0 current, 1 A:), or NULL.
char* _getdcwd(int drive, char* buffer, int maxlen);
// Changes the current directory of the drive the path names (not the current drive): 0 or -1.
int _chdir(const char* dirname);
int _mkdir(const char* dirname);
int _rmdir(const char* dirname);
// The run time's remove/unlink and rename. They carry a leading underscore because the host
// C library owns the plain names. 0, or -1 with _doserrno set.
int _unlink(const char* filename);
int _remove(const char* filename);
int _rename(const char* oldname, const char* newname);

// ---- Attributes and times (packed DOS date and time in the session's local time) ----
unsigned _dos_getfileattr(const char* pathname, unsigned* attrib);
unsigned _dos_setfileattr(const char* pathname, unsigned attrib);
unsigned _dos_getftime(int handle, unsigned* date, unsigned* time);
unsigned _dos_setftime(int handle, unsigned date, unsigned time);

// ---- KERNEL file handles ----
using HFILE = int;
#define HFILE_ERROR ((HFILE)-1)

#define READ 0
#define WRITE 1
#define READ_WRITE 2

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define OFS_MAXPATHNAME 128
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
using LPOFSTRUCT = OFSTRUCT*;

// _lopen's `readWrite` is READ, WRITE or READ_WRITE with an OF_SHARE_ mode; _lcreat's
// `attribute` is 0 normal, 1 read-only, 2 hidden, 3 system. Both answer HFILE_ERROR on failure.
HFILE _lopen(LPCSTR lpszFileName, int fnOpenMode);
HFILE _lcreat(LPCSTR lpszFileName, int fnAttribute);
// Bytes read or written, or (UINT)HFILE_ERROR. A write of 0 bytes truncates at the pointer.
// The counts are 16 bits, as in Windows 3.1: at most 65,534 bytes a call (a count of 0xFFFF is
// refused, since the answer could not be told from HFILE_ERROR); a larger count passed as an int
// is cut to its low 16 bits by the conversion. Larger blocks go through _hread and _hwrite.
UINT _lread(HFILE hf, void* hpvBuffer, UINT cbBuffer);
UINT _lwrite(HFILE hf, const void* hpvBuffer, UINT cbBuffer);
// The same with 32-bit counts: bytes read or written, or HFILE_ERROR.
long _hread(HFILE hf, void* hpvBuffer, long cbBuffer);
long _hwrite(HFILE hf, const void* hpvBuffer, long cbBuffer);
// fnOrigin 0 start, 1 current, 2 end; the new position or HFILE_ERROR.
LONG _llseek(HFILE hf, LONG lOffset, int nOrigin);
// 0, or HFILE_ERROR for a handle that is not open.
HFILE _lclose(HFILE hf);

// ---- Replacing a file whole (the session's own extension, not a Windows function) ----
// A save that replaces a file leaves the old or the new contents after any failure or crash,
// never a torn or empty file. OpenReplacement answers a handle for writing (with _lwrite or
// _hwrite) a new file under a name DOS listings never show; the target keeps its old contents
// meanwhile. CommitReplacement flushes the new file to the disk, closes it and puts it in the
// target's place, keeping the target's attributes; FALSE, with nothing changed, when any step
// fails. AbandonReplacement (and _lclose on such a handle) closes and removes the new file. A
// short _lwrite (a full drive) is the writer's signal to abandon.
HFILE OpenReplacement(LPCSTR lpszPath);
BOOL CommitReplacement(HFILE hf);
void AbandonReplacement(HFILE hf);

// Opens, creates, tests, deletes or parses a file as KERNEL's OpenFile does, filling `lpofs`
// with the full path (upper case) and the DOS error. A name without a path is looked for in the
// current directory, then the Windows and the system directory. OF_PROMPT is ignored.
HFILE OpenFile(LPCSTR lpszFileName, OFSTRUCT* lpOpenBuff, UINT fuMode);

// ---- Drive types and temporary files ----
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4

// `nDrive` 0 is A:. 0 for no drive; CD-ROM drives answer DRIVE_REMOTE, RAM drives DRIVE_FIXED.
UINT GetDriveType(int nDrive);
// The CD-ROM extension's drive check: TRUE when drive `nDrive` (0 is A:) is a CD-ROM drive.
BOOL IsCDRomDrive(int nDrive);

#define TF_FORCEDRIVE 0x80
// The drive for temporary files: the letter of the first fixed drive (or of the current drive).
BYTE GetTempDrive(char chDriveLetter);
// Makes "X:\~PPPNNNN.TMP" in the root of the temporary drive (TF_FORCEDRIVE: of
// cDriveLetter's drive). uUnique 0 finds a free number and creates the file; otherwise that
// number is used and no file is made. Answers the number used.
int GetTempFileName(BYTE bDriveLetter, LPCSTR lpszPrefixString, UINT uUnique,
                    LPSTR lpszTempFileName);

// ---- Critical errors ----
#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
// The session never shows critical-error boxes; the mode is kept and answered.
UINT SetErrorMode(UINT fuErrorMode);

// ---- The DOS clock (the C run time's date and time of day) ----
// They follow the session clock in the session's local time, the time file dates are kept in.

struct dosdate_t {
    unsigned char day;        // 1-31
    unsigned char month;      // 1-12
    unsigned int year;        // 1980-2107
    unsigned char dayofweek;  // 0 Sunday .. 6 Saturday
};

struct dostime_t {
    unsigned char hour;     // 0-23
    unsigned char minute;   // 0-59
    unsigned char second;   // 0-59
    unsigned char hsecond;  // hundredths, 0-99
};

void _dos_getdate(struct dosdate_t* date);
void _dos_gettime(struct dostime_t* time);
// Set the session's date (keeping the time of day) or time of day (keeping the date). 0, or
// ERROR_INVALID_DATA (errno EINVAL) for a date outside 1980-2107 or one the month lacks, or a
// time out of range; dayofweek is ignored.
unsigned _dos_setdate(struct dosdate_t* date);
unsigned _dos_settime(struct dostime_t* time);
