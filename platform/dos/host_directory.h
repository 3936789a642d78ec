// The visible entries of host directories, read once and kept while a directory is unchanged:
// each DOS name mapped to the host spelling behind it. Resolution and searches read them here
// instead of listing the host directory on every call.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace session {

struct ListedEntry {
    std::string dos_name;   // upper case
    std::string host_name;  // as the host spells it
    bool is_dir = false;
};

// One reading of a host directory: its regular files and directories with a valid 8.3 name,
// sorted by DOS name; of two host entries with the same DOS name ("README.TXT", "readme.txt")
// the first in host byte order is seen. Reading a directory removes the replacement files that
// writers left unfinished there (replacement.h). A listing handed out is never changed: the
// session's own changes are followed in the one only the cache holds, or in a copy.
class DirectoryListing {
  public:
    explicit DirectoryListing(std::vector<ListedEntry> entries);
    const std::vector<ListedEntry>& entries() const { return entries_; }
    const ListedEntry* find(const std::string& dos_name) const;
    // Follow an entry the session made or removed; false when the listing cannot tell the
    // result without a new reading (a removed entry may have hidden another of its DOS name).
    bool add(ListedEntry entry);
    bool remove(const ListedEntry& entry);

  private:
    std::vector<ListedEntry> entries_;
    bool hides_duplicates_ = false;
};

// The listing of `host_dir`: the kept one while the host's change notices show no change it
// cannot follow or, where the directory is not watched, while its change time and identity
// are unchanged; else a new reading. Null when `host_dir` is not a directory (a symbolic link
// is not one). A reading of a directory changed too recently for its time to tell is kept only
// until its time has settled, then taken anew.
std::shared_ptr<const DirectoryListing> directory_listing(const std::string& host_dir);

// While one lives on a thread, the host's change notices are taken once, when it begins, not at
// every look-up: for a look-up made of several steps (a path resolved component by component),
// which may or may not see a change the host makes meanwhile, as on a disk. It must not span
// the session's own changes, which it would then not see.
class NoticesTakenOnce {
  public:
    NoticesTakenOnce();
    ~NoticesTakenOnce();
    NoticesTakenOnce(const NoticesTakenOnce&) = delete;
    NoticesTakenOnce& operator=(const NoticesTakenOnce&) = delete;
};

// The present host status of the entry `host_name` of `host_dir` (asked through the open
// directory `dir_fd` where there is one); false when it is gone or neither a regular file nor a
// directory. A regular file's status is kept while the host's notices say it is unchanged.
bool entry_status(const std::string& host_dir, const std::string& host_name, struct stat& st,
                  int dir_fd = -1);

// The session itself added or removed the entry `host_name` of `host_dir`: its kept listing
// follows the change without reading the directory again, and is read anew once the
// directory's time has settled, so that a host change made meanwhile is still seen. Where the
// listing cannot follow (not kept, another directory now, a name it cannot list) it is dropped.
enum class OwnChange { AddedFile, AddedDirectory, Removed };
void follow_own_change(const std::string& host_dir, const std::string& host_name, OwnChange change);

// Drops the kept listing of a directory the session itself changed in a way the listing
// cannot follow, so the change is seen even where the host's file times are coarse.
void forget_directory_listing(const std::string& host_dir);

// True when a host change time (st_ctim) lies far enough in the past that any later change would
// show as a different time: a reading taken now can be kept and checked against that time.
bool settled(const struct timespec& changed);

// "dir" joined with a host name.
std::string host_join(const std::string& dir, const std::string& name);

}  // namespace session
