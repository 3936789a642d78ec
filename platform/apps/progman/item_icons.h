// The 32 x 32 icons Program Manager shows for its items, from the pictures their group file
// keeps, and the pictures it has to offer in Change Icon.
#pragma once

#include "apps/progman/groups.h"

namespace progman {

// The item's picture as an icon: 16 colours or monochrome, 32 or 16 rows high (the short one
// in the icon's top half); a plain application icon when it carries none the display can show.
HICON CreateItemIcon(const Item& item);
// The same as an icon shared by every item that shows the same picture (groups hold many
// items of one program, and copies of groups): made on first use, destroyed when the last
// user releases it.
HICON ShareItemIcon(const Item& item);
void ReleaseItemIcon(HICON icon);
// How many rows of the icon the picture fills: its title goes below them.
int PictureHeight(const Item& item);
// Gives an item added without a picture one: a program window, or a DOS screen for a DOS
// program (.COM, .BAT, .PIF).
void DrawDefaultPicture(Item* item);

// The pictures Change Icon offers: a DOS screen and program windows of several colours.
int PictureCount();
// Gives the item picture `index` and records the index as its icon number.
void DrawPicture(Item* item, int index);

}  // namespace progman
