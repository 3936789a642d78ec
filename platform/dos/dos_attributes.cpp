// Reading and writing DOS attributes through the host's extended attributes and mode.
#include "dos/dos_attributes.h"

#include <sys/xattr.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "dos/host_directory.h"
#include "win16/dos.h"

namespace session {
namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";
constexpr unsigned kKeptBits = _A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::atomic<bool> missing_extended_attributes{false};

// The bits last read from files' extended attributes, by host file; each holds while the file's
// change time is what it was (every change of the attribute or the mode sets a new one). Only
// readings of files whose time has settled are kept, as with directory listings.
struct KeptBits {
    long long ctime_ns;
    unsigned bits;
};
constexpr std::size_t kMaxKeptBits = 65536;  // beyond this, all are dropped and read again

struct FileKey {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileKey&) const = default;
};
struct FileKeyHash {
    std::size_t operator()(const FileKey& k) const {
        return std::hash<ino_t>()(k.ino) ^ (std::hash<dev_t>()(k.dev) << 1);
    }
};

struct KeptBitsCache {
    std::mutex lock;
    std::unordered_map<FileKey, KeptBits, FileKeyHash> kept;
};

KeptBitsCache& kept_bits() {
    static KeptBitsCache c;
    return c;
}

long long ctime_ns_of(const struct stat& st) {
    return (long long)st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
}

// The bits the extended attribute holds: "0x" and hexadecimal digits; 0 when it is missing,
// unreadable or of another form.
unsigned parse_kept(const char* text, ssize_t length) {
    if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
    std::string digits(text + 2, size_t(length - 2));
    char* end = nullptr;
    unsigned long bits = std::strtoul(digits.c_str(), &end, 16);
    return end != digits.c_str() ? unsigned(bits) & kKeptBits : 0;
}

std::string kept_text(unsigned attributes) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%x", attributes & kKeptBits);
    return text;
}

// Writable first, then the extended attribute (the host asks for write permission to change
// it), then read-only when asked.
template <class Chmod, class SetText>
bool apply(mode_t mode, unsigned attributes, Chmod chmod_to, SetText set_text) {
    const bool read_only = attributes & _A_RDONLY;
    if (!read_only && !(mode & S_IWUSR) && !chmod_to((mode & 07777) | S_IWUSR)) return false;
    if (!missing_extended_attributes) {
        const std::string text = kept_text(attributes);
        if (!set_text(text) && errno != ENOTSUP) return false;
    }
    if (read_only) return chmod_to(mode & 07777 & ~kWriteBits);
    return true;
}

// The bits the extended attribute of the file `host_name` of `host_dir` (with status `st`)
// holds.
unsigned read_kept(const std::string& host_dir, const std::string& host_name,
                   const struct stat& st) {
    const FileKey key{st.st_dev, st.st_ino};
    const long long ctime_ns = ctime_ns_of(st);
    {
        std::lock_guard guard(kept_bits().lock);
        auto it = kept_bits().kept.find(key);
        if (it != kept_bits().kept.end() && it->second.ctime_ns == ctime_ns) return it->second.bits;
    }
    char text[32];
    const unsigned bits = parse_kept(
        text, getxattr(host_join(host_dir, host_name).c_str(), kAttributeName, text, sizeof text));
    if (!settled(st.st_ctim)) return bits;
    std::lock_guard guard(kept_bits().lock);
    if (kept_bits().kept.size() >= kMaxKeptBits) kept_bits().kept.clear();
    kept_bits().kept[key] = KeptBits{ctime_ns, bits};
    return bits;
}

}  // namespace

unsigned attributes_of(const std::string& host_dir, const std::string& host_name,
                       const struct stat& st, DriveType type) {
    unsigned kept = missing_extended_attributes ? 0 : read_kept(host_dir, host_name, st);
    if (S_ISDIR(st.st_mode)) return _A_SUBDIR | (kept & (_A_HIDDEN | _A_SYSTEM));
    if (!(st.st_mode & S_IWUSR) || type == DriveType::CdRom) kept |= _A_RDONLY;
    return kept;
}

unsigned attributes_of(const DosPath& path) {
    std::optional<DriveStatus> info = drive_status(path.drive);
    if (!path.entry || !info) return 0;
    return attributes_of(path.host_parent, path.entry->host_name, path.entry->st, info->type);
}

bool set_attributes(const std::string& host_path, unsigned attributes) {
    struct stat st {};
    if (stat(host_path.c_str(), &st) != 0) return false;
    return apply(
        st.st_mode, attributes, [&](mode_t m) { return chmod(host_path.c_str(), m) == 0; },
        [&](const std::string& text) {
            return setxattr(host_path.c_str(), kAttributeName, text.data(), text.size(), 0) == 0;
        });
}

bool set_attributes(int fd, unsigned attributes) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    return apply(
        st.st_mode, attributes, [&](mode_t m) { return fchmod(fd, m) == 0; },
        [&](const std::string& text) {
            return fsetxattr(fd, kAttributeName, text.data(), text.size(), 0) == 0;
        });
}

void simulate_missing_extended_attributes(bool missing) {
    missing_extended_attributes = missing;
}

}  // namespace session
