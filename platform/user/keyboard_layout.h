// The US keyboard layout: scan codes, characters and key names of virtual keys.
#pragma once

#include "win16/types.h"

namespace session::user {

// The PC (set 1) scan code of a virtual key and whether it is an extended (grey) key.
BYTE scan_code_of(BYTE vk, bool* extended);
BYTE vk_of_scan(BYTE scan, bool extended);
// The character a key makes with the given 256-byte key state, or -1 for none.
int char_of(BYTE vk, const BYTE* key_state);

}  // namespace session::user
