// Procedure values: MakeProcInstance turns a host function into the 32-bit value that the API
// passes around (window procedures, dialog procedures, hooks, timers, enumerators, exports).
#pragma once

#include "win16/types.h"

FARPROC MakeProcInstance(WNDPROC fn, HINSTANCE hInstance);
FARPROC MakeProcInstance(DLGPROC fn, HINSTANCE hInstance);
FARPROC MakeProcInstance(HOOKPROC fn, HINSTANCE hInstance);
FARPROC MakeProcInstance(TIMERPROC fn, HINSTANCE hInstance);
FARPROC MakeProcInstance(WNDENUMPROC fn, HINSTANCE hInstance);
void FreeProcInstance(FARPROC proc);

namespace session {

enum class ProcKind : BYTE { Window = 1, Dialog, Hook, Timer, Enum, Export };

using AnyProc = void (*)();

struct ProcEntry {
    ProcKind kind;
    AnyProc fn;
};

// Registers fn (the same function always gets the same value); 0 for a null fn.
FARPROC register_proc(ProcKind kind, AnyProc fn);
// The entry of a value, or false when the value names no procedure.
bool resolve_proc(FARPROC value, ProcEntry& out);

// The host function behind a value, cast to the type the caller knows it has; nullptr if none.
template <class F>
F proc_pointer(FARPROC value) {
    ProcEntry entry{};
    if (!resolve_proc(value, entry)) return nullptr;
    return reinterpret_cast<F>(entry.fn);
}

}  // namespace session
