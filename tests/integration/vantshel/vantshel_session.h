// The fixture of the tests of VANTSHEL in the whole session: a fresh session root, the boot as
// a user's start, and looking at windows, keys and the files on drive C:.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "host/default_session.h"
#include "host/session_input.h"
#include "host/session_start.h"
#include "kernel/loader.h"
#include "kernel/module_table.h"
#include "shell/prefs/preferences.h"
#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace vantshel_test {

namespace fs = std::filesystem;
using session::driver::WindowInfo;

class VantshelSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session::controls::install(); }

    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("vantshel-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::string message;
        ASSERT_TRUE(host::prepare_session_root(root_, message)) << message;
    }

    void TearDown() override {
        session::driver::shutdown();
        session::reset_modules();
        session::reset_loader();
        session::reset_drive_map();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The host file behind a path on drive C:, e.g. c("WINDOWS/VANTSHEL.CFG").
    fs::path c(const std::string& relative) const { return root_ / "drives" / "C" / relative; }

    void boot(std::optional<host::ClockStart> clock = std::nullopt) {
        std::vector<std::string> warnings;
        host::Options options;
        options.clock = clock;
        const host::SessionConfig config = host::session_config(root_, options, warnings);
        host::start_session(root_, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                            warnings);
        session::driver::run_until_idle();
    }

    static std::vector<WindowInfo> windows() {
        std::vector<WindowInfo> all;
        session::driver::for_each_window([&](const WindowInfo& w) { all.push_back(w); });
        return all;
    }

    static std::optional<WindowInfo> find(const std::function<bool(const WindowInfo&)>& match) {
        for (const WindowInfo& w : windows())
            if (match(w)) return w;
        return std::nullopt;
    }

    static std::optional<WindowInfo> main_window() {
        return find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; });
    }

    // The visible dialog box titled `title` (the program's message box is one).
    static std::optional<WindowInfo> dialog(const std::string& title) {
        return find([&](const WindowInfo& w) {
            return w.class_name == "#32770" && w.title == title && w.visible;
        });
    }

    static std::vector<int> child_ids(HWND parent) {
        std::vector<int> ids;
        for (const WindowInfo& w : windows())
            if (w.parent == parent && w.visible) ids.push_back(w.id);
        return ids;
    }

    static std::string child_text(HWND parent, int id) {
        for (const WindowInfo& w : windows())
            if (w.parent == parent && w.id == id) return w.title;
        return "";
    }

    static void keys(std::initializer_list<BYTE> combo) { host::press_keys(combo); }

    // Starts a program as Program Manager's File Run would, from a task of its own.
    static void run_command(const std::string& command) {
        session::driver::spawn_task("RUNNER", 0,
                                    [command] { WinExec(command.c_str(), SW_SHOWNORMAL); });
        session::driver::run_until_idle();
    }

    void write_file(const fs::path& path, const std::vector<BYTE>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static std::vector<BYTE> read_file(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
};

inline bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The settings a fresh start makes, with no built-in hot keys.
inline Preferences plain_preferences() {
    Preferences p{};
    p.LBAssign = 1, p.MBAssign = 2, p.RBAssign = 3;
    p.fDesktopClick = 1, p.fClickAlt = 1;
    p.menuFont = FontSpec{10, "System"};
    p.filerFont = FontSpec{8, "Helv"};
    p.fMenuIcons = p.fCaptionIcon = p.fUpdateGroups = p.fShowIcon = p.fShowClock = 1;
    p.fFilerIcons = 1;
    p.fEnableHotKeys = 1;
    return p;
}

// The hot-key code of Ctrl+Alt+key, as the hot-key field stores it.
inline DWORD ctrl_alt(BYTE key) {
    return MAKELONG(0xC000 | key, MapVirtualKey(key, 0));
}

// VANTSHEL.PRF holding `p`: the data-file header, then `length` bytes of the record.
inline std::vector<BYTE> preferences_file(const Preferences& p, BYTE version = 12,
                                          WORD length = sizeof(Preferences)) {
    const std::size_t kept = std::min<std::size_t>(length, sizeof p);
    std::vector<BYTE> file(5 + kept);
    file[0] = 'K', file[1] = 'W', file[2] = version, file[3] = BYTE(length),
    file[4] = BYTE(length >> 8);
    std::memcpy(file.data() + 5, &p, kept);
    return file;
}

}  // namespace vantshel_test
