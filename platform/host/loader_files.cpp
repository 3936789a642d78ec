// The loader's connection to the session's drives.
#include "host/loader_files.h"

#include "dos/loader_files.h"
#include "host/autoexec_path.h"

namespace host {

void connect_loader_to_drives() {
    session::install_dos_loader_files();
    set_path_from_autoexec();
}

}  // namespace host
