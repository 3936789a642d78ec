// Resolution of DOS paths to host paths inside the drive's host directory. This is the
// boundary between the session and the host: ".." stops at the drive's root, symbolic links
// and entries without a valid 8.3 name are invisible, host-absolute and over-long paths and bad
// names are rejected, and look-ups ignore case.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "dos/dos_names.h"

namespace session {

// DOS limits: a path handed to DOS, a directory below the root, a whole file path.
constexpr size_t kMaxDosPathInput = 127;
constexpr size_t kMaxDosDirectory = 64;
constexpr size_t kMaxDosFullPath = 79;

// A visible entry of a host directory: its DOS name and how the host spells it.
struct HostEntry {
    std::string dos_name;
    std::string host_name;
    struct stat st {};
    bool is_dir() const { return S_ISDIR(st.st_mode); }
};

// The visible entry of that DOS name in a host directory, with its present host status.
std::optional<HostEntry> find_host_entry(const std::string& host_dir, const std::string& dos_name);

struct DosPath {
    int drive = 0;                   // 0 is A:
    std::string dir;                 // the parent: "\" or "\DIR\SUB", upper case
    std::string name;                // the last component, upper case; empty for the root itself
    std::string host_parent;         // host directory of `dir`
    std::optional<HostEntry> entry;  // the entry named, when it exists
    DosDevice device = DosDevice::None;  // the name is a device's: no host entry is ever made

    bool is_root() const { return name.empty(); }
    bool exists() const { return is_root() || entry.has_value() || device != DosDevice::None; }
    bool is_dir() const { return is_root() || (entry && entry->is_dir()); }
    // "C:\DIR\NAME.EXT"
    std::string full() const;
    // The host path: the existing entry's spelling, or the upper-case name for a new one.
    std::string host() const;
    // The last component of host().
    std::string host_name() const;
};

struct [[nodiscard]] Resolved {
    std::optional<DosPath> path;
    unsigned error = 0;  // a DOS error when `path` is empty
};

// Resolves `path` (OEM text) against the current drive and directory. Missing directories on
// the way answer 3, an unknown or failing drive 15 or 21; a missing last component is not an
// error (see DosPath::exists). Wildcards are accepted in the last component only when asked.
Resolved resolve_dos_path(const char* path, Wildcards last = Wildcards::Reject);

// The host path of the existing file or directory `path` (OEM text) names, resolved exactly as
// the session's programs resolve it; nullopt where they would find nothing (a missing or
// invisible entry, a symbolic link, a device, a path leading outside its drive).
std::optional<std::string> host_path_of_existing(const char* path);

// "\" or "\DIR\SUB" joined with a name.
std::string join_dos_dir(const std::string& dir, const std::string& name);

}  // namespace session
