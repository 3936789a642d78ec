// The script language: good lines and the commands they make, malformed lines and their errors.
#include "host/script.h"

#include <gtest/gtest.h>

namespace {

using host::CommandKind;
using session::driver::MouseButton;

// Parses a line that is expected to be good. The line number 7 is passed so that a test can check
// it reaches the command. On failure a default command is returned, so the caller's checks go on
// without dereferencing an empty result.
host::Command parse_ok(const char* text) {
    const auto parsed = host::parse_line(text, 7);
    EXPECT_FALSE(parsed.error) << text << ": " << parsed.error.value_or("");
    EXPECT_TRUE(parsed.command) << text;
    return parsed.command.value_or(host::Command{});
}

TEST(Script, KeyboardCommands) {
    auto c = parse_ok("key ctrl+alt+s");
    EXPECT_EQ(c.kind, CommandKind::Key);
    EXPECT_EQ(c.keys, (std::vector<BYTE>{0x11, 0x12, 0x53}));
    EXPECT_EQ(c.line, 7);
    // Blanks around the command and its key are dropped.
    c = parse_ok("  keydown shift  ");
    EXPECT_EQ(c.kind, CommandKind::KeyDown);
    EXPECT_EQ(c.keys, (std::vector<BYTE>{0x10}));
    c = parse_ok("keyup f4");
    EXPECT_EQ(c.kind, CommandKind::KeyUp);
    EXPECT_EQ(c.keys, (std::vector<BYTE>{0x73}));
    // Two layers of escapes meet here. After C++ has read the literal, the script still holds a
    // backslash before each inner quote and before the n; the parser turns those into plain quotes
    // and a line feed.
    c = parse_ok("type \"Hello, \\\"World\\\"!\\n\"");
    EXPECT_EQ(c.kind, CommandKind::Type);
    EXPECT_EQ(c.text, "Hello, \"World\"!\n");
    // A hash sign inside quotes is text; only the one after the closing quote starts a comment.
    c = parse_ok("type \"# not a comment\"  # but this is");
    EXPECT_EQ(c.text, "# not a comment");
}

// Modifiers land in the same keys field that keyboard commands use, in the order written:
// ctrl+shift gives 0x11, 0x10. Coordinates may be negative, and the parser doesn't check them
// against a screen size.
TEST(Script, MouseCommands) {
    const struct {
        const char* text;
        CommandKind kind;
        MouseButton button;
        int x, y;
        std::vector<BYTE> mods;
    } cases[] = {
        {"press left 10 20", CommandKind::Press, MouseButton::Left, 10, 20, {}},
        {"release right 0 479", CommandKind::Release, MouseButton::Right, 0, 479, {}},
        {"click middle -5 3 ctrl", CommandKind::Click, MouseButton::Middle, -5, 3, {0x11}},
        {"dblclick left 100 200 ctrl+shift",
         CommandKind::DblClick,
         MouseButton::Left,
         100,
         200,
         {0x11, 0x10}},
        {"click left 1 2 alt", CommandKind::Click, MouseButton::Left, 1, 2, {0x12}},
    };
    for (const auto& expected : cases) {
        const auto c = parse_ok(expected.text);
        EXPECT_EQ(c.kind, expected.kind) << expected.text;
        EXPECT_EQ(c.button, expected.button) << expected.text;
        EXPECT_EQ(c.x, expected.x) << expected.text;
        EXPECT_EQ(c.y, expected.y) << expected.text;
        EXPECT_EQ(c.keys, expected.mods) << expected.text;
    }
    const auto move = parse_ok("move 320 240");
    EXPECT_EQ(move.kind, CommandKind::Move);
    EXPECT_EQ(move.x, 320);
    EXPECT_EQ(move.y, 240);
}

TEST(Script, SessionAndFileCommands) {
    auto c = parse_ok("wait 1500");
    EXPECT_EQ(c.kind, CommandKind::Wait);
    EXPECT_EQ(c.number, 1500u);
    EXPECT_EQ(parse_ok("idle").kind, CommandKind::Idle);
    // Quotes let a file name hold a blank; unquoted, it would split into two words.
    c = parse_ok("shot \"my shot.png\"");
    EXPECT_EQ(c.kind, CommandKind::Shot);
    EXPECT_EQ(c.text, "my shot.png");
    c = parse_ok("dump windows.json");
    EXPECT_EQ(c.kind, CommandKind::Dump);
    EXPECT_EQ(c.text, "windows.json");
    c = parse_ok("start demo");
    EXPECT_EQ(c.kind, CommandKind::Start);
    EXPECT_EQ(c.text, "demo");
    EXPECT_EQ(c.args, "");
    // The first word is the program and the rest become its arguments, joined by single blanks, so
    // the two blanks before now come out as one. Backslashes outside quotes are kept as they are.
    c = parse_ok("start notepad C:\\README.TXT  now");
    EXPECT_EQ(c.text, "notepad");
    EXPECT_EQ(c.args, "C:\\README.TXT now");
}

TEST(Script, Expectations) {
    auto c = parse_ok("expect window class=Demo title=\"Demo Window\" id=3 visible enabled");
    EXPECT_EQ(c.kind, CommandKind::ExpectWindow);
    EXPECT_EQ(c.query.class_name, "Demo");
    EXPECT_EQ(c.query.title, "Demo Window");
    EXPECT_EQ(c.query.id, 3);
    EXPECT_EQ(c.query.visible, true);
    EXPECT_EQ(c.query.enabled, true);
    // An empty title is a condition of its own and matches only untitled windows, unlike a line
    // that gives no title. The class and id stay unset because the line doesn't mention them.
    c = parse_ok("expect no window title=\"\" hidden disabled");
    EXPECT_EQ(c.kind, CommandKind::ExpectNoWindow);
    EXPECT_EQ(c.query.title, "");
    EXPECT_FALSE(c.query.class_name);
    EXPECT_FALSE(c.query.id);
    EXPECT_EQ(c.query.visible, false);
    EXPECT_EQ(c.query.enabled, false);
    c = parse_ok("expect window minimized at=-3,40 size=320x200");
    EXPECT_EQ(c.query.shape, host::WindowShape::Minimized);
    // Both optionals are asserted together, since the lines below dereference them.
    ASSERT_TRUE(c.query.at && c.query.size);
    EXPECT_EQ(c.query.at->x, -3);
    EXPECT_EQ(c.query.at->y, 40);
    EXPECT_EQ(c.query.size->cx, 320);
    EXPECT_EQ(c.query.size->cy, 200);
    EXPECT_EQ(parse_ok("expect window maximized").query.shape, host::WindowShape::Maximized);
    EXPECT_EQ(parse_ok("expect window restored").query.shape, host::WindowShape::Restored);
    c = parse_ok("expect window");
    // A window expectation without conditions is valid and leaves the query empty.
    EXPECT_FALSE(c.query.class_name || c.query.title || c.query.id || c.query.visible ||
                 c.query.enabled);
    c = parse_ok("expect beep 2");
    EXPECT_EQ(c.kind, CommandKind::ExpectBeep);
    EXPECT_EQ(c.number, 2u);
    c = parse_ok("expect file C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(c.kind, CommandKind::ExpectFile);
    EXPECT_EQ(c.text, "C:\\WINDOWS\\WIN.INI");
    // Hex digits are accepted in either case and packed as red, green, blue from the high byte
    // down: C0, C0 and FF give 0x00C0C0FF.
    c = parse_ok("expect pixel 5 6 #C0c0FF");
    EXPECT_EQ(c.kind, CommandKind::ExpectPixel);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(c.y, 6);
    EXPECT_EQ(c.color, 0x00C0C0FFu);
    c = parse_ok("expect screen desktop.png");
    EXPECT_EQ(c.kind, CommandKind::ExpectScreen);
    EXPECT_EQ(c.text, "desktop.png");
}

// Such a line has a third outcome, neither a command nor an error, so callers must test for both.
// A hash sign that opens the line starts a comment even when the word looks like a colour; after
// expect pixel the same form is read as a value.
TEST(Script, BlankAndCommentLinesMakeNoCommand) {
    for (const char* text : {"", "   ", "\t", "# a comment", "   #indented", "#C0C0C0"}) {
        const auto parsed = host::parse_line(text, 1);
        EXPECT_FALSE(parsed.error) << text;
        EXPECT_FALSE(parsed.command) << text;
    }
    const auto c = parse_ok("idle # resting");
    EXPECT_EQ(c.kind, CommandKind::Idle);
}

// Errors are reported from left to right, and the first one wins: in shot desk top.png the word
// desk is refused for its ending before the extra word is noticed. For mouse modifiers, ctrl+a is
// a valid combination holding a wrong key, while ctrl+ is no combination at all, so their messages
// differ. Text to type is checked during parsing, and a character without a key is named by its
// unsigned code: 0xE9 is 233.
TEST(Script, MalformedLinesSayWhatIsWrong) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"kee a", "unknown command 'kee'"},
        {"key", "missing keys"},
        {"key ctrl+nokey", "unknown key combination 'ctrl+nokey'"},
        {"key a b", "unexpected 'b'"},
        {"keydown ctrl+a", "unknown key 'ctrl+a'"},
        {"type", "missing text"},
        {"type \"open", "unterminated quoted text"},
        {"type \"bad \\q\"", "unknown escape \\q"},
        {"type \"caf\xE9\"", "no key types character 233"},
        {"move 10", "missing y"},
        {"move 10 x", "bad y 'x'"},
        {"move 1 2 3", "unexpected '3'"},
        {"click", "missing button"},
        {"click up 1 2", "unknown button 'up' (left, middle or right)"},
        {"click left 1 2 ctrl+a", "'ctrl+a' holds a key that is not shift, ctrl or alt"},
        {"click left 1 2 ctrl+", "unknown modifiers 'ctrl+'"},
        {"press left 1 2 ctrl shift", "unexpected 'shift'"},
        {"wait", "missing milliseconds"},
        {"wait -1", "bad milliseconds '-1'"},
        {"wait 10ms", "bad milliseconds '10ms'"},
        {"idle now", "unexpected 'now'"},
        {"shot", "missing file"},
        {"shot desk top.png", "'desk' does not end in .png"},
        {"shot a.jpg", "'a.jpg' does not end in .png"},
        {"shot \"\"", "empty file"},
        {"dump a.txt", "'a.txt' does not end in .json"},
        {"expect", "missing what to expect"},
        {"expect windows", "unknown expectation 'windows'"},
        {"expect window big", "unknown window condition 'big'"},
        {"expect window colour=red", "unknown window condition 'colour=red'"},
        {"expect window id=x", "bad id 'x'"},
        {"expect window at=3", "bad position '3' (X,Y)"},
        {"expect window at=3,y", "bad position '3,y' (X,Y)"},
        {"expect window size=3,4", "bad size '3,4' (WxH)"},
        {"expect no", "missing 'window'"},
        {"expect no file", "'expect no' is followed by 'window'"},
        {"expect beep", "missing beep count"},
        {"expect beep one", "bad beep count 'one'"},
        {"expect pixel 1 2", "missing colour"},
        {"expect pixel 1 2 #12345", "bad colour '#12345' (#RRGGBB)"},
        {"expect pixel 1 2 red", "bad colour 'red' (#RRGGBB)"},
        {"expect file", "missing path"},
        {"expect screen a.bmp", "'a.bmp' does not end in .png"},
        {"start", "missing program"},
    };
    for (const auto& c : cases) {
        const auto parsed = host::parse_line(c.text, 1);
        EXPECT_FALSE(parsed.command) << c.text;
        // The fallback text lets a line that was wrongly accepted show up as a plain mismatch.
        EXPECT_EQ(parsed.error.value_or("(no error)"), c.error) << c.text;
    }
}

TEST(Script, ScriptStopsAtTheFirstMalformedLineWithItsNumber) {
    const auto script =
        host::parse_script("# demo\r\nstart demo\n\nclick left 10 10\nwait x\nidle\n");
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, 5);
    EXPECT_EQ(script.error->message, "bad milliseconds 'x'");
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 2);
    EXPECT_EQ(script.commands[1].line, 4);
}

TEST(Script, WholeScriptKeepsLineNumbers) {
    const auto script = host::parse_script("start demo\r\n# c\n  \nkey alt+f4\nidle");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.commands.size(), 3u);
    EXPECT_EQ(script.commands[0].kind, CommandKind::Start);
    EXPECT_EQ(script.commands[1].line, 4);
    EXPECT_EQ(script.commands[2].kind, CommandKind::Idle);
    EXPECT_EQ(script.commands[2].line, 5);
}

}  // namespace
