// Builtin module images: the programs and libraries compiled into the host binary, each with
// its module name, entry points, exports by ordinal and name, resources and description. The
// loader binds a module file on a virtual drive to the image its NE header names.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "kernel/ne_format.h"
#include "kernel/resource.h"
#include "win16/procs.h"

namespace session {

enum class ModuleKind { Program, Library };

using WinMainProc = int (*)(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine,
                            int nCmdShow);
using LibMainProc = BOOL (*)(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize,
                             LPSTR lpszCmdLine);
using WepProc = int (*)(int nExitType);

struct ModuleExport {
    WORD ordinal;
    const char* name;  // nullptr: by ordinal only
    AnyProc fn;        // cast from the export's own type; the caller casts it back
};

// A program's per-instance data: every instance has its own copy of it (a thread_local
// block, since each task runs on its own thread), and GetInstanceData reads another
// instance's copy. `address` answers the calling task's copy.
struct InstanceData {
    void* (*address)();
    std::size_t size;
};

struct ModuleImage {
    const char* name;  // the module name, upper case: "VANTSHEL"
    ModuleKind kind;
    const char* description;
    WORD expected_version;        // 0x030A
    WinMainProc win_main;         // programs
    LibMainProc lib_main;         // libraries; may be nullptr
    WepProc wep;                  // libraries; may be nullptr
    const ModuleExport* exports;  // ascending ordinals
    std::size_t export_count;
    const ResourceTable* resources;  // may be nullptr
    InstanceData instance_data;      // programs; {nullptr, 0} when there is none
};

// Makes an image known by its module name (case-insensitive); a second image with the same
// name replaces the first. The image must outlive the registration.
void register_module_image(const ModuleImage* image);
void unregister_module_image(const char* name);
const ModuleImage* find_module_image(const char* name);
// Visits the registered images in name order (the session's first start writes their files).
void for_each_module_image(const std::function<void(const ModuleImage&)>& visit);

// The NE description of an image, and the file the session's drives carry for it.
NeModuleInfo module_file_info(const ModuleImage& image);
std::vector<BYTE> module_file(const ModuleImage& image);

}  // namespace session
