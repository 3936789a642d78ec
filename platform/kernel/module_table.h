// The loaded modules and their instances: what LoadLibrary, WinExec and LoadModule create, and
// what GetModuleHandle, GetModuleUsage, GetModuleFileName, GetProcAddress and GetInstanceData
// look up.
#pragma once

#include <string>

#include "win16/types.h"

namespace session {

// LoadLibrary's work: the library's instance, or an error code below 32.
HINSTANCE load_library(const std::string& name);
// WinExec's and LoadModule's work once the command line is split: the new instance, or an
// error code below 32.
HINSTANCE run_program(const std::string& name, const std::string& arguments, UINT show);
// The instance of the program whose task runs on the calling thread; 0 elsewhere.
HINSTANCE running_instance();
// The module an instance belongs to; 0 for a handle that is no loaded instance.
HMODULE module_of_instance(HINSTANCE instance);
// Forgets every module and instance (session shut-down, test fixtures); their tasks must
// have ended.
void reset_modules();

}  // namespace session
