// The drag list of the configuration editor: the item list box subclassed so that an entry
// dragged with the mouse, or moved by Alt+Up and Alt+Down, is reported to its parent as a move
// command (old index in the low word, new index in the high word).
#pragma once

#include "win16/windows.h"

#define DRAG_PROPERTY "DD"
#define DRAG_MESSAGE "VANTSHEL_dragMsg"
#define DRAG_TIMER_MS 300

// Subclasses the list box; its last `tailEntries` entries take no part in moves. FALSE when
// the state record cannot be made.
BOOL AttachDragList(HWND hList, int command, int tailEntries);

// Where the dragged entry moves when the list box's selection is now `selected`: the new
// index, or -1 for no move (no drag, the same entry, or an entry of the tail).
int DragTarget(int dragged, int selected, int count, int tailEntries);
// Whether a press that selected the entry starts a drag.
BOOL CanDragFrom(int selected, int count, int tailEntries);
