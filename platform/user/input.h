// The system queue: keyboard and mouse events as the drivers report them, assigned to a task
// and turned into messages when that task reads its queue.
#pragma once

#include "win16/types.h"

namespace session::user {

void inject_key(BYTE vk, bool down);
void inject_mouse_move(int x, int y);
// button: 0 left, 1 middle, 2 right
void inject_mouse_button(int button, bool down, int x, int y);
unsigned beeps();
HCURSOR cursor_image();

}  // namespace session::user
