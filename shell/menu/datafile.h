// The program's data files: 'K','W', a version byte and the 16-bit length of the NodeBlock image
// that follows. Reading checks the header and the image; writing stores the image unchanged.
#pragma once

#include "win16/windows.h"

#define DATAFILE_HEADERSIZE 5

// Checks a block whose image is a sound NodeBlock for the owner's needs beyond that.
using DATAIMAGECHECK = BOOL (*)(HGLOBAL hBlock);

// The image length when the header is right for this version, else 0.
WORD DataHeaderLength(const BYTE* lpHeader, BYTE version);
// Reads header and image from an open file into a new block; none when anything is wrong.
HGLOBAL ReadDataFile(HFILE hf, BYTE version, DATAIMAGECHECK check);
// Writes the header; then, when it went out whole, the image. TRUE when both went out whole.
BOOL WriteDataFile(HFILE hf, BYTE version, HGLOBAL hImage);
