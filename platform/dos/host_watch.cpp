// The host's change notices through one inotify queue, read without waiting.
#include "dos/host_watch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace session {
namespace {

// What changes a kept listing or an entry's status: entries made, removed or renamed, data
// written, status changed, and the directory itself removed or moved.
constexpr std::uint32_t kWatched = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                   IN_DONT_FOLLOW | IN_EXCL_UNLINK;

// Past this many watches directories are checked the old way; the host's own limit may be lower.
constexpr std::size_t kMaxWatches = 4096;

// File systems whose every change passes through this host's kernel, and so gives a notice.
// Network and user-space file systems may change underneath without one.
bool changes_only_here(const std::string& host_dir) {
    struct statfs fs {};
    if (statfs(host_dir.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
        case 0x794C7630:  // overlay
        case 0xF2F52010:  // f2fs
            return true;
        default:
            return false;
    }
}

struct Queue {
    std::mutex lock;
    int fd = -2;  // -2: not opened yet, -1: the host gives no notices
    std::unordered_set<int> watches;
    // A process made by fork shares the queue with its parent, and whichever reads a notice
    // takes it from the other: the new process opens a queue of its own, and every watch
    // number it had is void.
    bool forked = false;
};

Queue& queue() {
    static Queue q;
    return q;
}

void lock_for_fork() {
    queue().lock.lock();
}
void unlock_after_fork() {
    queue().lock.unlock();
}
void start_afresh_after_fork() {
    Queue& q = queue();
    if (q.fd >= 0) close(q.fd);
    q.fd = -2;
    q.watches.clear();
    q.forked = true;
    q.lock.unlock();
}

std::atomic<bool> missing{false};

int queue_fd(Queue& q) {
    static std::once_flag fork_handlers;
    std::call_once(fork_handlers, [] {
        pthread_atfork(lock_for_fork, unlock_after_fork, start_afresh_after_fork);
    });
    if (q.fd == -2) q.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return q.fd;
}

}  // namespace

int watch_directory(const std::string& host_dir) {
    if (missing) return -1;
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    if (queue_fd(q) < 0 || q.watches.size() >= kMaxWatches || !changes_only_here(host_dir))
        return -1;
    int watch = inotify_add_watch(q.fd, host_dir.c_str(), kWatched);
    if (watch >= 0) q.watches.insert(watch);
    return watch;
}

void unwatch_directory(int watch) {
    if (watch < 0) return;
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    if (q.fd >= 0) inotify_rm_watch(q.fd, watch);  // its IN_IGNORED notice follows
}

std::vector<HostNotice> take_host_notices() {
    std::vector<HostNotice> notices;
    Queue& q = queue();
    std::lock_guard guard(q.lock);
    if (q.forked) {
        q.forked = false;
        notices.push_back({-1, IN_Q_OVERFLOW | IN_IGNORED, ""});
        return notices;
    }
    if (q.fd < 0) return notices;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t got = read(q.fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            notices.push_back({event.wd, event.mask, std::string(name, strnlen(name, event.len))});
            // A watch the host ended (its directory gone) no longer counts against the limit.
            if (event.mask & IN_IGNORED) q.watches.erase(event.wd);
            at += ssize_t(sizeof event + event.len);
        }
    }
    return notices;
}

bool notices_lost(const HostNotice& notice) {
    return notice.what & IN_Q_OVERFLOW;
}

bool watches_void(const HostNotice& notice) {
    return notices_lost(notice) && (notice.what & IN_IGNORED);
}

void simulate_missing_change_notices(bool missing_notices) {
    missing = missing_notices;
}

}  // namespace session
