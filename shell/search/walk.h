// The search's walk: each chosen location's directories, with absolute paths of its own, into
// a SearchTree, every file tested against the criteria.
#pragma once

#include "shell/search/contents.h"
#include "win16/windows.h"

// What one search looks for, read from the kept criteria.
struct SearchJob {
    BYTE switches;  // CRIT_ flags of criteria.h
    char patterns[80];
    ScanText text;
    DWORD sizeFrom, sizeTo;
    DWORD dateFrom, dateTo;
    DWORD locations;  // SL_ mask
};

// How the walk reports progress and learns of Stop.
struct SearchMonitor {
    BOOL (*stop)(void* context);  // lets messages through; TRUE once Stop was pressed
    void (*showPath)(void* context, LPCSTR lpPath);
    void (*showCount)(void* context, WORD count);
    void* context;
};

struct SearchOutcome {
    WORD matched;  // files matched over all locations
    WORD skipped;  // files and directories that could not be read
    BOOL full;     // the result tree filled up: what was found is listed, more may exist
};

// Searches every location of the job (the start path first, then the drives A: to Z:) into
// *phResults, which is created when empty; FALSE when no tree could be had.
BOOL RunSearch(const SearchJob* job, HGLOBAL* phResults, LPCSTR lpStartPath,
               const SearchMonitor* monitor, SearchOutcome* outcome);
// The node of the directory path, the missing levels added from its drive root; 0 when the
// tree is full, -1 when the text is no full path of DOS names.
int InsertSearchPath(HGLOBAL hTree, LPCSTR lpPath);
