// What the session reports about the machine: Windows and DOS versions, mode and processor
// flags, free memory and resources, the Windows and system directories. Tests and the session
// set these; the defaults are an enhanced-mode Windows 3.10 on DOS 5.0 with a 486.
#pragma once

#include "win16/types.h"

namespace session {

void set_windows_version(BYTE major, BYTE minor);
void set_dos_version(BYTE major, BYTE minor);
void set_win_flags(DWORD flags);
// GetFreeSpace answers `bytes` from now on instead of what the memory manager computes.
void set_free_space(DWORD bytes);
void clear_free_space();
// Percent free of the GDI and USER heaps.
void set_free_resources(UINT gdi_percent, UINT user_percent);
void set_windows_directory(LPCSTR path);
void set_system_directory(LPCSTR path);
// Back to the defaults.
void reset_system_info();

}  // namespace session
