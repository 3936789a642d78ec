// The script language of `vantrell --headless --script`: one command a line, parsed into
// commands that the script runner carries out against the session.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "user/driver.h"
#include "win16/types.h"

namespace host {

enum class CommandKind {
    Key,       // keys: pressed in order, released in reverse
    KeyDown,   // keys: one key
    KeyUp,     // keys: one key
    Type,      // text
    Move,      // x, y
    Press,     // button, x, y, keys = modifiers held around it
    Release,   // likewise
    Click,     // likewise
    DblClick,  // likewise
    Wait,      // number = milliseconds
    Idle,
    Shot,            // text = file
    Dump,            // text = file
    ExpectWindow,    // query
    ExpectNoWindow,  // query
    ExpectBeep,      // number = count
    ExpectFile,      // text = path
    ExpectPixel,     // x, y, color
    ExpectScreen,    // text = reference PNG
    Start,           // text = program, args
};

enum class WindowShape { Minimized, Maximized, Restored };

// What `expect window` looks for; an unset field matches anything.
struct WindowQuery {
    std::optional<std::string> class_name;
    std::optional<std::string> title;
    std::optional<int> id;
    std::optional<bool> visible;
    std::optional<bool> enabled;
    std::optional<WindowShape> shape;
    std::optional<POINT> at;   // the window rectangle's top-left corner, screen coordinates
    std::optional<SIZE> size;  // the window rectangle's width and height
    // A list box or combo box: its item count, its selected item's text, one item's text.
    std::optional<int> items;
    std::optional<std::string> selected;
    std::optional<std::string> item;
};

struct Command {
    CommandKind kind = CommandKind::Idle;
    int line = 0;
    std::vector<BYTE> keys;
    std::string text;
    std::string args;
    session::driver::MouseButton button = session::driver::MouseButton::Left;
    int x = 0;
    int y = 0;
    DWORD number = 0;
    DWORD color = 0;  // 0x00RRGGBB, as the screen stores pixels
    WindowQuery query;
};

struct ScriptError {
    int line;
    std::string message;
};

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // the first malformed line; commands stop before it
};

// Parses one line (numbered `line` for messages): a command, nothing for a blank or comment
// line, or the error.
struct ParsedLine {
    std::optional<Command> command;
    std::optional<std::string> error;
};
[[nodiscard]] ParsedLine parse_line(std::string_view text, int line);

[[nodiscard]] ParsedScript parse_script(std::string_view text);

}  // namespace host
