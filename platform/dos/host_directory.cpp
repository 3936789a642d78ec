// Reading host directories into listings and keeping them: current by the host's change notices
// where it gives them, else checked against the directory's change time on every use.
#include "dos/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "dos/dos_names.h"
#include "dos/host_names.h"
#include "dos/host_watch.h"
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
    // Watched: the host's change notices keep the listing current, and the times above are
    // not consulted. A notice it cannot follow makes it stale: read anew at the next use.
    int watch = -1;
    bool stale = false;
    std::uint64_t generation = 0;  // counts the notices and changes that reached it
    // Regular files' status by host name, while watched: a notice about the file drops it.
    std::unordered_map<std::string, struct stat> statuses;
    // Replacement files being written there while watched: removed at a look-up once their
    // writer has ended without finishing them.
    std::vector<std::string> unfinished;
};

struct ListingCache {
    std::mutex lock;
    std::unordered_map<std::string, KeptListing> kept;
    std::unordered_map<int, std::vector<std::string>> paths_of_watch;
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

// Removes the replacement files of `names` that their writers left unfinished; the names of
// those still being written are what remains.
void remove_abandoned(const std::string& host_dir, std::vector<std::string>& names) {
    std::erase_if(names, [&](const std::string& name) {
        if (!is_abandoned_replacement(host_dir, name)) return false;
        unlink(host_join(host_dir, name).c_str());
        return true;
    });
}

struct Reading {
    std::vector<ListedEntry> entries;
    std::vector<std::string> unfinished;  // replacements being written there
};

Reading read_entries(const std::string& host_dir) {
    Reading r;
    DIR* d = opendir(host_dir.c_str());
    if (d == nullptr) return r;
    while (dirent* e = readdir(d)) {
        std::optional<std::string> oem = oem_from_host(e->d_name);
        if (!oem || !is_full_dos_name(*oem)) {
            if (is_replacement_name(e->d_name)) r.unfinished.push_back(e->d_name);
            continue;
        }
        bool is_dir = false;
        std::optional<ListedEntry> entry = listed_entry(e->d_name, false);
        if (!entry || !regular_or_directory(host_dir, *e, is_dir)) continue;
        entry->is_dir = is_dir;
        r.entries.push_back(std::move(*entry));
    }
    closedir(d);
    remove_abandoned(host_dir, r.unfinished);
    return r;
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

// A kept listing that may no longer be current: read anew at its next use, its statuses gone.
void distrust(KeptListing& k) {
    k.stale = true;
    k.generation++;
    k.statuses.clear();
}

// The kept listings at `host_path` and below it: a directory removed, moved or put in their
// place means none of them can be trusted.
void drop_trust_below(ListingCache& c, const std::string& host_path) {
    const std::string below = host_join(host_path, "");
    for (auto& [path, k] : c.kept)
        if (path == host_path || path.compare(0, below.size(), below) == 0) distrust(k);
}

void forget_watch(ListingCache& c, const std::string& host_dir, int watch) {
    auto it = c.paths_of_watch.find(watch);
    if (it == c.paths_of_watch.end()) return;
    std::erase(it->second, host_dir);
    if (!it->second.empty()) return;
    c.paths_of_watch.erase(it);
    unwatch_directory(watch);
}

void forget_kept(ListingCache& c, std::unordered_map<std::string, KeptListing>::iterator it) {
    forget_watch(c, it->first, it->second.watch);
    c.kept.erase(it);
}

void forget_all(ListingCache& c) {
    for (const auto& [watch, paths] : c.paths_of_watch) unwatch_directory(watch);
    c.paths_of_watch.clear();
    c.kept.clear();
}

// An entry notice for the watched listing at `host_dir`.
void follow_notice(ListingCache& c, const std::string& host_dir, KeptListing& k,
                   const HostNotice& n) {
    k.generation++;
    k.statuses.erase(n.name);
    if (is_replacement_name(n.name)) {
        if (n.what & (IN_DELETE | IN_MOVED_FROM)) std::erase(k.unfinished, n.name);
        if ((n.what & (IN_CREATE | IN_MOVED_TO)) &&
            std::find(k.unfinished.begin(), k.unfinished.end(), n.name) == k.unfinished.end())
            k.unfinished.push_back(n.name);
        return;
    }
    const bool is_dir = n.what & IN_ISDIR;
    if (is_dir && (n.what & (IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM)))
        drop_trust_below(c, host_join(host_dir, n.name));
    if (!k.listing || k.stale) return;
    std::optional<OwnChange> change;
    if (n.what & (IN_DELETE | IN_MOVED_FROM)) change = OwnChange::Removed;
    if (n.what & (IN_CREATE | IN_MOVED_TO)) {
        // Only regular files and directories are listed; the entry may be gone again already
        // (its removal is among the notices still to come).
        struct stat st {};
        if (lstat(host_join(host_dir, n.name).c_str(), &st) != 0) return;
        if (S_ISDIR(st.st_mode))
            change = OwnChange::AddedDirectory;
        else if (S_ISREG(st.st_mode))
            change = OwnChange::AddedFile;
        else
            return;
    }
    if (!change) return;
    k.listing = followed(std::move(k.listing), n.name, *change);
    if (!k.listing) k.stale = true;
}

// Brings every watched listing up to the changes the host has made so far.
void follow_notices(ListingCache& c) {
    for (const HostNotice& n : take_host_notices()) {
        if (watches_void(n)) {
            for (auto& [path, k] : c.kept) k.watch = -1;
            c.paths_of_watch.clear();
        }
        if (notices_lost(n)) {
            for (auto& [path, k] : c.kept) distrust(k);
            continue;
        }
        auto paths = c.paths_of_watch.find(n.watch);
        if (paths == c.paths_of_watch.end()) continue;
        const std::vector<std::string> watched = paths->second;
        if (n.what & IN_IGNORED) c.paths_of_watch.erase(paths);
        for (const std::string& path : watched) {
            auto it = c.kept.find(path);
            if (it == c.kept.end()) continue;
            KeptListing& k = it->second;
            if (n.what & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                if (n.what & IN_IGNORED) k.watch = -1;
                drop_trust_below(c, path);
            } else if (!n.name.empty()) {
                follow_notice(c, path, k, n);
            }
        }
    }
}

thread_local int notices_taken_depth = 0;

// follow_notices, unless a NoticesTakenOnce on this thread did it already.
void follow_new_notices(ListingCache& c) {
    if (notices_taken_depth == 0) follow_notices(c);
}

// The kept listing that may be used as it stands, or null.
KeptListing* trusted(ListingCache& c, const std::string& host_dir) {
    auto it = c.kept.find(host_dir);
    if (it == c.kept.end() || !it->second.listing || it->second.watch < 0 || it->second.stale)
        return nullptr;
    return &it->second;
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
    ListingCache& c = cache();
    {
        std::unique_lock guard(c.lock);
        follow_new_notices(c);
        if (const KeptListing* k = trusted(c, host_dir)) {
            std::shared_ptr<const DirectoryListing> listing = k->listing;
            if (k->unfinished.empty()) return listing;
            std::vector<std::string> unfinished = k->unfinished;
            guard.unlock();  // their check asks the open files, which may ask this cache
            remove_abandoned(host_dir, unfinished);
            return listing;
        }
    }
    struct stat st {};
    const bool is_dir = lstat(host_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    const long long ctime_ns = ns_of(st.st_ctim);
    const bool now_settled = settled(st.st_ctim);
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(c.lock);
        auto it = c.kept.find(host_dir);
        if (it != c.kept.end() &&
            (!is_dir || it->second.dev != st.st_dev || it->second.ino != st.st_ino)) {
            forget_kept(c, it);  // gone, or another directory now
            it = c.kept.end();
        }
        if (!is_dir) return nullptr;
        if (it != c.kept.end() && it->second.watch < 0 && it->second.listing &&
            it->second.ctime_ns == ctime_ns && !(it->second.provisional && now_settled))
            return it->second.listing;
        if (it == c.kept.end()) {
            if (c.kept.size() >= kMaxKept) forget_all(c);
            it = c.kept.emplace(host_dir, KeptListing{}).first;
            it->second.dev = st.st_dev;
            it->second.ino = st.st_ino;
        }
        KeptListing& k = it->second;
        // Watched before it is read, so that no change after the reading goes unnoticed.
        if (k.watch < 0) {
            k.watch = watch_directory(host_dir);
            if (k.watch >= 0) c.paths_of_watch[k.watch].push_back(host_dir);
        }
        generation = k.generation;
    }
    Reading reading = read_entries(host_dir);
    auto listing = std::make_shared<DirectoryListing>(std::move(reading.entries));
    std::lock_guard guard(c.lock);
    follow_new_notices(c);
    auto it = c.kept.find(host_dir);
    if (it == c.kept.end()) return listing;  // dropped meanwhile: good for this look-up only
    KeptListing& k = it->second;
    k.listing = listing;
    k.ctime_ns = ctime_ns;
    k.provisional = !now_settled;
    k.stale = k.generation != generation;  // changed while it was read: read again next time
    k.statuses.clear();
    k.unfinished = std::move(reading.unfinished);
    return listing;
}

NoticesTakenOnce::NoticesTakenOnce() {
    if (notices_taken_depth++ > 0) return;
    std::lock_guard guard(cache().lock);
    follow_notices(cache());
}

NoticesTakenOnce::~NoticesTakenOnce() {
    notices_taken_depth--;
}

bool entry_status(const std::string& host_dir, const std::string& host_name, struct stat& st,
                  int dir_fd) {
    ListingCache& c = cache();
    std::optional<std::uint64_t> generation;
    {
        std::lock_guard guard(c.lock);
        follow_new_notices(c);
        if (KeptListing* k = trusted(c, host_dir)) {
            auto kept = k->statuses.find(host_name);
            if (kept != k->statuses.end()) {
                st = kept->second;
                return true;
            }
            generation = k->generation;
        }
    }
    const bool found = dir_fd >= 0
                           ? fstatat(dir_fd, host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                           : lstat(host_join(host_dir, host_name).c_str(), &st) == 0;
    if (!found || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return false;
    // A directory's times move with its contents, which its parent's notices do not tell, and a
    // file of several names may change through another directory.
    if (!generation || !S_ISREG(st.st_mode) || st.st_nlink != 1) return true;
    std::lock_guard guard(c.lock);
    follow_new_notices(c);
    KeptListing* k = trusted(c, host_dir);
    if (k && k->generation == *generation) k->statuses.emplace(host_name, st);
    return true;
}

void follow_own_change(const std::string& host_dir, const std::string& host_name,
                       OwnChange change) {
    ListingCache& c = cache();
    {
        std::lock_guard guard(c.lock);
        auto it = c.kept.find(host_dir);
        if (it == c.kept.end() || it->second.watch >= 0) return;  // a watched one has its notice
    }
    struct stat st {};
    const bool is_dir = lstat(host_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    std::lock_guard guard(c.lock);
    auto it = c.kept.find(host_dir);
    if (it == c.kept.end() || it->second.watch >= 0) return;
    KeptListing& k = it->second;
    std::shared_ptr<DirectoryListing> now;
    if (is_dir && k.listing && k.dev == st.st_dev && k.ino == st.st_ino) {
        now = followed(std::move(k.listing), host_name, change);
    }
    if (!now) {
        forget_kept(c, it);
        return;
    }
    k.listing = std::move(now);
    k.ctime_ns = ns_of(st.st_ctim);
    k.provisional = true;
}

void forget_directory_listing(const std::string& host_dir) {
    std::lock_guard guard(cache().lock);
    auto it = cache().kept.find(host_dir);
    if (it != cache().kept.end()) forget_kept(cache(), it);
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
