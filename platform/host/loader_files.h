// How the module loader reaches the session's files: through the DOS layer's file functions,
// its current directory, and the PATH that the session's C:\AUTOEXEC.BAT sets.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Points the loader at the DOS layer; call after the drives are mounted.
void connect_loader_to_drives();

// The value of the PATH command or variable in a batch file's text ("PATH C:\\WINDOWS;C:\\DOS"
// or "SET PATH=..."), the last one winning; empty when there is none.
std::string path_from_batch(std::string_view text);

}  // namespace host
