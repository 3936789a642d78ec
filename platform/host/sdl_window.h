// The SDL2 front-end: the one place the host uses SDL.
#pragma once

#include <memory>

#include "host/front_end.h"

namespace host {

std::unique_ptr<FrontEnd> make_sdl_front_end();

}  // namespace host
