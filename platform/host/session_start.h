// Where a session lives on the host and how the host starts one: the root folder (created on
// first start) and the boot of the session at the chosen screen size.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/command_line.h"

namespace host {

// --root, else $XDG_DATA_HOME/vantrell, else ~/.local/share/vantrell; empty when none of them
// can be worked out (no HOME).
std::filesystem::path session_root(const Options& options);

// Makes sure the root exists. `message` tells the user when a new session was created there;
// false and `message` says why when the folder cannot be made.
[[nodiscard]] bool prepare_session_root(const std::filesystem::path& root, std::string& message);

enum class Clock { Virtual, Host };
// Boots the session at the options' screen size and starts the demo when asked for; false (the
// session still runs) when the demo could not start.
[[nodiscard]] bool start_session(const Options& options, Clock clock);

}  // namespace host
