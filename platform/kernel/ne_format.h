// The executable file format of the session's programs and libraries: a DOS (MZ) stub followed
// by a segmented (NE) header with the module name, description, expected Windows version and
// entry table. A writer makes such files; a reader checks and reads them back.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win16/types.h"

namespace session {

struct NeExport {
    WORD ordinal;
    std::string name;  // empty: exported by ordinal only
};

struct NeModuleInfo {
    std::string module_name;  // the first entry of the resident name table
    std::string description;  // the first entry of the non-resident name table
    WORD expected_version = 0x030A;
    bool is_library = false;
    std::vector<NeExport> exports;  // ascending ordinals
};

// A complete file image. Ordinals must be unique and non-zero; names at most 255 characters.
std::vector<BYTE> write_ne_file(const NeModuleInfo& info);

enum class ExeKind {
    NotExecutable,  // no MZ signature
    Dos,            // an MZ program without a segmented header
    Damaged,        // claims a segmented header that cannot be read
    Segmented,      // a valid NE file; `info` is filled in
};

// Classifies and reads a file image; never reads outside data[0, size).
ExeKind read_ne_file(const BYTE* data, std::size_t size, NeModuleInfo& info);

}  // namespace session
