// Searching a file's contents for a text through a 1024-byte window that moves by 512 bytes,
// so that a text spanning two reads is still found; files may hold NULs.
#pragma once

#include "win16/windows.h"

#define CS_NOTFOUND 0
#define CS_FOUND 1
#define CS_UNREADABLE 2
#define CS_STOPPED 3

#define SCAN_WINDOW 1024
#define SCAN_STEP 512

// The text as the scan compares it: lower-cased unless the comparison heeds case.
struct ScanText {
    char text[40];
    int length;
    BOOL matchCase;
};
void PrepareScanText(ScanText* st, LPCSTR lpText, BOOL matchCase);

// Searches the file (an OEM path); `stop` is asked before every read and lets messages through.
int ScanContents(LPCSTR lpOemPath, const ScanText* st, BOOL (*stop)(void* context), void* context);
