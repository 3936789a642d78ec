// The session's folder on the host: ROOT/session.ini and one folder per drive, ROOT/drives/C/.
// session.ini is an INI file (';' starts a comment; names are not case-sensitive):
//
//   [screen]   width=640             height=480
//   [clock]    mode=virtual          virtual: moved by the driver; host: follows the host
//              start=1993-06-01T09:00  the session's wall clock at boot; empty: the host's
//              utc_offset=0          minutes east of UTC of the session's local time, in
//                                    which DOS file times are kept (default UTC)
//   [session]  windows=C:\WINDOWS    system=C:\WINDOWS\SYSTEM
//              shell=PROGMAN.EXE     the shell when SYSTEM.INI names none
//   [drives]   A=removable           C=fixed,LABEL    one key per drive letter: the type
//                                    (removable, fixed, remote, cdrom, ram), then optionally
//                                    a label, free=BYTES (the free space reported) and a test
//                                    state (readonly, full, full=BYTES: full once BYTES more are
//                                    written, failing): D=fixed,DATA,free=9000,full
//
// A damaged line or a bad value is reported with its file and line and the rest is used. A
// drive whose folder is missing, or lies outside the root, is left out with a warning; the
// session does not start without the drive of its Windows directory (check_session_startable).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "host/command_line.h"

namespace host {

struct DriveConfig {
    char letter = 'C';
    session::DriveType type = session::DriveType::Fixed;
    std::string label;
    std::optional<std::uint64_t> free_bytes;
    session::DriveState state = session::DriveState::Normal;
    std::uint64_t full_budget = 0;  // of a Full drive: bytes it still takes
};

struct SessionConfig {
    int width = 640;
    int height = 480;
    bool virtual_clock = true;
    std::optional<ClockStart> clock_start;
    int utc_offset_minutes = 0;
    std::string windows_dir = "C:\\WINDOWS";
    std::string system_dir = "C:\\WINDOWS\\SYSTEM";
    std::string shell = "PROGMAN.EXE";
    std::vector<DriveConfig> drives;
};

std::filesystem::path session_ini_path(const std::filesystem::path& root);
std::filesystem::path drive_folder(const std::filesystem::path& root, char letter);

// The host file or folder of a session path "X:\DIR\FILE" under ROOT/drives/X, names matched
// without regard to case as DOS does; empty when there is none. Nothing leads outside the drive.
std::filesystem::path host_path_of(const std::filesystem::path& root, const std::string& dos_path);

// Reads ROOT/session.ini; a missing file gives the defaults (and no drives). Problems are
// added to `warnings` as "FILE:LINE: what".
SessionConfig read_session_config(const std::filesystem::path& root,
                                  std::vector<std::string>& warnings);
// Writes ROOT/session.ini (through a new file and a rename); false when it cannot.
[[nodiscard]] bool write_session_config(const std::filesystem::path& root,
                                        const SessionConfig& config);

// Closes every DOS file, replaces the session's drive map with the configured drives, makes C:
// (else the first drive) current, sets the Windows and system directories and the local-time
// offset. Answers the number of drives mounted; each one left out adds a warning.
int apply_session_config(const std::filesystem::path& root, const SessionConfig& config,
                         std::vector<std::string>& warnings);

}  // namespace host
