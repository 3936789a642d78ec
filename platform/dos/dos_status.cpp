// Error reporting, attribute mapping and drive-state checks shared by the services.
#include "dos/dos_status.h"

#include <cerrno>

#include "win16/dos.h"

int _doserrno = 0;

namespace session {

int fail_with(unsigned dos_error) {
    _doserrno = int(dos_error);
    switch (dos_error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_NO_MORE_FILES:
        case ERROR_INVALID_DRIVE:
            errno = ENOENT;
            break;
        case ERROR_TOO_MANY_OPEN_FILES:
            errno = EMFILE;
            break;
        case ERROR_INVALID_HANDLE:
            errno = EBADF;
            break;
        case ERROR_NOT_SAME_DEVICE:
            errno = EXDEV;
            break;
        case ERROR_FILE_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        default:
            errno = EACCES;
            break;
    }
    return -1;
}

unsigned attributes_of(const struct stat& st, DriveType type) {
    if (S_ISDIR(st.st_mode)) return _A_SUBDIR;
    unsigned a = 0;
    if (!(st.st_mode & S_IWUSR) || type == DriveType::CdRom) a |= _A_RDONLY;
    if (st.st_mode & S_IXUSR) a |= _A_ARCH;
    if (st.st_mode & S_IXGRP) a |= _A_SYSTEM;
    if (st.st_mode & S_IXOTH) a |= _A_HIDDEN;
    return a;
}

mode_t mode_with_attributes(mode_t mode, unsigned attributes) {
    mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH | S_IXUSR | S_IXGRP | S_IXOTH);
    if (!(attributes & _A_RDONLY)) mode |= S_IWUSR;
    if (attributes & _A_ARCH) mode |= S_IXUSR;
    if (attributes & _A_SYSTEM) mode |= S_IXGRP;
    if (attributes & _A_HIDDEN) mode |= S_IXOTH;
    return mode;
}

unsigned writable_error(int drive) {
    std::optional<DriveInfo> info = drive_info(drive);
    if (!info) return ERROR_INVALID_DRIVE;
    switch (info->state) {
        case DriveState::Failing:
            return ERROR_NOT_READY;
        case DriveState::ReadOnly:
            return ERROR_ACCESS_DENIED;
        default:
            return info->type == DriveType::CdRom ? ERROR_ACCESS_DENIED : 0;
    }
}

}  // namespace session
