// Test harness over the session driver: a session booted with a virtual clock in a temporary
// root, input as a user gives it, and looking at windows, pixels and screenshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/script.h"
#include "user/driver.h"

namespace harness {

using session::driver::MouseButton;
using session::driver::WindowInfo;

// A new empty folder under the tests' temporary folder, named PREFIX-XXXXXX and unique even
// among test programs running at the same time; empty (and the test fails) when it cannot be
// made.
std::filesystem::path make_temporary_directory(const std::string& prefix);

struct SessionOptions {
    int width = 640;
    int height = 480;
    bool start_demo = false;
    // The whole session as `vantrell` starts it: the default session written into the root,
    // its drives mounted, the shell and WIN.INI's programs started. Otherwise an empty session.
    bool default_session = false;
};

// One session for the lifetime of the object; the driver allows one at a time.
class Session {
  public:
    explicit Session(const SessionOptions& options = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Starts a program the host knows by name ("demo") and runs until idle; 0 if unknown.
    HTASK start(const std::string& program, const std::string& args = "");

    // Input; each runs the session until idle. A combo or modifier text that names no keys
    // fails the current test.
    void key(std::string_view combo);
    void type(std::string_view text);
    void move(int x, int y);
    void press(int x, int y, MouseButton button = MouseButton::Left, std::string_view mods = "");
    void release(int x, int y, MouseButton button = MouseButton::Left, std::string_view mods = "");
    void click(int x, int y, MouseButton button = MouseButton::Left, std::string_view mods = "");
    void double_click(int x, int y, MouseButton button = MouseButton::Left,
                      std::string_view mods = "");
    // Drags with the left button from one point to another in `steps` moves.
    void drag(POINT from, POINT to, int steps = 4);

    void wait(DWORD ms);
    void idle();

    std::vector<WindowInfo> windows() const;
    std::optional<WindowInfo> find(const host::WindowQuery& query) const;
    std::optional<WindowInfo> find_title(const std::string& title) const;

    // The screen pixel as 0x00RRGGBB; fails the test outside the screen.
    std::uint32_t pixel(int x, int y) const;
    void screenshot(const std::filesystem::path& file) const;
    // Compares the screen with a reference PNG: a missing reference is written (and the check
    // passes), a different one leaves NAME-ACTUAL.png beside it.
    ::testing::AssertionResult matches_screenshot(const std::filesystem::path& reference) const;

  private:
    std::vector<BYTE> modifiers(std::string_view mods) const;

    std::filesystem::path root_;
    bool default_session_ = false;
};

}  // namespace harness
