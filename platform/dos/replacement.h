// Replacing a file whole or not at all: the new text goes to a host file beside the old one,
// under a name no DOS listing shows, and is renamed over the old one when complete.
#pragma once

#include <string>

#include "dos/file_handles.h"

namespace session {

// OpenReplacement of a resolved path: a handle that finish_replacement ends, or the DOS error.
OpenResult open_replacement_of(const DosPath& target);

// The host name of a new replacement for the host file `target_host_name`:
// ".NAME.EXT.PID-N~" (a leading dot and a tilde: never a valid 8.3 name).
std::string replacement_name(const std::string& target_host_name);

// True for a name replacement_name could have given.
bool is_replacement_name(const std::string& host_name);

// True for a replacement file left behind by a writer that ended without finishing it (a
// process that is gone, or this one with no handle on it): the next look-up removes it.
bool is_abandoned_replacement(const std::string& host_dir, const std::string& host_name);

}  // namespace session
