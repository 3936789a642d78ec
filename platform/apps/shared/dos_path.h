// DOS paths as the peer programs take them from the user: typed names made full against a
// current directory, "." and ".." resolved, and what a path names on the drives.
#pragma once

#include "win16/windows.h"

namespace peer {

#define DOS_PATH 80

BOOL IsRootPath(LPCSTR path);
// out = dir + "\" + name, without doubling a root's backslash (out may be dir).
void JoinPath(LPSTR out, LPCSTR dir, LPCSTR name);
// The drive (0 is A:) a typed name refers to: its "X:", or `current`.
int DriveOfName(LPCSTR name, int current);
// The full upper-case path (DOS_PATH bytes) of a typed name: `dir` is the current directory of
// the drive it refers to ("C:\DOC"); a name may start at that drive's root ("\X") and carry
// the drive ("A:X", "A:\X"). FALSE when the path grows too long or climbs above the root.
BOOL FullPath(LPCSTR name, LPCSTR dir, LPSTR out);
BOOL IsDirectory(LPCSTR path);
BOOL IsFile(LPCSTR path);

}  // namespace peer
