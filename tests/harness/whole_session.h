// The fixture of tests that run the whole session as a user starts it: a fresh session root (with
// Vantrell installed, or not yet), the boot through the shell and WIN.INI's programs, and looking
// at windows, pressing keys, starting programs and reading the files on the drives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/default_session.h"
#include "host/session_start.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace harness {

namespace fs = std::filesystem;
using session::driver::WindowInfo;

class WholeSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // The session a test starts in; a fixture of sessions without Vantrell overrides it.
    virtual host::Vantrell installation() const { return host::Vantrell::Installed; }

    // Starts the session (at the given date and time, else the host's).
    void boot(std::optional<host::ClockStart> clock = std::nullopt);

    // The host file behind a path of drive C: ("WINDOWS/WIN.INI"), or of another drive.
    fs::path c(const std::string& relative) const { return drive('C', relative); }
    fs::path drive(char letter, const std::string& relative) const;

    static std::vector<WindowInfo> windows();
    static std::optional<WindowInfo> find(const std::function<bool(const WindowInfo&)>& match);
    // The visible window of that title, the visible dialog box of that title.
    static std::optional<WindowInfo> titled(const std::string& title);
    static std::optional<WindowInfo> dialog(const std::string& title);
    static std::optional<WindowInfo> main_window();  // VANTSHEL's
    static std::vector<int> child_ids(HWND parent);  // of the visible children
    static std::string child_text(HWND parent, int id);

    // Presses and releases the keys, the first held around the others.
    static void keys(std::initializer_list<BYTE> combo);
    // Starts a program as Program Manager's File Run would, from a task of its own.
    static void run_command(const std::string& command);

    static void write_file(const fs::path& path, const std::vector<BYTE>& bytes);
    static std::vector<BYTE> read_file(const fs::path& path);
    static std::string read_text(const fs::path& path);

    fs::path root_;
};

}  // namespace harness
