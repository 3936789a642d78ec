// The 32 x 32 icons Program Manager shows for its items, from the 16-colour pictures their
// group file keeps.
#pragma once

#include "apps/progman/groups.h"

namespace progman {

// The item's picture as an icon; a plain application icon when it carries none.
HICON CreateItemIcon(const Item& item);
// Gives an item added without a picture one: a program window, or a DOS screen for a DOS
// program (.COM, .BAT, .PIF).
void DrawDefaultPicture(Item* item);

}  // namespace progman
