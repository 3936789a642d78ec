// The module loader's access to the session's files through the DOS layer: whole files read
// with the KERNEL file handles, the current drive's directory, and the PATH it searches.
#pragma once

#include <string>

namespace session {

// Points the loader (kernel/loader.h) at the DOS layer. Call at boot after the drives are
// mounted, and again after reset_loader.
void install_dos_loader_files();

// A session has no DOS environment, so the PATH the loader searches after the Windows and system
// directories is kept here: directories separated by ';' ("C:\\DOS;C:\\UTIL"), empty by
// default. The host sets it at boot, for instance from the session's AUTOEXEC.BAT.
void set_dos_path_variable(const std::string& path);
std::string dos_path_variable();

}  // namespace session
