// The preprocessor: reads a resource script and the files it includes, obeys #define, #undef,
// #include, #if/#ifdef/#ifndef/#elif/#else/#endif and #pragma once, and hands the parser one
// token stream with the macros (and the standard constants) expanded. Included C headers (.h)
// contribute only their directives, as RC reads them.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "rc/compiler.h"
#include "rc/tokens.h"

namespace vrc {

class Preprocessor {
  public:
    explicit Preprocessor(const CompileOptions& options) : options_(options) {}

    // The tokens of the whole script, ending with one Tok::End. Throws CompileError.
    std::vector<Token> run(const std::string& path);
    // Every file read, in order.
    std::vector<std::string> inputs() const;

  private:
    struct Macro {
        bool function_like = false;
        std::vector<Token> body;
    };
    struct Conditional {
        bool outer_active;  // whether the enclosing text is live
        bool taken;         // a branch of this #if was already chosen
        bool active;        // the current branch is live
        bool seen_else;
        int line;
    };

    void process_file(const std::string& path, int depth);
    void process_line(const std::string& text, int line, bool directives_only, int depth);
    void directive(const std::string& text, int line, int depth);
    void do_include(const std::string& rest, int line, int depth);
    void do_define(const std::string& rest, int line);
    bool eval_condition(const std::string& rest, int line);
    std::string resolve_include(const std::string& name, bool quoted) const;

    std::vector<Token> tokenize(const std::string& text, int line);
    void expand(const Token& token, std::vector<Token>* out, std::set<std::string>* active);
    bool active() const { return conditionals_.empty() || conditionals_.back().active; }

    const CompileOptions& options_;
    std::deque<std::string> files_;  // stable addresses for Token::file
    const std::string* file_ = nullptr;
    std::string dir_;
    std::map<std::string, Macro> macros_;
    std::set<std::string> once_;
    std::vector<Conditional> conditionals_;
    std::size_t file_conditionals_ = 0;  // how many of them were open when this file began
    std::vector<Token> out_;
};

}  // namespace vrc
