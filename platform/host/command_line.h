// The `vantrell` command line: its options, their parsing and the help text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace host {

// A session wall-clock start, as --clock YYYY-MM-DDTHH:MM gives it.
struct ClockStart {
    int year, month, day, hour, minute;
};

// "YYYY-MM-DDTHH:MM", a real date within what DOS holds (1980 to 2107); --clock and
// session.ini's start= both take it.
[[nodiscard]] std::optional<ClockStart> parse_clock_start(std::string_view text);

struct Options {
    std::optional<std::string> root;
    bool headless = false;
    std::optional<std::string> script;      // "-" is standard input
    std::optional<std::string> screenshot;  // written after boot and idle, then the command ends
    std::optional<ClockStart> clock;
    std::optional<SIZE> size;  // otherwise the session's own (session.ini)
    int scale = 1;
    bool demo = false;
    bool fresh_install = false;  // a new session root gets the session before Vantrell's install
    bool help = false;
    bool version = false;

    // A script or a screenshot runs the session without a window.
    bool runs_headless() const { return headless || script || screenshot; }
};

struct ParsedCommandLine {
    Options options;
    std::optional<std::string> error;
};

// Parses the arguments after the program name; "--name value" and "--name=value" both work.
[[nodiscard]] ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

std::string help_text();
std::string version_text();

}  // namespace host
