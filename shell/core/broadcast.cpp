// The change-listener table and the nesting-safe broadcast over it.
#include "shell/core/broadcast.h"

namespace {

struct Listener {
    HWND hWnd;
    WORD mask;
};

// Per program instance: tasks of the same program keep their own tables.
thread_local Listener listeners[MAX_LISTENERS];
thread_local int listenerCount;
// One position per running (nested) broadcast, so that removals shift them correctly.
thread_local int positions[MAX_BROADCAST_NESTING];
thread_local int nesting;

void remove_entry(int index) {
    for (int i = index; i + 1 < listenerCount; i++) listeners[i] = listeners[i + 1];
    listenerCount--;
    for (int level = 0; level < nesting; level++)
        if (positions[level] >= index) positions[level]--;
}

}  // namespace

BOOL RegisterListener(HWND hWnd, WORD mask) {
    if (listenerCount >= MAX_LISTENERS) return FALSE;
    listeners[listenerCount++] = Listener{hWnd, mask};
    return TRUE;
}

void RemoveListener(HWND hWnd) {
    for (int i = listenerCount - 1; i >= 0; i--)
        if (listeners[i].hWnd == hWnd) remove_entry(i);
}

void Broadcast(WORD bits, LPARAM lParam) {
    // Deeper nesting than the table allows is not broadcast at all: the program never nests
    // that deep, and a runaway loop of broadcasts must end.
    if (nesting >= MAX_BROADCAST_NESTING) return;
    int level = nesting++;
    for (positions[level] = 0; positions[level] < listenerCount; positions[level]++) {
        const Listener entry = listeners[positions[level]];
        if (!(entry.mask & bits)) continue;
        if (IsWindow(entry.hWnd))
            SendMessage(entry.hWnd, UM_BROADCAST, bits, lParam);
        else
            remove_entry(positions[level]);
    }
    nesting--;
}

void BroadcastFileChange(BYTE kind, LPCSTR path) {
    FileChange written{2, kind, path, nullptr};
    Broadcast(CHANGE_FILE, (LPARAM)&written);
    FileChange apply{1, 0, nullptr, nullptr};
    Broadcast(CHANGE_FILE, (LPARAM)&apply);
}
