// The programs the host can start by name (`start demo`, --demo) until modules are loaded from
// the session's drives.
#pragma once

#include <functional>
#include <string>

#include "win16/types.h"

namespace host {

// A program's body: runs on its task's thread with its instance handle and command line.
using ProgramMain = std::function<void(HINSTANCE instance, const std::string& args)>;

// Makes `name` startable (names are case-insensitive); a second registration replaces the first.
void register_program(const std::string& name, ProgramMain main);
bool is_program(const std::string& name);
// Starts a task running the program; 0 when no program has that name.
HTASK start_program(const std::string& name, const std::string& args);

}  // namespace host
