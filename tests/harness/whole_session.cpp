// The whole-session fixture.
#include "harness/whole_session.h"

#include <chrono>
#include <fstream>
#include <iterator>

#include "dos/drive_map.h"
#include "host/session_input.h"
#include "kernel/loader.h"
#include "kernel/module_table.h"
#include "user/controls/register.h"

namespace harness {

// Gives each test a root folder and a whole session of its own. SetUp only writes the default
// session; a test can then place files with drive and write_file before it calls boot, which
// starts the shell and runs until idle. The lookups each take a new list of windows, so they show
// the state at the time of the call. TearDown ends the session and clears what it left in the
// process.
void WholeSession::SetUpTestSuite() {
    session::controls::install();
}

void WholeSession::SetUp() {
    // The clock ticks keep the folders of successive tests apart even when the random seed is the
    // same.
    root_ =
        fs::temp_directory_path() /
        ("vantrell-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string message;
    ASSERT_TRUE(host::prepare_session_root(root_, message, installation())) << message;
}

// GoogleTest calls this even after a failed SetUp. The session is shut down before modules, loader
// and drives are reset, and the folder goes last.
void WholeSession::TearDown() {
    session::driver::shutdown();
    session::reset_modules();
    session::reset_loader();
    session::reset_drive_map();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void WholeSession::boot(std::optional<host::ClockStart> clock) {
    std::vector<std::string> warnings;
    host::Options options;
    options.clock = clock;
    const host::SessionConfig config = host::session_config(root_, options, warnings);
    host::start_session(root_, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                        warnings);
    session::driver::run_until_idle();
}

fs::path WholeSession::drive(char letter, const std::string& relative) const {
    // For example 'C' and "WINDOWS/WIN.INI" give drives/C/WINDOWS/WIN.INI under the root. A
    // relative part that starts with a slash would replace the whole path.
    return root_ / "drives" / std::string(1, letter) / relative;
}

std::vector<WindowInfo> WholeSession::windows() {
    std::vector<WindowInfo> all;
    session::driver::for_each_window([&](const WindowInfo& w) { all.push_back(w); });
    return all;
}

std::optional<WindowInfo> WholeSession::find(const std::function<bool(const WindowInfo&)>& match) {
    for (const WindowInfo& w : windows())
        if (match(w)) return w;
    return std::nullopt;
}

std::optional<WindowInfo> WholeSession::titled(const std::string& title) {
    return find([&](const WindowInfo& w) { return w.title == title && w.visible; });
}

std::optional<WindowInfo> WholeSession::dialog(const std::string& title) {
    return find([&](const WindowInfo& w) {
        // "#32770" is the window class Windows uses for dialogs.
        return w.class_name == "#32770" && w.title == title && w.visible;
    });
}

std::optional<WindowInfo> WholeSession::main_window() {
    return find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; });
}

std::vector<int> WholeSession::child_ids(HWND parent) {
    std::vector<int> ids;
    for (const WindowInfo& w : windows())
        if (w.parent == parent && w.visible) ids.push_back(w.id);
    return ids;
}

// Hidden children count here, unlike in child_ids. An empty answer can mean either no such child
// or a child without text.
std::string WholeSession::child_text(HWND parent, int id) {
    for (const WindowInfo& w : windows())
        if (w.parent == parent && w.id == id) return w.title;
    return "";
}

void WholeSession::keys(std::initializer_list<BYTE> combo) {
    host::press_keys(combo);
}

void WholeSession::run_command(const std::string& command) {
    // WinExec is called from a task inside the session, which holds its own copy of the command.
    session::driver::spawn_task("RUNNER", 0,
                                [command] { WinExec(command.c_str(), SW_SHOWNORMAL); });
    session::driver::run_until_idle();
}

void WholeSession::write_file(const fs::path& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as empty.
std::vector<BYTE> WholeSession::read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::string WholeSession::read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace harness
