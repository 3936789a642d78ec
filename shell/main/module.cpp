// VANTSHEL's module definition: its name, description, exports, resources and the instance
// data a second copy of the program hands over.
#include "shell/main/main.h"
#include "win16/module_image.h"

extern const session::ResourceTable vantshel_resources;
namespace vantshel {
int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
}

namespace {

template <class F>
session::AnyProc proc(F fn) {
    return reinterpret_cast<session::AnyProc>(fn);
}

const session::ModuleExport kExports[] = {
    {1, "MAINWNDPROC", proc(MAINWNDPROC)},
    {2, "MSGFILTER", proc(MSGFILTER)},
};

void* instance_data() {
    return &S;
}

const session::ModuleImage kImage = {
    "VANTSHEL",
    session::ModuleKind::Program,
    "Vantrell",
    0x030A,
    vantshel::WinMain,
    nullptr,
    nullptr,
    kExports,
    sizeof kExports / sizeof kExports[0],
    &vantshel_resources,
    {instance_data, sizeof(ShellState)},
};

}  // namespace

const session::ModuleImage& vantshel_module_image() {
    return kImage;
}
