// Entry of the `vantrell` command: the controls, dialogs and menus are plugged into the window
// system, the builtin programs made startable, then the command runs; a window, when one is
// asked for, comes from the front-end's shared object.
#include <string>
#include <vector>

#include "apps/demo/demo.h"
#include "host/app.h"
#include "host/programs.h"
#include "host/window_front_end.h"
#include "user/controls/register.h"

int main(int argc, char** argv) {
    session::controls::install();
    host::register_program("demo", [](HINSTANCE instance, const std::string& args) {
        std::string command_line = args;
        DemoMain(instance, 0, command_line.data(), SW_SHOWNORMAL);
    });
    return host::run_vantrell(std::vector<std::string>(argv + 1, argv + argc),
                              host::load_window_front_end);
}
