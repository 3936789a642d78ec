// Error reporting and drive-state checks shared by the services.
#include "dos/dos_status.h"

#include <cerrno>

#include "win16/dos.h"

// Holds the last DOS error and maps DOS errors to errno, and decides from a drive's state and type
// whether it takes changes.
int _doserrno = 0;

namespace session {

// The constant -1 lets a caller report and return in one statement.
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
            // Errors without a case of their own end here, among them ERROR_NOT_READY and
            // ERROR_ACCESS_DENIED, which writable_error can answer.
            errno = EACCES;
            break;
    }
    return -1;
}

unsigned writable_error(int drive) {
    std::optional<DriveStatus> info = drive_status(drive);
    if (!info) return ERROR_INVALID_DRIVE;
    switch (info->state) {
        case DriveState::Failing:
            return ERROR_NOT_READY;
        case DriveState::ReadOnly:
            return ERROR_ACCESS_DENIED;
        default:
            // The type counts only once the state raises no objection, so a failing CD-ROM answers
            // not ready.
            return info->type == DriveType::CdRom ? ERROR_ACCESS_DENIED : 0;
    }
}

}  // namespace session
