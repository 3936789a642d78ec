// INSTALL's module definition: its name, description, entry and resources.
#include "win16/module_image.h"

extern const session::ResourceTable install_resources;
namespace installer {
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
}

namespace {

const session::ModuleImage kImage = {
    "INSTALL",
    session::ModuleKind::Program,
    "Vantrell Installer",
    0x030A,
    installer::WinMain,
    nullptr,
    nullptr,
    nullptr,
    0,
    &install_resources,
    {nullptr, 0},
};

}  // namespace

// The image has static storage, so the reference stays good for the whole run and the caller has
// nothing to free. Its entry is the WinMain of namespace installer.
const session::ModuleImage& install_module_image() {
    return kImage;
}
