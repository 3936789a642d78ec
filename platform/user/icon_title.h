// The title windows of icons: one below every visible minimized window, kept in step with it.
#pragma once

#include "win16/types.h"

namespace session::user {

// Makes, moves, relays out or removes the title of `hwnd` after a change of its state, place,
// text or activation (nothing for a window that is no icon and has no title).
void update_icon_title(HWND hwnd);
// The icon is going: its title goes with it.
void forget_icon_title(HWND hwnd);
bool is_icon_title(HWND hwnd);
// The title window of an icon, or 0.
HWND icon_title_of(HWND icon);
// Registers the title class; the desktop's task does it at start.
void register_icon_title_class();

}  // namespace session::user
