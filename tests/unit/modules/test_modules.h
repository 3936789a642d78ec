// Builtin images for the module tests: a library with exports and a program whose WinMain
// records its calls and runs what the test asks, plus a task starter that keeps the started
// tasks for the test to run on threads of their own.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_drives.h"
#include "kernel/module_image.h"
#include "kernel/module_table.h"

namespace testmod {

// Supplies the pieces that the module and WinExec tests load and start: a small library, a
// program, and counters and call records that the tests read. Builtin images connect these
// functions to module names, and module_file turns an image into the file that goes on the drives.
// The task starter puts a started program's body into a list, and run executes it on a new thread,
// which gives it fresh instance data. State lives in function-local statics, so install must run
// before a test and uninstall after it.
inline int add(int a, int b) {
    return a + b;
}
inline int five() {
    return 5;
}
inline int hidden() {
    return 7;
}

struct LibraryState {
    int lib_mains = 0;
    int weps = 0;
    BOOL lib_main_result = TRUE;
};
inline LibraryState& library() {
    static LibraryState s;
    return s;
}
// Counts before looking at the result, so a refused load is counted too.
inline BOOL lib_main(HINSTANCE, WORD, WORD, LPSTR) {
    ++library().lib_mains;
    return library().lib_main_result;
}
inline int wep(int) {
    return ++library().weps;
}

// A null name makes an export reachable by ordinal alone. The number of rows must match the count
// given in kLibrary.
inline const session::ModuleExport kLibraryExports[] = {
    {1, "ADD", reinterpret_cast<session::AnyProc>(&add)},
    {2, nullptr, reinterpret_cast<session::AnyProc>(&five)},
    {3, "HIDDEN", reinterpret_cast<session::AnyProc>(&hidden)},
};
inline const session::ModuleImage kLibrary = {"TESTLIB",
                                              session::ModuleKind::Library,
                                              "Test library",
                                              0x030A,
                                              nullptr,
                                              lib_main,
                                              wep,
                                              kLibraryExports,
                                              3,
                                              nullptr,
                                              {nullptr, 0}};

// The program's instance data, one copy per task thread.
struct AppData {
    char pending[16];
    int number;
};
// A new thread starts with a zeroed copy, just as a new instance starts with its own data.
inline thread_local AppData t_app_data{};
// Gives the copy of the calling thread, so it has to be called on the task's thread to find that
// task's data.
inline void* app_data() {
    return &t_app_data;
}

struct Call {
    HINSTANCE instance;
    HINSTANCE previous;
    std::string command_line;
    int show;
};
struct ProgramState {
    std::mutex lock;
    std::vector<Call> calls;
    // Called without the lock held; a test sets it before the tasks run.
    std::function<void(HINSTANCE instance, HINSTANCE previous)> in_main;
};
inline ProgramState& program() {
    static ProgramState s;
    return s;
}
inline int win_main(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    {
        // The lock covers just the recording. in_main may block until another instance has run,
        // and that instance needs the lock to record its own call.
        std::lock_guard guard(program().lock);
        program().calls.push_back({instance, previous, command_line, show});
    }
    if (program().in_main) program().in_main(instance, previous);
    return 0;
}
inline const session::ModuleImage kProgram = {"TESTAPP",
                                              session::ModuleKind::Program,
                                              "Test program",
                                              0x030A,
                                              win_main,
                                              nullptr,
                                              nullptr,
                                              nullptr,
                                              0,
                                              nullptr,
                                              {app_data, sizeof(AppData)}};

struct Started {
    std::string module;
    HINSTANCE instance;
    std::function<void()> body;
};
struct Tasks {
    std::vector<Started> started;
    bool fail = false;
};
inline Tasks& tasks() {
    static Tasks t;
    return t;
}
inline HTASK keep_task(const std::string& module, HINSTANCE instance, std::function<void()> body) {
    // 0 tells the caller that no task could be made.
    if (tasks().fail) return 0;
    tasks().started.push_back({module, instance, std::move(body)});
    // The size is taken after the append, so the first task gets 0x101 and no handle is 0.
    return HTASK(0x100 + tasks().started.size());
}
// Runs a kept task's body to its end on a thread of its own.
inline void run(std::size_t index) {
    // The thread works on a copy of the body, so the list may grow meanwhile. A wrong index throws
    // from at().
    std::thread thread(tasks().started.at(index).body);
    thread.join();
}

inline std::vector<BYTE> file_without_ordinal(const session::ModuleImage& image, WORD ordinal) {
    session::NeModuleInfo info = session::module_file_info(image);
    // The image keeps the export, so file and image disagree about this ordinal on purpose.
    std::erase_if(info.exports, [&](const session::NeExport& e) { return e.ordinal == ordinal; });
    return session::write_ne_file(info);
}

// Fresh drives, images, tables and task starter for every test.
inline void install() {
    // Replaces the drives completely, so a test must add its files after this call.
    fake::install();
    session::reset_modules();
    library() = LibraryState{};
    {
        std::lock_guard guard(program().lock);
        program().calls.clear();
        program().in_main = nullptr;
    }
    // Also drops bodies kept by an earlier test that were not run.
    tasks() = Tasks{};
    session::set_task_starter(keep_task);
    session::register_module_image(&kLibrary);
    session::register_module_image(&kProgram);
}

inline void uninstall() {
    session::reset_modules();
    session::reset_loader();
    session::unregister_module_image("TESTLIB");
    session::unregister_module_image("TESTAPP");
}

}  // namespace testmod
