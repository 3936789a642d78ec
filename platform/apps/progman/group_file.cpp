// Writing and reading the Windows 3.1 group file format, keeping what a file read holds.
#include "apps/progman/group_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <string_view>

namespace progman {
namespace {

constexpr size_t kHeaderSize = 34;  // up to the item table
constexpr size_t kRecordSize = 24;
constexpr size_t kAndSize = 128, kXorSize = 512;  // a 32 x 32 icon of 4 bits a pixel
constexpr WORD kTagStart = 0x8000, kTagDirectory = 0x8101, kTagHotKey = 0x8102,
               kTagMinimized = 0x8103, kTagEnd = 0xFFFF, kNoItem = 0xFFFF;

// Offsets inside an item record.
constexpr size_t kRecHeaderSize = 6, kRecAndSize = 8, kRecXorSize = 10, kRecHeader = 12,
                 kRecAnd = 14, kRecXor = 16, kRecName = 18, kRecCommand = 20, kRecIconPath = 22;

class Writer {
  public:
    // The current end as a file offset; past the format's 16 bits the file is too large.
    WORD offset() {
        if (bytes_.size() > kMaxGroupFileSize) too_large_ = true;
        return WORD(bytes_.size());
    }
    bool too_large() const { return too_large_ || bytes_.size() > kMaxGroupFileSize; }
    void word(WORD w) {
        bytes_.push_back(BYTE(w));
        bytes_.push_back(BYTE(w >> 8));
    }
    void byte(BYTE b) { bytes_.push_back(b); }
    void text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
    }
    void raw(std::span<const BYTE> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void put_word(size_t at, WORD w) {
        bytes_[at] = BYTE(w);
        bytes_[at + 1] = BYTE(w >> 8);
    }
    std::vector<BYTE> take() { return std::move(bytes_); }

  private:
    std::vector<BYTE> bytes_;
    bool too_large_ = false;
};

struct StoredCommand {
    std::string command;  // the command field
    std::optional<std::string> application_directory;
    bool operator==(const StoredCommand&) const = default;
};

struct VisibleCommand {
    std::string command, directory;
    bool operator==(const VisibleCommand&) const = default;
};

// Splits "C:\WINDOWS\NOTEPAD.EXE ARGS" at the program's directory: {"C:\WINDOWS\", "NOTEPAD.EXE
// ARGS"}.
// The length of that directory; 0 for a program without one.
size_t program_directory_length(std::string_view command) {
    std::string_view program = command.substr(0, command.find(' '));
    size_t slash = program.find_last_of("\\:");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::pair<std::string, std::string> split_program_directory(const std::string& command) {
    const size_t split = program_directory_length(command);
    return {command.substr(0, split), command.substr(split)};
}

std::string program_path(const std::string& command) {
    return command.substr(0, command.find(' '));
}

StoredCommand store_command(const GroupFileItem& item) {
    if (item.directory.empty()) return {item.command, std::nullopt};
    auto [program_dir, rest] = split_program_directory(item.command);
    std::string dir = item.directory;
    if (dir.back() != '\\') dir += '\\';
    return {dir + rest, program_dir};
}

// Made from views of the stored command, so that reading a file copies each text once.
VisibleCommand visible_command(const std::string& command,
                               const std::optional<std::string>& application_directory) {
    if (!application_directory) return {command, ""};
    const std::string_view stored(command);
    const size_t split = program_directory_length(stored);
    std::string_view working_dir = stored.substr(0, split), rest = stored.substr(split);
    if (working_dir.size() > 1 && working_dir.back() == '\\' &&
        working_dir[working_dir.size() - 2] != ':')
        working_dir.remove_suffix(1);
    VisibleCommand visible;
    visible.command.reserve(application_directory->size() + rest.size());
    visible.command.append(*application_directory).append(rest);
    visible.directory.assign(working_dir);
    return visible;
}

VisibleCommand visible_command(const StoredCommand& stored) {
    return visible_command(stored.command, stored.application_directory);
}

// What the file says for an item: its stored fields while they still mean what the user sees,
// new ones otherwise.
StoredCommand command_to_write(const GroupFileItem& item) {
    StoredCommand kept{item.stored_command, item.stored_directory};
    if (visible_command(kept) == VisibleCommand{item.command, item.directory}) return kept;
    return store_command(item);
}

struct Picture {
    std::vector<BYTE> header, and_plane, xor_plane;
};

Picture picture_to_write(const GroupFileItem& item) {
    if (!item.icon_header.empty()) return {item.icon_header, item.and_plane, item.xor_plane};
    bool drawn = item.and_plane.size() == kAndSize && item.xor_plane.size() == kXorSize;
    Picture p;
    // Hot spot, width, height, bytes a row of the mask, planes and bits per pixel.
    for (WORD w : {0, 0, 32, 32, 4}) p.header.push_back(BYTE(w)), p.header.push_back(BYTE(w >> 8));
    p.header.push_back(1), p.header.push_back(4);
    p.and_plane = drawn ? item.and_plane : std::vector<BYTE>(kAndSize, 0x00);
    p.xor_plane = drawn ? item.xor_plane : std::vector<BYTE>(kXorSize, 0x77);
    return p;
}

struct ItemToWrite {
    const GroupFileItem* item;
    StoredCommand command;
    Picture picture;
};

std::vector<GroupFilePiece> item_pieces(int slot) {
    std::vector<GroupFilePiece> pieces;
    for (GroupPiece kind :
         {GroupPiece::Record, GroupPiece::ItemName, GroupPiece::Command, GroupPiece::IconPath,
          GroupPiece::IconHeader, GroupPiece::AndPlane, GroupPiece::XorPlane})
        pieces.push_back({kind, slot, {}});
    return pieces;
}

// The pieces to write in order: the file's own layout without the items that are gone, then
// what new items need; Program Manager 3.1's order for a new file.
std::vector<GroupFilePiece> layout_to_write(const GroupFileContents& group,
                                            const std::map<int, ItemToWrite>& items) {
    std::vector<GroupFilePiece> layout;
    std::set<int> laid_out;
    for (const GroupFilePiece& piece : group.shape.layout)
        if (piece.slot < 0 || items.count(piece.slot)) {
            layout.push_back(piece);
            if (piece.kind == GroupPiece::Record) laid_out.insert(piece.slot);
        }
    if (layout.empty()) {
        layout.push_back({GroupPiece::Header, -1, {}});
        layout.push_back({GroupPiece::GroupName, -1, {}});
        std::vector<GroupFilePiece> pictures;
        for (const auto& [slot, item] : items) {
            std::vector<GroupFilePiece> pieces = item_pieces(slot);
            layout.insert(layout.end(), pieces.begin(), pieces.begin() + 4);
            pictures.insert(pictures.end(), pieces.begin() + 4, pieces.end());
        }
        layout.insert(layout.end(), pictures.begin(), pictures.end());
        return layout;
    }
    for (const auto& [slot, item] : items)
        if (!laid_out.count(slot)) {
            std::vector<GroupFilePiece> pieces = item_pieces(slot);
            layout.insert(layout.end(), pieces.begin(), pieces.end());
        }
    return layout;
}

void write_header(Writer& w, const GroupFileContents& group, WORD slot_count) {
    const char signature[] = "PMCC";
    for (int i = 0; i < 4; ++i) w.byte(BYTE(signature[i]));
    w.word(0);  // checksum
    w.word(0);  // size of the group data
    w.word(group.show);
    w.word(WORD(group.normal.left)), w.word(WORD(group.normal.top));
    w.word(WORD(group.normal.right)), w.word(WORD(group.normal.bottom));
    w.word(WORD(group.icon.x)), w.word(WORD(group.icon.y));
    w.word(0);  // offset of the name
    std::vector<BYTE> format = group.shape.icon_format;
    format.resize(8, 0);
    w.raw(format);
    w.word(slot_count);
    w.zeros(2u * slot_count);
}

// Writes one piece; answers where its bytes start.
WORD write_piece(Writer& w, const GroupFileContents& group, const GroupFilePiece& piece,
                 const ItemToWrite* item, WORD slot_count) {
    if (piece.kind == GroupPiece::Header) {
        write_header(w, group, slot_count);
        return 0;
    }
    WORD at = w.offset();
    switch (piece.kind) {
        case GroupPiece::Header:
            break;
        case GroupPiece::GroupName:
            w.text(group.name);
            break;
        case GroupPiece::Record:
            w.zeros(kRecordSize);
            break;
        case GroupPiece::ItemName:
            w.text(item->item->name);
            break;
        case GroupPiece::Command:
            w.text(item->command.command);
            break;
        case GroupPiece::IconPath:
            w.text(item->item->icon_path.empty() ? program_path(item->item->command)
                                                 : item->item->icon_path);
            break;
        case GroupPiece::IconHeader:
            w.raw(item->picture.header);
            break;
        case GroupPiece::AndPlane:
            w.raw(item->picture.and_plane);
            break;
        case GroupPiece::XorPlane:
            w.raw(item->picture.xor_plane);
            break;
    }
    return at;
}

void fill_record(Writer& w, size_t record, const ItemToWrite& item,
                 const std::map<GroupPiece, WORD>& at) {
    const GroupFileItem& i = *item.item;
    w.put_word(record + 0, WORD(i.position.x));
    w.put_word(record + 2, WORD(i.position.y));
    w.put_word(record + 4, i.icon_index);
    w.put_word(record + kRecHeaderSize, WORD(item.picture.header.size()));
    w.put_word(record + kRecAndSize, WORD(item.picture.and_plane.size()));
    w.put_word(record + kRecXorSize, WORD(item.picture.xor_plane.size()));
    w.put_word(record + kRecHeader, at.at(GroupPiece::IconHeader));
    w.put_word(record + kRecAnd, at.at(GroupPiece::AndPlane));
    w.put_word(record + kRecXor, at.at(GroupPiece::XorPlane));
    w.put_word(record + kRecName, at.at(GroupPiece::ItemName));
    w.put_word(record + kRecCommand, at.at(GroupPiece::Command));
    w.put_word(record + kRecIconPath, at.at(GroupPiece::IconPath));
}

void write_tag(Writer& w, WORD id, WORD item, std::span<const BYTE> data) {
    w.word(id);
    w.word(item);
    w.word(WORD(6 + data.size()));
    w.raw(data);
}

// The data an item's own tag of this kind must carry; nullopt when it needs none.
std::optional<std::vector<BYTE>> item_tag_data(WORD id, const ItemToWrite& item) {
    const GroupFileItem& i = *item.item;
    if (id == kTagDirectory && item.command.application_directory) {
        std::vector<BYTE> text(item.command.application_directory->begin(),
                               item.command.application_directory->end());
        text.push_back(0);
        return text;
    }
    if (id == kTagHotKey && i.hot_key)
        return std::vector<BYTE>{BYTE(i.hot_key), BYTE(i.hot_key >> 8)};
    if (id == kTagMinimized && i.minimized) return std::vector<BYTE>{};
    return std::nullopt;
}

bool is_item_tag(WORD id) {
    return id == kTagDirectory || id == kTagHotKey || id == kTagMinimized;
}

// What a known tag's data says, for comparing it with what it must say now.
std::vector<BYTE> tag_meaning(WORD id, std::span<const BYTE> data) {
    if (id == kTagDirectory) {
        auto nul = std::find(data.begin(), data.end(), BYTE(0));
        std::vector<BYTE> text(data.begin(), nul);
        text.push_back(0);
        return text;
    }
    if (id == kTagHotKey)
        return {data.size() > 0 ? data[0] : BYTE(0), data.size() > 1 ? data[1] : BYTE(0)};
    return {};
}

// The tag section: the file's tags in their order with the items' own tags brought up to date,
// then the tags items newly need. A file without the section gets one only when an item needs
// a tag.
void write_tags(Writer& w, const GroupFileShape& shape, const std::map<int, ItemToWrite>& items) {
    std::set<std::pair<WORD, int>> written;
    bool needed = false;
    for (const auto& [slot, item] : items)
        for (WORD id : {kTagDirectory, kTagHotKey, kTagMinimized})
            needed = needed || item_tag_data(id, item).has_value();
    if (!shape.has_tags && !needed) {
        w.raw(shape.end);
        return;
    }
    static constexpr BYTE kStartData[] = {'P', 'M', 'C', 'C'};
    if (!shape.has_tags) write_tag(w, kTagStart, kNoItem, kStartData);
    for (const GroupFileTag& tag : shape.tags) {
        const auto stored = std::span<const BYTE>(shape.loose).subspan(tag.data_at, tag.data_size);
        auto item = items.find(tag.item);
        if (!is_item_tag(tag.id)) {
            if (tag.id == kTagStart || tag.item == kNoItem || item != items.end())
                write_tag(w, tag.id, tag.item, stored);
            continue;
        }
        if (item == items.end() || written.count({tag.id, tag.item})) continue;
        std::optional<std::vector<BYTE>> data = item_tag_data(tag.id, item->second);
        if (!data) continue;
        write_tag(w, tag.id, tag.item,
                  tag_meaning(tag.id, stored) == *data ? stored : std::span<const BYTE>(*data));
        written.insert({tag.id, tag.item});
    }
    for (const auto& [slot, item] : items)
        for (WORD id : {kTagDirectory, kTagHotKey, kTagMinimized})
            if (!written.count({id, slot}))
                if (std::optional<std::vector<BYTE>> data = item_tag_data(id, item))
                    write_tag(w, id, WORD(slot), *data);
    if (shape.has_tags)
        w.raw(shape.end);
    else
        w.word(kTagEnd), w.word(kNoItem), w.word(0);
}

struct Reader {
    const BYTE* data;
    size_t size;
    bool ok = true;

    WORD word(size_t at) {
        if (at + 2 > size) return ok = false, 0;
        return WORD(data[at] | (data[at + 1] << 8));
    }
    // The length of the text at `at`, which must end inside the file.
    size_t text_size(size_t at) {
        if (at >= size) return ok = false, 0;
        const BYTE* end = static_cast<const BYTE*>(std::memchr(data + at, 0, size - at));
        if (end == nullptr) return ok = false, 0;
        return size_t(end - (data + at));
    }
    std::string text(size_t at) {
        const size_t n = text_size(at);
        return ok ? std::string(reinterpret_cast<const char*>(data + at), n) : std::string();
    }
    void check(size_t at, size_t n) {
        if (at + n > size) ok = false;
    }
    std::vector<BYTE> bytes(size_t at, size_t n) {
        check(at, n);
        return ok ? std::vector<BYTE>(data + at, data + at + n) : std::vector<BYTE>();
    }
};

// The header's group fields and the two numbers the rest is read by; false for a file that is
// no group file.
bool read_header(Reader& r, GroupFileContents& g, size_t* group_size, WORD* slot_count) {
    if (r.data == nullptr || r.size < kHeaderSize || std::memcmp(r.data, "PMCC", 4) != 0)
        return false;
    if (group_file_checksum(r.data, r.size) != 0) return false;
    *group_size = r.word(6);
    if (*group_size > r.size) return false;
    g.show = r.word(8);
    g.normal = RECT{short(r.word(10)), short(r.word(12)), short(r.word(14)), short(r.word(16))};
    g.icon = POINT{short(r.word(18)), short(r.word(20))};
    g.name = r.text(r.word(22));
    *slot_count = r.word(32);
    return r.ok;
}

// Where one item record's pieces are and how long they are (texts without their end), each
// checked to lie inside the file.
struct RecordAt {
    size_t record, name, command, icon_path, header, and_plane, xor_plane;
    size_t name_size, command_size, icon_path_size, header_size, and_size, xor_size;
};

// False for an empty slot; a piece outside the file clears r.ok.
bool record_at(Reader& r, WORD slot, RecordAt* at) {
    at->record = r.word(kHeaderSize + 2u * slot);
    if (at->record == 0) return false;
    const size_t record = at->record;
    at->name = r.word(record + kRecName), at->command = r.word(record + kRecCommand);
    at->icon_path = r.word(record + kRecIconPath), at->header = r.word(record + kRecHeader);
    at->and_plane = r.word(record + kRecAnd), at->xor_plane = r.word(record + kRecXor);
    at->header_size = r.word(record + kRecHeaderSize), at->and_size = r.word(record + kRecAndSize);
    at->xor_size = r.word(record + kRecXorSize);
    at->name_size = r.text_size(at->name);
    at->command_size = r.text_size(at->command);
    at->icon_path_size = r.text_size(at->icon_path);
    r.check(at->header, at->header_size);
    r.check(at->and_plane, at->and_size);
    r.check(at->xor_plane, at->xor_size);
    return true;
}

bool has_tag_section(Reader& r, size_t group_size) {
    return group_size + 6 <= r.size && r.word(group_size) == kTagStart;
}

// Calls visit(id, item, at, length) for each tag from `at` up to the end tag or a tag that would
// reach past the file, and answers where it stopped; a tag too short for its own header
// clears r.ok.
template <class Visit>
size_t walk_tags(Reader& r, size_t at, Visit&& visit) {
    while (at + 6 <= r.size) {
        WORD id = r.word(at), index = r.word(at + 2), length = r.word(at + 4);
        if (id == kTagEnd || at + length > r.size) break;
        if (length < 6) {
            r.ok = false;
            break;
        }
        visit(id, index, at, length);
        at += length;
    }
    return at;
}

struct PieceAt {
    size_t offset, length;
    GroupFilePiece piece;
};

// The file's pieces in file order, each with the bytes after it that nothing points to; empty
// when pieces overlap or share bytes, which only a rewrite in the usual order can represent.
std::vector<GroupFilePiece> read_layout(Reader& r, const std::vector<PieceAt>& pieces,
                                        size_t group_size, std::vector<BYTE>& loose) {
    // Sorted by offset, pieces at one offset in the order they came: by (offset, index), one
    // word each (offsets are 16-bit), which sorts much faster than pairs.
    thread_local std::vector<std::uint64_t> order;
    order.resize(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        order[i] = std::uint64_t(pieces[i].offset) << 32 | std::uint64_t(i);
    std::sort(order.begin(), order.end());
    std::vector<GroupFilePiece> layout;
    layout.reserve(pieces.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const PieceAt& piece = pieces[size_t(order[k] & 0xFFFFFFFFu)];
        size_t end = piece.offset + piece.length;
        size_t next = k + 1 < order.size() ? size_t(order[k + 1] >> 32) : group_size;
        if (next < end) {
            loose.clear();
            return {};
        }
        layout.push_back(piece.piece);
        if (next > end) {  // next lies inside the group data, which lies inside the file
            layout.back().rest_at = std::uint32_t(loose.size());
            layout.back().rest_size = std::uint32_t(next - end);
            loose.insert(loose.end(), r.data + end, r.data + next);
        }
    }
    return layout;
}

void read_tags(Reader& r, size_t group_size, GroupFileContents& g) {
    GroupFileShape& shape = g.shape;
    if (!has_tag_section(r, group_size)) {
        shape.end = r.bytes(group_size, r.size - group_size);
        return;
    }
    shape.has_tags = true;
    // The items are in slot order: a slot's item is found by halving.
    auto item_in_slot = [&](WORD slot) -> GroupFileItem* {
        auto item =
            std::lower_bound(g.items.begin(), g.items.end(), int(slot),
                             [](const GroupFileItem& i, int wanted) { return i.slot < wanted; });
        return item != g.items.end() && item->slot == int(slot) ? &*item : nullptr;
    };
    const size_t end = walk_tags(r, group_size, [&](WORD id, WORD index, size_t at, WORD length) {
        GroupFileTag tag{id, index, std::uint32_t(shape.loose.size()), length - 6u};
        shape.loose.insert(shape.loose.end(), r.data + at + 6, r.data + at + length);
        if (GroupFileItem* item = item_in_slot(index)) {
            if (id == kTagDirectory) item->stored_directory = r.text(at + 6);
            if (id == kTagHotKey) item->hot_key = r.word(at + 6);
            if (id == kTagMinimized) item->minimized = true;
        }
        shape.tags.push_back(tag);
    });
    if (r.ok) shape.end = r.bytes(end, r.size - end);
}

}  // namespace

void assign_slots(std::vector<GroupFileItem>& items, WORD* slot_count) {
    std::set<int> taken;
    for (const GroupFileItem& item : items)
        if (item.slot >= 0) taken.insert(item.slot);
    int next = 0;
    for (GroupFileItem& item : items) {
        if (item.slot >= 0) continue;
        while (taken.count(next)) next++;
        item.slot = next;
        taken.insert(next);
    }
    for (int slot : taken)
        if (slot >= int(*slot_count)) *slot_count = WORD(slot + 1);
}

// The sum of the little-endian words, a last odd byte alone. A little-endian host reads the
// words as they lie, a loop the compiler vectorises (every group file is summed at start).
WORD group_file_checksum(const BYTE* data, std::size_t size) {
    WORD sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        WORD word;
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&word, data + i, 2);
        else
            word = WORD(data[i] | (data[i + 1] << 8));
        sum = WORD(sum + word);
    }
    if (size % 2) sum = WORD(sum + data[size - 1]);
    return WORD(-sum);
}

std::optional<std::vector<BYTE>> write_group_file(const GroupFileContents& original) {
    GroupFileContents group = original;
    WORD slot_count = group.shape.slot_count;
    assign_slots(group.items, &slot_count);
    std::map<int, ItemToWrite> items;
    for (const GroupFileItem& item : group.items)
        items[item.slot] = ItemToWrite{&item, command_to_write(item), picture_to_write(item)};

    Writer w;
    std::map<int, std::map<GroupPiece, WORD>> at;
    WORD name_at = 0;
    for (const GroupFilePiece& piece : layout_to_write(group, items)) {
        const ItemToWrite* item = piece.slot >= 0 ? &items.at(piece.slot) : nullptr;
        WORD start = write_piece(w, group, piece, item, slot_count);
        if (piece.kind == GroupPiece::GroupName) name_at = start;
        if (item) at[piece.slot][piece.kind] = start;
        w.raw(std::span<const BYTE>(group.shape.loose).subspan(piece.rest_at, piece.rest_size));
    }
    WORD group_size = w.offset();
    w.put_word(6, group_size);
    w.put_word(22, name_at);
    for (const auto& [slot, item] : items) {
        size_t record = at[slot][GroupPiece::Record];
        w.put_word(kHeaderSize + 2u * size_t(slot), WORD(record));
        fill_record(w, record, item, at[slot]);
    }
    write_tags(w, group.shape, items);
    if (w.too_large()) return std::nullopt;

    std::vector<BYTE> bytes = w.take();
    WORD sum = group_file_checksum(bytes.data(), bytes.size());
    bytes[4] = BYTE(sum), bytes[5] = BYTE(sum >> 8);
    return bytes;
}

std::optional<GroupFileContents> read_group_file(const BYTE* data, std::size_t size) {
    Reader r{data, size};
    GroupFileContents g;
    size_t group_size;
    if (!read_header(r, g, &group_size, &g.shape.slot_count)) return std::nullopt;
    g.shape.icon_format = r.bytes(24, 8);

    // Scratch kept for the next file: a session reads every group file at start.
    thread_local std::vector<PieceAt> pieces;
    pieces.clear();
    pieces.reserve(2 + 7u * g.shape.slot_count);
    g.items.reserve(g.shape.slot_count);
    pieces.push_back({0, kHeaderSize + 2u * g.shape.slot_count, {GroupPiece::Header, -1, {}}});
    pieces.push_back({r.word(22), g.name.size() + 1, {GroupPiece::GroupName, -1, {}}});
    RecordAt at;
    for (WORD slot = 0; slot < g.shape.slot_count && r.ok; ++slot) {
        if (!record_at(r, slot, &at) || !r.ok) continue;
        GroupFileItem& item = g.items.emplace_back();
        item.slot = slot;
        item.position = POINT{short(r.word(at.record)), short(r.word(at.record + 2))};
        item.icon_index = r.word(at.record + 4);
        const char* text = reinterpret_cast<const char*>(data);
        item.name.assign(text + at.name, at.name_size);
        item.stored_command.assign(text + at.command, at.command_size);
        item.icon_path.assign(text + at.icon_path, at.icon_path_size);
        item.icon_header.assign(data + at.header, data + at.header + at.header_size);
        item.and_plane.assign(data + at.and_plane, data + at.and_plane + at.and_size);
        item.xor_plane.assign(data + at.xor_plane, data + at.xor_plane + at.xor_size);
        const std::array<PieceAt, 7> own{{
            {at.record, kRecordSize, {GroupPiece::Record, slot, {}}},
            {at.name, at.name_size + 1, {GroupPiece::ItemName, slot, {}}},
            {at.command, at.command_size + 1, {GroupPiece::Command, slot, {}}},
            {at.icon_path, at.icon_path_size + 1, {GroupPiece::IconPath, slot, {}}},
            {at.header, at.header_size, {GroupPiece::IconHeader, slot, {}}},
            {at.and_plane, at.and_size, {GroupPiece::AndPlane, slot, {}}},
            {at.xor_plane, at.xor_size, {GroupPiece::XorPlane, slot, {}}},
        }};
        pieces.insert(pieces.end(), own.begin(), own.end());
    }
    if (!r.ok) return std::nullopt;
    g.shape.layout = read_layout(r, pieces, group_size, g.shape.loose);

    read_tags(r, group_size, g);
    if (!r.ok) return std::nullopt;
    for (GroupFileItem& item : g.items) {
        VisibleCommand visible = visible_command(item.stored_command, item.stored_directory);
        item.command = std::move(visible.command);
        item.directory = std::move(visible.directory);
    }
    return g;
}

std::optional<GroupFileContents> read_group_window(const BYTE* data, std::size_t size) {
    Reader r{data, size};
    GroupFileContents g;
    size_t group_size;
    WORD slot_count;
    if (!read_header(r, g, &group_size, &slot_count)) return std::nullopt;
    RecordAt at;
    for (WORD slot = 0; slot < slot_count && r.ok; ++slot) record_at(r, slot, &at);
    // The data of an item's own tag is read as read_tags reads it.
    auto item_tag = [&](WORD id, WORD index, size_t tag, WORD) {
        if (index >= slot_count || r.word(kHeaderSize + 2u * index) == 0) return;
        if (id == kTagDirectory) r.text_size(tag + 6);
        if (id == kTagHotKey) r.word(tag + 6);
    };
    if (r.ok && has_tag_section(r, group_size)) walk_tags(r, group_size, item_tag);
    if (!r.ok) return std::nullopt;
    return g;
}

}  // namespace progman
