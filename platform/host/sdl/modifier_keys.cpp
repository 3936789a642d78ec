// The session's modifier keys from the host's.
#include "host/sdl/modifier_keys.h"

#include "host/sdl/sdl_keys.h"

namespace host {
namespace {

// The position here is also the index into held_, so the two have to keep the same length and
// order.
constexpr SDL_Scancode kCodes[] = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL,
                                   SDL_SCANCODE_RCTRL,  SDL_SCANCODE_LALT,   SDL_SCANCODE_RALT};

int index_of(SDL_Scancode code) {
    for (int i = 0; i < 6; ++i)
        if (kCodes[i] == code) return i;
    return -1;
}

}  // namespace

bool ModifierKeys::handles(SDL_Scancode code) {
    return index_of(code) >= 0;
}

// Compares the session key before and after the change, so two host keys act as one. Left Shift
// down reports down; right Shift down and left Shift up report nothing; right Shift up reports up.
void ModifierKeys::key(const FrontEndSession& session, SDL_Scancode code, bool down) {
    const int i = index_of(code);
    if (i < 0) return;
    const std::uint8_t vk = virtual_key_for_scancode(code);
    const bool was = held(vk);
    held_[i] = down;
    if (held(vk) != was) session.key(vk, down);
}

void ModifierKeys::release_all(const FrontEndSession& session) {
    for (SDL_Scancode code : kCodes)
        if (held_[index_of(code)]) key(session, code, false);
}

// Passing only the differences through key() updates held_ and the session together.
void ModifierKeys::resynchronise(const FrontEndSession& session, const std::uint8_t* state) {
    for (SDL_Scancode code : kCodes)
        if (bool(state[code]) != held_[index_of(code)]) key(session, code, state[code] != 0);
}

bool ModifierKeys::held(std::uint8_t vk) const {
    for (int i = 0; i < 6; ++i)
        if (held_[i] && virtual_key_for_scancode(kCodes[i]) == vk) return true;
    return false;
}

}  // namespace host
