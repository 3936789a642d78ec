// The window front-end, opened at run time: libvantrell_sdl.so is looked for beside the
// running command (the build) and in ../lib/vantrell/ from it (the installed layout), and given
// the session's functions.
#pragma once

#include <memory>
#include <string>

#include "host/front_end.h"

namespace host {

// The front-end of the shared object, or nullptr and `error` (a build without it, a shared
// object that cannot be loaded) saying so.
std::unique_ptr<FrontEnd> load_window_front_end(std::string& error);

}  // namespace host
