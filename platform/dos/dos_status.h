// What the DOS services share: reporting an error the C run-time way, and the checks a drive's
// test state imposes on reads and writes.
#pragma once

#include <sys/stat.h>

#include "dos/dos_path.h"
#include "dos/drive_map.h"
#include "win16/dos.h"

namespace session {

// Sets _doserrno and errno for `dos_error` and answers -1.
int fail_with(unsigned dos_error);

// Function 36h's answer for a drive of `total_bytes` with `free_bytes` free: 512-byte sectors,
// the smallest cluster (up to 64 sectors) that keeps the counts within 16 bits; above 2 GB the
// counts stop growing, as DOS reports them.
diskfree_t disk_free_of(std::uint64_t total_bytes, std::uint64_t free_bytes);

// 0 when the drive takes a change (a write, create, delete or rename), else the DOS error.
unsigned writable_error(int drive);

}  // namespace session
