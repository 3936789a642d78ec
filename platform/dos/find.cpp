// _dos_findfirst and _dos_findnext. The search state lives in find_t.reserved as DOS keeps it
// in the disk transfer area: drive, directory, position, attribute mask and search template.
// Directories are named by a number into a session table of searched directories.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "dos/dos_status.h"
#include "dos/dos_time.h"
#include "win16/dos.h"

namespace session {
namespace {

constexpr BYTE kSearchMagic = 0xA5;
constexpr WORD kLabelSearch = 0xFFFF;

// Kept in reserved[0..17]: drive, directory number, position, mask, template, a check byte.
struct SearchState {
    BYTE drive;
    WORD directory;
    WORD position;
    BYTE attributes;
    char search[11];
    BYTE magic;
};

struct SearchedDirectory {
    std::string host_dir;
    bool is_root;
};

std::mutex directories_lock;
std::vector<SearchedDirectory> searched_directories;

WORD directory_number(const std::string& host_dir, bool is_root) {
    std::lock_guard guard(directories_lock);
    for (size_t i = 0; i < searched_directories.size(); ++i)
        if (searched_directories[i].host_dir == host_dir) return WORD(i);
    if (searched_directories.size() >= 0xFFFE) searched_directories.clear();
    searched_directories.push_back({host_dir, is_root});
    return WORD(searched_directories.size() - 1);
}

std::optional<SearchedDirectory> directory_of(WORD number) {
    std::lock_guard guard(directories_lock);
    if (number >= searched_directories.size()) return std::nullopt;
    return searched_directories[number];
}

void save_state(find_t* buffer, const SearchState& s) {
    BYTE* r = reinterpret_cast<BYTE*>(buffer->reserved);
    r[0] = s.drive;
    r[1] = BYTE(s.directory), r[2] = BYTE(s.directory >> 8);
    r[3] = BYTE(s.position), r[4] = BYTE(s.position >> 8);
    r[5] = s.attributes;
    std::memcpy(r + 6, s.search, 11);
    r[17] = s.magic;
}

SearchState load_state(const find_t* buffer) {
    const BYTE* r = reinterpret_cast<const BYTE*>(buffer->reserved);
    SearchState s{};
    s.drive = r[0];
    s.directory = WORD(r[1] | (r[2] << 8));
    s.position = WORD(r[3] | (r[4] << 8));
    s.attributes = r[5];
    std::memcpy(s.search, r + 6, 11);
    s.magic = r[17];
    return s;
}

void fill_entry(find_t* buffer, const std::string& name, unsigned attributes,
                const struct stat& st) {
    DosDateTime when = dos_date_time(st.st_mtime);
    buffer->attrib = char(attributes);
    buffer->wr_time = when.time;
    buffer->wr_date = when.date;
    buffer->size = S_ISDIR(st.st_mode) ? 0 : DWORD(st.st_size);
    std::memset(buffer->name, 0, sizeof(buffer->name));
    std::memcpy(buffer->name, name.c_str(), std::min(name.size(), sizeof(buffer->name) - 1));
}

unsigned find_label(find_t* buffer, const SearchState& s) {
    std::optional<DriveInfo> info = drive_info(s.drive);
    if (!info || info->label.empty() || s.position > 0) return ERROR_NO_MORE_FILES;
    if (!template_matches(std::string(s.search, 11), padded_name(info->label)))
        return ERROR_NO_MORE_FILES;
    struct stat st {};
    if (lstat(info->host_dir.c_str(), &st) != 0) return ERROR_NO_MORE_FILES;
    st.st_mode = S_IFREG;
    st.st_size = 0;
    fill_entry(buffer, label_entry_name(info->label), _A_VOLID, st);
    SearchState next = s;
    next.position = 1;
    save_state(buffer, next);
    return 0;
}

// Finds the entry at or after the state's position that the mask and template admit.
unsigned find_from(find_t* buffer, SearchState s) {
    if (s.magic != kSearchMagic) return ERROR_NO_MORE_FILES;
    std::optional<DriveInfo> info = drive_info(s.drive);
    if (!info) return ERROR_NO_MORE_FILES;
    if (info->state == DriveState::Failing) return ERROR_NOT_READY;
    if (s.directory == kLabelSearch) return find_label(buffer, s);
    std::optional<SearchedDirectory> dir = directory_of(s.directory);
    if (!dir) return ERROR_NO_MORE_FILES;

    struct stat dir_st {};
    if (lstat(dir->host_dir.c_str(), &dir_st) != 0) return ERROR_NO_MORE_FILES;
    std::vector<HostEntry> entries;
    if (!dir->is_root) {
        entries.push_back({".", "", dir_st});
        entries.push_back({"..", "", dir_st});
    }
    for (HostEntry& e : list_host_directory(dir->host_dir)) entries.push_back(std::move(e));

    const std::string search(s.search, 11);
    const unsigned hidden_bits = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;
    for (size_t i = s.position; i < entries.size(); ++i) {
        const HostEntry& e = entries[i];
        unsigned attributes = attributes_of(e.st, info->type);
        if ((attributes & hidden_bits) & ~s.attributes) continue;
        std::string padded = e.dos_name[0] == '.'
                                 ? e.dos_name + std::string(11 - e.dos_name.size(), ' ')
                                 : padded_name(e.dos_name);
        if (!template_matches(search, padded)) continue;
        fill_entry(buffer, e.dos_name, attributes, e.st);
        s.position = WORD(i + 1);
        save_state(buffer, s);
        return 0;
    }
    s.position = WORD(entries.size());
    save_state(buffer, s);
    return ERROR_NO_MORE_FILES;
}

}  // namespace
}  // namespace session

unsigned _dos_findfirst(const char* path, unsigned attrib, struct find_t* buffer) {
    using namespace session;
    if (buffer == nullptr) return fail_with(ERROR_INVALID_DATA), ERROR_INVALID_DATA;
    std::memset(buffer->reserved, 0, sizeof(buffer->reserved));
    Resolved r = resolve_dos_path(path, Wildcards::Accept);
    if (!r.path) return fail_with(r.error), r.error;
    const DosPath& p = *r.path;

    SearchState s{};
    s.drive = BYTE(p.drive);
    s.attributes = BYTE(attrib);
    s.magic = kSearchMagic;
    std::string search = search_template(p.name);
    std::memcpy(s.search, search.data(), 11);
    if (attrib & _A_VOLID) {
        s.directory = kLabelSearch;
    } else {
        s.directory = directory_number(p.host_parent, p.dir == "\\");
    }
    unsigned error = find_from(buffer, s);
    if (error) fail_with(error);
    return error;
}

unsigned _dos_findnext(struct find_t* buffer) {
    using namespace session;
    if (buffer == nullptr) return fail_with(ERROR_NO_MORE_FILES), ERROR_NO_MORE_FILES;
    unsigned error = find_from(buffer, load_state(buffer));
    if (error) fail_with(error);
    return error;
}
