// The PATH of the session's C:\AUTOEXEC.BAT, which the module loader searches: Windows took its
// PATH from the DOS environment that AUTOEXEC.BAT had set up.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The value of the PATH command or variable in a batch file's text ("PATH C:\\WINDOWS;C:\\DOS"
// or "SET PATH=..."), the last one winning; empty when there is none.
std::string path_from_batch(std::string_view text);

// Reads C:\AUTOEXEC.BAT through the loader's file access and gives its PATH to the DOS layer
// (empty when there is no such file or line). Call once the loader reaches the drives.
void set_path_from_autoexec();

}  // namespace host
