// Dating host entries with the session clock.
#include "dos/dos_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "dos/dos_clock.h"
#include "dos/host_directory.h"

namespace session {
namespace {

// Dates host entries by the session's clock and keeps directory listings in step with the
// session's own changes. One reading in whole seconds serves as both access and modification time.
// Adding or removing an entry dates the parent directory first, then reports the change to its
// listing.
struct SessionTimes {
    struct timespec times[2];
    SessionTimes() {
        const std::time_t now = session_wall_clock();
        times[0] = {now, 0};
        times[1] = {now, 0};
    }
};

}  // namespace

void stamp_with_session_time(int fd) {
    SessionTimes t;
    futimens(fd, t.times);
}

void stamp_with_session_time(const std::string& host_path) {
    SessionTimes t;
    // A symbolic link is dated itself, not its target.
    utimensat(AT_FDCWD, host_path.c_str(), t.times, AT_SYMLINK_NOFOLLOW);
}

void directory_entry_added(const std::string& host_dir, const std::string& host_name, bool is_dir) {
    stamp_with_session_time(host_dir);
    follow_own_change(host_dir, host_name,
                      is_dir ? OwnChange::AddedDirectory : OwnChange::AddedFile);
}

void directory_entry_removed(const std::string& host_dir, const std::string& host_name) {
    stamp_with_session_time(host_dir);
    follow_own_change(host_dir, host_name, OwnChange::Removed);
}

}  // namespace session
