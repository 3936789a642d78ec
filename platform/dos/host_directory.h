// The visible entries of host directories, read once and kept while a directory is unchanged:
// each DOS name mapped to the host spelling behind it. Resolution and searches read them here
// instead of listing the host directory on every call.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace session {

struct ListedEntry {
    std::string dos_name;   // upper case
    std::string host_name;  // as the host spells it
    bool is_dir = false;
};

// One reading of a host directory: its regular files and directories with a valid 8.3 name,
// sorted by DOS name; of two host entries with the same DOS name ("README.TXT", "readme.txt")
// the first in host byte order is seen. Never changed once read. Reading a directory removes the
// replacement files that writers left unfinished there (replacement.h).
class DirectoryListing {
  public:
    explicit DirectoryListing(std::vector<ListedEntry> entries);
    const std::vector<ListedEntry>& entries() const { return entries_; }
    const ListedEntry* find(const std::string& dos_name) const;

  private:
    std::vector<ListedEntry> entries_;
    std::unordered_map<std::string, std::size_t> by_name_;
};

// The listing of `host_dir`: the kept one while the directory's change time and identity
// are unchanged, else a new reading. Null when `host_dir` is not a directory (a symbolic link
// is not one). A reading of a directory changed too recently for its time to tell is kept only
// until its time has settled, then taken anew.
std::shared_ptr<const DirectoryListing> directory_listing(const std::string& host_dir);

// Drops the kept listing of a directory the session itself changed (created, removed or renamed
// an entry), so the change is seen even where the host's file times are coarse.
void forget_directory_listing(const std::string& host_dir);

// True when a host change time (st_ctim) lies far enough in the past that any later change would
// show as a different time: a reading taken now can be kept and checked against that time.
bool settled(const struct timespec& changed);

// "dir" joined with a host name.
std::string host_join(const std::string& dir, const std::string& name);

}  // namespace session
