// _dos_findfirst and _dos_findnext. The search state lives in find_t.reserved as DOS keeps it
// in the disk transfer area: drive, directory, position, attribute mask and search template.
// Directories are named by a number into a session table of searched directories; the listing
// a search walks is read once, at find first, and kept in a ring of recent searches together
// with the open host directory that the entries' status is asked through.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dos/dos_attributes.h"
#include "dos/dos_path.h"
#include "dos/dos_status.h"
#include "dos/dos_time.h"
#include "dos/host_directory.h"
#include "win16/dos.h"

namespace session {
namespace {

constexpr BYTE kSearchMagic = 0xA5;
constexpr WORD kLabelSearch = 0xFFFF;

// Kept in reserved[0..20]: drive, directory number, position, mask, template, a check byte and
// the search's place in the ring of listings.
struct SearchState {
    BYTE drive;
    WORD directory;
    WORD position;
    BYTE attributes;
    char search[11];
    BYTE magic;
    BYTE slot;
    WORD serial;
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

// The host directory a search walks, open, so that the host resolves only each entry's own name.
class OpenDirectory {
  public:
    explicit OpenDirectory(const std::string& host_dir)
        : fd_(open(host_dir.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}
    ~OpenDirectory() {
        if (fd_ >= 0) close(fd_);
    }
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// DOS has no end to a search, so the listings of the last searches are kept; a search older than
// the ring reads its directory's present listing and goes on at its position there.
struct KeptSearch {
    std::shared_ptr<const DirectoryListing> listing;
    std::shared_ptr<const OpenDirectory> directory;  // null: entries are looked up by full path
    WORD serial = 0;
};

struct SearchRing {
    std::mutex lock;
    std::array<KeptSearch, 256> searches;
    BYTE next_slot = 0;
    WORD next_serial = 1;
};

SearchRing& ring() {
    static SearchRing r;
    return r;
}

void keep_search(SearchState& s, const std::string& host_dir) {
    KeptSearch kept{directory_listing(host_dir), std::make_shared<OpenDirectory>(host_dir)};
    std::lock_guard guard(ring().lock);
    s.slot = ring().next_slot++;
    s.serial = ring().next_serial++;
    if (ring().next_serial == 0) ring().next_serial = 1;
    kept.serial = s.serial;
    ring().searches[s.slot] = std::move(kept);
}

KeptSearch search_of(const SearchState& s, const std::string& dir) {
    {
        std::lock_guard guard(ring().lock);
        const KeptSearch& kept = ring().searches[s.slot];
        if (kept.serial == s.serial && kept.listing) return kept;
    }
    return KeptSearch{directory_listing(dir), nullptr};
}

void save_state(find_t* buffer, const SearchState& s) {
    BYTE* r = reinterpret_cast<BYTE*>(buffer->reserved);
    r[0] = s.drive;
    r[1] = BYTE(s.directory), r[2] = BYTE(s.directory >> 8);
    r[3] = BYTE(s.position), r[4] = BYTE(s.position >> 8);
    r[5] = s.attributes;
    std::memcpy(r + 6, s.search, 11);
    r[17] = s.magic;
    r[18] = s.slot;
    r[19] = BYTE(s.serial), r[20] = BYTE(s.serial >> 8);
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
    s.slot = r[18];
    s.serial = WORD(r[19] | (r[20] << 8));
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

// A directory's listing as a search walks it: "." and ".." in front below the root.
struct Walk {
    const std::string& host_dir;
    const DirectoryListing& listing;
    const OpenDirectory* directory;
    size_t dots;

    size_t size() const { return listing.entries().size() + dots; }
    std::string name_at(size_t i) const {
        return i < dots ? std::string(i == 0 ? "." : "..") : listing.entries()[i - dots].dos_name;
    }
    // The search template's view of the name: dot entries are padded as they stand.
    std::string padded_at(size_t i) const {
        const std::string name = name_at(i);
        return i < dots ? name + std::string(11 - name.size(), ' ') : padded_name(name);
    }
    // "." and ".." are plain directory entries, whatever the directory's own attributes.
    unsigned attributes_at(size_t i, const struct stat& st, DriveType type) const {
        return i < dots ? unsigned(_A_SUBDIR)
                        : attributes_of(host_dir, listing.entries()[i - dots].host_name, st, type);
    }
    // The entry's present host status; false when it left the host since the listing was read.
    bool stat_at(size_t i, struct stat& st) const {
        const int fd = directory ? directory->fd() : -1;
        if (i >= dots) return entry_status(host_dir, listing.entries()[i - dots].host_name, st, fd);
        return (fd >= 0 ? fstat(fd, &st) : lstat(host_dir.c_str(), &st)) == 0 &&
               S_ISDIR(st.st_mode);
    }
};

// Finds the entry at or after the state's position that the mask and template admit.
unsigned find_from(find_t* buffer, SearchState s) {
    if (s.magic != kSearchMagic) return ERROR_NO_MORE_FILES;
    std::optional<DriveStatus> info = drive_status(s.drive);
    if (!info) return ERROR_NO_MORE_FILES;
    if (info->state == DriveState::Failing) return ERROR_NOT_READY;
    if (s.directory == kLabelSearch) return find_label(buffer, s);
    std::optional<SearchedDirectory> dir = directory_of(s.directory);
    if (!dir) return ERROR_NO_MORE_FILES;
    const KeptSearch search_kept = search_of(s, dir->host_dir);
    if (!search_kept.listing) return ERROR_NO_MORE_FILES;

    const Walk walk{dir->host_dir, *search_kept.listing, search_kept.directory.get(),
                    dir->is_root ? 0u : 2u};
    const std::string search(s.search, 11);
    const unsigned hidden_bits = _A_HIDDEN | _A_SYSTEM | _A_SUBDIR;
    for (size_t i = s.position; i < walk.size(); ++i) {
        if (!template_matches(search, walk.padded_at(i))) continue;
        struct stat st {};
        if (!walk.stat_at(i, st)) continue;
        unsigned attributes = walk.attributes_at(i, st, info->type);
        if ((attributes & hidden_bits) & ~s.attributes) continue;
        fill_entry(buffer, walk.name_at(i), attributes, st);
        s.position = WORD(i + 1);
        save_state(buffer, s);
        return 0;
    }
    s.position = WORD(walk.size());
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
        keep_search(s, p.host_parent);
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
