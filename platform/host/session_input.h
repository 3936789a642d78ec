// Input as a user gives it, on top of the driver's single key and button events: combos,
// typed text and mouse actions with modifier keys held. Each runs the session until idle
// after every event, so programs see the events one at a time.
#pragma once

#include <string_view>
#include <vector>

#include "user/driver.h"
#include "win16/types.h"

namespace host {

// Presses the keys in order and releases them in reverse.
void press_keys(const std::vector<BYTE>& keys);
void key_down(BYTE vk);
void key_up(BYTE vk);
// Types each character through the US layout (shift held where needed); characters without a
// key are skipped, and the count typed is returned.
std::size_t type_text(std::string_view text);

enum class MouseAction { Press, Release, Click, DoubleClick };
// Moves to (x, y) and does `action` with `modifiers` held around it.
void mouse_action(MouseAction action, session::driver::MouseButton button, int x, int y,
                  const std::vector<BYTE>& modifiers);
void mouse_move(int x, int y);

}  // namespace host
