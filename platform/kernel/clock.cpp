// The session clock behind GetTickCount and the timers.
#include "kernel/clock.h"

#include <atomic>
#include <chrono>

namespace session::clock {
namespace {

std::atomic<bool> g_virtual{true};
std::atomic<DWORD> g_virtual_ms{0};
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

DWORD now() {
    if (g_virtual) return g_virtual_ms;
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    return DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void set_virtual_time(DWORD ms) {
    if (g_virtual && ms > g_virtual_ms) g_virtual_ms = ms;
}

}  // namespace session::clock
