// The test harness session.
#include "harness/harness.h"

#include <cstdlib>

#include "apps/demo/demo.h"
#include "dos/drive_map.h"
#include "gdi/screen.h"
#include "host/key_names.h"
#include "host/programs.h"
#include "host/screenshot.h"
#include "host/session_input.h"
#include "host/session_start.h"
#include "host/window_query.h"
#include "kernel/loader.h"
#include "kernel/module_table.h"

namespace harness {

namespace driver = session::driver;
namespace fs = std::filesystem;

// Boots a session for a test, either empty or with the full default set-up, passes input on to the
// host layer and answers questions about windows and pixels. The Session constructor makes the
// root folder, registers the demo program, boots and runs until idle; the destructor undoes this
// in reverse. Problems are recorded as test failures and do not stop the code, so the methods
// still return a usable value such as an empty path or 0.
fs::path make_temporary_directory(const std::string& prefix) {
    std::string pattern = (fs::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so afterwards pattern holds the real folder
    // name.
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        return {};
    }
    return pattern;
}

namespace {

void register_builtin_programs() {
    host::register_program("demo", [](HINSTANCE instance, const std::string& args) {
        // DemoMain takes a writable command line, so it gets a copy of the constant args.
        std::string command_line = args;
        DemoMain(instance, 0, command_line.data(), SW_SHOWNORMAL);
    });
}

void boot_empty(const SessionOptions& options) {
    driver::BootOptions boot;
    boot.width = options.width;
    boot.height = options.height;
    boot.virtual_clock = true;
    driver::boot(boot);
}

// The order matters: the root is filled first, the configuration is then read from it, and the
// session starts from that configuration. Both later steps add to the same warnings, and each
// warning fails the test.
void boot_default_session(const fs::path& root, const SessionOptions& options) {
    std::string message;
    if (!host::prepare_session_root(root, message)) ADD_FAILURE() << message;
    std::vector<std::string> warnings;
    host::Options size;
    size.size = SIZE{options.width, options.height};
    const host::SessionConfig config = host::session_config(root, size, warnings);
    host::start_session(root, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                        warnings);
    for (const auto& warning : warnings) ADD_FAILURE() << warning;
}

}  // namespace

Session::Session(const SessionOptions& options)
    : root_(make_temporary_directory("vantrell")), default_session_(options.default_session) {
    // Registered before anything starts, because programs are found by name.
    register_builtin_programs();
    if (options.default_session)
        boot_default_session(root_, options);
    else
        boot_empty(options);
    driver::run_until_idle();
    if (options.start_demo) start("demo");
}

Session::~Session() {
    // Shut down first, so the session has ended before its tables are reset and its files deleted.
    driver::shutdown();
    // The whole session also leaves its drives, loaded modules and loader set-up behind.
    if (default_session_) {
        session::reset_modules();
        session::reset_loader();
        session::reset_drive_map();
    }
    std::error_code ec;
    // The root is empty when the folder could not be made. Passing an error code keeps a failed
    // removal from throwing out of the destructor.
    if (!root_.empty()) fs::remove_all(root_, ec);
}

HTASK Session::start(const std::string& program, const std::string& args) {
    const HTASK task = host::start_program(program, args);
    EXPECT_NE(task, 0) << "no program named " << program;
    driver::run_until_idle();
    return task;
}

// Empty text means no modifiers. Unknown text fails the test, but the caller still sends its mouse
// action, without modifiers; key() on the other hand sends nothing for an unknown combination.
std::vector<BYTE> Session::modifiers(std::string_view mods) const {
    if (mods.empty()) return {};
    const auto keys = host::parse_key_combo(mods);
    if (!keys) ADD_FAILURE() << "no such modifier keys: " << mods;
    return keys.value_or(std::vector<BYTE>{});
}

void Session::key(std::string_view combo) {
    const auto keys = host::parse_key_combo(combo);
    if (!keys) {
        ADD_FAILURE() << "no such key combination: " << combo;
        return;
    }
    host::press_keys(*keys);
}

void Session::type(std::string_view text) {
    // type_text answers how many characters it could type, so a smaller number than the text's
    // length means some were left out.
    EXPECT_EQ(host::type_text(text), text.size()) << "some characters have no key: " << text;
}

void Session::move(int x, int y) {
    host::mouse_move(x, y);
}

void Session::press(int x, int y, MouseButton button, std::string_view mods) {
    host::mouse_action(host::MouseAction::Press, button, x, y, modifiers(mods));
}

void Session::release(int x, int y, MouseButton button, std::string_view mods) {
    host::mouse_action(host::MouseAction::Release, button, x, y, modifiers(mods));
}

void Session::click(int x, int y, MouseButton button, std::string_view mods) {
    host::mouse_action(host::MouseAction::Click, button, x, y, modifiers(mods));
}

void Session::double_click(int x, int y, MouseButton button, std::string_view mods) {
    host::mouse_action(host::MouseAction::DoubleClick, button, x, y, modifiers(mods));
}

// Multiplying before dividing makes the last move land exactly on the target: from x = 10 to 20 in
// 4 steps the moves go to 12, 15, 17 and 20. With zero steps the button is pressed at one point
// and released at the other without moves between.
void Session::drag(POINT from, POINT to, int steps) {
    press(from.x, from.y);
    for (int i = 1; i <= steps; ++i)
        move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    release(to.x, to.y);
}

void Session::wait(DWORD ms) {
    driver::advance_clock(ms);
}
void Session::idle() {
    driver::run_until_idle();
}

std::vector<WindowInfo> Session::windows() const {
    return host::all_windows();
}

std::optional<WindowInfo> Session::find(const host::WindowQuery& query) const {
    return host::find_window(query);
}

std::optional<WindowInfo> Session::find_title(const std::string& title) const {
    host::WindowQuery query;
    query.title = title;
    return host::find_window(query);
}

std::uint32_t Session::pixel(int x, int y) const {
    const auto value = host::screen_pixel(x, y);
    if (!value) ADD_FAILURE() << "pixel (" << x << "," << y << ") is outside the screen";
    return value.value_or(0);
}

void Session::screenshot(const fs::path& file) const {
    std::string error;
    EXPECT_TRUE(host::write_screenshot(file.string(), error)) << error;
}

::testing::AssertionResult Session::matches_screenshot(const fs::path& reference) const {
    const auto result = host::compare_with_reference(session::gdi::screen(), reference.string());
    switch (result.result) {
        case host::Comparison::Same:
            return ::testing::AssertionSuccess();
        case host::Comparison::ReferenceWritten:
            return ::testing::AssertionSuccess() << result.message;
        // Any result other than a match or a newly written reference counts as a failure, with the
        // comparison's message as the reason.
        default:
            return ::testing::AssertionFailure() << result.message;
    }
}

}  // namespace harness
