// The table of loaded modules and instances, binding module files to builtin images, and the
// module API built on it.
#include "kernel/module_table.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "kernel/atom.h"
#include "kernel/codepage.h"
#include "kernel/loader.h"
#include "kernel/memory.h"
#include "kernel/module_image.h"
#include "kernel/resource.h"
#include "win16/kernel.h"
#include "win16/modules.h"

namespace session {
namespace {

// Loads programs and libraries by matching the NE header of a module file to a builtin image, and
// counts their uses in one locked table. A program goes from run_program through start_instance to
// a task of its own, where RunningInstance marks the thread and ends the instance when the program
// returns. A library gets one instance from load_library, further loads add to its usage, and
// FreeLibrary ends it with the last use. Entry points of images and the clean-up of instances run
// with the table unlocked, because they may call back into these functions.
constexpr HINSTANCE kOutOfMemory = 0;
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kInvalidFormat = 11;
constexpr int kWepFreeDll = 0;

// One loaded module file. image is null for the system modules and for libraries without a builtin
// image.
struct Module {
    std::string name;  // upper case
    std::string path;
    NeModuleInfo info;
    const ModuleImage* image = nullptr;
    // A program has one use per living instance plus one for each extra reference; a library
    // counts its loads.
    int usage = 0;
    std::vector<HINSTANCE> instances;  // in creation order; a library has one
    // Remembered because the shared memory of an ended instance is freed only when the module
    // goes.
    std::vector<HINSTANCE> ended;      // instances gone while the module stayed
    bool system = false;               // KERNEL, USER, GDI: always loaded
};

struct Instance {
    HMODULE module = 0;
    // Stays null until RunningInstance sets it on the task's thread, and for libraries.
    void* data = nullptr;  // the instance's copy of its module's instance data
};

// Module and instance handles come from one range, so any handle names exactly one module.
constexpr WORD kFirstHandle = 0x8000;
constexpr WORD kHandleStep = 8;
// The cursor stays between 0 and 0x0FFE, so the highest handle is 0x8000 + 0x0FFE * 8 = 0xFFF0,
// which fits in a WORD.
constexpr WORD kHandleCount = 0x0FFF;

// The system's own modules, loaded for the whole session; programs ask for them by name (the
// free resources of the Options menu come from GetHeapSpaces of "USER" and "GDI").
struct SystemModule {
    const char* name;
    const char* file;
    const char* description;
};
constexpr SystemModule kSystemModules[] = {
    {"KERNEL", "KRNL386.EXE", "Kernel"},
    {"USER", "USER.EXE", "Window manager"},
    {"GDI", "GDI.EXE", "Graphics device interface"},
};

// All access goes through lock, and the methods expect it to be held. Every instance refers to an
// entry in modules; both are changed together so that find can rely on it.
struct Table {
    std::mutex lock;
    std::map<HMODULE, Module> modules;
    std::map<HINSTANCE, Instance> instances;
    WORD cursor = 0;

    Table() { add_system_modules(); }
    void add_system_modules() {
        char directory[144] = "";
        GetSystemDirectory(directory, sizeof directory);
        for (const SystemModule& s : kSystemModules) {
            HMODULE handle = new_handle();
            // The first handle is not stored yet, but the cursor has moved on, so the two differ:
            // in a fresh table KERNEL gets 0x8008 and 0x8010.
            HINSTANCE instance = new_handle();
            Module m;
            m.name = s.name;
            m.path = std::string(directory) + "\\" + s.file;
            m.info.module_name = s.name;
            m.info.description = s.description;
            m.info.is_library = true;
            m.usage = 1;
            m.instances = {instance};
            m.system = true;
            modules.emplace(handle, std::move(m));
            instances[instance] = Instance{handle, nullptr};
        }
    }

    bool in_use(WORD h) const { return modules.count(h) != 0 || instances.count(h) != 0; }
    // Goes round the range from the last handle given out, so a freed one is not reused at once.
    // Returns 0 after trying every position.
    WORD new_handle() {
        for (unsigned tries = 0; tries < kHandleCount; ++tries) {
            cursor = WORD((cursor + 1) % kHandleCount);
            WORD h = WORD(kFirstHandle + cursor * kHandleStep);
            if (!in_use(h)) return h;
        }
        return 0;
    }
    // Compares exactly, so the name must already be in upper case.
    Module* by_name(const std::string& name) {
        for (auto& [handle, m] : modules) {
            if (m.name == name) return &m;
        }
        return nullptr;
    }
    // Matches by address; a null module gives 0, which GetModuleHandle relies on for unknown
    // names.
    HMODULE handle_of(const Module* module) const {
        for (const auto& [handle, m] : modules) {
            if (&m == module) return handle;
        }
        return 0;
    }
    // The module a module or instance handle names.
    Module* find(WORD h) {
        auto mi = modules.find(h);
        if (mi != modules.end()) return &mi->second;
        auto ii = instances.find(h);
        return ii == instances.end() ? nullptr : &modules.at(ii->second.module);
    }
};

Table& table() {
    static Table t;
    return t;
}

// Stays 0 on threads that run no program started here.
thread_local HINSTANCE t_running_instance = 0;

std::string upper(std::string s) {
    for (char& c : s) c = char(ansi_upper(BYTE(c)));
    return s;
}

// "C:\\VANTSHEL\\VANTHOOK.DLL" and "vanthook" both name module "VANTHOOK".
std::string module_name_of(const std::string& file) {
    std::size_t base = file.find_last_of(":\\/");
    std::string name = file.substr(base == std::string::npos ? 0 : base + 1);
    // Cuts at the first dot after the last separator, so "A:HOOK.V2.DLL" gives "HOOK".
    std::size_t dot = name.find('.');
    return upper(dot == std::string::npos ? name : name.substr(0, dot));
}

// The result has no trailing backslash: "C:\\RUN.EXE" gives "C:". A path without a backslash gives
// an empty string.
std::string directory_of(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The result includes the dot, as in ".PIF". A dot in a directory does not count: "C:\\A.B\\RUN"
// has no extension.
std::string extension_of(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('\\');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return upper(path.substr(dot));
}

// Adds an instance of `module` (creating the module entry when `module` is null).
HINSTANCE add_instance(Table& t, Module*& module, const FoundFile& file, const NeModuleInfo& info,
                       const ModuleImage* image) {
    // The caller holds the table lock. On success module points to the entry, whether found or
    // new, and its usage has gone up by one.
    HMODULE handle = module ? t.handle_of(module) : t.new_handle();
    if (handle == 0) return 0;
    if (module == nullptr) {
        Module m;
        m.name = upper(info.module_name);
        m.path = file.path;
        m.info = info;
        m.image = image;
        // A std::map does not move its entries, so this pointer survives later insertions.
        module = &t.modules.emplace(handle, std::move(m)).first->second;
    }
    HINSTANCE instance = t.new_handle();
    if (instance == 0) {
        // Takes back the module entry just made, which would otherwise stay without an instance.
        if (module->instances.empty()) t.modules.erase(handle);
        return 0;
    }
    t.instances[instance] = Instance{handle, nullptr};
    module->instances.push_back(instance);
    ++module->usage;
    return instance;
}

// What an instance leaves behind once it is gone from the table; the blocks it shared go
// with its module.
void release_instance_state(HINSTANCE instance, Shared shared) {
    register_module_resources(instance, nullptr);
    free_instance_memory(instance, shared);
    free_instance_atoms(instance);
}

// Removes an instance; the module goes with its last use.
void end_instance(HINSTANCE instance) {
    std::vector<HINSTANCE> module_gone;
    {
        Table& t = table();
        std::lock_guard guard(t.lock);
        auto it = t.instances.find(instance);
        if (it == t.instances.end()) return;
        HMODULE handle = it->second.module;
        t.instances.erase(it);
        Module& m = t.modules.at(handle);
        std::erase(m.instances, instance);
        // Added before the usage test, so module_gone holds at least this instance when the module
        // goes, and an empty list means that the module stayed.
        m.ended.push_back(instance);
        if (--m.usage <= 0) {
            // The list is taken out before the erase destroys the module that holds it.
            module_gone = std::move(m.ended);
            t.modules.erase(handle);
        }
    }
    if (module_gone.empty()) {
        release_instance_state(instance, Shared::Keep);
        return;
    }
    for (HINSTANCE ended : module_gone) release_instance_state(ended, Shared::Free);
}

// Runs on the new task's thread for as long as the program's WinMain runs.
class RunningInstance {
  public:
    RunningInstance(HINSTANCE instance, const ModuleImage* image) : instance_(instance) {
        t_running_instance = instance;
        if (image->instance_data.address == nullptr) return;
        // Asked for on the task's own thread and before the table is locked.
        void* data = image->instance_data.address();
        Table& t = table();
        std::lock_guard guard(t.lock);
        // The instance may have been removed by reset_modules in the meantime.
        auto it = t.instances.find(instance);
        if (it != t.instances.end()) it->second.data = data;
    }
    ~RunningInstance() {
        // The thread still counts as this instance during its clean-up; the mark is cleared
        // afterwards.
        end_instance(instance_);
        t_running_instance = 0;
    }
    // A copy would end the same instance a second time.
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

  private:
    HINSTANCE instance_;
};

HINSTANCE start_instance(const FoundFile& file, const NeModuleInfo& info, const ModuleImage* image,
                         const std::string& arguments, UINT show) {
    HINSTANCE instance = 0;
    HINSTANCE previous = 0;
    {
        Table& t = table();
        std::lock_guard guard(t.lock);
        Module* module = t.by_name(upper(info.module_name));
        // A module of this name is loaded with another image, and the two cannot share one entry.
        if (module != nullptr && module->image != image) return kInvalidFormat;
        // The newest living instance, which win_main receives as the previous one; 0 for the
        // first.
        if (module != nullptr && !module->instances.empty()) previous = module->instances.back();
        instance = add_instance(t, module, file, info, image);
    }
    if (instance == 0) return kOutOfMemory;
    // Done before the task starts, so the resources are there when win_main begins.
    register_module_resources(instance, image->resources);
    // Captures by value, because the task can run on after this function has returned.
    auto body = [instance, previous, image, arguments, show] {
        RunningInstance running(instance, image);
        // win_main takes a writable buffer, while the captured string is const.
        std::string command_line = arguments;
        image->win_main(instance, previous, command_line.data(), show);
    };
    if (start_task(upper(info.module_name), instance, body) == 0) {
        // Without a task there is no RunningInstance to end the instance, so it is done here.
        end_instance(instance);
        return kOutOfMemory;
    }
    return instance;
}

std::string running_program_directory() {
    HINSTANCE self = t_running_instance;
    if (self == 0) return "";
    Table& t = table();
    std::lock_guard guard(t.lock);
    Module* m = t.find(self);
    return m ? directory_of(m->path) : "";
}

// A further reference to a loaded module named `name`; 0 when none is loaded.
HINSTANCE reference_loaded(const std::string& name) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    Module* m = t.by_name(name);
    if (m == nullptr || m->instances.empty()) return 0;
    ++m->usage;
    return m->instances.front();
}

}  // namespace

// Returns an instance handle or an error code; handles start at 0x8000, far above the codes
// defined here. lib_main runs for the first load only, as later ones just add a reference.
HINSTANCE load_library(const std::string& name) {
    if (name.empty()) return kFileNotFound;
    // Tried before the disk is searched, so a loaded library is found by its file name without
    // opening a file.
    if (HINSTANCE loaded = reference_loaded(module_name_of(name))) return loaded;
    FoundFile file = find_module_file(name, ".DLL", running_program_directory());
    if (file.error != 0) return file.error;
    NeModuleInfo info;
    if (read_ne_file(file.data.data(), file.data.size(), info) != ExeKind::Segmented ||
        !info.is_library) {
        return kInvalidFormat;
    }
    // The header may give another name than the file: with TOOLS loaded, a file TOOLS2.DLL whose
    // header says TOOLS gets a reference to the loaded one.
    if (HINSTANCE loaded = reference_loaded(upper(info.module_name))) return loaded;
    const ModuleImage* image = find_module_image(info.module_name.c_str());
    if (image != nullptr && image->kind != ModuleKind::Library) return kInvalidFormat;
    HINSTANCE instance = 0;
    {
        Table& t = table();
        std::lock_guard guard(t.lock);
        Module* module = nullptr;
        instance = add_instance(t, module, file, info, image);
    }
    if (instance == 0) return kOutOfMemory;
    // Such a library is loaded and counted but has no code to run, and GetProcAddress answers 0
    // for it.
    if (image == nullptr) return instance;
    register_module_resources(instance, image->resources);
    if (image->lib_main != nullptr) {
        char command_line[1] = "";
        // A zero result undoes the load and is reported as out of memory.
        if (!image->lib_main(instance, instance, 0, command_line)) {
            end_instance(instance);
            return kOutOfMemory;
        }
    }
    return instance;
}

HINSTANCE run_program(const std::string& name, const std::string& arguments, UINT show) {
    if (name.empty()) return kFileNotFound;
    FoundFile file = find_module_file(name, ".EXE", running_program_directory());
    if (file.error != 0) return file.error;
    std::string extension = extension_of(file.path);
    ProgramRequest request{file.path, "", arguments, show};
    // These go by extension alone, before the contents are examined.
    if (extension == ".COM" || extension == ".BAT" || extension == ".PIF") {
        return start_dos_program(request);
    }
    NeModuleInfo info;
    switch (read_ne_file(file.data.data(), file.data.size(), info)) {
        case ExeKind::NotExecutable:
        case ExeKind::Damaged:
            return kInvalidFormat;
        case ExeKind::Dos:
            return start_dos_program(request);
        case ExeKind::Segmented:
            break;
    }
    if (info.is_library) return kInvalidFormat;
    const ModuleImage* image = find_module_image(info.module_name.c_str());
    // A valid program without a builtin image is run by the generic one, with the description from
    // its header.
    if (image == nullptr) {
        request.description = info.description;
        return start_generic_program(request);
    }
    if (image->kind != ModuleKind::Program || image->win_main == nullptr) return kInvalidFormat;
    return start_instance(file, info, image, arguments, show);
}

// Reads only the thread's own variable and takes no lock, so the memory manager can call it while
// holding its own.
HINSTANCE running_instance() {
    return t_running_instance;
}

HMODULE module_of_instance(HINSTANCE instance) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.instances.find(instance);
    return it == t.instances.end() ? HMODULE(0) : it->second.module;
}

// Clears the table under the lock and cleans up after it. Ended instances are included because
// their shared blocks may still exist.
void reset_modules() {
    std::vector<HINSTANCE> instances;
    {
        Table& t = table();
        std::lock_guard guard(t.lock);
        for (const auto& [instance, record] : t.instances) instances.push_back(instance);
        for (const auto& [handle, m] : t.modules) {
            instances.insert(instances.end(), m.ended.begin(), m.ended.end());
        }
        t.instances.clear();
        t.modules.clear();
        // With the cursor back at 0 the system modules get the same handles as in a new table.
        t.cursor = 0;
        t.add_system_modules();
    }
    for (HINSTANCE instance : instances) release_instance_state(instance, Shared::Free);
}

}  // namespace session

using session::table;

HINSTANCE LoadLibrary(LPCSTR lpszLibFileName) {
    if (lpszLibFileName == nullptr) return session::kFileNotFound;
    return session::load_library(lpszLibFileName);
}

// Takes a module or an instance handle; unknown handles and system modules are ignored.
void FreeLibrary(HINSTANCE hinst) {
    HINSTANCE ended = 0;
    session::WepProc wep = nullptr;
    {
        auto& t = table();
        std::lock_guard guard(t.lock);
        session::Module* m = t.find(hinst);
        if (m == nullptr || m->usage <= 0 || m->system) return;
        // With two instances and a usage of 3, one call lowers it to 2 and further calls change
        // nothing.
        if (!m->info.is_library) {
            // A program's own instances hold their uses; only extra references can go.
            if (m->usage > int(m->instances.size())) --m->usage;
            return;
        }
        if (m->usage > 1) {
            --m->usage;
            return;
        }
        ended = m->instances.front();
        wep = m->image ? m->image->wep : nullptr;
    }
    // Called while the library is still in the table, so its handle remains valid during the call.
    if (wep != nullptr) wep(session::kWepFreeDll);
    session::end_instance(ended);
}

HMODULE GetModuleHandle(LPCSTR lpszModuleName) {
    if (lpszModuleName == nullptr) return 0;
    std::string name = session::module_name_of(lpszModuleName);
    auto& t = table();
    std::lock_guard guard(t.lock);
    // Accepts a path as well as a plain name, and adds no use to the module.
    return t.handle_of(t.by_name(name));
}

int GetModuleUsage(HINSTANCE hinst) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    session::Module* m = t.find(hinst);
    return m ? m->usage : 0;
}

int GetModuleFileName(HINSTANCE hinst, LPSTR lpszFileName, int cbFileName) {
    if (lpszFileName == nullptr || cbFileName <= 0) return 0;
    auto& t = table();
    std::lock_guard guard(t.lock);
    session::Module* m = t.find(hinst);
    if (m == nullptr) return 0;
    // Leaves room for the terminator: a 12-character path in an 8-byte buffer is cut to 7
    // characters, and 7 is returned.
    std::size_t n =
        m->path.size() < std::size_t(cbFileName - 1) ? m->path.size() : std::size_t(cbFileName - 1);
    std::memcpy(lpszFileName, m->path.data(), n);
    lpszFileName[n] = 0;
    return int(n);
}

// The ordinal is looked up in the module file's entry table, so only what the file exports
// can be bound; the function comes from the builtin image.
FARPROC GetProcAddress(HINSTANCE hinst, LPCSTR lpszProcName) {
    if (lpszProcName == nullptr) return 0;
    session::AnyProc fn = nullptr;
    {
        auto& t = table();
        std::lock_guard guard(t.lock);
        session::Module* m = t.find(hinst);
        if (m == nullptr || m->image == nullptr) return 0;
        WORD ordinal = 0;
        // A pointer whose value fits in the low word is an ordinal, not a string, and must not be
        // read as one.
        if (IS_INTRESOURCE(lpszProcName)) {
            WORD wanted = WORD(reinterpret_cast<std::uintptr_t>(lpszProcName));
            for (const session::NeExport& e : m->info.exports) {
                if (e.ordinal == wanted) ordinal = wanted;
            }
        } else {
            for (const session::NeExport& e : m->info.exports) {
                if (!e.name.empty() && e.name == session::upper(lpszProcName)) {
                    ordinal = e.ordinal;
                }
            }
        }
        // 0 stands for not found.
        if (ordinal == 0) return 0;
        for (std::size_t i = 0; i < m->image->export_count; ++i) {
            if (m->image->exports[i].ordinal == ordinal) fn = m->image->exports[i].fn;
        }
    }
    return session::register_proc(session::ProcKind::Export, fn);
}

int GetInstanceData(HINSTANCE hinst, BYTE* pbData, int cbData) {
    HINSTANCE self = session::running_instance();
    if (pbData == nullptr || cbData <= 0 || self == 0) return 0;
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto other = t.instances.find(hinst);
    auto mine = t.instances.find(self);
    if (other == t.instances.end() || mine == t.instances.end()) return 0;
    // Only instances of one module have the same data layout, which the copy below depends on.
    if (other->second.module != mine->second.module) return 0;
    const session::ModuleImage* image = t.modules.at(mine->second.module).image;
    auto base = static_cast<BYTE*>(mine->second.data);
    auto source = static_cast<const BYTE*>(other->second.data);
    if (image == nullptr || base == nullptr || source == nullptr) return 0;
    std::size_t size = image->instance_data.size;
    // The range must lie inside the caller's own instance data. With a size of 100 and an offset
    // of 90, cbData = 20 exceeds the 10 bytes left and is refused; subtracting avoids an
    // overflowing sum.
    if (pbData < base || pbData >= base + size || std::size_t(cbData) > size - (pbData - base)) {
        return 0;
    }
    // Uses the caller's offset in the other instance's data, so a pointer 16 bytes into its own
    // copy reads from byte 16 of the other.
    std::memcpy(pbData, source + (pbData - base), std::size_t(cbData));
    return cbData;
}

// USER's and GDI's heaps are as full as the session reports its resources; any other module
// answers the local heap of its (first) instance.
DWORD GetHeapSpaces(HINSTANCE hModule) {
    constexpr DWORD kResourceHeap = 65500;  // a multiple of 100: percentages come back exact
    std::string name;
    HINSTANCE instance = 0;
    {
        auto& t = table();
        std::lock_guard guard(t.lock);
        session::Module* m = t.find(hModule);
        if (m == nullptr) return 0;
        // Name and instance are copied out so that the calls below run without the table lock.
        name = m->name;
        instance = m->instances.empty() ? 0 : m->instances.front();
    }
    if (name == "USER" || name == "GDI") {
        UINT percent =
            GetFreeSystemResources(name == "GDI" ? GFSR_GDIRESOURCES : GFSR_USERRESOURCES);
        if (percent > 100) percent = 100;
        // At 75 percent the low word is 65500 * 75 / 100 = 49125 and the high word 65500.
        return DWORD(MAKELONG(WORD(kResourceHeap * percent / 100), WORD(kResourceHeap)));
    }
    return session::local_heap_spaces(instance);
}
