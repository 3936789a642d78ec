// Session root, configuration and boot.
#include "host/session_start.h"

#include <cstdlib>

#include "apps/peer_programs.h"
#include "dos/dos_clock.h"
#include "host/default_session.h"
#include "host/deliverables.h"
#include "host/loader_files.h"
#include "user/driver.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// The session's date and time: --clock or session.ini's start, else the host's local time.
void start_calendar(const SessionConfig& config) {
    if (!config.clock_start) {
        session::set_session_wall_clock_to_host_time();
        return;
    }
    const ClockStart& c = *config.clock_start;
    std::time_t start = session::session_local_time(c.year, c.month, c.day, c.hour, c.minute);
    if (start == -1) {
        session::set_session_wall_clock_to_host_time();
        return;
    }
    session::set_session_wall_clock(start);
}

}  // namespace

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
    if (has_session(root)) return true;
    // The default session's program files are written from the registered module images.
    apps::register_peer_programs();
    register_deliverables();
    return create_default_session(root, message);
}

SessionConfig session_config(const fs::path& root, const Options& options,
                             std::vector<std::string>& warnings) {
    SessionConfig config = read_session_config(root, warnings);
    if (options.size) {
        config.width = options.size->cx;
        config.height = options.size->cy;
    }
    if (options.clock) config.clock_start = options.clock;
    return config;
}

void start_session(const fs::path& root, const SessionConfig& config, Clock clock,
                   Programs programs, std::vector<std::string>& warnings) {
    session::driver::BootOptions boot;
    boot.width = config.width;
    boot.height = config.height;
    boot.virtual_clock = clock == Clock::Virtual;
    session::driver::boot(boot);
    apply_session_config(root, config, warnings);
    start_calendar(config);
    connect_loader_to_drives();
    apps::register_peer_programs();
    register_deliverables();
    if (programs == Programs::ShellAndStartup) {
        // Programs start programs from a task, as the system's own start-up does.
        session::driver::spawn_task("STARTUP", 0, [] { apps::start_shell_and_programs(); });
    }
    session::driver::run_until_idle();
}

}  // namespace host
