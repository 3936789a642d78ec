// Session root and boot.
#include "host/session_start.h"

#include <cstdlib>

#include "host/programs.h"
#include "user/driver.h"

namespace host {

namespace fs = std::filesystem;

fs::path session_root(const Options& options) {
    if (options.root) return fs::path(*options.root);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "vantrell";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "vantrell";
    return {};
}

bool prepare_session_root(const fs::path& root, std::string& message) {
    if (root.empty()) {
        message = "no session folder: set HOME or XDG_DATA_HOME, or give --root DIR";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(root, ec)) return true;
    if (!fs::create_directories(root, ec)) {
        message = "cannot create the session folder " + root.string() + ": " + ec.message();
        return false;
    }
    message = "Created a new session in " + root.string();
    return true;
}

bool start_session(const Options& options, Clock clock) {
    session::driver::BootOptions boot;
    boot.width = options.width;
    boot.height = options.height;
    boot.virtual_clock = clock == Clock::Virtual;
    session::driver::boot(boot);
    const bool started = !options.demo || start_program("demo", "") != 0;
    session::driver::run_until_idle();
    return started;
}

}  // namespace host
