// The module images of Program Manager and Notepad, and the factories that run programs
// without an image of their own: the generic Windows program and the DOS program window.
#include "apps/peer_programs.h"

#include <atomic>
#include <string>

#include "apps/peer_mains.h"
#include "kernel/loader.h"
#include "kernel/module_image.h"

extern const session::ResourceTable progman_resources;
extern const session::ResourceTable notepad_resources;

namespace apps {
namespace {

using session::ModuleImage;
using session::ModuleKind;
using session::ProgramRequest;

constexpr WORD kWindows31 = 0x030A;

const ModuleImage kProgman{"PROGMAN",
                           ModuleKind::Program,
                           "Program Manager",
                           kWindows31,
                           ProgmanMain,
                           nullptr,
                           nullptr,
                           nullptr,
                           0,
                           &progman_resources,
                           {nullptr, 0}};
const ModuleImage kNotepad{
    "NOTEPAD", ModuleKind::Program, "Notepad",   kWindows31, NotepadMain, nullptr, nullptr, nullptr,
    0,         &notepad_resources,  {nullptr, 0}};

// Instances of programs that have no module of their own, in a range apart from the module
// table's handles (0x8000 and up).
HINSTANCE next_unbound_instance() {
    static std::atomic<unsigned> next{0};
    return HINSTANCE(0x6000 + (next++ % 0x1000) * 2);
}

// "C:\\GAMES\\CHESS.EXE" gives "CHESS".
std::string base_name(const std::string& path) {
    std::size_t start = path.find_last_of("\\:");
    start = start == std::string::npos ? 0 : start + 1;
    std::size_t dot = path.find('.', start);
    return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

HINSTANCE start_unbound(const std::string& module, session::WinMainProc main,
                        const std::string& command_line, UINT show) {
    HINSTANCE instance = next_unbound_instance();
    auto body = [instance, main, command_line, show] {
        std::string text = command_line;
        main(instance, 0, text.data(), show);
    };
    // 8 is WinExec's "not enough memory" when no task can be made.
    return session::start_task(module, instance, body) ? instance : HINSTANCE(8);
}

HINSTANCE start_generic(const ProgramRequest& request) {
    return start_unbound(base_name(request.path), GenericMain,
                         request.path + " " + request.description, request.show);
}

// DOS programs run in a window of the old-application support module, as on Windows 3.1.
HINSTANCE start_dos(const ProgramRequest& request) {
    std::string command = request.path;
    if (!request.arguments.empty()) command += " " + request.arguments;
    return start_unbound("WINOLDAP", DosWindowMain, command, request.show);
}

}  // namespace

const ModuleImage& progman_image() {
    return kProgman;
}
const ModuleImage& notepad_image() {
    return kNotepad;
}

void register_peer_programs() {
    session::register_module_image(&kProgman);
    session::register_module_image(&kNotepad);
    session::set_generic_program_factory(start_generic);
    session::set_dos_program_factory(start_dos);
}

}  // namespace apps
