// The session made on first start: drives A: (removable, the distribution disk) and C: (fixed)
// with DOS's start files, C:\WINDOWS with WIN.INI, SYSTEM.INI, PROGMAN.INI, the groups Main,
// Accessories and Vantrell, the peer programs and sample documents, and Vantrell installed in
// C:\VANTSHEL and started from WIN.INI's load= line; or, for the installer's work, the same
// session before Vantrell was installed (its distribution disk in A: only).
#pragma once

#include <filesystem>
#include <string>

namespace host {

// True when the root already holds a session (its session.ini).
bool has_session(const std::filesystem::path& root);

enum class Vantrell { Installed, NotInstalled };

// Writes the default session into `root` (created when missing), with Vantrell installed or
// not: without it there is no C:\VANTSHEL, no load= for it and no [Vantrell] section in WIN.INI,
// and no Vantrell group. `message` says where the new
// session is, or why it could not be made. Fails without writing when a session is there.
[[nodiscard]] bool create_default_session(const std::filesystem::path& root, std::string& message,
                                          Vantrell vantrell = Vantrell::Installed);

}  // namespace host
