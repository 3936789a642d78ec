// The SDL window's keyboard map, apart from the window so that it can be tested without one.
#pragma once

#include <cstdint>

namespace host {

// The Windows virtual key that a US keyboard gives at an SDL scan code (the key's USB usage
// number, whatever the host's layout); 0 for a key the session does not know.
std::uint8_t virtual_key_for_scancode(int scancode);

}  // namespace host
