// A headless `vantrell` for the dialog scenarios: the session with the controls, dialogs and
// menus installed and the sample dialog program startable as "demodlg".
#include <string>
#include <vector>

#include "demo_dialog/demo_dialog.h"
#include "host/app.h"
#include "host/programs.h"
#include "kernel/resource.h"
#include "user/controls/register.h"

namespace {

std::unique_ptr<host::FrontEnd> no_window(std::string&) {
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    session::controls::install();
    session::install_resource_image_loader();
    host::register_program("demodlg", [](HINSTANCE instance, const std::string& args) {
        std::string command_line = args;
        RegisterDemoDialogResources(instance);
        DemoDialogMain(instance, 0, command_line.data(), SW_SHOWNORMAL);
    });
    return host::run_vantrell(std::vector<std::string>(argv + 1, argv + argc), no_window);
}
