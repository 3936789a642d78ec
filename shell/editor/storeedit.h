// Storing a record that an attribute dialog built: into the tree first, and only then the
// start-up mark taken from every other project, so that a failed store loses no mark.
#pragma once

#include "shell/menu/menuitem.h"

// As InsertCopy and ReplaceFromCopy (the copy is consumed either way); a stored project marked
// to launch at initialization is then the only one so marked.
int InsertEditedItem(int parent, int position, LPITEMCOPY lpCopy);
BOOL ReplaceWithEditedItem(LPITEMCOPY lpCopy, int node);
