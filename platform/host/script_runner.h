// Carries out a parsed script against the running session: input, waiting, screenshots, dumps
// and expectations.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/script.h"

namespace host {

struct ScriptPlace {
    std::filesystem::path base_dir;  // relative shot and dump files are written here
};

struct ScriptOutcome {
    int status = 0;  // 0 every command done and every expectation held, 1 one failed
    int line = 0;    // the failing command's line
    std::string message;
};

[[nodiscard]] ScriptOutcome run_commands(const std::vector<Command>& commands,
                                         const ScriptPlace& place);

// The host file of a session path "X:\DIR\FILE" under ROOT/drives/X, matching names without
// regard to case as DOS does; other paths are taken relative to `base_dir`. Empty when no such
// file or directory exists.
std::filesystem::path find_session_file(const std::string& path, const ScriptPlace& place);

}  // namespace host
