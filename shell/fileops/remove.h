// Deleting operands, the part of Delete after its one question for all.
#pragma once

#include "operation.h"

// Files and whole trees; asks only for read-only files and directories that are not empty.
void RemoveOperands(HWND hOwner, const OperandList* list);
