// Reading host directories into listings and keeping them, checked against the directory's
// change time on every use.
#include "dos/host_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>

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
    std::shared_ptr<const DirectoryListing> listing;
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
        ListedEntry entry;
        entry.dos_name = dos_upper(*oem);
        if (device_named(entry.dos_name) != DosDevice::None) continue;  // the device wins
        if (!regular_or_directory(host_dir, *e, entry.is_dir)) continue;
        entry.host_name = e->d_name;
        entries.push_back(std::move(entry));
    }
    closedir(d);
    return entries;
}

}  // namespace

DirectoryListing::DirectoryListing(std::vector<ListedEntry> entries)
    : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end(), [](const ListedEntry& a, const ListedEntry& b) {
        return a.dos_name != b.dos_name ? a.dos_name < b.dos_name : a.host_name < b.host_name;
    });
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const ListedEntry& a, const ListedEntry& b) {
                                   return a.dos_name == b.dos_name;
                               }),
                   entries_.end());
    by_name_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) by_name_.emplace(entries_[i].dos_name, i);
}

const ListedEntry* DirectoryListing::find(const std::string& dos_name) const {
    auto it = by_name_.find(dos_name);
    return it == by_name_.end() ? nullptr : &entries_[it->second];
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
    auto listing = std::make_shared<const DirectoryListing>(read_entries(host_dir));
    std::lock_guard guard(cache().lock);
    if (cache().kept.size() >= kMaxKept) cache().kept.clear();
    cache().kept[host_dir] = KeptListing{listing, st.st_dev, st.st_ino, ctime_ns, !now_settled};
    return listing;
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
