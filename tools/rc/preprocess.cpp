// The preprocessor of resource scripts: comments, continued lines, directives, includes and
// macro expansion.
#include "rc/preprocess.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "rc/ansi.h"
#include "rc/constants.h"
#include "rc/expr.h"

namespace vrc {
namespace {

namespace fs = std::filesystem;

// Turns a script and the files it includes into one flat run of tokens closed by an End token,
// with macros already replaced by their values. A file is cut into logical lines; a directive
// changes the macro table or the conditional stack or recurses into an included file, and other
// text is tokenized, expanded and appended to out_. Macros, conditionals and output are shared by
// the nested files, so reading order matters: a definition affects only what is read after it.
// file_ and dir_ follow the file being read and are put back when it ends, and tokens carry file_
// as a pointer for error messages.
constexpr int kMaxIncludeDepth = 32;

bool ident_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
// Identifiers may hold dots so that file names (micons.xpm) can stand unquoted.
bool ident_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// The logical lines of a file: comments replaced by a space, lines ending in a backslash joined
// with the next. Each keeps the number of its first physical line.
struct Line {
    std::string text;
    int number;
};

// Works in one pass over the characters with three states: plain text, inside a block comment, and
// inside a quoted run, where comment openers are ordinary text. Blank lines are returned too;
// process_line() drops them.
std::vector<Line> logical_lines(const std::string& src) {
    std::vector<Line> lines;
    std::string cur;
    int line = 1, start = 1;
    bool in_block = false;
    char quote = 0;
    for (std::size_t i = 0; i < src.size(); ++i) {
        char c = src[i];
        char next = i + 1 < src.size() ? src[i + 1] : '\0';
        if (c == '\r') continue;
        if (c == '\n') {
            ++line;
            // A newline inside a block comment does not end the logical line, so code before and
            // after a comment of several lines comes out as one line under the first number.
            if (in_block) continue;
            // A quote lasts at most to the end of its physical line, so a lone apostrophe cannot
            // hide the comments on the lines below it.
            quote = 0;
            if (!cur.empty() && cur.back() == '\\') {
                cur.pop_back();
                continue;
            }
            lines.push_back({cur, start});
            cur.clear();
            start = line;
            continue;
        }
        if (in_block) {
            if (c == '*' && next == '/') {
                in_block = false;
                ++i;
            }
            continue;
        }
        if (quote) {
            cur.push_back(c);
            // The character after a backslash is copied along with it, so \" does not end the
            // string while the last quote of "a\\" does. A backslash right before the newline is
            // left alone for the joining test above.
            if (c == '\\' && next != '\n' && next != '\0') {
                cur.push_back(next);
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        if (c == '/' && next == '/') {
            while (i + 1 < src.size() && src[i + 1] != '\n') ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            in_block = true;
            cur.push_back(' ');
            ++i;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        cur.push_back(c);
    }
    // The last line may lack a newline; without this its text would be lost.
    if (!cur.empty()) lines.push_back({cur, start});
    return lines;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\f\v");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\f\v");
    return s.substr(b, e - b + 1);
}

// Tells by extension, in any letter case, whether an included file is read for its directives
// alone. C declarations in such a file would mean nothing to the resource parser.
bool header_file(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".h" || ext == ".hpp" || ext == ".hh" || ext == ".c";
}

bool is_windows_header(const std::string& name) {
    std::string base = fs::path(name).filename().string();
    for (auto& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base == "windows.h";
}

// Maps the character after a backslash to its value. 0x7F is the answer for an unknown escape,
// because 0 is already taken by \0.
char escape_value(char c) {
    switch (c) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        case 'a':
            return '\a';
        case '0':
            return '\0';
        case '\\':
            return '\\';
        case '"':
            return '"';
        case '\'':
            return '\'';
        default:
            return 0x7F;  // not an escape
    }
}

}  // namespace

// Output and macros start afresh on each call. Throws CompileError if the script cannot be opened;
// process_file() does not test this itself, and included files have already been found by
// resolve_include().
std::vector<Token> Preprocessor::run(const std::string& path) {
    out_.clear();
    macros_.clear();
    // The predefined macro has the value 1 and no location; expand() stamps the place of use on
    // its token.
    macros_["RC_INVOKED"] = Macro{false, {Token{Tok::Number, "1", 1, nullptr, 0}}};
    std::ifstream probe(path, std::ios::binary);
    if (!probe) throw CompileError(path + ":1: cannot open the file");
    probe.close();
    process_file(path, 0);
    Token end{Tok::End, "", 0, files_.empty() ? nullptr : &files_.front(), 0};
    // The End token takes the line of the last token, so an error about a script that stops too
    // early points near its end.
    end.line = out_.empty() ? 1 : out_.back().line;
    out_.push_back(end);
    return out_;
}

std::vector<std::string> Preprocessor::inputs() const {
    return std::vector<std::string>(files_.begin(), files_.end());
}

void Preprocessor::process_file(const std::string& path, int depth) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    files_.push_back(path);
    const std::string* saved_file = file_;
    std::string saved_dir = dir_;
    // Tokens keep this pointer after the file is done, and nested includes append to files_
    // meanwhile, so that container must not move its elements when it grows.
    file_ = &files_.back();
    dir_ = fs::path(path).parent_path().string();
    std::size_t outer_conditionals = file_conditionals_;
    // The number of conditionals already open marks where this file's own begin. If the includer
    // has one open, the mark is 1, and an #endif here is accepted only once the stack holds two or
    // more.
    file_conditionals_ = conditionals_.size();
    // The script itself, at depth 0, yields tokens whatever its extension.
    bool directives_only = depth > 0 && header_file(path);

    std::vector<Line> lines = logical_lines(content.str());
    for (const Line& l : lines) process_line(l.text, l.number, directives_only, depth);
    if (conditionals_.size() != file_conditionals_)
        fail_at(*file_, conditionals_.back().line, "#if without #endif");
    file_conditionals_ = outer_conditionals;

    file_ = saved_file;
    dir_ = saved_dir;
}

// Directives are tested before the skipping rules because #else and #endif must be seen in a
// skipped branch, and a header read for directives alone must still define its macros.
void Preprocessor::process_line(const std::string& raw, int line, bool directives_only, int depth) {
    std::string text = trim(raw);
    if (text.empty()) return;
    if (text[0] == '#') {
        directive(trim(text.substr(1)), line, depth);
        return;
    }
    if (!active() || directives_only) return;
    std::set<std::string> expanding;
    // The set of names is empty again after each token, as expand() removes what it adds.
    for (const Token& t : tokenize(text, line)) expand(t, &out_, &expanding);
}

void Preprocessor::directive(const std::string& text, int line, int depth) {
    std::size_t n = 0;
    while (n < text.size() && std::isalpha(static_cast<unsigned char>(text[n]))) ++n;
    std::string name = text.substr(0, n);
    std::string rest = trim(text.substr(n));

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        bool outer = active();
        bool value = false;
        // Inside a skipped branch the condition is not evaluated, so a malformed one there raises
        // no error. The entry is pushed all the same, to pair with its #endif.
        if (outer) {
            if (name == "if") {
                value = eval_condition(rest, line);
            } else {
                std::vector<Token> t = tokenize(rest, line);
                if (t.empty() || t[0].kind != Tok::Ident)
                    fail_at(*file_, line, "#" + name + " needs a name");
                // Built-in constants count as defined, and function-like macros do too, since
                // their names are in macros_.
                value = macros_.count(t[0].text) > 0 || builtin_constant(t[0].text).has_value();
                if (name == "ifndef") value = !value;
            }
        }
        conditionals_.push_back({outer, value, outer && value, false, line});
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        // A file closes only the conditionals it opened.
        if (conditionals_.size() <= file_conditionals_)
            fail_at(*file_, line, "#" + name + " without #if");
        Conditional& c = conditionals_.back();
        if (name == "endif") {
            conditionals_.pop_back();
            return;
        }
        if (c.seen_else) fail_at(*file_, line, "#" + name + " after #else");
        if (name == "else") {
            c.seen_else = true;
            // #else is active only if the surrounding text is and no earlier branch was. Marking
            // it taken leaves nothing for a later branch.
            c.active = c.outer_active && !c.taken;
            c.taken = true;
            return;
        }
        // The expression is evaluated only while no branch has been taken. With #if 1 followed by
        // #elif X, X is never looked at, even if it is malformed.
        bool value = c.outer_active && !c.taken && eval_condition(rest, line);
        c.active = value;
        c.taken |= value;
        return;
    }
    // From here on directives have effects, so in a skipped branch they are ignored, including
    // #error and unknown names.
    if (!active()) return;

    if (name == "define") {
        do_define(rest, line);
    } else if (name == "undef") {
        std::vector<Token> t = tokenize(rest, line);
        if (t.empty() || t[0].kind != Tok::Ident) fail_at(*file_, line, "#undef needs a name");
        macros_.erase(t[0].text);
    } else if (name == "include") {
        do_include(rest, line, depth);
    } else if (name == "pragma") {
        // The canonical path is stored so that different spellings of one file, such as a.h and
        // sub/../a.h, match in do_include().
        if (trim(rest) == "once") once_.insert(fs::weakly_canonical(*file_).string());
    } else if (name == "error") {
        fail_at(*file_, line, "#error " + rest);
    } else if (name == "line" || name.empty()) {
        // Line markers and the null directive change nothing here.
    } else {
        fail_at(*file_, line, "unknown directive #" + name);
    }
}

// The body is stored as unexpanded tokens, so names in it take the meaning they have at the point
// of use. A second definition of a name replaces the first without an error.
void Preprocessor::do_define(const std::string& rest, int line) {
    std::size_t n = 0;
    if (rest.empty() || !ident_start(rest[0])) fail_at(*file_, line, "#define needs a name");
    // Dots are not part of a macro name, unlike the identifiers that tokenize() reads.
    while (n < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_'))
        ++n;
    Macro m;
    std::string name = rest.substr(0, n);
    // The parenthesis must touch the name: #define A(x) is function-like, while #define A (1) is a
    // plain macro whose body is (1).
    if (n < rest.size() && rest[n] == '(') {
        m.function_like = true;  // kept only so that #ifdef sees it
    } else {
        m.body = tokenize(rest.substr(n), line);
    }
    macros_[name] = std::move(m);
}

// Returns the first regular file found, or an empty string if there is none. A quoted name is
// tried in the includer's directory before the include directories; a bracketed one skips that
// step.
std::string Preprocessor::resolve_include(const std::string& name, bool quoted) const {
    std::vector<std::string> dirs;
    if (quoted) dirs.push_back(dir_);
    dirs.insert(dirs.end(), options_.include_dirs.begin(), options_.include_dirs.end());
    for (const std::string& d : dirs) {
        // dir_ is empty when the includer was named without a directory; the name is then used as
        // it stands, relative to the working directory.
        fs::path p = d.empty() ? fs::path(name) : fs::path(d) / name;
        // With the error code, a path that cannot be examined counts as not found instead of
        // throwing.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    return "";
}

void Preprocessor::do_include(const std::string& rest, int line, int depth) {
    // The name must be written out in quotes or brackets; macros are not expanded here. Text after
    // the closing mark is ignored.
    if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest[0] == '<' && rest.find('>', 1) != std::string::npos)))
        fail_at(*file_, line, "#include expects \"file\" or <file>");
    bool quoted = rest[0] == '"';
    std::string name = rest.substr(1, rest.find(quoted ? '"' : '>', 1) - 1);
    std::string path = resolve_include(name, quoted);
    if (path.empty()) {
        // System headers (<cstdint>, <windows.h>) have nothing a script needs: the standard
        // constants are built in.
        if (!quoted || is_windows_header(name)) return;
        fail_at(*file_, line, "cannot open include file '" + name + "'");
    }
    if (once_.count(fs::weakly_canonical(path).string())) return;
    // The script is depth 0, so files down to depth 32 are read and an include inside one of those
    // fails. This also stops a file that includes itself without end.
    if (depth + 1 > kMaxIncludeDepth) fail_at(*file_, line, "#include nested too deeply");
    const std::string* includer = file_;
    process_file(path, depth + 1);
    file_ = includer;
}

// Reduces the condition to numbers and operators, closes it with an End token and has
// eval_expression() compute it. Any nonzero result is true.
bool Preprocessor::eval_condition(const std::string& rest, int line) {
    std::vector<Token> raw = tokenize(rest, line);
    std::vector<Token> resolved;
    // `defined NAME`, `defined(NAME)` and `__has_include(...)` are answered before expansion.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const Token& t = raw[i];
        auto number = [&](bool v) {
            resolved.push_back({Tok::Number, v ? "1" : "0", v, t.file, line});
        };
        if (t.kind == Tok::Ident && t.text == "defined") {
            bool paren = i + 1 < raw.size() && raw[i + 1].text == "(";
            std::size_t at = i + (paren ? 2 : 1);
            if (at >= raw.size() || raw[at].kind != Tok::Ident)
                fail_at(*file_, line, "defined needs a name");
            // The name is looked up raw: with #define A 0, expanding first would leave defined(0)
            // instead of asking about A.
            number(macros_.count(raw[at].text) > 0 || builtin_constant(raw[at].text).has_value());
            i = at + (paren ? 1 : 0);
        } else if (t.kind == Tok::Ident && t.text == "__has_include") {
            // __has_include("name") or __has_include(<name>), the name spelled by its tokens.
            std::size_t at = i + 2;
            if (i + 1 >= raw.size() || raw[i + 1].text != "(" || at >= raw.size())
                fail_at(*file_, line, "bad __has_include");
            bool quoted = raw[at].kind == Tok::String;
            std::string name = quoted ? raw[at].text : "";
            if (!quoted) {
                if (raw[at].text != "<") fail_at(*file_, line, "bad __has_include");
                for (++at; at < raw.size() && raw[at].text != ">"; ++at) name += raw[at].text;
            }
            if (at + 1 >= raw.size() || raw[at + 1].text != ")")
                fail_at(*file_, line, "bad __has_include");
            // This asks only whether a file is found. A missing <windows.h> gives 0 here although
            // do_include() accepts it.
            number(!resolve_include(name, quoted).empty());
            i = at + 1;
        } else {
            std::set<std::string> expanding;
            std::vector<Token> expanded;
            expand(t, &expanded, &expanding);
            for (Token& e : expanded) {
                // A name that is still unresolved after expansion counts as 0, as in C. That
                // includes function-like macros, which expand() leaves alone.
                if (e.kind == Tok::Ident) e = Token{Tok::Number, "0", 0, t.file, line};
                resolved.push_back(e);
            }
        }
    }
    if (resolved.empty()) fail_at(*file_, line, "#if needs an expression");
    resolved.push_back(Token{Tok::End, "", 0, file_, line});
    std::size_t pos = 0;
    std::int64_t v = eval_expression(resolved, &pos);
    // Evaluation must use up the whole line; leftover tokens are an error, not ignored.
    if (resolved[pos].kind != Tok::End)
        fail_at(resolved[pos], "unexpected " + describe(resolved[pos]) + " in #if");
    return v != 0;
}

// Splits one logical line into tokens stamped with the current file and line. Text that fits no
// other kind becomes punctuation, so rejecting a stray character is left to whoever reads the
// tokens.
std::vector<Token> Preprocessor::tokenize(const std::string& text, int line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    auto make = [&](Tok kind, std::string s, std::int64_t v = 0) {
        tokens.push_back(Token{kind, std::move(s), v, file_, line});
    };
    while (i < text.size()) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (ident_start(c)) {
            std::size_t b = i;
            while (i < text.size() && ident_char(text[i])) ++i;
            make(Tok::Ident, text.substr(b, i - b));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t b = i;
            while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
            std::string s = text.substr(b, i - b);
            std::string digits = s;
            // The suffix letters are dropped before conversion but stay in the token text: 0x10UL
            // has the digits 0x10 and the value 16. A leading zero does not mean octal, so 010 is
            // 10.
            while (!digits.empty() &&
                   (std::toupper(digits.back()) == 'L' || std::toupper(digits.back()) == 'U'))
                digits.pop_back();
            bool hex = digits.size() > 2 && digits[0] == '0' && std::toupper(digits[1]) == 'X';
            std::size_t used = 0;
            std::int64_t v = 0;
            try {
                v = static_cast<std::int64_t>(std::stoull(digits, &used, hex ? 16 : 10));
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole run must be consumed: 12AB stops after two of its four characters and is
            // refused. A value too large for stoull ends here as well, through used = 0.
            if (digits.empty() || used != digits.size())
                fail_at(*file_, line, "bad number '" + s + "'");
            make(Tok::Number, s, v);
        } else if (c == '"') {
            std::string value;
            ++i;
            for (;;) {
                if (i >= text.size()) fail_at(*file_, line, "string not closed");
                char d = text[i++];
                if (d == '"') {
                    // A doubled quote stands for one quote inside the string, so "a""b" has the
                    // value a"b.
                    if (i < text.size() && text[i] == '"') {
                        value.push_back('"');
                        ++i;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && i < text.size()) {
                    char e = escape_value(text[i]);
                    if (e == 0x7F)
                        fail_at(*file_, line,
                                std::string("unknown escape \\") + text[i] + " in a string");
                    value.push_back(e);
                    ++i;
                    continue;
                }
                value.push_back(d);
            }
            std::string ansi;
            std::string problem;
            // Conversion comes after the escapes are resolved, and string tokens hold the ANSI
            // bytes. A failed conversion is reported with its own message.
            if (!utf8_to_ansi(value, &ansi, &problem)) fail_at(*file_, line, problem);
            make(Tok::String, ansi);
        } else if (c == '\'') {
            // A character constant in a header (#define KEY 'A'): its code.
            std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos || close == i + 1)
                fail_at(*file_, line, "bad character constant");
            std::string body = text.substr(i + 1, close - i - 1);
            char v = body[0];
            if (body.size() == 2 && body[0] == '\\')
                v = escape_value(body[1]);
            else if (body.size() != 1)
                fail_at(*file_, line, "bad character constant");
            // Going through unsigned char keeps codes above 127 positive; 'A' gives 65.
            make(Tok::Number, text.substr(i, close - i + 1), static_cast<unsigned char>(v));
            i = close + 1;
        } else {
            static const char* kPairs[] = {"<<", ">>", "&&", "||", "==", "!=", "<=", ">="};
            std::string op(1, c);
            // A two-character operator wins over its first character, so << is one token and not
            // two.
            for (const char* p : kPairs)
                if (text.compare(i, 2, p) == 0) op = p;
            i += op.size();
            make(Tok::Punct, op);
        }
    }
    return tokens;
}

// Appends the token to *out, or in place of a macro name its body, expanded recursively. *active
// holds the macros being expanded: with A defined as B and B as A, A becomes B, then A, and that
// second A is emitted unchanged.
void Preprocessor::expand(const Token& token, std::vector<Token>* out,
                          std::set<std::string>* active) {
    if (token.kind == Tok::Ident && !active->count(token.text)) {
        auto it = macros_.find(token.text);
        if (it != macros_.end() && !it->second.function_like) {
            active->insert(token.text);
            for (Token t : it->second.body) {
                t.file = token.file;  // report uses where they are
                t.line = token.line;
                expand(t, out, active);
            }
            // The name is blocked only within its own body, so the macro can expand again later in
            // the same line.
            active->erase(token.text);
            return;
        }
        // Built-in constants are consulted only for names without a macro, so a script's own
        // definition takes precedence.
        if (it == macros_.end()) {
            if (auto v = builtin_constant(token.text)) {
                out->push_back(Token{Tok::Number, token.text, *v, token.file, token.line});
                return;
            }
        }
    }
    out->push_back(token);
}

}  // namespace vrc
