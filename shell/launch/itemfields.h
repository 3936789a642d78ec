// The fields of program and document items that the launch engine and the associations read,
// copied out of the configuration tree.
#pragma once

#include "shell/core/strutil.h"
#include "win16/windows.h"

struct ProgramFields {
    BYTE size;           // window size code
    BYTE alwaysDefault;  // always start in the default directory
    char command[CMDLINE_LEN];
    char directory[PATH_LEN];
    char extensions[PATH_LEN];  // the own association list
};

// FALSE when the node is no program item.
BOOL ReadProgramFields(int node, ProgramFields* lpFields);
// The menu name of an item (41 bytes), empty when it has none.
void ReadItemName(int node, LPSTR lpName);
int ParentNode(int node);
