// The interactive front-end: a window on the host showing the session. It is built as a
// shared object of its own (platform/host/sdl/) that `vantrell` opens only when a window is
// asked for, so it reaches the session through the plain functions of FrontEndSession and
// links against none of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Opens a window for a screen of width x height pixels shown `scale` times larger; false
    // and `error` when there is no display to open it on.
    virtual bool open(int width, int height, int scale, std::string& error) = 0;
    // Shows the running session and feeds it the host's input until the window is closed.
    virtual void run() = 0;
};

// What the session offers its front-end.
struct FrontEndSession {
    bool (*running)();
    // Runs the session until it is idle, or at most `max_ms` milliseconds, so that a busy
    // program cannot hold the next input event back for long; false when it is not idle yet.
    bool (*settle)(unsigned max_ms);
    // Milliseconds until the next timer is due, or -1 when none is pending.
    long (*ms_to_next_timer)();
    // Input, as a keyboard and mouse driver report it: virtual keys of a US keyboard; mouse
    // buttons 0 left, 1 middle, 2 right.
    void (*key)(std::uint8_t vk, bool down);
    void (*mouse_move)(int x, int y);
    void (*mouse_button)(int button, bool down, int x, int y);
    // The screen with the session's cursor drawn over it, rows of 0x00RRGGBB pixels; answers
    // whether it differs from the frame the last call gave.
    bool (*frame)(const std::uint32_t** pixels, int* width, int* height);
};

// The shared object's one entry: extern "C" FrontEnd* NAME(const FrontEndSession*), the
// session's functions staying valid while the front-end lives.
inline constexpr const char* kFrontEndEntry = "vantrell_make_front_end";
using FrontEndEntry = FrontEnd* (*)(const FrontEndSession* session);

// Makes the front-end when a window is asked for; nullptr and `error` when there is none.
using FrontEndFactory = std::unique_ptr<FrontEnd> (*)(std::string& error);

}  // namespace host
