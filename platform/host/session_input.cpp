// Combos, typing and mouse actions turned into driver events.
#include "host/session_input.h"

#include "host/key_names.h"

namespace host {

namespace driver = session::driver;

// Builds combos, typing and clicks from small steps, key_down(), key_up(), mouse_move() and
// button(), each of which sends one driver event and then runs the session until idle.
void key_down(BYTE vk) {
    driver::key_event(vk, true);
    driver::run_until_idle();
}

void key_up(BYTE vk) {
    driver::key_event(vk, false);
    driver::run_until_idle();
}

void press_keys(const std::vector<BYTE>& keys) {
    for (BYTE vk : keys) key_down(vk);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) key_up(*it);
}

std::size_t type_text(std::string_view text) {
    std::size_t typed = 0;
    for (char ch : text) {
        const auto stroke = key_for_char(ch);
        if (!stroke) continue;
        // Shift goes down and up again for each shifted character, so two of them in a row make
        // eight key events.
        if (stroke->shift) key_down(kVkShift);
        press_keys({stroke->vk});
        if (stroke->shift) key_up(kVkShift);
        ++typed;
    }
    return typed;
}

void mouse_move(int x, int y) {
    driver::mouse_move(x, y);
    driver::run_until_idle();
}

namespace {

void button(driver::MouseButton which, bool down, int x, int y) {
    driver::mouse_button(which, down, x, y);
    driver::run_until_idle();
}

}  // namespace

void mouse_action(MouseAction action, driver::MouseButton which, int x, int y,
                  const std::vector<BYTE>& modifiers) {
    for (BYTE vk : modifiers) key_down(vk);
    mouse_move(x, y);
    // A double click is down, up, down, up at one place; Press sends only the down and Release
    // only the up. The modifiers are released at the end in every case, even after a Press.
    const int clicks = action == MouseAction::DoubleClick ? 2 : 1;
    for (int i = 0; i < clicks; ++i) {
        if (action != MouseAction::Release) button(which, true, x, y);
        if (action != MouseAction::Press) button(which, false, x, y);
    }
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) key_up(*it);
}

}  // namespace host
