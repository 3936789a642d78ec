// Parsing of the `vantrell` options.
#include "host/command_line.h"

#include <charconv>
#include <cstdio>

#ifndef VANTRELL_VERSION
#define VANTRELL_VERSION "0.0.0"
#endif

namespace host {
namespace {

// These limits serve both the checks in the parser and the text of --help, so a change here
// reaches both.
constexpr int kMinWidth = 320, kMinHeight = 200, kMaxSide = 4096, kMaxScale = 8;

// The whole text must be one decimal number. from_chars stops at the first other character, so
// "12a" fails the end test although `out` already holds 12. Blanks and '+' are refused and
// overflow is an error, but a minus sign is accepted, so callers check the range.
bool parse_number(std::string_view text, int& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "640x480" splits at the first x into 640 and 480; "640x480x2" fails because "480x2" is no
// number. `options.size` is touched only when both sides are within the limits.
bool parse_size(std::string_view text, Options& options) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!parse_number(text.substr(0, x), w) || !parse_number(text.substr(x + 1), h)) return false;
    if (w < kMinWidth || h < kMinHeight || w > kMaxSide || h > kMaxSide) return false;
    options.size = SIZE{w, h};
    return true;
}

// 2000 is a leap year and 2100 is not. Both lie within the accepted dates, so the century rule
// matters here.
bool leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::optional<ClockStart> parse_clock_start(std::string_view text) {
    // YYYY-MM-DDTHH:MM, digits exactly where the pattern has them.
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd";
    // Equal lengths make it valid to index `pattern` and `text` together below. A time without its
    // leading zeros, such as "1992-4-6T9:05", is too short and ends here.
    if (text.size() != pattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    // The pattern check has already proved these characters to be digits, so parse_number cannot
    // fail and its result is not needed. Leading zeros are harmless: "08" reads as 8.
    auto field = [&](std::size_t at, std::size_t len) {
        int value = 0;
        parse_number(text.substr(at, len), value);
        return value;
    };
    // The offsets step over the separators: in "1992-04-06T09:30" the month starts at 5, the day
    // at 8, the hour at 11 and the minute at 14. The order must match ClockStart's members.
    const ClockStart out{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2)};
    // DOS dates run from 1980 to 2107.
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes kDays on the next line.
    if (out.year < 1980 || out.year > 2107 || out.month < 1 || out.month > 12) return std::nullopt;
    const int days = kDays[out.month - 1] + (out.month == 2 && leap_year(out.year) ? 1 : 0);
    // Hour and minute need no lower bound, since the pattern admits no minus sign. 1992-02-29
    // passes with 28 + 1 days; 2100-02-29 does not.
    if (out.day < 1 || out.day > days || out.hour > 23 || out.minute > 59) return std::nullopt;
    return out;
}

// Stops at the first error, leaving the options read so far in the result, so callers look at
// `error` first. When an option with a value is repeated, the last one wins.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options& o = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_value;
        // Only names starting with "--" are split, and at the first '=', so "--root=/a=b" gives
        // the value "/a=b". The value is copied out before the name is cut.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = name.substr(eq + 1);
            name.resize(eq);
        }
        // The names here must match the chain further down, whose last branch takes whatever is
        // left as --scale.
        const bool takes_value = name == "--root" || name == "--script" || name == "--screenshot" ||
                                 name == "--clock" || name == "--size" || name == "--scale";
        if (!takes_value) {
            bool* flag = name == "--headless"               ? &o.headless
                         : name == "--demo"                 ? &o.demo
                         : name == "--fresh-install"        ? &o.fresh_install
                         : name == "--help" || name == "-h" ? &o.help
                         : name == "--version"              ? &o.version
                                                            : nullptr;
            if (!flag) {
                result.error = "unknown option '" + args[i] + "'";
                return result;
            }
            if (inline_value) {
                result.error = name + " takes no value";
                return result;
            }
            *flag = true;
            continue;
        }
        if (!inline_value && i + 1 == args.size()) {
            result.error = name + " needs a value";
            return result;
        }
        // The next argument is taken whatever it looks like, which lets "--script -" work;
        // "--script --demo" likewise names a file "--demo". The increment keeps the loop from
        // reading the value as an option.
        const std::string value = inline_value ? *inline_value : args[++i];
        if (value.empty()) {
            result.error = name + " needs a value";
            return result;
        }
        // Stays true for --root, --script and --screenshot, which accept any text that is not
        // empty.
        bool ok = true;
        if (name == "--root")
            o.root = value;
        else if (name == "--script")
            o.script = value;
        else if (name == "--screenshot")
            o.screenshot = value;
        else if (name == "--clock")
            ok = (o.clock = parse_clock_start(value)).has_value();
        else if (name == "--size")
            ok = parse_size(value, o);
        else
            ok = parse_number(value, o.scale) && o.scale >= 1 && o.scale <= kMaxScale;
        if (!ok) {
            result.error = "bad value '" + value + "' for " + name;
            return result;
        }
    }
    return result;
}

std::string help_text() {
    // snprintf cuts the text at 255 characters, so longer lines here need a larger buffer.
    char limits[256];
    std::snprintf(limits, sizeof limits,
                  "  --size WxH          screen size in pixels, from %dx%d to %dx%d (default the\n"
                  "                      session's own)\n  --scale N           window scale "
                  "factor, 1 to %d (default 1)\n",
                  kMinWidth, kMinHeight, kMaxSide, kMaxSide, kMaxScale);
    return std::string(
               "Usage: vantrell [OPTIONS]\n"
               "Runs a Vantrell session in a window, or without one for scripts and "
               "screenshots.\n\n"
               "  --root DIR          the session folder (default $XDG_DATA_HOME/vantrell or\n"
               "                      ~/.local/share/vantrell); created on first start\n"
               "  --headless          run without a window (no display needed)\n"
               "  --script FILE       drive the session with a script (- reads standard "
               "input);\n"
               "                      implies --headless\n"
               "  --screenshot FILE   write the screen as PNG after start-up, then end;\n"
               "                      implies --headless\n"
               "  --clock YYYY-MM-DDTHH:MM\n"
               "                      the session's date and time at start\n") +
           limits +
           "  --fresh-install     when the session folder is created: make it as it was\n"
           "                      before Vantrell's installation (no C:\\VANTSHEL, nothing\n"
           "                      of Vantrell in WIN.INI or Program Manager; the Vantrell\n"
           "                      disk in drive A: with INSTALL.EXE)\n"
           "  --demo              start the demo program\n"
           "  --help              show this text\n"
           "  --version           show the version\n\n"
           "Script commands, one a line (# starts a comment):\n"
           "  key COMBO | keydown KEY | keyup KEY | type \"TEXT\" | move X Y\n"
           "  press|release|click|dblclick left|middle|right X Y [MODS]\n"
           "  wait MS | idle | shot FILE.png | dump FILE.json | start PROGRAM [ARGS]\n"
           "  expect [no] window [class=NAME] [title=\"TEXT\"] [id=N] [visible|hidden] "
           "[enabled|disabled]\n"
           "    [minimized|maximized|restored] [at=X,Y] [size=WxH]\n"
           "    [items=N] [selected=\"TEXT\"] [item=\"TEXT\"]  (a list or combo box)\n"
           "  expect beep N | expect file PATH | expect pixel X Y #RRGGBB | expect screen "
           "FILE.png\n"
           "Relative file names in a script (shot, dump, expect screen, expect file) are\n"
           "taken from the script's folder (the current folder for standard input).\n\n"
           "Exit status: 0 done, 1 an expectation or an output failed, 2 a malformed script\n"
           "or command line, 3 the session could not start (its folder, session.ini, drive\n"
           "C: or C:\\WINDOWS missing or unreadable) or no window could be opened.\n";
}

std::string version_text() {
    return std::string("vantrell ") + VANTRELL_VERSION + "\n";
}

}  // namespace host
