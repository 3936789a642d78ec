// Registration of VANTSHEL's, VANTHOOK's and INSTALL's module images, which their own folders
// define.
#include "host/deliverables.h"

#include "kernel/module_image.h"

const session::ModuleImage& vantshel_module_image();
const session::ModuleImage& vanthook_module_image();
const session::ModuleImage& install_module_image();

namespace host {

void register_deliverables() {
    session::register_module_image(&vantshel_module_image());
    session::register_module_image(&vanthook_module_image());
    session::register_module_image(&install_module_image());
}

}  // namespace host
