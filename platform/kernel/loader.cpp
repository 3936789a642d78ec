// The loader's connections to the layers above (files, tasks, peer programs) and the search
// for module files.
#include "kernel/loader.h"

#include <mutex>

#include "kernel/codepage.h"
#include "kernel/scheduler.h"
#include "win16/kernel.h"

namespace session {
namespace {

// Holds a set of replaceable functions behind one mutex, with working defaults until others are
// set. Users copy what they need under the lock and call it after letting go. The module search
// works on such a copy too: it turns a name into either one full path or a list of directories
// tried in order, and returns the contents of the first file found.
FileLookup no_files(const std::string&, std::vector<BYTE>&) {
    return FileLookup::FileNotFound;
}
std::string root_directory() {
    return "C:\\";
}
std::string empty_path() {
    return "";
}

// The switch is made only when a task is calling. That caller gets the handle once it runs again,
// by which time the new task may already have ended.
HTASK scheduler_start(const std::string& module, HINSTANCE instance, std::function<void()> body) {
    HTASK task = scheduler::spawn(module, instance, std::move(body));
    if (task != 0 && scheduler::current() != 0) scheduler::switch_to(task);
    return task;
}

// Stand-in for the peer programs until they are set: a task that ends at once.
HINSTANCE short_lived_program(const ProgramRequest& request) {
    static WORD next = 0;
    // Yields the even values 0x7000 to 0x7FFE and then starts over, all well above the error codes
    // below 32.
    HINSTANCE instance = HINSTANCE(0x7000 + (next++ % 0x0800) * 2);
    return start_task(request.path, instance, [] {}) ? instance : 0;
}

struct Hooks {
    std::mutex lock;
    LoaderFiles files{no_files, root_directory, empty_path};
    TaskStarter starter = scheduler_start;
    ProgramFactory generic = short_lived_program;
    ProgramFactory dos = short_lived_program;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(ansi_upper(BYTE(c)));
    return s;
}

// No second backslash is added after a root or a bare drive: "C:\\" and "X.EXE" give "C:\\X.EXE".
std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    char last = directory.back();
    return (last == '\\' || last == ':') ? directory + name : directory + "\\" + name;
}

bool has_directory(const std::string& name) {
    return name.find_first_of(":\\/") != std::string::npos;
}

std::string with_extension(std::string name, const std::string& extension) {
    // The dot is sought only after the last separator, so "C:\\APP.V2\\TOOL" still gets its
    // extension. "TOOL." counts as having one.
    std::size_t base = name.find_last_of(":\\/");
    base = base == std::string::npos ? 0 : base + 1;
    if (name.find('.', base) == std::string::npos) name += extension;
    return name;
}

// A path as DOS resolves it against the current directory: "X.EXE", "SUB\\X.EXE", "\\X.EXE",
// "D:X.EXE" and "D:\\X.EXE" all become full paths.
std::string full_path(std::string name, const std::string& current) {
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    bool has_drive = name.size() >= 2 && name[1] == ':';
    std::string drive = has_drive ? name.substr(0, 2) : current.substr(0, 2);
    std::string rest = has_drive ? name.substr(2) : name;
    if (!rest.empty() && rest[0] == '\\') return drive + rest;
    // Only the current drive's directory is known. From "C:\\WINDOWS", "c:X.EXE" becomes
    // "C:\\WINDOWS\\X.EXE", but "D:X.EXE" becomes "D:\\X.EXE".
    bool same_drive = upper(drive) == upper(current.substr(0, 2));
    return join(same_drive ? current : drive + "\\", rest);
}

}  // namespace

void set_loader_files(const LoaderFiles& files) {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    h.files = files;
}

LoaderFiles loader_files() {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    return h.files;
}

FoundFile find_module_file(const std::string& name, const std::string& default_extension,
                           const std::string& program_directory) {
    // One copy serves the whole search, so a change of hooks midway cannot mix two sets, and no
    // lock is held while files are read.
    LoaderFiles files = loader_files();
    std::string file = with_extension(name, default_extension);
    FoundFile found;
    if (file.empty() || file.back() == '\\' || file.back() == ':') {
        found.error = 2;
        return found;
    }
    auto attempt = [&](const std::string& path) {
        FileLookup result = files.read_file(path, found.data);
        if (result == FileLookup::Found) {
            found.path = upper(path);
        } else {
            // Drops whatever a failed read left behind, so it reaches neither the next attempt nor
            // the caller.
            found.data.clear();
        }
        return result;
    };
    std::string current = files.current_directory();
    if (has_directory(file)) {
        FileLookup result = attempt(full_path(file, current));
        // With a single place to look, a missing directory (3) can be told from a missing file
        // (2).
        found.error =
            result == FileLookup::Found ? 0 : (result == FileLookup::PathNotFound ? 3 : 2);
        return found;
    }
    char windows[144] = "";
    char system[144] = "";
    GetWindowsDirectory(windows, sizeof windows);
    GetSystemDirectory(system, sizeof system);
    std::vector<std::string> directories = {current, windows, system};
    if (!program_directory.empty()) directories.push_back(program_directory);
    std::string path_variable = files.path_variable();
    // Splits at semicolons and skips empty pieces: "C:\\DOS;;C:\\UTIL" adds two directories. After
    // the last piece, start lands one past the size, which ends the loop.
    for (std::size_t start = 0; start <= path_variable.size();) {
        std::size_t end = path_variable.find(';', start);
        if (end == std::string::npos) end = path_variable.size();
        if (end > start) directories.push_back(path_variable.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& directory : directories) {
        // The error is still 0 from its initial value, so success needs no further assignment.
        if (attempt(join(directory, file)) == FileLookup::Found) return found;
    }
    // Reported as 2 even when every attempt came back with PathNotFound.
    found.error = 2;
    return found;
}

void set_task_starter(TaskStarter starter) {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    // Null brings back the default, so the stored pointer can be called without a check.
    h.starter = starter ? starter : scheduler_start;
}

HTASK start_task(const std::string& module, HINSTANCE instance, std::function<void()> body) {
    TaskStarter starter;
    {
        Hooks& h = hooks();
        std::lock_guard guard(h.lock);
        starter = h.starter;
    }
    // Must run outside the block above: the default starter may run the new task at once, and if
    // that task started another program it would wait on the same non-recursive mutex.
    return starter(module, instance, std::move(body));
}

void set_generic_program_factory(ProgramFactory factory) {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    h.generic = factory ? factory : short_lived_program;
}

void set_dos_program_factory(ProgramFactory factory) {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    h.dos = factory ? factory : short_lived_program;
}

HINSTANCE start_generic_program(const ProgramRequest& request) {
    ProgramFactory factory;
    {
        Hooks& h = hooks();
        std::lock_guard guard(h.lock);
        factory = h.generic;
    }
    // Also called unlocked, since the default factory goes through start_task, which takes this
    // mutex itself.
    return factory(request);
}

HINSTANCE start_dos_program(const ProgramRequest& request) {
    ProgramFactory factory;
    {
        Hooks& h = hooks();
        std::lock_guard guard(h.lock);
        factory = h.dos;
    }
    return factory(request);
}

// Repeats the initial values of Hooks, so a changed default has to be changed in both places.
// Tasks already started are not touched.
void reset_loader() {
    Hooks& h = hooks();
    std::lock_guard guard(h.lock);
    h.files = LoaderFiles{no_files, root_directory, empty_path};
    h.starter = scheduler_start;
    h.generic = short_lived_program;
    h.dos = short_lived_program;
}

}  // namespace session
