// Reading host directories into listings and keeping them, checked against the directory's
// change time on every use.
#include "dos/host_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "dos/dos_names.h"
#include "dos/host_names.h"
#include "dos/replacement.h"

namespace session {
namespace {

// Host file times move in clock ticks of up to 10 ms; a directory changed within this margin of
// its reading may change again without its time showing it, so such a reading is not kept.
constexpr long long kTimeMarginNs = 25'000'000;
// Kept listings beyond this many are dropped all at once; the next look-ups read them again.
constexpr std::size_t kMaxKept = 4096;

long long ns_of(const struct timespec& t) {
    return (long long)t.tv_sec * 1'000'000'000LL + t.tv_nsec;
}

struct KeptListing {
    std::shared_ptr<DirectoryListing> listing;  // changed in place only while nobody else holds it
    dev_t dev = 0;
    ino_t ino = 0;
    long long ctime_ns = 0;  // the host sets it on every change, and nobody can set it back
    // Read while a change in the same clock tick could still leave the time as it is: used until
    // the time has settled, then read once more (the session's own writes leave a directory in
    // this state, and it goes on reading that directory straight away).
    bool provisional = false;
};

struct ListingCache {
    std::mutex lock;
    std::unordered_map<std::string, KeptListing> kept;
};

ListingCache& cache() {
    static ListingCache c;
    return c;
}

// The type of an entry, from readdir where the file system gives it, else from lstat.
bool regular_or_directory(const std::string& host_dir, const dirent& e, bool& is_dir) {
    unsigned char type = e.d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (lstat(host_join(host_dir, e.d_name).c_str(), &st) != 0) return false;
        type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    is_dir = type == DT_DIR;
    return type == DT_DIR || type == DT_REG;
}

// The entry a host name makes in a listing: none for a name without a valid 8.3 spelling or
// one that a device's name hides.
std::optional<ListedEntry> listed_entry(const char* host_name, bool is_dir) {
    std::optional<std::string> oem = oem_from_host(host_name);
    if (!oem || !is_full_dos_name(*oem)) return std::nullopt;
    ListedEntry entry;
    entry.dos_name = dos_upper(*oem);
    if (device_named(entry.dos_name) != DosDevice::None) return std::nullopt;  // the device wins
    entry.host_name = host_name;
    entry.is_dir = is_dir;
    return entry;
}

std::vector<ListedEntry> read_entries(const std::string& host_dir) {
    std::vector<ListedEntry> entries;
    DIR* d = opendir(host_dir.c_str());
    if (d == nullptr) return entries;
    while (dirent* e = readdir(d)) {
        std::optional<std::string> oem = oem_from_host(e->d_name);
        if (!oem || !is_full_dos_name(*oem)) {
            if (is_abandoned_replacement(host_dir, e->d_name))
                unlink(host_join(host_dir, e->d_name).c_str());
            continue;
        }
        bool is_dir = false;
        std::optional<ListedEntry> entry = listed_entry(e->d_name, false);
        if (!entry || !regular_or_directory(host_dir, *e, is_dir)) continue;
        entry->is_dir = is_dir;
        entries.push_back(std::move(*entry));
    }
    closedir(d);
    return entries;
}

// Where an entry of `dos_name` is or would go in sorted entries.
template <typename Entries>
auto position_in(Entries& entries, const std::string& dos_name) {
    return std::lower_bound(
        entries.begin(), entries.end(), dos_name,
        [](const ListedEntry& e, const std::string& name) { return e.dos_name < name; });
}

bool sorts_before(const ListedEntry& a, const ListedEntry& b) {
    return a.dos_name != b.dos_name ? a.dos_name < b.dos_name : a.host_name < b.host_name;
}

// The listing as it is after the change, or null when it cannot follow.
std::shared_ptr<DirectoryListing> followed(std::shared_ptr<DirectoryListing> listing,
                                           const std::string& host_name, OwnChange change) {
    std::optional<ListedEntry> entry =
        listed_entry(host_name.c_str(), change == OwnChange::AddedDirectory);
    if (!entry) return listing;  // a name the listing never shows
    // A search or resolution still holding this reading keeps it as it was.
    if (listing.use_count() > 1) listing = std::make_shared<DirectoryListing>(*listing);
    bool ok = change == OwnChange::Removed ? listing->remove(*entry) : listing->add(*entry);
    return ok ? listing : nullptr;
}

}  // namespace

DirectoryListing::DirectoryListing(std::vector<ListedEntry> entries)
    : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end(), sorts_before);
    const std::size_t read = entries_.size();
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const ListedEntry& a, const ListedEntry& b) {
                                   return a.dos_name == b.dos_name;
                               }),
                   entries_.end());
    hides_duplicates_ = entries_.size() != read;
}

const ListedEntry* DirectoryListing::find(const std::string& dos_name) const {
    auto it = position_in(entries_, dos_name);
    return it != entries_.end() && it->dos_name == dos_name ? &*it : nullptr;
}

bool DirectoryListing::add(ListedEntry entry) {
    auto it = position_in(entries_, entry.dos_name);
    if (it != entries_.end() && it->dos_name == entry.dos_name) {
        if (it->host_name == entry.host_name) return true;  // replaced in place
        // Two host spellings of one DOS name: the first in host byte order stays seen.
        hides_duplicates_ = true;
        if (entry.host_name < it->host_name) *it = std::move(entry);
        return true;
    }
    entries_.insert(it, std::move(entry));
    return true;
}

bool DirectoryListing::remove(const ListedEntry& entry) {
    // The entry removed may have hidden another host spelling of its DOS name.
    if (hides_duplicates_) return false;
    auto it = position_in(entries_, entry.dos_name);
    if (it != entries_.end() && it->host_name == entry.host_name) entries_.erase(it);
    return true;
}

std::shared_ptr<const DirectoryListing> directory_listing(const std::string& host_dir) {
    struct stat st {};
    if (lstat(host_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    const long long ctime_ns = ns_of(st.st_ctim);
    const bool now_settled = settled(st.st_ctim);
    {
        std::lock_guard guard(cache().lock);
        auto it = cache().kept.find(host_dir);
        if (it != cache().kept.end() && it->second.dev == st.st_dev &&
            it->second.ino == st.st_ino && it->second.ctime_ns == ctime_ns &&
            !(it->second.provisional && now_settled))
            return it->second.listing;
    }
    auto listing = std::make_shared<DirectoryListing>(read_entries(host_dir));
    std::lock_guard guard(cache().lock);
    if (cache().kept.size() >= kMaxKept) cache().kept.clear();
    cache().kept[host_dir] = KeptListing{listing, st.st_dev, st.st_ino, ctime_ns, !now_settled};
    return listing;
}

void follow_own_change(const std::string& host_dir, const std::string& host_name,
                       OwnChange change) {
    struct stat st {};
    const bool is_dir = lstat(host_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    std::lock_guard guard(cache().lock);
    auto it = cache().kept.find(host_dir);
    if (it == cache().kept.end()) return;
    KeptListing& k = it->second;
    std::shared_ptr<DirectoryListing> now;
    if (is_dir && k.dev == st.st_dev && k.ino == st.st_ino) {
        now = followed(std::move(k.listing), host_name, change);
    }
    if (!now) {
        cache().kept.erase(it);
        return;
    }
    k.listing = std::move(now);
    k.ctime_ns = ns_of(st.st_ctim);
    k.provisional = true;
}

void forget_directory_listing(const std::string& host_dir) {
    std::lock_guard guard(cache().lock);
    cache().kept.erase(host_dir);
}

bool settled(const struct timespec& changed) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return ns_of(changed) + kTimeMarginNs < ns_of(now);
}

std::string host_join(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace session
