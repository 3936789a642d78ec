// Parser of the script language: tokens (words and double-quoted texts), then one grammar rule
// per command.
#include "host/script.h"

#include <cctype>
#include <charconv>

#include "host/key_names.h"

namespace host {
namespace {

using session::driver::MouseButton;

// Exactly seven characters, '#' and six hex digits: #C0C0C0 passes, #C0C0C does not. The cast
// matters because isxdigit is undefined for a negative char, which a non-ASCII byte can be.
bool is_hex_colour(std::string_view word) {
    if (word.size() != 7 || word[0] != '#') return false;
    for (char c : word.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// '#' and hex digits only: a colour (perhaps a wrong one), not a comment.
bool looks_like_colour(std::string_view word) {
    // At least two characters, so a lone '#' still starts a comment. The length is otherwise free:
    // #C0C0 counts here and is left for parse_colour to refuse by name.
    if (word.size() < 2 || word[0] != '#') return false;
    for (char c : word.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Splits a line into words. A double-quoted part may hold spaces and the escapes \" \\ \n \t; it
// may also finish a word (title="Main Window"), but nothing follows it within the word. A word
// beginning with '#' starts a comment, except after the command name a word of '#' and hex digits
// (a colour: #C0C0C0).
bool tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        if (at == line.size()) return true;
        if (line[at] == '#') {
            std::size_t end = at;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            // Returning true keeps the words gathered so far, so a comment may follow a command. A
            // colour falls through instead and is read as an ordinary word.
            if (words.empty() || !looks_like_colour(line.substr(at, end - at))) return true;
        }
        std::string word;
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) {
            if (line[at] != '"') {
                word += line[at++];
                continue;
            }
            ++at;
            while (true) {
                if (at == line.size()) {
                    error = "unterminated quoted text";
                    return false;
                }
                const char c = line[at++];
                if (c == '"') {
                    // The closing quote has to end the word: title="A"b is an error. After the
                    // break the outer loop therefore meets a space or the end of the line and
                    // stops.
                    if (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) {
                        error = "text after the closing quote";
                        return false;
                    }
                    break;
                }
                if (c != '\\') {
                    word += c;
                    continue;
                }
                if (at == line.size()) {
                    error = "unterminated quoted text";
                    return false;
                }
                const char escaped = line[at++];
                switch (escaped) {
                    case 'n':
                        word += '\n';
                        break;
                    case 't':
                        word += '\t';
                        break;
                    case '"':
                    case '\\':
                        word += escaped;
                        break;
                    // A backslash is special only inside quotes. C:\DIR stands as it is unquoted,
                    // but quoted it has to be "C:\\DIR", since \D is refused here.
                    default:
                        error = std::string("unknown escape \\") + escaped;
                        return false;
                }
            }
        }
        // An empty word is kept: "" gives one, so Args can tell an empty argument from a missing
        // one.
        words.push_back(std::move(word));
    }
}

// Decimal only, with an optional minus sign; from_chars takes neither leading spaces nor a plus
// sign. The ptr == end test refuses trailing text such as 12px, and ec refuses a value that does
// not fit an int.
bool parse_int(std::string_view word, int& out) {
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && !word.empty();
}

// "A,B" or "AxB".
bool parse_pair(std::string_view text, char separator, int& a, int& b) {
    // Splits at the first separator: 640x480 gives 640 and 480. With 1,2,3 the second half is 2,3,
    // which parse_int refuses at the comma. The first number may already be written when the
    // second fails, so the pair counts only on true.
    const auto at = text.find(separator);
    return at != std::string_view::npos && parse_int(text.substr(0, at), a) &&
           parse_int(text.substr(at + 1), b);
}

// Works like parse_int, but the unsigned type makes from_chars refuse a minus sign, so -1 is an
// error and does not wrap to a huge count.
bool parse_count(std::string_view word, DWORD& out) {
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && !word.empty();
}

// The words after the command name, consumed in order by the grammar rules below.
class Args {
  public:
    // Both arguments are kept by reference and have to outlive the object; fail() writes its
    // message straight into the caller's string.
    Args(const std::vector<std::string>& words, std::string& error)
        : words_(words), error_(error) {}

    bool done() const { return next_ >= words_.size(); }
    // Neither peek() nor take() checks the range, so done() has to be false first; need() is the
    // usual guard. The reference that take() returns points into words_ and stays valid while
    // later words are taken.
    const std::string& peek() const { return words_[next_]; }
    const std::string& take() { return words_[next_++]; }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    bool need(const char* what) { return !done() || fail(std::string("missing ") + what); }
    bool end() { return done() || fail("unexpected '" + peek() + "'"); }

    bool integer(const char* what, int& out) {
        if (!need(what)) return false;
        const std::string& word = take();
        return parse_int(word, out) || fail(std::string("bad ") + what + " '" + word + "'");
    }
    bool count(const char* what, DWORD& out) {
        if (!need(what)) return false;
        const std::string& word = take();
        return parse_count(word, out) || fail(std::string("bad ") + what + " '" + word + "'");
    }
    bool word(const char* what, std::string& out) {
        if (!need(what)) return false;
        out = take();
        return !out.empty() || fail(std::string("empty ") + what);
    }

  private:
    const std::vector<std::string>& words_;
    std::string& error_;
    // Starts at 1 because words_[0] is the command name.
    std::size_t next_ = 1;
};

bool parse_combo_arg(Args& args, Command& cmd) {
    if (!args.need("keys")) return false;
    const std::string& word = args.take();
    const auto keys = parse_key_combo(word);
    if (!keys) return args.fail("unknown key combination '" + word + "'");
    cmd.keys = *keys;
    return args.end();
}

// Leaves exactly one key in cmd.keys; the runner's KeyDown and KeyUp cases take keys.front()
// without a check and rely on that.
bool parse_single_key(Args& args, Command& cmd) {
    if (!args.need("key")) return false;
    const std::string& word = args.take();
    const auto vk = key_from_name(word);
    if (!vk) return args.fail("unknown key '" + word + "'");
    cmd.keys = {*vk};
    return args.end();
}

// Takes one word, so text with spaces has to be quoted. Testing each character here turns an
// untypable one into a parse error with a line number. The message gives the byte's number because
// the byte may not be printable: a refused tab would show as 9.
bool parse_type(Args& args, Command& cmd) {
    if (!args.need("text")) return false;
    cmd.text = args.take();
    for (char c : cmd.text)
        if (!key_for_char(c))
            return args.fail(std::string("no key types character ") +
                             std::to_string(static_cast<unsigned char>(c)));
    return args.end();
}

bool parse_point(Args& args, Command& cmd) {
    return args.integer("x", cmd.x) && args.integer("y", cmd.y);
}

bool parse_mouse(Args& args, Command& cmd) {
    if (!args.need("button")) return false;
    const std::string& name = args.take();
    if (name == "left")
        cmd.button = MouseButton::Left;
    else if (name == "middle")
        cmd.button = MouseButton::Middle;
    else if (name == "right")
        cmd.button = MouseButton::Right;
    else
        return args.fail("unknown button '" + name + "' (left, middle or right)");
    if (!parse_point(args, cmd)) return false;
    if (args.done()) return true;
    const std::string& mods = args.take();
    const auto keys = parse_key_combo(mods);
    if (!keys) return args.fail("unknown modifiers '" + mods + "'");
    // The combination parser is shared with `key`, so the result has to be narrowed to modifiers
    // here.
    for (BYTE vk : *keys)
        if (vk != kVkShift && vk != kVkControl && vk != kVkMenu)
            return args.fail("'" + mods + "' holds a key that is not shift, ctrl or alt");
    cmd.keys = *keys;
    return args.end();
}

// Conditions come in any order and are taken until the words run out, so no end() call is needed.
// A later condition on the same field replaces the earlier one: `visible hidden` looks for a
// hidden window. With no conditions the query stays unset and matches any window.
bool parse_query(Args& args, WindowQuery& query) {
    while (!args.done()) {
        const std::string& word = args.take();
        if (word == "visible" || word == "hidden") {
            query.visible = word == "visible";
            continue;
        }
        if (word == "enabled" || word == "disabled") {
            query.enabled = word == "enabled";
            continue;
        }
        if (word == "minimized" || word == "maximized" || word == "restored") {
            query.shape = word == "minimized"   ? WindowShape::Minimized
                          : word == "maximized" ? WindowShape::Maximized
                                                : WindowShape::Restored;
            continue;
        }
        // Only the first '=' splits, so title=a=b looks for a=b. The tokenizer has already removed
        // the quotes; title="" sets an empty title, which differs from leaving it unset.
        const auto eq = word.find('=');
        const std::string key = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
        if (eq == std::string::npos) return args.fail("unknown window condition '" + word + "'");
        if (key == "class") {
            query.class_name = value;
        } else if (key == "title") {
            query.title = value;
        } else if (key == "at") {
            POINT at{};
            if (!parse_pair(value, ',', at.x, at.y))
                return args.fail("bad position '" + value + "' (X,Y)");
            query.at = at;
        } else if (key == "size") {
            SIZE size{};
            if (!parse_pair(value, 'x', size.cx, size.cy))
                return args.fail("bad size '" + value + "' (WxH)");
            query.size = size;
        } else if (key == "id") {
            int id = 0;
            if (!parse_int(value, id)) return args.fail("bad id '" + value + "'");
            query.id = id;
        } else if (key == "items") {
            int items = 0;
            if (!parse_int(value, items)) return args.fail("bad item count '" + value + "'");
            query.items = items;
        } else if (key == "selected") {
            query.selected = value;
        } else if (key == "item") {
            query.item = value;
        } else {
            return args.fail("unknown window condition '" + word + "'");
        }
    }
    return true;
}

bool parse_colour(Args& args, DWORD& out) {
    if (!args.need("colour")) return false;
    const std::string& word = args.take();
    if (!is_hex_colour(word)) return args.fail("bad colour '" + word + "' (#RRGGBB)");
    // The check above passed exactly six hex digits, so stoul cannot throw and the result fits 24
    // bits: #FF8000 becomes 0x00FF8000.
    out = static_cast<DWORD>(std::stoul(word.substr(1), nullptr, 16));
    return true;
}

bool parse_file_arg(Args& args, Command& cmd, std::string_view extension) {
    if (!args.word("file", cmd.text)) return false;
    // The strict > refuses a bare .png and keeps the subtraction from wrapping on short names. For
    // a.png the comparison starts at 5 - 4 = 1. Case counts: a.PNG is refused.
    const bool has_extension =
        cmd.text.size() > extension.size() &&
        cmd.text.compare(cmd.text.size() - extension.size(), extension.size(), extension) == 0;
    if (!has_extension)
        return args.fail("'" + cmd.text + "' does not end in " + std::string(extension));
    return args.end();
}

// Reads the word after `expect` and replaces the kind that the rule table set, so a new branch has
// to set its own.
bool parse_expect(Args& args, Command& cmd) {
    if (!args.need("what to expect")) return false;
    const std::string what = args.take();
    if (what == "window") {
        cmd.kind = CommandKind::ExpectWindow;
        return parse_query(args, cmd.query);
    }
    if (what == "no") {
        if (!args.need("'window'")) return false;
        if (args.take() != "window") return args.fail("'expect no' is followed by 'window'");
        cmd.kind = CommandKind::ExpectNoWindow;
        return parse_query(args, cmd.query);
    }
    if (what == "beep") {
        cmd.kind = CommandKind::ExpectBeep;
        return args.count("beep count", cmd.number) && args.end();
    }
    if (what == "file") {
        cmd.kind = CommandKind::ExpectFile;
        return args.word("path", cmd.text) && args.end();
    }
    if (what == "pixel") {
        cmd.kind = CommandKind::ExpectPixel;
        return parse_point(args, cmd) && parse_colour(args, cmd.color) && args.end();
    }
    if (what == "screen") {
        cmd.kind = CommandKind::ExpectScreen;
        return parse_file_arg(args, cmd, ".png");
    }
    return args.fail("unknown expectation '" + what + "'");
}

// The words after the program are joined by single spaces, so their quotes and wider gaps are not
// kept: a   "b c" gives the args text a b c.
bool parse_start(Args& args, Command& cmd) {
    if (!args.word("program", cmd.text)) return false;
    while (!args.done()) {
        if (!cmd.args.empty()) cmd.args += ' ';
        cmd.args += args.take();
    }
    return true;
}

struct Rule {
    std::string_view name;
    CommandKind kind;
    bool (*parse)(Args&, Command&);
};

// Names are compared exactly, so commands are written in lower case. A new command needs a row
// here, a CommandKind and a case in run_command. The lambdas capture nothing, which lets them
// convert to the function pointer.
const Rule kRules[] = {
    {"key", CommandKind::Key, parse_combo_arg},
    {"keydown", CommandKind::KeyDown, parse_single_key},
    {"keyup", CommandKind::KeyUp, parse_single_key},
    {"type", CommandKind::Type, parse_type},
    {"move", CommandKind::Move, [](Args& a, Command& c) { return parse_point(a, c) && a.end(); }},
    {"press", CommandKind::Press, parse_mouse},
    {"release", CommandKind::Release, parse_mouse},
    {"click", CommandKind::Click, parse_mouse},
    {"dblclick", CommandKind::DblClick, parse_mouse},
    {"wait", CommandKind::Wait,
     [](Args& a, Command& c) { return a.count("milliseconds", c.number) && a.end(); }},
    {"idle", CommandKind::Idle, [](Args& a, Command&) { return a.end(); }},
    {"shot", CommandKind::Shot, [](Args& a, Command& c) { return parse_file_arg(a, c, ".png"); }},
    {"dump", CommandKind::Dump, [](Args& a, Command& c) { return parse_file_arg(a, c, ".json"); }},
    {"expect", CommandKind::ExpectWindow, parse_expect},
    {"start", CommandKind::Start, parse_start},
};

}  // namespace

// Sets the command or the error, never both, and a half-filled command from a failed rule is
// dropped. A tokenizing error is reported before the command name is looked at.
ParsedLine parse_line(std::string_view text, int line) {
    ParsedLine result;
    std::vector<std::string> words;
    std::string error;
    if (!tokenize(text, words, error)) {
        result.error = error;
        return result;
    }
    if (words.empty()) return result;
    for (const Rule& rule : kRules) {
        if (rule.name != words[0]) continue;
        Command cmd;
        cmd.kind = rule.kind;
        cmd.line = line;
        Args args(words, error);
        if (rule.parse(args, cmd))
            result.command = std::move(cmd);
        else
            result.error = error;
        return result;
    }
    result.error = "unknown command '" + words[0] + "'";
    return result;
}

// Stops at the first bad line and returns the commands parsed before it together with the error,
// so a filled command list alone does not mean the script was well formed.
ParsedScript parse_script(std::string_view text) {
    ParsedScript script;
    int line = 0;
    // A byte-order mark, as some editors begin a UTF-8 file with, is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::size_t at =
        text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (at < text.size()) {
        // Counts blank and comment lines too, so the number matches the script text.
        ++line;
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view current = text.substr(at, end - at);
        if (!current.empty() && current.back() == '\r') current.remove_suffix(1);
        // Steps over the newline. When the last line has none, this passes text.size() by one,
        // which still ends the loop. A final newline does not add an empty line.
        at = end + 1;
        ParsedLine parsed = parse_line(current, line);
        if (parsed.error) {
            script.error = ScriptError{line, *parsed.error};
            return script;
        }
        if (parsed.command) script.commands.push_back(std::move(*parsed.command));
    }
    return script;
}

}  // namespace host
