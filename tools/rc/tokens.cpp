// Error reporting and small helpers shared by the preprocessor and the parser.
#include "rc/tokens.h"

#include <cctype>

namespace vrc {

// Builds error messages as "file:line: message" and throws them as CompileError, next to helpers
// that compare and print tokens. The Token overload takes the position from the token, putting
// "<input>" where it has no file, and passes it to the string overload, so both give the same
// form.
void fail_at(const std::string& file, int line, const std::string& message) {
    throw CompileError(file + ":" + std::to_string(line) + ": " + message);
}

void fail_at(const Token& token, const std::string& message) {
    fail_at(token.file ? *token.file : std::string("<input>"), token.line, message);
}

bool is_keyword(const Token& token, const char* keyword) {
    if (token.kind != Tok::Ident) return false;
    std::size_t i = 0;
    for (; keyword[i]; ++i) {
        if (i >= token.text.size()) return false;
        if (std::toupper(static_cast<unsigned char>(token.text[i])) != keyword[i]) return false;
    }
    // Rejects identifiers that only start with the keyword: BEGINX matches all of BEGIN, but i is
    // 5 and the size 6.
    return i == token.text.size();
}

std::string describe(const Token& token) {
    switch (token.kind) {
        case Tok::End:
            return "end of file";
        case Tok::String:
            return "\"" + token.text + "\"";
        default:
            return "'" + token.text + "'";
    }
}

}  // namespace vrc
