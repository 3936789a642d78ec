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
// Closes every handle (a new session starts with none).
void close_all_dos_files();

}  // namespace session
