// The records the attribute dialogs build: the fields as read from a dialog, checked in their
// order, turned into a new MenuItem of the kind.
#pragma once

#include "shell/core/strutil.h"
#include "shell/menu/menuitem.h"

// The numbered messages that refuse a dialog's fields.
#define MSG_BADDIRECTORY 75
#define MSG_BADPATH 76
#define MSG_BADCOMMAND 77
#define MSG_NONAME 89

// One dialog's fields, as typed; a kind uses the ones it has.
struct AttrFields {
    char name[NAME_LEN];
    char text[CMDLINE_LEN];  // command line, document path or directory path
    char extra[PATH_LEN];    // program: default directory; directory: file filter
    DWORD hotKey;
    BYTE size;  // window size code
    BYTE flag;  // always start in the default directory, subdirectories, start-up project
};

// Checks the fields of an item of the kind in their order. Answers the number of the message
// that refuses them, or 0 with the new record in *lpOut (none when memory is short). The
// program's association list and document filter and every kind's flags byte come from the
// record handed in.
int BuildItemRecord(BYTE kind, const AttrFields* lpFields, const BYTE* lpHandedIn,
                    LPITEMCOPY* lpOut);
