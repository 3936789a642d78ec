// Copying and moving operands: whole files in checked chunks with their date, time and
// attributes, trees with everything in them, moves by rename where DOS allows it.
#pragma once

#include "operation.h"

// FALSE, after the message, when a target would be its own source or lie inside it.
BOOL TargetsAreSound(HWND hOwner, const OperandList* list, LPCSTR lpDest, BOOL targetName,
                     BOOL move);
// Into the directory lpDest, or, with targetName, to lpDest as the one operand's new path.
// Checks every target first: nothing is written when one is its own source or lies inside it.
void TransferOperands(HWND hOwner, const OperandList* list, LPCSTR lpDest, BOOL targetName,
                      BOOL move);
