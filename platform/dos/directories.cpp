// Drives and directories: current drive and directory, make and remove directory, delete and
// rename, attributes, and free space with function 36h's 16-bit counts.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "dos/dos_attributes.h"
#include "dos/dos_path.h"
#include "dos/dos_stamp.h"
#include "dos/dos_status.h"
#include "win16/dos.h"

namespace session {
namespace {

// The drive number of the C run time (0 current, 1 A:) as 0-based, or -1.
int drive_from_crt(unsigned drive) {
    if (drive == 0) return current_drive();
    return drive <= 26 ? int(drive) - 1 : -1;
}

// A path that must name an existing entry, not the root and not a wildcard.
Resolved resolve_existing(const char* path) {
    Resolved r = resolve_dos_path(path);
    // The resolver also succeeds for a name that does not exist yet, leaving the entry empty, and
    // that case becomes an error here. The root is let through without an entry, so callers that
    // cannot work on it test is_root themselves.
    if (r.path && !r.path->is_root() && !r.path->entry) return {std::nullopt, ERROR_FILE_NOT_FOUND};
    return r;
}

}  // namespace

// Doubles the cluster size until the count fits 16 bits or the cluster reaches 64 sectors. For
// 104857600 bytes, 1 and 2 sectors give 204800 and 102400 clusters, still too many; 4 sectors give
// 51200, which fits.
diskfree_t disk_free_of(std::uint64_t total_bytes, std::uint64_t free_bytes) {
    constexpr std::uint64_t kSector = 512, kMaxClusters = 65535;
    unsigned sectors = 1;
    while (sectors < 64 && total_bytes / (kSector * sectors) > kMaxClusters) sectors *= 2;
    std::uint64_t cluster = kSector * sectors;
    // At 64 sectors the count may still be too big, so a larger disk is reported as 65535 clusters
    // of 32768 bytes, just under 2 GB.
    std::uint64_t total = std::min(total_bytes / cluster, kMaxClusters);
    std::uint64_t avail = std::min(free_bytes / cluster, total);
    return diskfree_t{unsigned(total), unsigned(avail), sectors, unsigned(kSector)};
}

}  // namespace session

using namespace session;

unsigned _dos_getdiskfree(unsigned drive, struct diskfree_t* diskspace) {
    std::optional<DriveInfo> info = drive_info(drive_from_crt(drive));
    struct statvfs vfs {};
    if (!info || info->state == DriveState::Failing || diskspace == nullptr ||
        statvfs(info->host_dir.c_str(), &vfs) != 0)
        return fail_with(ERROR_INVALID_DRIVE), ERROR_INVALID_DRIVE;
    // statvfs counts blocks in units of f_frsize, and f_bavail leaves out the blocks reserved for
    // privileged processes.
    std::uint64_t total = std::uint64_t(vfs.f_blocks) * vfs.f_frsize;
    std::uint64_t free = std::uint64_t(vfs.f_bavail) * vfs.f_frsize;
    // The order matters: a fixed free size replaces the host's, a full drive's budget replaces
    // both, and a CD-ROM ends with none free whatever came before. Total is raised along with free
    // so that disk_free_of does not cut free back to a smaller total.
    if (info->free_bytes) free = *info->free_bytes, total = std::max(total, free);
    if (info->state == DriveState::Full) free = info->full_budget, total = std::max(total, free);
    if (info->type == DriveType::CdRom) free = 0;
    *diskspace = disk_free_of(total, free);
    return 0;
}

void _dos_getdrive(unsigned* drive) {
    if (drive) *drive = unsigned(current_drive() + 1);
}

void _dos_setdrive(unsigned drive, unsigned* numdrives) {
    // A number out of range leaves the current drive as it is, and no error is returned; the count
    // below is filled in either way.
    if (drive >= 1 && drive <= 26) set_current_drive(int(drive) - 1);
    if (numdrives) *numdrives = 26;
}

int _getdrive(void) {
    return current_drive() + 1;
}

int _chdrive(int drive) {
    if (drive < 1 || drive > 26 || !set_current_drive(drive - 1))
        return fail_with(ERROR_INVALID_DRIVE);
    return 0;
}

char* _getdcwd(int drive, char* buffer, int maxlen) {
    std::optional<DriveInfo> info = drive_info(drive == 0 ? current_drive() : drive - 1);
    if (!info) return fail_with(ERROR_INVALID_DRIVE), nullptr;
    // The stored directory starts with its backslash, so only the letter and colon are put before
    // it.
    std::string text = std::string(1, char('A' + (drive == 0 ? current_drive() : drive - 1))) +
                       ":" + info->current_dir;
    // The extra one is for the terminating null: "C:\DOC" has 6 characters and needs a buffer of
    // 7.
    if (buffer == nullptr || maxlen <= 0 || text.size() + 1 > size_t(maxlen))
        return fail_with(ERROR_INVALID_DATA), nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

char* _getcwd(char* buffer, int maxlen) {
    return _getdcwd(0, buffer, maxlen);
}

int _chdir(const char* dirname) {
    Resolved r = resolve_dos_path(dirname);
    if (!r.path) return fail_with(r.error);
    if (!r.path->is_dir()) return fail_with(ERROR_PATH_NOT_FOUND);
    // The root has no name to join, so it is stored as a single backslash.
    std::string dir = r.path->is_root() ? "\\" : join_dos_dir(r.path->dir, r.path->name);
    if (dir.size() > kMaxDosDirectory) return fail_with(ERROR_PATH_NOT_FOUND);
    // The directory is set for the drive the path names; set_current_drive is not called, so
    // naming another drive does not switch to it.
    set_drive_current_dir(r.path->drive, dir);
    return 0;
}

int _mkdir(const char* dirname) {
    Resolved r = resolve_dos_path(dirname);
    if (!r.path) return fail_with(r.error);
    const DosPath& p = *r.path;
    if (unsigned e = writable_error(p.drive)) return fail_with(e);
    if (p.exists()) return fail_with(ERROR_ACCESS_DENIED);
    // The same limit as in _chdir, so that a directory too deep to be entered is not created.
    if (join_dos_dir(p.dir, p.name).size() > kMaxDosDirectory)
        return fail_with(ERROR_PATH_NOT_FOUND);
    std::optional<DriveInfo> info = drive_info(p.drive);
    if (info->state == DriveState::Full && info->full_budget == 0)
        return fail_with(ERROR_ACCESS_DENIED);
    if (mkdir(p.host().c_str(), 0755) != 0) return fail_with(ERROR_ACCESS_DENIED);
    stamp_with_session_time(p.host());
    directory_entry_added(p.host_parent, p.host_name(), true);
    return 0;
}

int _rmdir(const char* dirname) {
    Resolved r = resolve_existing(dirname);
    // A missing directory is reported as a missing path, unlike a missing file in _unlink.
    if (!r.path) return fail_with(r.error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : r.error);
    const DosPath& p = *r.path;
    if (p.is_root() || !p.is_dir()) return fail_with(ERROR_PATH_NOT_FOUND);
    if (unsigned e = writable_error(p.drive)) return fail_with(e);
    // The comparison works on text because _chdir builds the stored directory with the same
    // join_dos_dir.
    if (drive_info(p.drive)->current_dir == join_dos_dir(p.dir, p.name))
        return fail_with(ERROR_CURRENT_DIRECTORY);
    // The host refuses to remove a directory that still has entries, which comes back as access
    // denied.
    if (rmdir(p.host().c_str()) != 0) return fail_with(ERROR_ACCESS_DENIED);
    directory_entry_removed(p.host_parent, p.host_name());
    return 0;
}

int _unlink(const char* filename) {
    Resolved r = resolve_existing(filename);
    if (!r.path) return fail_with(r.error);
    const DosPath& p = *r.path;
    if (p.is_dir()) return fail_with(ERROR_ACCESS_DENIED);
    if (unsigned e = writable_error(p.drive)) return fail_with(e);
    // This must be tested here: the host's unlink looks at the permissions of the parent
    // directory, not at the file's own mode.
    if (attributes_of(p) & _A_RDONLY) return fail_with(ERROR_ACCESS_DENIED);
    if (unlink(p.host().c_str()) != 0) return fail_with(ERROR_ACCESS_DENIED);
    directory_entry_removed(p.host_parent, p.host_name());
    return 0;
}

int _remove(const char* filename) {
    return _unlink(filename);
}

// Function 56h: moves a file within its drive, renames a directory in place; the new name
// must not exist.
int _rename(const char* oldname, const char* newname) {
    Resolved from = resolve_existing(oldname);
    if (!from.path) return fail_with(from.error);
    Resolved to = resolve_dos_path(newname);
    if (!to.path) return fail_with(to.error);
    const DosPath &a = *from.path, &b = *to.path;
    if (a.drive != b.drive) return fail_with(ERROR_NOT_SAME_DEVICE);
    // The host's rename would silently replace an existing file, so a taken new name has to be
    // refused first.
    if (a.is_root() || b.is_root() || b.exists()) return fail_with(ERROR_ACCESS_DENIED);
    if (a.is_dir() && a.host_parent != b.host_parent) return fail_with(ERROR_ACCESS_DENIED);
    if (unsigned e = writable_error(a.drive)) return fail_with(e);
    if (std::rename(a.host().c_str(), b.host().c_str()) != 0) return fail_with(ERROR_ACCESS_DENIED);
    directory_entry_removed(a.host_parent, a.host_name());
    directory_entry_added(b.host_parent, b.host_name(), a.is_dir());
    return 0;
}

unsigned _dos_getfileattr(const char* pathname, unsigned* attrib) {
    Resolved r = resolve_existing(pathname);
    // The _dos_ functions return the error code itself, so the comma drops the result of
    // fail_with.
    if (!r.path) return fail_with(r.error), r.error;
    if (r.path->is_root()) return fail_with(ERROR_FILE_NOT_FOUND), ERROR_FILE_NOT_FOUND;
    if (attrib) *attrib = attributes_of(*r.path);
    return 0;
}

unsigned _dos_setfileattr(const char* pathname, unsigned attrib) {
    Resolved r = resolve_existing(pathname);
    if (!r.path) return fail_with(r.error), r.error;
    const DosPath& p = *r.path;
    if (p.is_root()) return fail_with(ERROR_FILE_NOT_FOUND), ERROR_FILE_NOT_FOUND;
    // The volume and directory bits cannot be given to a file, and a directory's attributes cannot
    // be changed at all.
    if (attrib & (_A_VOLID | _A_SUBDIR) || p.is_dir())
        return fail_with(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED;
    if (unsigned e = writable_error(p.drive)) return fail_with(e), e;
    // Where the host lacks extended attributes this still succeeds, but only the read-only bit
    // takes effect, through the file mode.
    if (!set_attributes(p.host(), attrib))
        return fail_with(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED;
    return 0;
}
