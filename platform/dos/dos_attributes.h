// DOS file attributes on host files. Read-only, hidden, system and archive are kept in the
// host file's extended attribute user.DOSATTRIB ("0x21"), as SMB file servers keep them; a
// missing owner write bit makes a file read-only too. Where the host's file system keeps no
// extended attributes, files are plain: only read-only, from the mode. Execute bits mean nothing.
// A file's reading is kept while its host change time stands, which every change of it moves.
#pragma once

#include <sys/stat.h>

#include <string>

#include "dos/dos_path.h"
#include "dos/drive_map.h"

namespace session {

// The attribute bits of the host entry `host_name` of `host_dir` (with status `st`): _A_SUBDIR
// for a directory (with its hidden and system bits), and read-only for every file on a CD-ROM
// drive.
unsigned attributes_of(const std::string& host_dir, const std::string& host_name,
                       const struct stat& st, DriveType type);
// The same of the existing entry a path names (0 for none).
unsigned attributes_of(const DosPath& path);

// Sets read-only, hidden, system and archive of a host file, by path or on an open one; false
// when the host refuses. The bits that the host cannot keep are dropped.
bool set_attributes(const std::string& host_path, unsigned attributes);
bool set_attributes(int fd, unsigned attributes);

// Makes the session behave as on a host file system without extended attributes (for tests).
void simulate_missing_extended_attributes(bool missing);

}  // namespace session
