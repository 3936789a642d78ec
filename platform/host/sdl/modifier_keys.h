// Shift, Ctrl and Alt as the session sees them, kept from the modifier keys' own down and up
// events (by SDL scan code): the session's key counts as down while either of its two host
// keys is. The window feeds it from the X events on X11: SDL's guess at auto-repeat drops a
// key's release when the same key is pressed again within 2 ms, so fast typing would lose
// Shift's releases (and SDL's modifier bits follow that guess).
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

#include "host/front_end.h"

namespace host {

class ModifierKeys {
  public:
    // Whether `code` is one of the six modifier keys.
    static bool handles(SDL_Scancode code);
    // A modifier key went down or up: the session is told when its own key changes.
    void key(const FrontEndSession& session, SDL_Scancode code, bool down);
    // The window lost the focus: releases will go elsewhere, so every held key is let go.
    void release_all(const FrontEndSession& session);
    // The window has the focus again: `state` is the host's keyboard, by scan code.
    void resynchronise(const FrontEndSession& session, const std::uint8_t* state);

  private:
    // Whether either host key of the session's key `vk` is held.
    bool held(std::uint8_t vk) const;

    bool held_[6] = {};
};

}  // namespace host
