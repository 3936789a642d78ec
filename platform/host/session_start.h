// Where a session lives on the host and how the host starts one: the root folder (with the
// default session written on first start), its session.ini, and the boot with the drives, the
// module loader, the peer programs, the shell and WIN.INI's programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/default_session.h"
#include "host/session_root.h"

namespace host {

// --root, else $XDG_DATA_HOME/vantrell, else ~/.local/share/vantrell; empty when none of them
// can be worked out (no HOME).
std::filesystem::path session_root(const Options& options);

// Makes sure a session exists in `root`, writing the default session on first start;
// `message` then says where. False and `message` says why when it cannot be made, or when the
// root's session.ini is there but cannot be read.
// `vantrell` says whether a new session has Vantrell installed.
[[nodiscard]] bool prepare_session_root(const std::filesystem::path& root, std::string& message,
                                        Vantrell vantrell = Vantrell::Installed);

// The root's session.ini with the command line's --size and --clock over it. Problems are
// added to `warnings`.
SessionConfig session_config(const std::filesystem::path& root, const Options& options,
                             std::vector<std::string>& warnings);

// Whether the session can start as `config` describes: the drive of the Windows directory is
// configured and its folder can be read, and the Windows directory is on it. False and `why`
// when not (the session would come up as an empty desktop).
[[nodiscard]] bool check_session_startable(const std::filesystem::path& root,
                                           const SessionConfig& config, std::string& why);

enum class Clock { Virtual, Host };
enum class Programs { None, ShellAndStartup };

// Boots the session in `root` as `config` describes, mounts its drives and connects the module
// loader to them, then starts the shell and WIN.INI's programs when asked. Drives left out
// are added to `warnings`.
void start_session(const std::filesystem::path& root, const SessionConfig& config, Clock clock,
                   Programs programs, std::vector<std::string>& warnings);

}  // namespace host
