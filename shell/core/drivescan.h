// The drive scan: fills the drive table with the type of every drive A: to Z:.
#pragma once

#include "win16/windows.h"

// Scans the drives into DriveTable; when an entry changed it broadcasts the drive-list change.
// TRUE when something changed.
BOOL RefreshDriveTable(void);
