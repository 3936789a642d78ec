// The execute-string grammar of Program Manager's DDE server: commands in brackets, arguments
// separated by commas, an argument in double quotes may hold commas and brackets.
#include "dde_commands.h"

#include <cctype>

namespace progman {
namespace {

// Turns an execute string into a command list in a single pass, with one index moving over the
// text. Each command needs its opening bracket, a name that is not blank and its closing bracket;
// the argument list in parentheses may be absent. The first error empties the list, so a caller
// never runs the front part of a malformed string. Names and arguments go through trim, which
// gives an empty string for blank input.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) a++;
    while (b > a && std::isspace((unsigned char)s[b - 1])) b--;
    return s.substr(a, b - a);
}

}  // namespace

bool parse_dde_commands(const std::string& text, std::vector<DdeCommand>* out) {
    out->clear();
    size_t i = 0;
    auto skip_space = [&] {
        while (i < text.size() && std::isspace((unsigned char)text[i])) i++;
    };
    skip_space();
    // A blank string counts as an error, not as an empty list of commands.
    if (i == text.size()) return false;
    while (i < text.size()) {
        if (text[i] != '[') return out->clear(), false;
        i++;
        DdeCommand cmd;
        while (i < text.size() && text[i] != '(' && text[i] != ']') cmd.name += text[i++];
        cmd.name = trim(cmd.name);
        if (cmd.name.empty() || i == text.size()) return out->clear(), false;
        if (text[i] == '(') {
            i++;
            std::string arg;
            bool quoted = false, closed = false;
            while (i < text.size()) {
                char c = text[i++];
                if (quoted) {
                    // The quotes themselves are dropped, so ("a,b",c) gives the two arguments a,b
                    // and c. Trimming comes later and also removes blanks that stood just inside
                    // the quotes.
                    if (c == '"')
                        quoted = false;
                    else
                        arg += c;
                } else if (c == '"') {
                    quoted = true;
                } else if (c == ',') {
                    // Empty arguments are kept so that later ones hold their positions: (a,,b)
                    // gives three arguments, and () gives one empty argument.
                    cmd.args.push_back(trim(arg));
                    arg.clear();
                } else if (c == ')') {
                    cmd.args.push_back(trim(arg));
                    closed = true;
                    break;
                } else {
                    arg += c;
                }
            }
            // Reached when the text ends before the closing parenthesis, including inside an
            // unclosed quote.
            if (!closed) return out->clear(), false;
            skip_space();
        }
        if (i == text.size() || text[i] != ']') return out->clear(), false;
        i++;
        out->push_back(std::move(cmd));
        skip_space();
    }
    return true;
}

}  // namespace progman
