// The record by which a program or library of the session describes itself to the loader: its
// module name, kind, description, entry points, exports by ordinal and its resources. Each
// deliverable defines one; the loader binds a module file on a virtual drive to the record its
// NE header names. (The session's own extension: Windows read this from the NE file itself.)
#pragma once

#include <cstddef>

#include "win16/procs.h"

namespace session {

struct ResourceTable;  // the compiled resources of a module, in the resource compiler's format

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

}  // namespace session
