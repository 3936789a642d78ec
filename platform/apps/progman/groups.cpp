// Program Manager's groups on disk: the list in PROGMAN.INI and one group file per group.
#include "apps/progman/groups.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <span>

namespace progman {
namespace {

#define PROGMAN_INI "PROGMAN.INI"
// A group file in one read, into a block kept for the next one: a byte past the largest file
// the format allows shows a file too large.
bool ReadWholeFile(const std::string& path, std::span<const BYTE>* data) {
    thread_local std::vector<BYTE> block(kMaxGroupFileSize + 1);
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return false;
    const long size = _hread(f, block.data(), (long)block.size());
    _lclose(f);
    if (size < 0 || (size_t)size > kMaxGroupFileSize) return false;
    *data = std::span<const BYTE>(block.data(), (size_t)size);
    return true;
}

// Replaces the file whole or not at all: a kill or a full disk half-way leaves the old one.
bool WriteWholeFile(const std::string& path, const std::vector<BYTE>& data) {
    HFILE f = OpenReplacement(path.c_str());
    if (f == HFILE_ERROR) return false;
    if (_hwrite(f, data.data(), (long)data.size()) != (long)data.size()) {
        AbandonReplacement(f);
        return false;
    }
    return CommitReplacement(f) != FALSE;
}

GroupFileContents ContentsOf(Group& group) {
    GroupFileContents contents;
    contents.name = group.name;
    contents.show = group.show;
    contents.normal = group.normal;
    contents.icon = group.icon;
    contents.items = group.items();
    contents.shape = group.shape();
    return contents;
}

bool FileExists(const std::string& path) {
    OFSTRUCT of;
    return OpenFile(path.c_str(), &of, OF_EXIST) != HFILE_ERROR;
}

// The number of a "GroupN" key, 0 for any other key.
int GroupNumber(LPCSTR key) {
    if (strncasecmp(key, "Group", 5) != 0) return 0;
    return atoi(key + 5);
}

// [Groups] as (number, file) in key order.
std::vector<std::pair<int, std::string>> ListedGroups() {
    std::vector<std::pair<int, std::string>> listed;
    char keys[1024];
    GetPrivateProfileString("Groups", nullptr, "", keys, sizeof keys, PROGMAN_INI);
    for (LPCSTR key = keys; *key; key += strlen(key) + 1) {
        char file[128];
        GetPrivateProfileString("Groups", key, "", file, sizeof file, PROGMAN_INI);
        int number = GroupNumber(key);
        if (number > 0 && file[0]) listed.emplace_back(number, file);
    }
    return listed;
}

// The listed groups in the order [Settings] Order= gives, the rest after them in key order.
std::vector<std::string> OrderedGroupFiles() {
    std::vector<std::pair<int, std::string>> listed = ListedGroups();
    char order[256];
    GetPrivateProfileString("Settings", "Order", "", order, sizeof order, PROGMAN_INI);
    std::vector<std::string> files;
    for (char* p = order; *p;) {
        char* end;
        long number = strtol(p, &end, 10);
        if (end == p) {
            p++;
            continue;
        }
        p = end;
        for (auto& [n, file] : listed)
            if (n == number && !file.empty()) {
                files.push_back(file);
                file.clear();
            }
    }
    for (const auto& entry : listed)
        if (!entry.second.empty()) files.push_back(entry.second);
    return files;
}

// Up to eight letters and digits of the name, upper case; "GROUP" when it has none.
std::string FileStem(const std::string& name) {
    std::string stem;
    for (char c : name)
        if (stem.size() < 8 && IsCharAlphaNumeric(c)) stem += c;
    if (stem.empty()) stem = "GROUP";
    AnsiUpper(stem.data());
    return stem;
}

}  // namespace

std::vector<Item>& Group::items() {
    read_items();
    return items_;
}

const std::vector<Item>& Group::items() const {
    read_items();
    return items_;
}

GroupFileShape& Group::shape() {
    read_items();
    return shape_;
}

void Group::read_items_later(std::vector<BYTE> file) {
    unread_ = std::move(file);
}

void Group::read_items() const {
    if (unread_.empty()) return;
    // The file was checked when it was read: it reads whole.
    std::optional<GroupFileContents> contents = read_group_file(unread_.data(), unread_.size());
    std::vector<BYTE>().swap(unread_);
    if (!contents) return;
    items_ = std::move(contents->items);
    shape_ = std::move(contents->shape);
}

bool read_group(const std::string& file, Group* group) {
    std::span<const BYTE> data;
    if (!ReadWholeFile(file, &data)) return false;
    std::optional<GroupFileContents> window = read_group_window(data.data(), data.size());
    if (!window) return false;
    group->name = std::move(window->name);
    group->file = file;
    group->show = window->show;
    group->normal = window->normal;
    group->icon = window->icon;
    group->read_items_later(std::vector<BYTE>(data.begin(), data.end()));
    return true;
}

std::vector<Group> load_groups() {
    std::vector<Group> groups;
    for (const std::string& file : OrderedGroupFiles()) {
        Group group;
        if (read_group(file, &group)) groups.push_back(std::move(group));
    }
    return groups;
}

SaveResult save_group(Group& group) {
    GroupFileContents contents = ContentsOf(group);
    assign_slots(contents.items, &contents.shape.slot_count);
    std::optional<std::vector<BYTE>> data = write_group_file(contents);
    if (!data) return SaveResult::Full;
    if (!WriteWholeFile(group.file, *data)) return SaveResult::WriteFailed;
    // What was written is the file's shape from now on; items keep what their fields became.
    std::optional<GroupFileContents> written = read_group_file(data->data(), data->size());
    if (!written) return SaveResult::Saved;
    group.items() = std::move(contents.items);
    for (Item& item : group.items())
        for (const GroupFileItem& stored : written->items)
            if (stored.slot == item.slot) {
                item.stored_command = stored.stored_command;
                item.stored_directory = stored.stored_directory;
            }
    group.shape() = std::move(written->shape);
    return SaveResult::Saved;
}

std::string new_group_file(const std::string& name, const std::vector<Group>& existing) {
    char windows[144];
    GetWindowsDirectory(windows, sizeof windows);
    std::string directory = windows;
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    std::string stem = FileStem(name);
    auto taken = [&](const std::string& path) {
        for (const Group& g : existing)
            if (lstrcmpi(g.file.c_str(), path.c_str()) == 0) return true;
        return FileExists(path);
    };
    std::string path = directory + stem + ".GRP";
    for (int n = 1; taken(path) && n < 1000; n++) {
        std::string number = std::to_string(n);
        path = directory + stem.substr(0, 8 - number.size()) + number + ".GRP";
    }
    return path;
}

void save_group_list(const std::vector<Group>& groups) {
    WritePrivateProfileString("Groups", nullptr, nullptr, PROGMAN_INI);
    std::string order;
    for (size_t i = 0; i < groups.size(); i++) {
        char key[16];
        wsprintf(key, "Group%d", (int)(i + 1));
        WritePrivateProfileString("Groups", key, groups[i].file.c_str(), PROGMAN_INI);
        order += " " + std::to_string(i + 1);
    }
    WritePrivateProfileString("Settings", "Order", order.c_str(), PROGMAN_INI);
}

}  // namespace progman
