// Script execution: one handler per command kind.
#include "host/script_runner.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "dos/dos_path.h"
#include "host/json.h"
#include "host/programs.h"
#include "host/screenshot.h"
#include "host/session_input.h"
#include "host/session_root.h"
#include "host/window_query.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace host {
namespace {

namespace driver = session::driver;
namespace fs = std::filesystem;

// A handler answers an empty text when its command succeeded, otherwise what went wrong.
using Failure = std::string;

// Shots, dumps, reference pictures and expected files without a drive letter go through here, so a
// relative name means the same place for all of them.
fs::path script_file(const std::string& name, const ScriptPlace& place) {
    const fs::path path(name);
    return path.is_absolute() ? path : place.base_dir / path;
}

// The buffer holds '#', six digits and the terminating zero. Masking to 24 bits keeps the text at
// that length, and the padding makes 0xFF read #0000FF, the form that scripts use.
std::string colour_text(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// Serves both `expect window` and `expect no window`; `present` tells which. The first matching
// window is kept as a pointer into `windows`, which stays unchanged until the message is built.
Failure expect_window(const Command& cmd, bool present) {
    const auto windows = all_windows();
    const driver::WindowInfo* match = nullptr;
    for (const auto& w : windows)
        if (!match && window_matches(w, cmd.query)) match = &w;
    if (present && match) return {};
    if (!present && !match) return {};
    if (!present)
        return "expected no " + describe_query(cmd.query) + ", found " + describe_window(*match);
    // Nothing matched, so the message lists what is there instead, separated by semicolons.
    // `listed` both places the separators and tells whether any top-level window was found.
    std::string found = "expected a window " + describe_query(cmd.query) + ", found ";
    std::size_t listed = 0;
    for (const auto& w : windows) {
        if (w.parent != 0) continue;  // top-level windows say enough
        found += (listed++ ? "; " : "") + describe_window(w);
    }
    return listed ? found : found + "no top-level windows";
}

// A point outside the screen fails with its own message, since there is no colour to compare.
// Otherwise the match is exact, with no tolerance, and covers the whole value, so both sides need
// the 0x00RRGGBB form with a zero top byte.
Failure expect_pixel(const Command& cmd) {
    const auto pixel = screen_pixel(cmd.x, cmd.y);
    if (!pixel)
        return "pixel (" + std::to_string(cmd.x) + "," + std::to_string(cmd.y) +
               ") is outside the screen";
    if (*pixel == cmd.color) return {};
    return "pixel (" + std::to_string(cmd.x) + "," + std::to_string(cmd.y) + ") is " +
           colour_text(*pixel) + ", expected " + colour_text(cmd.color);
}

Failure shot(const Command& cmd, const ScriptPlace& place) {
    std::string error;
    const fs::path path = script_file(cmd.text, place);
    if (!write_screenshot(path.string(), error))
        return "cannot write " + path.string() + ": " + error;
    return {};
}

Failure expect_screen(const Command& cmd, const ScriptPlace& place) {
    const auto result =
        compare_with_reference(session::gdi::screen(), script_file(cmd.text, place).string());
    if (result.result == Comparison::Same) return {};
    // A reference that was just written counts as success, so the script goes on; the note on
    // stderr is the only sign that nothing was compared.
    if (result.result == Comparison::ReferenceWritten) {
        std::fprintf(stderr, "line %d: %s\n", cmd.line, result.message.c_str());
        return {};
    }
    return "screen differs from " + cmd.text + ": " + result.message;
}

Failure dump(const Command& cmd, const ScriptPlace& place) {
    const fs::path path = script_file(cmd.text, place);
    std::ofstream out(path, std::ios::binary);
    out << windows_json(all_windows());
    // Closing before the test flushes the buffer, so a write that fails only at that point is
    // still noticed. A failed open also leaves the stream in a failed state, so one test covers
    // opening, writing and closing.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

// A program the host knows by name, otherwise a program file on the session's drives.
Failure start(const Command& cmd) {
    if (is_program(cmd.text)) {
        if (!start_program(cmd.text, cmd.args)) return "cannot start " + cmd.text;
    } else {
        const std::string command_line = cmd.args.empty() ? cmd.text : cmd.text + " " + cmd.args;
        const UINT result = WinExec(command_line.c_str(), SW_SHOWNORMAL);
        // WinExec reports success with a value above 31; smaller values are error codes, and the
        // message passes the code on.
        if (result < 32)
            return "cannot start " + cmd.text + ": WinExec answered " + std::to_string(result);
    }
    // Lets the session settle before the next command, so that an expectation right after `start`
    // does not run ahead of the program's start-up.
    driver::run_until_idle();
    return {};
}

// Called only for the four mouse kinds, so the default stands for Click.
MouseAction mouse_action_of(CommandKind kind) {
    switch (kind) {
        case CommandKind::Press:
            return MouseAction::Press;
        case CommandKind::Release:
            return MouseAction::Release;
        case CommandKind::DblClick:
            return MouseAction::DoubleClick;
        default:
            return MouseAction::Click;
    }
}

// Input, waiting and idling report no failure of their own; file output, expectations and `start`
// can. The switch has no default, so a compiler can warn when a new CommandKind lacks a case.
Failure run_command(const Command& cmd, const ScriptPlace& place) {
    switch (cmd.kind) {
        case CommandKind::Key:
            press_keys(cmd.keys);
            return {};
        case CommandKind::KeyDown:
            key_down(cmd.keys.front());
            return {};
        case CommandKind::KeyUp:
            key_up(cmd.keys.front());
            return {};
        case CommandKind::Type:
            type_text(cmd.text);
            return {};
        case CommandKind::Move:
            mouse_move(cmd.x, cmd.y);
            return {};
        case CommandKind::Press:
        case CommandKind::Release:
        case CommandKind::Click:
        case CommandKind::DblClick:
            mouse_action(mouse_action_of(cmd.kind), cmd.button, cmd.x, cmd.y, cmd.keys);
            return {};
        case CommandKind::Wait:
            driver::advance_clock(cmd.number);
            return {};
        case CommandKind::Idle:
            driver::run_until_idle();
            return {};
        case CommandKind::Shot:
            return shot(cmd, place);
        case CommandKind::Dump:
            return dump(cmd, place);
        case CommandKind::ExpectWindow:
            return expect_window(cmd, true);
        case CommandKind::ExpectNoWindow:
            return expect_window(cmd, false);
        case CommandKind::ExpectBeep:
            // The count has to be equal, not merely reached: `expect beep 0` holds only when the
            // count is zero.
            if (driver::beep_count() == cmd.number) return {};
            return "expected " + std::to_string(cmd.number) + " beeps, found " +
                   std::to_string(driver::beep_count());
        case CommandKind::ExpectFile:
            if (!find_session_file(cmd.text, place).empty()) return {};
            return "no file " + cmd.text;
        case CommandKind::ExpectPixel:
            return expect_pixel(cmd);
        case CommandKind::ExpectScreen:
            return expect_screen(cmd, place);
        case CommandKind::Start:
            return start(cmd);
    }
    return "unknown command";
}

}  // namespace

// A letter and a colon mark a session path, so C:\A.TXT goes through the session's drives while
// out/a.txt is looked up under base_dir.
fs::path find_session_file(const std::string& path, const ScriptPlace& place) {
    const bool drive_path =
        path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (!drive_path) {
        const fs::path file = script_file(path, place);
        // With an error code exists() does not throw; a path that cannot be examined counts as
        // absent.
        std::error_code ec;
        return fs::exists(file, ec) ? file : fs::path();
    }
    // The session's own resolution: what its programs cannot see is not there.
    std::optional<std::string> host = session::host_path_of_existing(path.c_str());
    return host ? fs::path(*host) : fs::path();
}

// Stops at the first failure, and later commands do not run. An empty text is the sole mark of
// success, so a handler that fails has to return a non-empty message.
ScriptOutcome run_commands(const std::vector<Command>& commands, const ScriptPlace& place) {
    for (const Command& cmd : commands) {
        Failure failure = run_command(cmd, place);
        if (!failure.empty()) return {1, cmd.line, failure};
    }
    return {};
}

}  // namespace host
