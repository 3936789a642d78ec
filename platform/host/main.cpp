// Entry of the `vantrell` command: the controls, dialogs and menus are plugged into the window
// system, the builtin programs made startable, then the command runs with the SDL window as its
// interactive front-end.
#include <string>
#include <vector>

#include "apps/demo/demo.h"
#include "host/app.h"
#include "host/programs.h"
#include "host/sdl_window.h"
#include "user/controls/register.h"

int main(int argc, char** argv) {
    session::controls::install();
    host::register_program("demo", [](HINSTANCE instance, const std::string& args) {
        std::string command_line = args;
        DemoMain(instance, 0, command_line.data(), SW_SHOWNORMAL);
    });
    return host::run_vantrell(std::vector<std::string>(argv + 1, argv + argc),
                              host::make_sdl_front_end);
}
