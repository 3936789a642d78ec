// The table that maps 32-bit procedure values to host functions.
#include "win16/procs.h"

#include <mutex>
#include <vector>

namespace session {
namespace {

// Values look like selector:offset pairs (high word non-zero) so that code testing HIWORD of a
// procedure value, as Windows programs do, sees a plausible far pointer.
constexpr DWORD kFirstValue = 0x00010000;

struct ProcTable {
    std::mutex lock;
    std::vector<ProcEntry> entries;
};

ProcTable& table() {
    static ProcTable t;
    return t;
}

}  // namespace

FARPROC register_proc(ProcKind kind, AnyProc fn) {
    if (fn == nullptr) return 0;
    ProcTable& t = table();
    std::lock_guard guard(t.lock);
    for (size_t i = 0; i < t.entries.size(); ++i) {
        if (t.entries[i].fn == fn && t.entries[i].kind == kind) return kFirstValue + DWORD(i) * 4;
    }
    t.entries.push_back(ProcEntry{kind, fn});
    return kFirstValue + DWORD(t.entries.size() - 1) * 4;
}

bool resolve_proc(FARPROC value, ProcEntry& out) {
    if (value < kFirstValue || (value - kFirstValue) % 4 != 0) return false;
    ProcTable& t = table();
    std::lock_guard guard(t.lock);
    size_t index = (value - kFirstValue) / 4;
    if (index >= t.entries.size()) return false;
    out = t.entries[index];
    return true;
}

}  // namespace session

using session::AnyProc;
using session::ProcKind;

FARPROC MakeProcInstance(WNDPROC fn, HINSTANCE) {
    return session::register_proc(ProcKind::Window, reinterpret_cast<AnyProc>(fn));
}
FARPROC MakeProcInstance(DLGPROC fn, HINSTANCE) {
    return session::register_proc(ProcKind::Dialog, reinterpret_cast<AnyProc>(fn));
}
FARPROC MakeProcInstance(HOOKPROC fn, HINSTANCE) {
    return session::register_proc(ProcKind::Hook, reinterpret_cast<AnyProc>(fn));
}
FARPROC MakeProcInstance(TIMERPROC fn, HINSTANCE) {
    return session::register_proc(ProcKind::Timer, reinterpret_cast<AnyProc>(fn));
}
FARPROC MakeProcInstance(WNDENUMPROC fn, HINSTANCE) {
    return session::register_proc(ProcKind::Enum, reinterpret_cast<AnyProc>(fn));
}
// Procedure values stay valid for the life of the process: a freed value may still be held by
// a subclassed window, and Windows 3.1 tolerated calling it.
void FreeProcInstance(FARPROC) {}
