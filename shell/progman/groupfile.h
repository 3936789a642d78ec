// A Program Manager group file as the import reads it: checked whole before anything is taken
// from it, so that no offset, count, text or tag of a damaged file leads outside it.
#pragma once

#include "win16/windows.h"

// Tags of the extension section of Windows 3.1 group files.
#define GRPTAG_FIRST 0x8000
#define GRPTAG_APPDIR 0x8101
#define GRPTAG_MINIMIZED 0x8103
#define GRPTAG_END 0xFFFF

struct GroupFile {
    const BYTE* data;
    WORD size;
    WORD slots;      // item slots in the item table
    WORD tagsStart;  // offset of the tagged section, valid when `tagged`
    BYTE tagged;
};

// Checks every offset, count, text and tag of the image; FALSE for a damaged file.
BOOL OpenGroupFile(GroupFile* gf, const BYTE* data, WORD size);
// The group's name, at most 40 characters.
void GroupName(const GroupFile* gf, LPSTR lpName /* 41 */);
// FALSE for an empty slot; else the item's name (40) and command line (79).
BOOL GroupItem(const GroupFile* gf, WORD slot, LPSTR lpName /* 41 */, LPSTR lpCommand /* 80 */);
// Visits the tags of one item in file order; the visitor gets the tag and its data.
void ForEachItemTag(const GroupFile* gf, WORD slot,
                    void (*visit)(WORD tag, const BYTE* lpData, WORD cbData, void* context),
                    void* context);
