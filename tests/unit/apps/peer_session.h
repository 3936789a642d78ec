// A test session with drive C: in a temporary folder holding C:\WINDOWS and the peer programs'
// module files, so that WinExec starts them as it would on a real machine.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "apps/peer_programs.h"
#include "dos/drive_map.h"
#include "harness/harness.h"
#include "host/loader_files.h"
#include "kernel/loader.h"
#include "kernel/module_image.h"
#include "kernel/module_table.h"
#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace apps_test {

namespace fs = std::filesystem;

// Gives each test a fresh emulated Windows on a temporary drive C: and takes it down again
// afterwards. The constructor opens the session, mounts the drive, registers the peer programs and
// writes their module files. A test then writes its own files, starts code through run_task or
// win_exec, which return once the session is idle, and looks at the windows or files left behind.
// The modules, loader, module images and drive map live outside the session object, so the
// destructor resets them one by one to keep a test from seeing what the last one left.
class PeerSession : public ::testing::Test {
  protected:
    PeerSession() {
        session::controls::install();
        session_.emplace();
        drive_c_ = session_->root() / "C";
        fs::create_directories(drive_c_ / "WINDOWS" / "SYSTEM");
        session::mount_drive('C', drive_c_.string(), session::DriveType::Fixed);
        // Drives count from 0 for A:, so 2 is C:, the drive mounted just above.
        session::set_current_drive(2);
        host::connect_loader_to_drives();
        apps::register_peer_programs();
        write_file("WINDOWS\\PROGMAN.EXE", session::module_file(apps::progman_image()));
        write_file("WINDOWS\\NOTEPAD.EXE", session::module_file(apps::notepad_image()));
    }
    ~PeerSession() override {
        // Ends the session while the modules and the drive map are still there. Left to the
        // member's own destruction, it would end only after this body had reset them.
        session_.reset();
        session::reset_modules();
        session::reset_loader();
        session::unregister_module_image("PROGMAN");
        session::unregister_module_image("NOTEPAD");
        session::reset_drive_map();
    }

    harness::Session& s() { return *session_; }

    // A file on drive C: by its path below the root ("WINDOWS\\WIN.INI").
    fs::path host_path(const std::string& dos_path) const {
        fs::path p = drive_c_;
        std::string part;
        // The added backslash closes the last part: "WINDOWS\\WIN.INI" appends WINDOWS at the
        // first separator and WIN.INI at the added one. Leading or doubled backslashes give empty
        // parts, which are skipped, and an empty path answers the root of the drive.
        for (char c : dos_path + "\\") {
            if (c != '\\') {
                part += c;
            } else if (!part.empty()) {
                p /= part;
                part.clear();
            }
        }
        return p;
    }
    void write_file(const std::string& dos_path, const std::vector<BYTE>& bytes) const {
        fs::path p = host_path(dos_path);
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write_text(const std::string& dos_path, const std::string& text) const {
        write_file(dos_path, std::vector<BYTE>(text.begin(), text.end()));
    }
    // A file that is missing reads as an empty string; exists() tells the two apart.
    std::string read_text(const std::string& dos_path) const {
        std::ifstream in(host_path(dos_path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& dos_path) const { return fs::exists(host_path(dos_path)); }

    // Runs `body` as a task of its own (a Windows program's code) until the session is idle.
    void run_task(std::function<void()> body) {
        session::driver::spawn_task("TESTAPP", 0, std::move(body));
        s().idle();
    }
    // WinExec from a task, as a program starts another; answers its result.
    UINT win_exec(const std::string& command, UINT show = SW_SHOWNORMAL) {
        UINT result = 0;
        // Capturing result by reference works because run_task waits for idle before returning.
        // The initial 0 counts as a failure, as WinExec reports success with values above 31.
        run_task([&] { result = WinExec(command.c_str(), show); });
        return result;
    }

    // The answer is a copy taken at this moment, so ask again after further input.
    std::optional<harness::WindowInfo> top_level(const std::string& title) const {
        for (const harness::WindowInfo& w : s_const().windows())
            if (w.parent == 0 && w.title == title) return w;
        return std::nullopt;
    }
    std::optional<harness::WindowInfo> top_level_of_class(const std::string& class_name) const {
        for (const harness::WindowInfo& w : s_const().windows())
            if (w.parent == 0 && w.class_name == class_name) return w;
        return std::nullopt;
    }
    // Direct children only; a parent of 0 gives the top-level windows.
    std::vector<harness::WindowInfo> children_of(HWND parent) const {
        std::vector<harness::WindowInfo> found;
        for (const harness::WindowInfo& w : s_const().windows())
            if (w.parent == parent) found.push_back(w);
        return found;
    }

  private:
    const harness::Session& s_const() const { return *session_; }

    std::optional<harness::Session> session_;
    fs::path drive_c_;
};

}  // namespace apps_test
