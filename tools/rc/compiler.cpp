// The compiler's two steps: script to resources, and resources to the module's C++ table.
#include "rc/compiler.h"

#include <cstdio>

#include "rc/parser.h"
#include "rc/preprocess.h"

namespace vrc {
namespace {

// Compiles a script and prints the result as C++ source. compile_rc_file runs the preprocessor,
// hands its tokens to the parser and turns a CompileError into an error text in the result.
// generate_table_source then writes one byte array per resource and a table of entries pointing at
// them, using c_string and key_source for the literals. The arrays and the entries are tied
// together by the resource's index, so both loops must walk the same list in the same order.
std::string c_string(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            // Three octal digits are the longest octal escape C++ reads, so a digit that follows
            // in the text stays separate: 0xE9 and "1" give \3511. Escaping '?' keeps trigraphs
            // from forming.
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

std::string key_source(const ResourceKey& k) {
    if (k.name.empty()) return "{" + std::to_string(k.number) + ", nullptr}";
    return "{0, " + c_string(k.name) + "}";
}

}  // namespace

CompileResult compile_rc_file(const std::string& path, const CompileOptions& options) {
    CompileResult result;
    Preprocessor pre(options);
    try {
        std::vector<Token> tokens = pre.run(path);
        // The list must be filled before parsing, since the parser appends the image files to it.
        result.inputs = pre.inputs();
        result.resources = parse_resources(tokens, &result.inputs);
        result.ok = true;
    } catch (const CompileError& e) {
        result.error = e.what();
        result.inputs = pre.inputs();
    }
    return result;
}

std::string generate_table_source(const std::vector<CompiledResource>& resources,
                                  const std::string& symbol, const std::string& source_name) {
    std::string out;
    out += "// The resources of " + source_name + ", made by the resource compiler; not edited.\n";
    out += "#include \"kernel/resource.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const auto& bytes = resources[i].bytes;
        out += "const BYTE data" + std::to_string(i) + "[] = {";
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            out += (b % 16 == 0) ? "\n    " : " ";
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X,", bytes[b]);
            out += buf;
        }
        // C++ has no zero-length arrays, so an empty resource gets one dummy byte while its entry
        // still records size 0.
        if (bytes.empty()) out += "0";
        out += "\n};\n";
    }
    if (!resources.empty()) {
        out += "\nconst session::ResourceEntry entries[] = {\n";
        for (std::size_t i = 0; i < resources.size(); ++i) {
            const auto& r = resources[i];
            out += "    {" + key_source(r.type) + ", " + key_source(r.name) + ", data" +
                   std::to_string(i) + ", " + std::to_string(r.bytes.size()) + "},\n";
        }
        out += "};\n";
    }
    out += "\n}  // namespace\n\n";
    // A const object at namespace scope has internal linkage by default; the extern declaration
    // before the definition makes the table visible to other source files.
    out += "extern const session::ResourceTable " + symbol + ";\n";
    out += "const session::ResourceTable " + symbol + " = {" +
           (resources.empty() ? std::string("nullptr, 0")
                              : "entries, " + std::to_string(resources.size())) +
           "};\n";
    return out;
}

}  // namespace vrc
