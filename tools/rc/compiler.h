// The resource compiler's entry: an RC-style script (with its #include headers and XPM images)
// in, the module's resources as bytes out, or the first mistake as "file:line: message".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrc {

// A resource type or name: a number, or an upper-case name (name non-empty).
struct ResourceKey {
    std::uint16_t number = 0;
    std::string name;

    bool operator==(const ResourceKey&) const = default;
};

struct CompiledResource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> bytes;
};

struct CompileOptions {
    std::vector<std::string> include_dirs;  // searched after the including file's folder
};

struct CompileResult {
    bool ok = false;
    std::string error;  // "file:line: message" when !ok
    std::vector<CompiledResource> resources;
    std::vector<std::string> inputs;  // every file read (for the build's dependency list)
};

CompileResult compile_rc_file(const std::string& path, const CompileOptions& options);

// The generated C++ source defining `const session::ResourceTable <symbol>`.
std::string generate_table_source(const std::vector<CompiledResource>& resources,
                                  const std::string& symbol, const std::string& source_name);

}  // namespace vrc
