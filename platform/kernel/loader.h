// What the module loader needs from the layers above it, reached through functions they set
// (the kernel depends on nothing above it): reading files on the virtual drives, starting a
// task, and the peer programs that run files without a builtin image. Plus the search for a
// module file in the order Windows 3.1 uses.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16/types.h"

namespace session {

enum class FileLookup { Found, FileNotFound, PathNotFound };

struct LoaderFiles {
    // Reads a whole file by its full DOS path ("C:\\WINDOWS\\NOTEPAD.EXE").
    FileLookup (*read_file)(const std::string& path, std::vector<BYTE>& data);
    // The current drive and directory ("C:\\WINDOWS").
    std::string (*current_directory)();
    // The PATH variable of the environment ("C:\\DOS;C:\\UTIL").
    std::string (*path_variable)();
};
// Until the DOS layer sets its own, no file exists, the current directory is C:\ and PATH is
// empty.
void set_loader_files(const LoaderFiles& files);
LoaderFiles loader_files();

// A module file found on the drives: error is 0 and path the full upper-case DOS path, or error
// is the WinExec code (2 file not found, 3 path not found).
struct FoundFile {
    UINT error = 0;
    std::string path;
    std::vector<BYTE> data;
};
// A name with a drive or directory is looked for there only (relative to the current
// directory). A plain name is looked for in the current directory, the Windows directory, the
// system directory, `program_directory` (the running program's, if any) and the PATH
// directories. `default_extension` (".EXE", ".DLL") is added to a name without one.
FoundFile find_module_file(const std::string& name, const std::string& default_extension,
                           const std::string& program_directory);

// Starts a task; 0 when it cannot. The default starts it with the scheduler and, when a task
// called, lets the new task run first until it yields (as WinExec did).
using TaskStarter = HTASK (*)(const std::string& module, HINSTANCE instance,
                              std::function<void()> body);
void set_task_starter(TaskStarter starter);
HTASK start_task(const std::string& module, HINSTANCE instance, std::function<void()> body);

// A file to run that has no builtin image: an NE program (the generic Windows program shows
// its description) or a DOS program (MZ only, .COM, .BAT, .PIF).
struct ProgramRequest {
    std::string path;
    std::string description;  // NE programs only
    std::string arguments;
    UINT show;
};
// Returns the new instance, or a WinExec error code below 32.
using ProgramFactory = HINSTANCE (*)(const ProgramRequest& request);
// Until set, a stand-in starts a task that ends at once.
void set_generic_program_factory(ProgramFactory factory);
void set_dos_program_factory(ProgramFactory factory);
HINSTANCE start_generic_program(const ProgramRequest& request);
HINSTANCE start_dos_program(const ProgramRequest& request);

// Back to the defaults above (test fixtures, session shut-down).
void reset_loader();

}  // namespace session
