// The system's switching keys: Alt+Tab with its switch box, Alt+Esc and Ctrl+Esc.
#pragma once

#include "win16/types.h"

namespace session::user {

enum class KeyMove { Down, Up };

// Looks at a key as it leaves the system queue (with the state of Alt, Ctrl and Shift);
// true when it was a switching key, which then reaches no program.
bool switch_key(BYTE vk, KeyMove move, bool alt, bool ctrl, bool shift);
// Forgets a switch in progress (a new session).
void clear_task_switch();
// Registers the class of the switch box; the desktop's task does it at start.
void register_switch_box_class();

}  // namespace session::user
