// Session times on host entries: what the session creates or changes is dated by the session's
// calendar (dos_clock.h), not by the host's clock.
#pragma once

#include <string>

namespace session {

// Sets the modification time of an open file, or of a file or directory, to the session's
// present.
void stamp_with_session_time(int fd);
void stamp_with_session_time(const std::string& host_path);

// After the session added or removed the entry `host_name` of a host directory: the directory
// is dated and its kept listing follows the change.
void directory_entry_added(const std::string& host_dir, const std::string& host_name, bool is_dir);
void directory_entry_removed(const std::string& host_dir, const std::string& host_name);

}  // namespace session
