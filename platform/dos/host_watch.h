// Change notices from the host for the directories whose listings are kept: with them a kept
// listing is known to be current without asking the host about the directory on every use.
// Where the host cannot give them (no notices, too many watches, a file system whose changes may
// come from elsewhere) nothing is watched and listings are checked as before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace session {

// One notice: the watch it came on, what happened (inotify's bits) and the entry's name, empty
// when the notice is about the watched directory itself or the whole queue.
struct HostNotice {
    int watch;
    std::uint32_t what;
    std::string name;
};

// Starts watching the directory `host_dir`; -1 when it cannot be watched. The same directory
// reached by two paths gives the same watch.
int watch_directory(const std::string& host_dir);

// Stops a watch that no kept listing uses any more.
void unwatch_directory(int watch);

// The notices that arrived since the last call, in the order of the changes; empty at once when
// there are none. Every change the host has finished before the call is among them.
std::vector<HostNotice> take_host_notices();

// True for a notice that the queue overflowed: notices were lost, nothing watched can be trusted.
bool notices_lost(const HostNotice& notice);

// True for a notice that every watch so far is void (this process was made by fork and has a
// queue of its own now); it is also one of notices_lost.
bool watches_void(const HostNotice& notice);

// Test hook: watch nothing (as on a host without change notices), or watch again.
void simulate_missing_change_notices(bool missing);

}  // namespace session
