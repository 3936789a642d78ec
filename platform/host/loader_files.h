// How the module loader reaches the session's files: the DOS layer's file access, and the PATH
// that the session's C:\AUTOEXEC.BAT sets.
#pragma once

namespace host {

// Points the loader at the DOS layer and sets its PATH; call after the drives are mounted.
void connect_loader_to_drives();

}  // namespace host
