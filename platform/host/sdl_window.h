// The SDL2 front-end: the one place the host uses SDL.
#pragma once

#include <memory>

#include "host/front_end.h"
#include "win16/types.h"

namespace host {

// The Windows virtual key that a US keyboard gives at an SDL scan code (the key's USB usage
// number, whatever the host's layout); 0 for a key the session does not know.
BYTE virtual_key_for_scancode(int scancode);

std::unique_ptr<FrontEnd> make_sdl_front_end();

}  // namespace host
