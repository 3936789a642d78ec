// Search Find and Find Next: the modeless Find dialog and the search through the text.
#pragma once

#include "win16/windows.h"

namespace notepad {

// Opens the Find dialog, or brings it forward.
void ShowFindDialog();
// Finds the next match of the remembered text from the selection on; opens the Find dialog
// when nothing has been looked for yet.
void FindNext();
// Lets the Find dialog take its keys; TRUE when the message was its.
BOOL FindDialogMessage(MSG* msg);

}  // namespace notepad
