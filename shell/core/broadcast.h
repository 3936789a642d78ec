// The change broadcast: windows register for kinds of change and are sent UM_BROADCAST when
// something they show may have changed.
#pragma once

#include "win16/windows.h"

#define UM_BROADCAST 0x4014

// Change bits (wParam of UM_BROADCAST).
#define CHANGE_INTL 1
#define CHANGE_PREFS 2
#define CHANGE_CONFIG 4
#define CHANGE_DRIVES 8
#define CHANGE_ASSOC 16
#define CHANGE_FILTERS 32
#define CHANGE_CLOSING 64
#define CHANGE_MAYEXIT 128
#define CHANGE_DIRPATHS 256
#define CHANGE_FILE 512

// The lParam of a CHANGE_FILE broadcast.
struct FileChange {
    BYTE type;  // 1 apply the collected changes now, 2 created or written at path1, 3-6 more
    BYTE kind;  // 1 file, 2 directory
    LPCSTR path1;
    LPCSTR path2;
};

#define MAX_LISTENERS 64
#define MAX_BROADCAST_NESTING 8

// Appends (window, mask); FALSE when the table is full.
BOOL RegisterListener(HWND hWnd, WORD mask);
// Removes every entry of the window, also from inside a running broadcast.
void RemoveListener(HWND hWnd);
// Sends UM_BROADCAST to every live registered window whose mask shares a bit with bits, in
// registration order; entries of destroyed windows are dropped on the way.
void Broadcast(WORD bits, LPARAM lParam);
// Broadcasts a created-or-written notice for path, then the apply-now notice.
void BroadcastFileChange(BYTE kind, LPCSTR path);
