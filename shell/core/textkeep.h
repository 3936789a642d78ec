// Texts that dialogs keep between messages, each in its own local memory block.
#pragma once

#include "win16/windows.h"

// Frees the block in the slot and stores a copy of the text (an empty slot for none); FALSE when
// no block could be had (the slot is then empty).
BOOL KeepText(HLOCAL* lpSlot, LPCSTR lpText);
void CopyOutText(HLOCAL hText, LPSTR lpBuf, int cbBuf);
