// Today's date and the time of day from MS-DOS, as packed DOS words.
#pragma once

#include "win16/windows.h"

WORD Today();
WORD Now();
