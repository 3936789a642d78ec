// The session clock behind GetTickCount, the timers and the session's calendar.
#include "kernel/clock.h"

#include <atomic>
#include <chrono>

namespace session::clock {
namespace {

// Serves one time value from either of two sources: a counter that moves only when set, or the
// steady clock's distance from a start point. A reset picks the source and restarts both at zero.
std::atomic<bool> g_virtual{true};
std::atomic<std::uint64_t> g_virtual_ms{0};
std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

}  // namespace

void reset(bool virtual_clock) {
    g_virtual = virtual_clock;
    g_virtual_ms = 0;
    g_start = std::chrono::steady_clock::now();
}

bool is_virtual() {
    return g_virtual;
}

std::uint64_t session_ms() {
    if (g_virtual) return g_virtual_ms;
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD now() {
    return DWORD(session_ms());
}

void set_virtual_time(std::uint64_t ms) {
    // Earlier times are ignored: setting 500 and then 300 leaves 500.
    if (g_virtual && ms > g_virtual_ms) g_virtual_ms = ms;
}

}  // namespace session::clock
