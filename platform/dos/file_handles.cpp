// _lopen, _lcreat, _lread, _lwrite, _hread, _hwrite, _llseek, _lclose and the handle-based
// _dos_getftime/_dos_setftime, with DOS sharing rules between handles of the session; and the
// handles that write a replacement for a file.
#include "dos/file_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "dos/dos_attributes.h"
#include "dos/dos_stamp.h"
#include "dos/dos_status.h"
#include "dos/dos_time.h"
#include "dos/read_ahead.h"
#include "win16/dos.h"
#include "win16/kernel.h"

namespace session {
namespace {

constexpr int kFirstHandle = 5;
constexpr int kMaxHandles = 255;

struct OpenFileRecord {
    int fd;
    int drive;
    std::string full;  // DOS path, for sharing checks
    int access;        // 0 read, 1 write, 2 both
    int share;         // OF_SHARE_ bits
    // For a replacement: the new host file, the file it replaces, and their host directory.
    std::string temp_host{};
    std::string target_host{};
    std::string host_dir{};
    // Bytes the file may hold on a full drive without taking new space: a replacement takes the
    // place of the file it replaces.
    off_t free_extent = 0;
    bool device = false;   // NUL: on no drive's disk
    bool written = false;  // since it was opened or dated: closing dates it with the session time
    // The host file, so that a write through any handle drops what the others read ahead.
    dev_t dev = 0;
    ino_t ino = 0;
    std::shared_ptr<ReadAhead> ahead = std::make_shared<ReadAhead>();
};

struct HandleTable {
    std::mutex lock;
    std::map<int, OpenFileRecord> open;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}

bool reads(int access) {
    return access == 0 || access == 2;
}
bool writes(int access) {
    return access == 1 || access == 2;
}

// Sharing modes as SHARE enforces them; compatibility mode is treated as deny-none.
bool conflicts(int access, int share, const OpenFileRecord& other) {
    if (share == OF_SHARE_EXCLUSIVE || other.share == OF_SHARE_EXCLUSIVE) return true;
    auto denies_write = [](int s) { return s == OF_SHARE_DENY_WRITE; };
    auto denies_read = [](int s) { return s == OF_SHARE_DENY_READ; };
    if ((denies_write(other.share) && writes(access)) ||
        (denies_read(other.share) && reads(access)))
        return true;
    return (denies_write(share) && writes(other.access)) ||
           (denies_read(share) && reads(other.access));
}

std::optional<OpenFileRecord> record_of(int handle) {
    std::lock_guard guard(table().lock);
    auto it = table().open.find(handle);
    if (it == table().open.end()) return std::nullopt;
    return it->second;
}

bool drive_failing(int drive) {
    std::optional<DriveStatus> info = drive_status(drive);
    return !info || info->state == DriveState::Failing;
}

// Converts an ANSI name to OEM as KERNEL's file functions do.
std::string oem_name(LPCSTR name) {
    std::string out(name ? name : "");
    if (!out.empty()) AnsiToOem(out.c_str(), out.data());
    return out;
}

// 0 when a handle of `access` and `share` on `path` may be added to the table (its lock held).
unsigned admission_error(const DosPath& path, int access, int share) {
    for (const auto& [h, other] : table().open)
        if (other.full == path.full() && conflicts(access, share, other))
            return ERROR_SHARING_VIOLATION;
    if (table().open.size() >= size_t(kMaxHandles - kFirstHandle)) return ERROR_TOO_MANY_OPEN_FILES;
    return 0;
}

// Enters a record under the lowest free handle (the table's lock held).
int add_handle(OpenFileRecord record) {
    int handle = kFirstHandle;
    while (table().open.count(handle)) ++handle;
    table().open.emplace(handle, std::move(record));
    return handle;
}

// The bytes of a host file changed: every handle on it forgets what it read ahead (the table's
// lock held).
void drop_read_ahead_of(dev_t dev, ino_t ino) {
    for (const auto& [h, r] : table().open)
        if (r.dev == dev && r.ino == ino) r.ahead->drop(r.fd);
}

void file_bytes_changed(dev_t dev, ino_t ino) {
    std::lock_guard guard(table().lock);
    drop_read_ahead_of(dev, ino);
}

void set_written(int handle, bool written) {
    std::lock_guard guard(table().lock);
    auto it = table().open.find(handle);
    if (it != table().open.end()) it->second.written = written;
}

std::optional<OpenFileRecord> take_handle(int handle) {
    std::lock_guard guard(table().lock);
    auto it = table().open.find(handle);
    if (it == table().open.end()) return std::nullopt;
    OpenFileRecord r = std::move(it->second);
    table().open.erase(it);
    return r;
}

// NUL opens whatever the drive's state; the other devices do not open at all.
OpenResult open_device(const DosPath& path, int access, int share) {
    if (path.device != DosDevice::Null) return {-1, ERROR_ACCESS_DENIED};
    int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fd < 0) return {-1, ERROR_ACCESS_DENIED};
    std::lock_guard guard(table().lock);
    if (table().open.size() >= size_t(kMaxHandles - kFirstHandle)) {
        close(fd);
        return {-1, ERROR_TOO_MANY_OPEN_FILES};
    }
    OpenFileRecord r{fd, path.drive, path.full(), access, share};
    r.device = true;
    return {add_handle(std::move(r)), 0};
}

// Makes a rename in the directory last through a crash of the host.
void sync_directory(const std::string& host_dir) {
    int fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

OpenResult open_dos_file(const DosPath& path, int mode, Disposition disposition,
                         unsigned attributes) {
    int access = mode & 3;
    int share = mode & 0x70;
    if (access == 3) return {-1, ERROR_INVALID_ACCESS};
    if (path.is_dir()) return {-1, ERROR_ACCESS_DENIED};
    if (path.device != DosDevice::None) return open_device(path, access, share);
    bool create = disposition == Disposition::CreateAlways;
    if (!create && !path.exists()) return {-1, ERROR_FILE_NOT_FOUND};
    if (create && !path.exists() && path.name.empty()) return {-1, ERROR_PATH_NOT_FOUND};
    std::optional<DriveInfo> info = drive_info(path.drive);
    if (!info) return {-1, ERROR_INVALID_DRIVE};
    if (info->state == DriveState::Failing) return {-1, ERROR_NOT_READY};
    if (create || writes(access)) {
        if (unsigned e = writable_error(path.drive)) return {-1, e};
        if (attributes_of(path) & _A_RDONLY) return {-1, ERROR_ACCESS_DENIED};
    }
    if (create) access = 2;

    std::lock_guard guard(table().lock);
    if (unsigned e = admission_error(path, access, share)) return {-1, e};

    int flags = O_NOFOLLOW | O_CLOEXEC | (access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR);
    if (create) flags |= O_CREAT | O_TRUNC;
    int fd = open(path.host().c_str(), flags, 0644);
    if (fd < 0) return {-1, unsigned(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED)};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return {-1, ERROR_ACCESS_DENIED};
    }
    if (create) {
        set_attributes(fd, (attributes & 7) | _A_ARCH);
        stamp_with_session_time(fd);
        if (!path.entry) directory_entry_added(path.host_parent, path.host_name(), false);
        drop_read_ahead_of(st.st_dev, st.st_ino);  // truncated under the other handles
    }
    OpenFileRecord record{fd, path.drive, path.full(), access, share};
    record.dev = st.st_dev;
    record.ino = st.st_ino;
    return {add_handle(std::move(record)), 0};
}

OpenResult open_replacement(const DosPath& target, const std::string& temp_host) {
    if (target.is_dir() || target.name.empty() || target.device != DosDevice::None)
        return {-1, ERROR_ACCESS_DENIED};
    std::optional<DriveInfo> info = drive_info(target.drive);
    if (!info) return {-1, ERROR_INVALID_DRIVE};
    if (unsigned e = writable_error(target.drive)) return {-1, e};
    const unsigned attributes = target.entry ? attributes_of(target) : unsigned(_A_ARCH);
    if (attributes & _A_RDONLY) return {-1, ERROR_ACCESS_DENIED};
    std::lock_guard guard(table().lock);
    if (unsigned e = admission_error(target, 1, OF_SHARE_DENY_NONE)) return {-1, e};
    // The new file keeps the old one's attributes and mode; a new one gets the archive bit.
    mode_t mode = target.entry ? target.entry->st.st_mode & 07777 : 0644;
    int fd = open(temp_host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return {-1, ERROR_ACCESS_DENIED};
    fchmod(fd, mode);  // the umask must not drop bits
    set_attributes(fd, attributes);
    OpenFileRecord r{fd, target.drive, target.full(), 1, OF_SHARE_DENY_NONE};
    r.temp_host = temp_host;
    r.target_host = target.host();
    r.host_dir = target.host_parent;
    r.free_extent = target.entry ? target.entry->st.st_size : 0;
    return {add_handle(std::move(r)), 0};
}

bool finish_replacement(int handle, Finish how) {
    std::optional<OpenFileRecord> known = record_of(handle);
    if (!known || known->temp_host.empty()) return false;  // a plain handle stays open
    std::optional<OpenFileRecord> r = take_handle(handle);
    if (!r) return false;
    if (how == Finish::Commit) stamp_with_session_time(r->fd);
    bool ok = how == Finish::Commit && !drive_failing(r->drive) && fsync(r->fd) == 0;
    ok = close(r->fd) == 0 && ok;
    ok = ok && rename(r->temp_host.c_str(), r->target_host.c_str()) == 0;
    if (!ok) {
        unlink(r->temp_host.c_str());
        return false;
    }
    sync_directory(r->host_dir);
    directory_entry_added(r->host_dir, std::filesystem::path(r->target_host).filename(), false);
    return true;
}

bool replacement_in_progress(const std::string& temp_host) {
    std::lock_guard guard(table().lock);
    for (const auto& [h, r] : table().open)
        if (r.temp_host == temp_host) return true;
    return false;
}

void close_all_dos_files() {
    std::vector<int> handles;
    {
        std::lock_guard guard(table().lock);
        for (const auto& [h, r] : table().open) handles.push_back(h);
    }
    for (int h : handles) _lclose(h);
}

}  // namespace session

using namespace session;

HFILE _lopen(LPCSTR lpszFileName, int fnOpenMode) {
    Resolved r = resolve_dos_path(oem_name(lpszFileName).c_str());
    if (!r.path) return fail_with(r.error);
    OpenResult o = open_dos_file(*r.path, fnOpenMode, Disposition::OpenExisting);
    return o.error ? fail_with(o.error) : o.handle;
}

HFILE _lcreat(LPCSTR lpszFileName, int fnAttribute) {
    Resolved r = resolve_dos_path(oem_name(lpszFileName).c_str());
    if (!r.path) return fail_with(r.error);
    static const unsigned kAttributes[] = {0, _A_RDONLY, _A_HIDDEN, _A_SYSTEM};
    unsigned attributes = fnAttribute >= 0 && fnAttribute <= 3 ? kAttributes[fnAttribute] : 0;
    OpenResult o = open_dos_file(*r.path, OF_READWRITE, Disposition::CreateAlways, attributes);
    return o.error ? fail_with(o.error) : o.handle;
}

long _hread(HFILE hf, void* hpvBuffer, long cbBuffer) {
    std::optional<OpenFileRecord> f = record_of(hf);
    if (!f || !reads(f->access) || cbBuffer < 0)
        return fail_with(f ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    if (f->device) return 0;
    if (drive_failing(f->drive)) return fail_with(ERROR_READ_FAULT);
    long done = f->ahead->read(f->fd, static_cast<char*>(hpvBuffer), cbBuffer);
    return done < 0 ? fail_with(ERROR_READ_FAULT) : done;
}

// A full drive takes no bytes past a file's end beyond its budget: the write stops there, as DOS
// reports a full disk (fewer bytes written, no error).
long _hwrite(HFILE hf, const void* hpvBuffer, long cbBuffer) {
    std::optional<OpenFileRecord> f = record_of(hf);
    if (!f || !writes(f->access) || cbBuffer < 0)
        return fail_with(f ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
    if (f->device) return cbBuffer;
    std::optional<DriveInfo> info = drive_info(f->drive);
    if (!info || info->state == DriveState::Failing) return fail_with(ERROR_WRITE_FAULT);
    if (unsigned e = writable_error(f->drive)) return fail_with(e);
    f->ahead->drop(f->fd);
    off_t pos = lseek(f->fd, 0, SEEK_CUR);
    struct stat st {};
    if (pos < 0 || fstat(f->fd, &st) != 0) return fail_with(ERROR_WRITE_FAULT);
    bool full = info->state == DriveState::Full;
    if (cbBuffer == 0) {
        if (full && pos > st.st_size) return 0;
        if (ftruncate(f->fd, pos) != 0) return fail_with(ERROR_WRITE_FAULT);
        file_bytes_changed(f->dev, f->ino);
        set_written(hf, true);
        return 0;
    }
    long allowed = cbBuffer;
    if (full) {
        // Bytes inside the file (or the room of the file it replaces) are free; the rest come
        // out of the drive's budget.
        const off_t extent = std::max(st.st_size, f->free_extent);
        const off_t growth = std::max<off_t>(0, pos + cbBuffer - std::max(extent, pos));
        allowed =
            long(cbBuffer - growth) + long(take_drive_budget(f->drive, std::uint64_t(growth)));
    }
    long done = 0;
    while (done < allowed) {
        ssize_t n =
            write(f->fd, static_cast<const char*>(hpvBuffer) + done, size_t(allowed - done));
        if (n <= 0) break;
        done += long(n);
    }
    if (done > 0) {
        file_bytes_changed(f->dev, f->ino);
        set_written(hf, true);
    }
    return done > 0 || allowed == 0 ? done : fail_with(ERROR_WRITE_FAULT);
}

UINT _lread(HFILE hf, void* hpvBuffer, UINT cbBuffer) {
    if (cbBuffer == UINT(HFILE_ERROR)) return UINT(fail_with(ERROR_INVALID_DATA));
    return UINT(_hread(hf, hpvBuffer, long(cbBuffer)));
}

// 0xFFFF is HFILE_ERROR as a count: a 16-bit write of that many bytes could not report success.
UINT _lwrite(HFILE hf, const void* hpvBuffer, UINT cbBuffer) {
    if (cbBuffer == UINT(HFILE_ERROR)) return UINT(fail_with(ERROR_INVALID_DATA));
    return UINT(_hwrite(hf, hpvBuffer, long(cbBuffer)));
}

LONG _llseek(HFILE hf, LONG lOffset, int nOrigin) {
    std::optional<OpenFileRecord> f = record_of(hf);
    if (!f) return fail_with(ERROR_INVALID_HANDLE);
    if (nOrigin < 0 || nOrigin > 2) return fail_with(ERROR_INVALID_FUNCTION);
    if (drive_failing(f->drive)) return fail_with(ERROR_READ_FAULT);
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    f->ahead->drop(f->fd);
    off_t pos = lseek(f->fd, lOffset, kWhence[nOrigin]);
    if (pos < 0 || pos > 0x7FFFFFFF) return fail_with(ERROR_ACCESS_DENIED);
    return LONG(pos);
}

// Closing a replacement that was not committed abandons it: the file it replaces stays.
HFILE _lclose(HFILE hf) {
    std::optional<OpenFileRecord> r = take_handle(hf);
    if (!r) return fail_with(ERROR_INVALID_HANDLE);
    if (r->written && r->temp_host.empty()) stamp_with_session_time(r->fd);
    close(r->fd);
    if (!r->temp_host.empty()) unlink(r->temp_host.c_str());
    return 0;
}

unsigned _dos_getftime(int handle, unsigned* date, unsigned* time) {
    std::optional<OpenFileRecord> f = record_of(handle);
    struct stat st {};
    if (!f || fstat(f->fd, &st) != 0) return fail_with(ERROR_INVALID_HANDLE), ERROR_INVALID_HANDLE;
    DosDateTime when = dos_date_time(st.st_mtime);
    if (date) *date = when.date;
    if (time) *time = when.time;
    return 0;
}

unsigned _dos_setftime(int handle, unsigned date, unsigned time) {
    std::optional<OpenFileRecord> f = record_of(handle);
    if (!f) return fail_with(ERROR_INVALID_HANDLE), ERROR_INVALID_HANDLE;
    if (unsigned e = writable_error(f->drive)) return fail_with(e), e;
    std::time_t when = host_time_of(WORD(date), WORD(time));
    if (when < 0) return fail_with(ERROR_INVALID_DATA), ERROR_INVALID_DATA;
    struct timespec times[2] = {{when, 0}, {when, 0}};
    if (futimens(f->fd, times) != 0) return fail_with(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED;
    set_written(handle, false);  // the date given stays
    return 0;
}
