// Program Manager group files (.GRP) in the Windows 3.1 binary format: the "PMCC" header with
// its checksum, the item records with their icons, and the tag section after the group data
// (0x8000 start, 0x8101 application directory, 0x8102 hot key, 0x8103 minimized, 0xFFFF end).
// A file read and written back keeps its layout, the fields this program does not use and
// every tag it does not know, so a genuine Windows 3.0 or 3.1 file survives a change.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // The picture as the file keeps it: the shape header (hot spot, width, height, bytes a row,
    // planes, bits per pixel), the AND mask and the colour image. Without a header the planes
    // are a 32 x 32 icon of 4 bits a pixel; empty planes are written as a plain icon.
    std::vector<BYTE> icon_header;
    std::vector<BYTE> and_plane;
    std::vector<BYTE> xor_plane;
    int slot = -1;  // its entry in the file's item table; -1 until it is first written
    // The command field and 0x8101 text as read: written back while command and directory
    // still say what they said.
    std::string stored_command;
    std::optional<std::string> stored_directory;
};

// The parts of the group data a file is made of, in the order the file has them.
enum class GroupPiece : BYTE {
    Header,  // the header and the item table
    GroupName,
    Record,
    ItemName,
    Command,
    IconPath,
    IconHeader,
    AndPlane,
    XorPlane
};

struct GroupFilePiece {
    GroupPiece kind;
    int slot;  // the item's slot; -1 for the header and the group name
    // The bytes after the piece that nothing points to, kept as they were: where they are in
    // the shape's loose bytes, and how many.
    std::uint32_t rest_at = 0, rest_size = 0;
};

struct GroupFileTag {
    WORD id;
    WORD item;
    std::uint32_t data_at = 0, data_size = 0;  // its data in the shape's loose bytes
};

// What a file holds beyond the window and the items: kept so that writing it back changes
// only what was changed.
struct GroupFileShape {
    WORD slot_count = 0;
    // Header bytes 24..31: icon width and height, icon format, reserved.
    std::vector<BYTE> icon_format{32, 0, 32, 0, 1, 4, 0, 0};
    std::vector<GroupFilePiece> layout;  // empty: the order Program Manager 3.1 writes
    std::vector<BYTE> loose;             // the pieces' rest bytes and the tags' data
    bool has_tags = false;
    std::vector<GroupFileTag> tags;  // in file order, from the start tag, without the end tag
    std::vector<BYTE> end;           // the end tag and whatever follows it
};

struct GroupFileContents {
    std::string name;
    WORD show = 1;  // SW_SHOWNORMAL or SW_SHOWMINIMIZED
    RECT normal{0, 0, 0, 0};
    POINT icon{-1, -1};
    std::vector<GroupFileItem> items;  // in slot order when read
    GroupFileShape shape;
};

// The largest file the format allows: its offsets and sizes are 16-bit, and readers take a
// group file whole into one block of at most this size.
constexpr std::size_t kMaxGroupFileSize = 0xFFFF;

// Gives every item without a slot the first free one, growing the item table as needed.
void assign_slots(std::vector<GroupFileItem>& items, WORD* slot_count);

// The whole file; nullopt when it would be larger than kMaxGroupFileSize (nothing is cut
// short). Items without a slot are placed as assign_slots places them. The command and
// working directory are stored as Program Manager 3.1 stores them: with a working directory,
// the command field holds that directory joined with the program's file name and a 0x8101 tag
// holds the program's own directory.
std::optional<std::vector<BYTE>> write_group_file(const GroupFileContents& group);

// Reads a file written by Program Manager 3.0 or 3.1 (no tag section in 3.0); nullopt for a
// file without the "PMCC" signature, with a bad checksum, or with offsets outside the file.
std::optional<GroupFileContents> read_group_file(const BYTE* data, std::size_t size);

// The group's name and window places, with no items and no shape, after the checks that
// read_group_file makes: nullopt wherever it answers nullopt. Cheap: nothing of the items is
// copied, for a group whose items are read only when first wanted.
std::optional<GroupFileContents> read_group_window(const BYTE* data, std::size_t size);

// The word that makes every 16-bit word of the file add up to zero.
WORD group_file_checksum(const BYTE* data, std::size_t size);

}  // namespace progman
