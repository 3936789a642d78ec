// Walks a DOS path component by component through visible host entries only.
#include "dos/dos_path.h"

#include "dos/drive_map.h"
#include "dos/host_directory.h"
#include "dos/host_names.h"
#include "win16/dos.h"

namespace session {
namespace {

// Turns DOS path text into a drive, a DOS directory and a matching host directory, plus the host
// entry if there is one. resolve_dos_path first settles the drive, then reduces the text to a list
// of checked 8.3 components, and only then walks the host directories through their listings. The
// host's spelling is taken from those listings, so the caller's text reaches a host path only as
// the validated name of an entry that does not exist yet. Either slash separates components.
bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Empty components vanish, so leading, doubled and trailing separators add nothing to the list.
std::vector<std::string> split_components(const std::string& s) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : s) {
        if (is_separator(c)) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

std::optional<HostEntry> find_host_entry(const std::string& host_dir, const std::string& dos_name) {
    // Holding the listing keeps the entry that `listed` points to alive while it is copied.
    std::shared_ptr<const DirectoryListing> listing = directory_listing(host_dir);
    const ListedEntry* listed = listing ? listing->find(dos_name) : nullptr;
    if (listed == nullptr) return std::nullopt;
    HostEntry entry;
    entry.dos_name = listed->dos_name;
    entry.host_name = listed->host_name;
    // The listing may be older than the host's state, so an entry whose status cannot be read
    // counts as missing.
    if (!entry_status(host_dir, entry.host_name, entry.st)) return std::nullopt;
    return entry;
}

std::optional<std::string> host_path_of_existing(const char* path) {
    Resolved r = resolve_dos_path(path);
    // exists() is true for devices too, hence the separate test. A drive's root passes and gives
    // its host directory.
    if (!r.path || !r.path->exists() || r.path->device != DosDevice::None) return std::nullopt;
    return r.path->host();
}

std::string join_dos_dir(const std::string& dir, const std::string& name) {
    return dir == "\\" ? "\\" + name : dir + "\\" + name;
}

std::string DosPath::full() const {
    std::string out = std::string(1, char('A' + drive)) + ":";
    return out + (is_root() ? "\\" : join_dos_dir(dir, name));
}

std::string DosPath::host() const {
    if (is_root()) return host_parent;
    return host_join(host_parent, host_name());
}

std::string DosPath::host_name() const {
    return entry ? entry->host_name : host_from_oem(name);
}

Resolved resolve_dos_path(const char* path, Wildcards last) {
    if (path == nullptr || *path == 0) return {std::nullopt, ERROR_PATH_NOT_FOUND};
    std::string text = path;
    if (text.size() > kMaxDosPathInput) return {std::nullopt, ERROR_PATH_NOT_FOUND};
    // Network names ("\\SERVER\SHARE") are not part of any drive.
    if (text.size() >= 2 && is_separator(text[0]) && is_separator(text[1]))
        return {std::nullopt, ERROR_PATH_NOT_FOUND};

    int drive = current_drive();
    if (text.size() >= 2 && text[1] == ':') {
        char letter = dos_upper(text[0]);
        if (letter < 'A' || letter > 'Z') return {std::nullopt, ERROR_INVALID_DRIVE};
        drive = letter - 'A';
        text.erase(0, 2);
    }
    std::optional<DriveInfo> info = drive_info(drive);
    if (!info) return {std::nullopt, ERROR_INVALID_DRIVE};
    const NoticesTakenOnce one_look;
    if (info->state == DriveState::Failing) return {std::nullopt, ERROR_NOT_READY};

    std::vector<std::string> parts;
    // A path without a leading separator starts from the named drive's own current directory. With
    // \WINDOWS current on C:, "C:A.TXT" becomes WINDOWS, A.TXT, and "C:" alone names \WINDOWS.
    if (text.empty() || !is_separator(text[0])) parts = split_components(info->current_dir);
    bool ends_with_separator = !text.empty() && is_separator(text.back());
    std::vector<std::string> given = split_components(text);
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string& part = given[i];
        // After a trailing separator the last component counts as a directory: it takes no
        // wildcards, and a bad name there answers path not found.
        bool final = i + 1 == given.size() && !ends_with_separator;
        // Dots are handled before dos_component, which would refuse them. ".." is folded in the
        // text alone, so in "X\..\A.TXT" the directory X is not looked up.
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();  // DOS stays at the root
            continue;
        }
        std::optional<std::string> name = dos_component(part, final ? last : Wildcards::Reject);
        if (!name)
            return {std::nullopt, unsigned(final ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND)};
        parts.push_back(*name);
    }

    DosPath out;
    out.drive = drive;
    out.dir = "\\";
    out.host_parent = info->host_dir;
    // Every component but the last must be an existing directory. `dir` grows by DOS names and
    // `host_parent` by host spellings, in step.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::shared_ptr<const DirectoryListing> listing = directory_listing(out.host_parent);
        const ListedEntry* e = listing ? listing->find(parts[i]) : nullptr;
        if (e == nullptr || !e->is_dir) return {std::nullopt, ERROR_PATH_NOT_FOUND};
        out.dir = join_dos_dir(out.dir, parts[i]);
        out.host_parent = host_join(out.host_parent, e->host_name);
    }
    // The length counts the leading backslash but not the drive letter and colon.
    if (out.dir.size() > kMaxDosDirectory) return {std::nullopt, ERROR_PATH_NOT_FOUND};
    if (!parts.empty()) {
        out.name = parts.back();
        out.device = device_named(out.name);
        // Wildcard and device names are not looked up, so a wildcard path has no entry and
        // exists() is false for it.
        if (!has_wildcards(out.name) && out.device == DosDevice::None)
            out.entry = find_host_entry(out.host_parent, out.name);
        if (out.full().size() > kMaxDosFullPath) return {std::nullopt, ERROR_PATH_NOT_FOUND};
    }
    // An unknown last component still succeeds here, which lets callers create it.
    return {out, 0};
}

}  // namespace session
