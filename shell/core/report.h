// The calls the shell's data code makes into parts that live elsewhere: numbered messages, the
// wait cursor, numbered texts and the file-change notice. Each goes through a replaceable
// procedure; the owning parts install theirs at start-up and tests install recorders.
#pragma once

#include <cstdarg>

#include "win16/windows.h"

// Message-box style flag words.
#define MSG_INFORMATION 0x0040
#define MSG_EXCLAMATION 0x0030

// FileChange kinds.
#define FC_FILE 1
#define FC_DIRECTORY 2

struct REPORTPROCS {
    int (*ShowMessage)(HWND hwndOwner, WORD wFlags, int number, va_list args);
    void (*LoadText)(int number, LPSTR lpBuf, int cbBuf);  // "|" already turned into newlines
    void (*BeginWait)(void);
    void (*EndWait)(void);
    void (*NoticeFileChange)(BYTE kind, LPCSTR lpPath);
};

// Installs the procedures; a null entry (or a null table) keeps the built-in one, which shows
// nothing, loads an empty text and announces nothing.
void SetReportProcs(const REPORTPROCS* lpProcs);

int ShowNumberedMessage(HWND hwndOwner, WORD wFlags, int number, ...);
void LoadNumberedText(int number, LPSTR lpBuf, int cbBuf);
void BeginWaitCursor(void);
void EndWaitCursor(void);
void NoticeFileChange(BYTE kind, LPCSTR lpPath);
