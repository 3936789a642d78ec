// The `vantrell` command's flow.
#include "host/app.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "host/command_line.h"
#include "host/programs.h"
#include "host/screenshot.h"
#include "host/script.h"
#include "host/script_runner.h"
#include "host/session_start.h"
#include "user/driver.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// kMalformed is settled before any session boots, for a bad command line as well as for a script
// that cannot be read or parsed. kFailed can come only after a successful boot.
constexpr int kDone = 0, kFailed = 1, kMalformed = 2, kCannotStart = 3;

// A message as the terminal can show it: a control byte (a NUL in a script, say) as \xNN
// instead of cutting the text short or moving the cursor.
std::string printable(const std::string& text) {
    std::string out;
    // The loop variable is unsigned because a byte above 0x7F would be negative in a signed char,
    // fail the 0x20 test and be escaped. This way UTF-8 text passes unchanged.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7F) {
            out += char(c);
            continue;
        }
        // Backslash, x, two hex digits and the closing NUL fill exactly five bytes; a byte never
        // needs more than two digits.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
    }
    return out;
}

void say(const std::string& text) {
    std::fprintf(stderr, "vantrell: %s\n", printable(text).c_str());
}

// "FILE:LINE: what", the form of a script's errors.
void say_at(const std::string& file, int line, const std::string& text) {
    std::fprintf(stderr, "%s:%d: %s\n", printable(file).c_str(), line, printable(text).c_str());
}

// When `unreadable` is set the other members keep their defaults, so callers check it first, then
// `parsed.error`, and only then use the commands.
struct LoadedScript {
    ParsedScript parsed;
    std::string name;                       // for messages: the file name, or "stdin"
    fs::path base_dir;                      // where its relative files go
    std::optional<std::string> unreadable;  // why it could not be read
};

LoadedScript load_script(const std::string& file) {
    LoadedScript script;
    std::string text;
    if (file == "-") {
        // Reads standard input to its end before anything is parsed or booted, so commands piped
        // in do not run as they arrive.
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        script.name = "stdin";
        script.base_dir = fs::current_path();
    } else {
        // The error_code overloads keep the filesystem calls from throwing. Its value is not
        // looked at: a failed query counts as "not a folder", and opening the file then decides.
        std::error_code ec;
        // On POSIX systems a stream may open a folder and fail only when reading, so folders are
        // turned away first with their own message.
        if (fs::is_directory(file, ec)) {
            script.unreadable = "it is a folder";
            return script;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            script.unreadable = fs::exists(file, ec) ? "it cannot be opened" : "no such file";
            return script;
        }
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (in.bad()) {
            script.unreadable = "reading it failed";
            return script;
        }
        script.name = file;
        // Made absolute before the file name is cut off: a bare "test.txt" would otherwise have an
        // empty parent instead of the current folder.
        script.base_dir = fs::absolute(fs::path(file)).parent_path();
    }
    script.parsed = parse_script(text);
    return script;
}

void report(const std::vector<std::string>& warnings) {
    for (const auto& warning : warnings) say(warning);
}

// Boots the session, with the demo when asked for; false when the demo could not start.
bool boot(const Options& options, const fs::path& root, const SessionConfig& config, Clock clock) {
    std::vector<std::string> warnings;
    start_session(root, config, clock, Programs::ShellAndStartup, warnings);
    report(warnings);
    // start_program runs only with --demo, and only after start_session. On false the session is
    // still up, so the caller must shut it down.
    if (options.demo && !start_program("demo", "")) {
        say("cannot start the demo program");
        return false;
    }
    // Lets the start-up work settle before the first script command, the screenshot or the
    // window's loop.
    session::driver::run_until_idle();
    return true;
}

// Loads and parses the script before booting, so a malformed one is reported without starting a
// session. Once boot has been called, each way out goes through shutdown.
int run_headless(const Options& options, const fs::path& root, const SessionConfig& config) {
    std::optional<LoadedScript> script;
    if (options.script) {
        script = load_script(*options.script);
        if (script->unreadable) {
            say("cannot read the script " + *options.script + ": " + *script->unreadable);
            return kMalformed;
        }
        if (const auto& error = script->parsed.error) {
            say_at(script->name, error->line, error->message);
            return kMalformed;
        }
    }
    if (!boot(options, root, config, Clock::Virtual)) {
        session::driver::shutdown();
        return kCannotStart;
    }
    int status = kDone;
    if (script) {
        const auto outcome = run_commands(script->parsed.commands, {script->base_dir});
        if (outcome.status != 0) {
            say_at(script->name, outcome.line, outcome.message);
            status = kFailed;
        }
    }
    // The screenshot shows the state after the script's last command, or after boot when there is
    // no script. After a failed script none is written, and the status stays kFailed.
    if (status == kDone && options.screenshot) {
        std::string error;
        if (!write_screenshot(*options.screenshot, error)) {
            say("cannot write " + *options.screenshot + ": " + error);
            status = kFailed;
        }
    }
    session::driver::shutdown();
    return status;
}

// Shows the session until the window closes or a program ends it; a restart that a program
// asks for (ExitWindows with EW_RESTARTWINDOWS) boots it again in the same window.
int run_window(const Options& options, const fs::path& root, const SessionConfig& config,
               FrontEndFactory make_front_end) {
    std::string error;
    const auto front_end = make_front_end(error);
    if (!front_end) {
        say(error);
        return kCannotStart;
    }
    if (!front_end->open(config.width, config.height, options.scale, error)) {
        say("cannot open a window: " + error);
        say("run without one with: vantrell --headless --script FILE  (or --screenshot FILE)");
        return kCannotStart;
    }
    bool again = true;
    while (again) {
        // Runs again for each restart while the front end stays open. A boot that fails on a
        // restart ends the command just as a failed first one does.
        if (!boot(options, root, config, Clock::Host)) {
            session::driver::shutdown();
            return kCannotStart;
        }
        front_end->run();
        // The request is read before shutdown ends the session that made it.
        again = session::driver::restart_requested();
        session::driver::shutdown();
    }
    return kDone;
}

}  // namespace

int run_vantrell(const std::vector<std::string>& args, FrontEndFactory make_front_end) {
    const auto parsed = parse_command_line(args);
    if (parsed.error) {
        say(*parsed.error);
        std::fprintf(stderr, "Try 'vantrell --help'.\n");
        return kMalformed;
    }
    const Options& options = parsed.options;
    // Help and version are answered before the session root is prepared, so asking for them
    // creates no folder. A command-line error comes before both.
    if (options.help) {
        std::fputs(help_text().c_str(), stdout);
        return kDone;
    }
    if (options.version) {
        std::fputs(version_text().c_str(), stdout);
        return kDone;
    }
    const fs::path root = session_root(options);
    std::string message;
    const Vantrell vantrell = options.fresh_install ? Vantrell::NotInstalled : Vantrell::Installed;
    if (!prepare_session_root(root, message, vantrell)) {
        say(message);
        return kCannotStart;
    }
    // On success a non-empty message is a notice for standard output. An empty one together with
    // --fresh-install is taken to mean that the session was there already, so the option had no
    // effect.
    if (!message.empty())
        std::printf("%s\n", message.c_str());
    else if (options.fresh_install)
        say("--fresh-install applies to a new session only; " + root.string() +
            " holds one already");
    std::vector<std::string> warnings;
    const SessionConfig config = session_config(root, options, warnings);
    report(warnings);
    // Checked before either path is taken, so a session that cannot start is reported without
    // opening a window.
    if (!check_session_startable(root, config, message)) {
        say(message);
        return kCannotStart;
    }
    return options.runs_headless() ? run_headless(options, root, config)
                                   : run_window(options, root, config, make_front_end);
}

}  // namespace host
