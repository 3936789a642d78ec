// System information as the session is told to report it: GetVersion, GetWinFlags,
// GetFreeSpace, GetFreeSystemResources, GetWindowsDirectory and GetSystemDirectory.
#include "kernel/sysinfo.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "kernel/memory.h"
#include "win16/kernel.h"

namespace session {
namespace {

// Keeps one mutex-guarded record of the values reported to programs: the setters change it through
// update() and the Windows getters take from it through read(), so each access runs under the
// lock. The directory getters copy the string out first and fill the caller's buffer after the
// lock is released. GetFreeSpace turns to the memory manager only while no fixed figure is set.
// Resetting assigns a fresh record, so the member initialisers below are the defaults.
struct SystemInfo {
    BYTE windows_major = 3;
    BYTE windows_minor = 10;
    BYTE dos_major = 5;
    BYTE dos_minor = 0;
    DWORD win_flags = WF_PMODE | WF_ENHANCED | WF_CPU486 | WF_80x87;
    // Empty means no override, which keeps it apart from a fixed figure of 0.
    std::optional<DWORD> free_space;
    UINT gdi_free = 84;
    UINT user_free = 79;
    std::string windows_directory = "C:\\WINDOWS";
    std::string system_directory = "C:\\WINDOWS\\SYSTEM";
};

struct State {
    std::mutex lock;
    SystemInfo info;
};

// The static is built on first use, so a call made during another file's static initialisation
// still finds it ready.
State& state() {
    static State s;
    return s;
}

// The mutex is not recursive: `change` must not call update() or read() itself.
template <class F>
void update(F change) {
    State& s = state();
    std::lock_guard guard(s.lock);
    change(s.info);
}

// The plain `auto` return type yields a copy, so the result stays valid once the lock is released.
template <class F>
auto read(F get) {
    State& s = state();
    std::lock_guard guard(s.lock);
    return get(s.info);
}

// Copies a directory as GetWindowsDirectory does: the length copied, or the size needed.
UINT copy_directory(const std::string& path, LPSTR buffer, UINT size) {
    // The size must cover the NUL: "C:\WINDOWS" has 10 characters, so size 10 writes nothing and
    // returns 11, while size 11 copies and returns 10.
    if (path.size() + 1 > size || buffer == nullptr) return UINT(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return UINT(path.size());
}

}  // namespace

void set_windows_version(BYTE major, BYTE minor) {
    update([&](SystemInfo& i) { i.windows_major = major, i.windows_minor = minor; });
}
void set_dos_version(BYTE major, BYTE minor) {
    update([&](SystemInfo& i) { i.dos_major = major, i.dos_minor = minor; });
}
void set_win_flags(DWORD flags) {
    update([&](SystemInfo& i) { i.win_flags = flags; });
}
void set_free_space(DWORD bytes) {
    update([&](SystemInfo& i) { i.free_space = bytes; });
}
void clear_free_space() {
    update([](SystemInfo& i) { i.free_space.reset(); });
}
void set_free_resources(UINT gdi_percent, UINT user_percent) {
    update([&](SystemInfo& i) { i.gdi_free = gdi_percent, i.user_free = user_percent; });
}
void set_windows_directory(LPCSTR path) {
    // A null path becomes an empty string, because a std::string cannot be built from a null
    // pointer.
    update([&](SystemInfo& i) { i.windows_directory = path ? path : ""; });
}
void set_system_directory(LPCSTR path) {
    update([&](SystemInfo& i) { i.system_directory = path ? path : ""; });
}
void reset_system_info() {
    update([](SystemInfo& i) { i = SystemInfo{}; });
}

}  // namespace session

DWORD GetVersion(void) {
    return session::read([](const session::SystemInfo& i) {
        // The Windows word has the major version in its low byte, the DOS word in its high byte.
        // The defaults 3.10 and 5.0 give 0x0A03 and 0x0500, together 0x05000A03.
        return DWORD(MAKELONG(MAKEWORD(i.windows_major, i.windows_minor),
                              MAKEWORD(i.dos_minor, i.dos_major)));
    });
}

DWORD GetWinFlags(void) {
    return session::read([](const session::SystemInfo& i) { return i.win_flags; });
}

DWORD GetFreeSpace(UINT) {
    std::optional<DWORD> fixed =
        session::read([](const session::SystemInfo& i) { return i.free_space; });
    return fixed ? *fixed : session::memory_free_bytes();
}

UINT GetFreeSystemResources(UINT fuSysResource) {
    return session::read([&](const session::SystemInfo& i) -> UINT {
        switch (fuSysResource) {
            case GFSR_SYSTEMRESOURCES:
                // The scarcer heap decides: the defaults 84 and 79 report 79.
                return i.gdi_free < i.user_free ? i.gdi_free : i.user_free;
            case GFSR_GDIRESOURCES:
                return i.gdi_free;
            case GFSR_USERRESOURCES:
                return i.user_free;
            default:
                return 0;
        }
    });
}

UINT GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    std::string path =
        session::read([](const session::SystemInfo& i) { return i.windows_directory; });
    return session::copy_directory(path, lpszSysPath, cbSysPath);
}

UINT GetSystemDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    std::string path =
        session::read([](const session::SystemInfo& i) { return i.system_directory; });
    return session::copy_directory(path, lpszSysPath, cbSysPath);
}
