// Tokens of a preprocessed resource script, where each came from, and the compiler's error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vrc {

enum class Tok { Ident, Number, String, Punct, End };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier, punctuation, or a string's decoded ANSI bytes
    std::int64_t value = 0;
    const std::string* file = nullptr;
    int line = 0;
};

// The first mistake found; `what()` is "file:line: message".
class CompileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail_at(const std::string& file, int line, const std::string& message);
[[noreturn]] void fail_at(const Token& token, const std::string& message);

// Case-insensitive comparison of an identifier with an upper-case keyword.
bool is_keyword(const Token& token, const char* keyword);

// How a token reads in a message: 'NAME', "text", end of file.
std::string describe(const Token& token);

}  // namespace vrc
