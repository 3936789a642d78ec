// The session's DOS file handles: one table for the session (Windows 3.1 tasks see DOS
// handles), numbered from 5 as DOS numbers the first handle after the standard devices.
#pragma once

#include <string>

#include "dos/dos_path.h"

namespace session {

enum class Disposition { OpenExisting, CreateAlways };

struct [[nodiscard]] OpenResult {
    int handle = -1;
    unsigned error = 0;
};

// Opens (or creates, truncating) the file `path` names. `mode` holds the access in its low
// bits (0 read, 1 write, 2 both) and an OF_SHARE_ mode; `attributes` apply to a new file.
OpenResult open_dos_file(const DosPath& path, int mode, Disposition disposition,
                         unsigned attributes = 0);
// Closes every handle (a new session starts with none); replacements in progress are abandoned.
void close_all_dos_files();

// A handle on the new host file `temp_host` that will replace the file `target` names: opened
// for writing, with the target's attributes. Written like any handle; ends with
// finish_replacement (closing the handle otherwise abandons it).
OpenResult open_replacement(const DosPath& target, const std::string& temp_host);
enum class Finish { Commit, Abandon };
// Commit: flushes the new file to the disk, closes it and renames it over the target (false, and
// the target untouched, when any step fails). Abandon: closes and removes the new file.
bool finish_replacement(int handle, Finish how);
// True while a handle of this process writes the replacement file `temp_host`.
bool replacement_in_progress(const std::string& temp_host);

}  // namespace session
