// Session root, configuration and boot.
#include "host/session_start.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/peer_programs.h"
#include "dos/dos_clock.h"
#include "host/default_session.h"
#include "host/deliverables.h"
#include "host/loader_files.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// What the window system takes from WIN.INI [desktop] as it starts.
void apply_desktop_settings() {
    // The current metric is the fallback, so a WIN.INI without an IconSpacing entry leaves the
    // spacing unchanged.
    int spacing = GetSystemMetrics(SM_CXICONSPACING);  // the window system's default
    session::driver::set_icon_spacing(int(GetProfileInt("desktop", "IconSpacing", spacing)));
}

// The session's date and time: --clock or session.ini's start, else the host's local time.
void start_calendar(const SessionConfig& config) {
    if (!config.clock_start) {
        session::set_session_wall_clock_to_host_time();
        return;
    }
    const ClockStart& c = *config.clock_start;
    // The result is -1 when the configured date cannot be turned into a time; the session then
    // boots on the host's time instead of failing.
    std::time_t start = session::session_local_time(c.year, c.month, c.day, c.hour, c.minute);
    if (start == -1) {
        session::set_session_wall_clock_to_host_time();
        return;
    }
    session::set_session_wall_clock(start);
}

// False and `why` when ROOT/session.ini is there but is no file that can be read.
bool session_ini_readable(const fs::path& root, std::string& why) {
    const fs::path ini = session_ini_path(root);
    std::error_code ec;
    // The link itself is examined here, not its target: a dangling symbolic link counts as present
    // and is refused below, while a root with no session.ini at all passes.
    const auto status = fs::symlink_status(ini, ec);
    if (!fs::exists(status)) return true;
    const std::string cannot = "cannot read the session settings " + ini.string() + ": ";
    if (!fs::is_regular_file(fs::status(ini, ec))) {
        why = cannot + "it is not a file";
        return false;
    }
    // Opening the file finds missing read permission, which the type check above cannot show.
    // Nothing is read here; read_session_config does that later.
    std::FILE* file = std::fopen(ini.c_str(), "rb");
    if (!file) {
        why = cannot + std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

// A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls through to
// HOME. The empty path at the end is the signal that prepare_session_root turns into its message.
fs::path session_root(const Options& options) {
    if (options.root) return fs::path(*options.root);
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "vantrell";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "vantrell";
    return {};
}

// The settings file is checked before has_session, so an unreadable session.ini stops the start
// before a default session could be written into the root. When a session already exists,
// `message` keeps what the caller passed in.
bool prepare_session_root(const fs::path& root, std::string& message, Vantrell vantrell) {
    if (root.empty()) {
        message = "no session folder: set HOME or XDG_DATA_HOME, or give --root DIR";
        return false;
    }
    if (!session_ini_readable(root, message)) return false;
    if (has_session(root)) return true;
    // The default session's program files are written from the registered module images.
    apps::register_peer_programs();
    register_deliverables();
    return create_default_session(root, message, vantrell);
}

SessionConfig session_config(const fs::path& root, const Options& options,
                             std::vector<std::string>& warnings) {
    SessionConfig config = read_session_config(root, warnings);
    if (options.size) {
        config.width = options.size->cx;
        config.height = options.size->cy;
    }
    // The test matters: assigning an absent --clock would wipe the start read from session.ini.
    if (options.clock) config.clock_start = options.clock;
    return config;
}

// The checks go from the configuration to the host's disk, and the first that fails completes
// `why`. The text is begun before the checks and cleared only after the last one passes.
bool check_session_startable(const fs::path& root, const SessionConfig& config, std::string& why) {
    const std::string& windows = config.windows_dir;
    // "d:\win" gives 'D' and an empty directory gives 'C'. The cast is needed because toupper is
    // undefined for negative char values. The configured letters are compared as they stand, so
    // they must be upper case to match.
    const char letter =
        char(std::toupper(static_cast<unsigned char>(windows.empty() ? 'C' : windows[0])));
    const std::string drive = std::string(1, letter) + ":";
    why = "cannot start the session: ";
    bool configured = false;
    for (const DriveConfig& d : config.drives) configured |= d.letter == letter;
    if (!configured) {
        why += session_ini_path(root).string() + " names no drive " + drive +
               " for the Windows directory " + windows;
        return false;
    }
    const fs::path folder = drive_folder(root, letter);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        why += "drive " + drive + " has no folder " + folder.string();
        return false;
    }
    // Constructing the iterator opens the folder, which catches one that exists but may not be
    // listed; the entries themselves are not used.
    fs::directory_iterator entries(folder, ec);
    if (ec) {
        why += "drive " + drive + " cannot be read (" + folder.string() + ": " + ec.message() + ")";
        return false;
    }
    const fs::path windows_folder = host_path_of(root, windows);
    if (windows_folder.empty() || !fs::is_directory(windows_folder, ec)) {
        why += "the Windows directory " + windows + " is missing from drive " + drive + " (" +
               folder.string() + ")";
        return false;
    }
    why.clear();
    return true;
}

void start_session(const fs::path& root, const SessionConfig& config, Clock clock,
                   Programs programs, std::vector<std::string>& warnings) {
    session::driver::BootOptions boot;
    boot.width = config.width;
    boot.height = config.height;
    boot.virtual_clock = clock == Clock::Virtual;
    session::driver::boot(boot);
    apply_session_config(root, config, warnings);
    apply_desktop_settings();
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
