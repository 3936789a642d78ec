// vrc: compiles a resource script into a C++ source defining the module's resource table.
// Usage: vrc SCRIPT.rc -o OUT.cpp --symbol NAME [-I DIR]... [--depfile FILE]
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "rc/compiler.h"

namespace {

// Runs the compiler from the command line: reads the arguments, compiles the script, writes the
// generated source and, on request, a make-style dependency file. The exit code is 2 for bad
// arguments, 1 for a script mistake or a file that cannot be written, and 0 on success. The
// dependency file comes last, after the source has been written.
int usage() {
    std::fprintf(stderr,
                 "usage: vrc SCRIPT.rc -o OUT.cpp --symbol NAME [-I DIR]... [--depfile FILE]\n");
    return 2;
}

// The symbol is pasted unquoted into the generated source, so it must have the form of a C++
// identifier.
bool valid_symbol(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string depfile_escape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out.push_back('\\');
        if (c == '$') out.push_back('$');
        out.push_back(c);
    }
    return out;
}

bool write_file(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends as they are in the text on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, output, symbol, depfile;
    vrc::CompileOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that lacks its value matches none of the value branches below and ends in
        // usage(), as does a second script name.
        bool has_value = i + 1 < argc;
        if (a == "-o" && has_value)
            output = argv[++i];
        else if (a == "--symbol" && has_value)
            symbol = argv[++i];
        else if (a == "--depfile" && has_value)
            depfile = argv[++i];
        else if (a == "-I" && has_value)
            options.include_dirs.push_back(argv[++i]);
        else if (a.rfind("-I", 0) == 0 && a.size() > 2)
            options.include_dirs.push_back(a.substr(2));
        else if (!a.empty() && a[0] != '-' && input.empty())
            input = a;
        else
            return usage();
    }
    if (input.empty() || output.empty() || !valid_symbol(symbol)) return usage();

    vrc::CompileResult result = vrc::compile_rc_file(input, options);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        std::remove(output.c_str());  // no stale table from an earlier, good script
        return 1;
    }
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string name = input.substr(input.find_last_of('/') + 1);
    if (!write_file(output, vrc::generate_table_source(result.resources, symbol, name))) {
        std::fprintf(stderr, "vrc: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!depfile.empty()) {
        std::string deps = depfile_escape(output) + ":";
        // Each input goes on its own line, with a backslash continuing the rule.
        for (const std::string& f : result.inputs) deps += " \\\n  " + depfile_escape(f);
        if (!write_file(depfile, deps + "\n")) {
            std::fprintf(stderr, "vrc: cannot write %s\n", depfile.c_str());
            return 1;
        }
    }
    return 0;
}
