// Writing and reading the Windows 3.1 group file format.
#include "apps/progman/group_file.h"

#include <cstring>

namespace progman {
namespace {

constexpr size_t kHeaderSize = 34;  // up to the item table
constexpr size_t kItemSize = 24;
constexpr size_t kAndSize = 128, kXorSize = 512;
constexpr WORD kTagStart = 0x8000, kTagDirectory = 0x8101, kTagHotKey = 0x8102,
               kTagMinimized = 0x8103, kTagEnd = 0xFFFF;

class Writer {
  public:
    size_t size() const { return bytes_.size(); }
    void word(WORD w) {
        bytes_.push_back(BYTE(w));
        bytes_.push_back(BYTE(w >> 8));
    }
    void byte(BYTE b) { bytes_.push_back(b); }
    void text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        bytes_.push_back(0);
    }
    void raw(const std::vector<BYTE>& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void align() {
        if (bytes_.size() & 1) bytes_.push_back(0);
    }
    void put_word(size_t at, WORD w) {
        bytes_[at] = BYTE(w);
        bytes_[at + 1] = BYTE(w >> 8);
    }
    std::vector<BYTE> take() { return std::move(bytes_); }

  private:
    std::vector<BYTE> bytes_;
};

struct StoredCommand {
    std::string command;  // the command field
    std::optional<std::string> application_directory;
};

// Splits "C:\WINDOWS\NOTEPAD.EXE ARGS" at the program's directory: {"C:\WINDOWS\", "NOTEPAD.EXE
// ARGS"}.
std::pair<std::string, std::string> split_program_directory(const std::string& command) {
    size_t blank = command.find(' ');
    std::string program = command.substr(0, blank);
    size_t slash = program.find_last_of("\\:");
    if (slash == std::string::npos) return {"", command};
    return {command.substr(0, slash + 1), command.substr(slash + 1)};
}

std::string program_path(const std::string& command) {
    return command.substr(0, command.find(' '));
}

StoredCommand stored_command(const GroupFileItem& item) {
    if (item.directory.empty()) return {item.command, std::nullopt};
    auto [program_dir, rest] = split_program_directory(item.command);
    std::string dir = item.directory;
    if (dir.back() != '\\') dir += '\\';
    return {dir + rest, program_dir};
}

std::vector<BYTE> plain_plane(size_t size, BYTE fill) {
    return std::vector<BYTE>(size, fill);
}

void write_item(Writer& w, const GroupFileItem& item, size_t record) {
    StoredCommand stored = stored_command(item);
    const std::vector<BYTE> and_plane =
        item.and_plane.size() == kAndSize ? item.and_plane : plain_plane(kAndSize, 0x00);
    const std::vector<BYTE> xor_plane =
        item.xor_plane.size() == kXorSize ? item.xor_plane : plain_plane(kXorSize, 0x77);
    w.put_word(record + 0, WORD(item.position.x));
    w.put_word(record + 2, WORD(item.position.y));
    w.put_word(record + 4, item.icon_index);
    w.put_word(record + 6, WORD(40 + 16 * 4 + kXorSize + kAndSize));  // the icon resource
    w.put_word(record + 8, WORD(kAndSize));
    w.put_word(record + 10, WORD(kXorSize));
    w.put_word(record + 18, WORD(w.size()));
    w.text(item.name);
    w.put_word(record + 20, WORD(w.size()));
    w.text(stored.command);
    w.put_word(record + 22, WORD(w.size()));
    w.text(item.icon_path.empty() ? program_path(item.command) : item.icon_path);
    w.align();
    w.put_word(record + 12, WORD(w.size()));
    w.word(0), w.word(0), w.word(32), w.word(32), w.word(4);  // hot spot, size, AND row bytes
    w.byte(1), w.byte(4);                                     // planes, bits per pixel
    w.put_word(record + 14, WORD(w.size()));
    w.raw(and_plane);
    w.put_word(record + 16, WORD(w.size()));
    w.raw(xor_plane);
}

void write_tag(Writer& w, WORD id, WORD item, const std::vector<BYTE>& data) {
    w.word(id);
    w.word(item);
    w.word(WORD(6 + data.size()));
    w.raw(data);
}

struct Reader {
    const BYTE* data;
    size_t size;
    bool ok = true;

    WORD word(size_t at) {
        if (at + 2 > size) return ok = false, 0;
        return WORD(data[at] | (data[at + 1] << 8));
    }
    std::string text(size_t at) {
        if (at >= size) return ok = false, std::string();
        const BYTE* end = static_cast<const BYTE*>(std::memchr(data + at, 0, size - at));
        if (end == nullptr) return ok = false, std::string();
        return std::string(reinterpret_cast<const char*>(data + at), size_t(end - (data + at)));
    }
    std::vector<BYTE> bytes(size_t at, size_t n) {
        if (at + n > size) return ok = false, std::vector<BYTE>();
        return std::vector<BYTE>(data + at, data + at + n);
    }
};

}  // namespace

WORD group_file_checksum(const BYTE* data, std::size_t size) {
    WORD sum = 0;
    for (size_t i = 0; i < size; i += 2)
        sum = WORD(sum + (data[i] | (i + 1 < size ? data[i + 1] << 8 : 0)));
    return WORD(-sum);
}

std::vector<BYTE> write_group_file(const GroupFileContents& group) {
    Writer w;
    const char signature[] = "PMCC";
    for (int i = 0; i < 4; ++i) w.byte(BYTE(signature[i]));
    w.word(0);  // checksum
    w.word(0);  // size of the group data
    w.word(group.show);
    w.word(WORD(group.normal.left)), w.word(WORD(group.normal.top));
    w.word(WORD(group.normal.right)), w.word(WORD(group.normal.bottom));
    w.word(WORD(group.icon.x)), w.word(WORD(group.icon.y));
    w.word(0);               // offset of the name
    w.word(96), w.word(96);  // logical pixels per inch
    w.byte(4), w.byte(1);    // bits per pixel, planes of the icons
    w.word(0);
    w.word(WORD(group.items.size()));
    for (size_t i = 0; i < group.items.size(); ++i) w.word(0);
    w.put_word(22, WORD(w.size()));
    w.text(group.name);

    for (size_t i = 0; i < group.items.size(); ++i) {
        if (!group.items[i]) continue;
        w.align();
        size_t record = w.size();
        w.put_word(kHeaderSize + 2 * i, WORD(record));
        for (size_t b = 0; b < kItemSize; ++b) w.byte(0);
        write_item(w, *group.items[i], record);
    }
    w.align();
    w.put_word(6, WORD(w.size()));

    write_tag(w, kTagStart, 0xFFFF, {'P', 'M', 'C', 'C'});
    for (size_t i = 0; i < group.items.size(); ++i) {
        if (!group.items[i]) continue;
        const GroupFileItem& item = *group.items[i];
        if (std::optional<std::string> dir = stored_command(item).application_directory) {
            std::vector<BYTE> text(dir->begin(), dir->end());
            text.push_back(0);
            write_tag(w, kTagDirectory, WORD(i), text);
        }
        if (item.hot_key)
            write_tag(w, kTagHotKey, WORD(i), {BYTE(item.hot_key), BYTE(item.hot_key >> 8)});
        if (item.minimized) write_tag(w, kTagMinimized, WORD(i), {});
    }
    w.word(kTagEnd), w.word(0xFFFF), w.word(0);

    std::vector<BYTE> bytes = w.take();
    WORD sum = group_file_checksum(bytes.data(), bytes.size());
    bytes[4] = BYTE(sum), bytes[5] = BYTE(sum >> 8);
    return bytes;
}

std::optional<GroupFileContents> read_group_file(const BYTE* data, std::size_t size) {
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, "PMCC", 4) != 0)
        return std::nullopt;
    if (group_file_checksum(data, size) != 0) return std::nullopt;
    Reader r{data, size};
    GroupFileContents g;
    size_t group_size = r.word(6);
    g.show = r.word(8);
    g.normal = RECT{short(r.word(10)), short(r.word(12)), short(r.word(14)), short(r.word(16))};
    g.icon = POINT{short(r.word(18)), short(r.word(20))};
    g.name = r.text(r.word(22));
    WORD slots = r.word(32);
    for (WORD i = 0; i < slots && r.ok; ++i) {
        size_t record = r.word(kHeaderSize + 2u * i);
        if (record == 0) {
            g.items.emplace_back();
            continue;
        }
        GroupFileItem item;
        item.position = POINT{short(r.word(record)), short(r.word(record + 2))};
        item.icon_index = r.word(record + 4);
        item.name = r.text(r.word(record + 18));
        item.command = r.text(r.word(record + 20));
        item.icon_path = r.text(r.word(record + 22));
        item.and_plane = r.bytes(r.word(record + 14), r.word(record + 8));
        item.xor_plane = r.bytes(r.word(record + 16), r.word(record + 10));
        g.items.push_back(std::move(item));
    }
    if (!r.ok) return std::nullopt;

    // The tag section of Program Manager 3.1.
    if (group_size + 6 > size || r.word(group_size) != kTagStart) return g;
    for (size_t at = group_size; at + 6 <= size;) {
        WORD id = r.word(at), index = r.word(at + 2), length = r.word(at + 4);
        if (id == kTagEnd) break;
        if (length < 6) return std::nullopt;
        std::optional<GroupFileItem>* slot = index < g.items.size() ? &g.items[index] : nullptr;
        if (slot && *slot) {
            GroupFileItem& item = **slot;
            if (id == kTagDirectory) {
                std::string application_dir = r.text(at + 6);
                auto [working_dir, rest] = split_program_directory(item.command);
                if (working_dir.size() > 1 && working_dir.back() == '\\' &&
                    working_dir[working_dir.size() - 2] != ':')
                    working_dir.pop_back();
                item.directory = working_dir;
                item.command = application_dir + rest;
            } else if (id == kTagHotKey) {
                item.hot_key = r.word(at + 6);
            } else if (id == kTagMinimized) {
                item.minimized = true;
            }
        }
        at += length;
    }
    if (!r.ok) return std::nullopt;
    return g;
}

}  // namespace progman
