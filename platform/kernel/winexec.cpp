// WinExec and LoadModule: splitting the command line and starting the program it names.
#include <cstring>
#include <string>

#include "kernel/module_table.h"
#include "win16/modules.h"

namespace {

constexpr UINT kShowNormal = 1;  // SW_SHOWNORMAL

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// The program name runs to the first blank; the parameters start after the blanks that follow.
UINT WinExec(LPCSTR lpszCmdLine, UINT fuCmdShow) {
    if (lpszCmdLine == nullptr) return 2;
    const char* p = lpszCmdLine;
    while (is_blank(*p)) ++p;
    const char* end = p;
    while (*end && !is_blank(*end)) ++end;
    std::string name(p, end);
    while (is_blank(*end)) ++end;
    return session::run_program(name, end, fuCmdShow);
}

// The parameter block's command line is a length byte followed by the text; the show command
// is the second word of lpShow.
HINSTANCE LoadModule(LPCSTR lpszModuleName, LPVOID lpvParameterBlock) {
    if (lpszModuleName == nullptr) return 2;
    std::string arguments;
    UINT show = kShowNormal;
    if (auto* block = static_cast<const LOADPARMS*>(lpvParameterBlock)) {
        if (block->lpszCmdLine != nullptr) {
            BYTE length = BYTE(block->lpszCmdLine[0]);
            arguments.assign(block->lpszCmdLine + 1, length);
            while (!arguments.empty() && (arguments.back() == '\r' || arguments.back() == 0)) {
                arguments.pop_back();
            }
            std::size_t start = arguments.find_first_not_of(" \t");
            arguments = start == std::string::npos ? "" : arguments.substr(start);
        }
        if (block->lpShow != nullptr && block->lpShow[0] >= 2) show = block->lpShow[1];
    }
    return session::run_program(lpszModuleName, arguments, show);
}
