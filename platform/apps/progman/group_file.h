// Program Manager group files (.GRP) in the Windows 3.1 binary format: the "PMCC" header with
// its checksum, the item records with their icons, and the tag section after the group data
// (0x8000 start, 0x8101 application directory, 0x8102 hot key, 0x8103 minimized, 0xFFFF end).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "win16/types.h"

namespace progman {

struct GroupFileItem {
    std::string name;
    std::string command;    // the command line as the user sees it ("C:\WINDOWS\NOTEPAD.EXE")
    std::string directory;  // the working directory; empty for none
    std::string icon_path;  // where the icon came from; empty: the program itself
    WORD icon_index = 0;
    POINT position{0, 0};
    WORD hot_key = 0;
    bool minimized = false;
    // The icon as the display keeps it: 32 x 32, AND mask of 128 bytes (4 bytes a row) and a
    // colour image of 512 bytes (4 bits a pixel). Empty planes are written as a plain icon.
    std::vector<BYTE> and_plane;
    std::vector<BYTE> xor_plane;
};

struct GroupFileContents {
    std::string name;
    WORD show = 1;  // SW_SHOWNORMAL or SW_SHOWMINIMIZED
    RECT normal{0, 0, 0, 0};
    POINT icon{-1, -1};
    // Item slots in order; an empty slot is kept as nullopt.
    std::vector<std::optional<GroupFileItem>> items;
};

// The whole file. The command and working directory are stored as Program Manager 3.1 stores
// them: with a working directory, the command field holds that directory joined with the
// program's file name and a 0x8101 tag holds the program's own directory.
std::vector<BYTE> write_group_file(const GroupFileContents& group);

// Reads a file written by Program Manager 3.0 or 3.1 (no tag section in 3.0); nullopt for a
// file without the "PMCC" signature, with a bad checksum, or with offsets outside the file.
std::optional<GroupFileContents> read_group_file(const BYTE* data, std::size_t size);

// The word that makes every 16-bit word of the file add up to zero.
WORD group_file_checksum(const BYTE* data, std::size_t size);

}  // namespace progman
