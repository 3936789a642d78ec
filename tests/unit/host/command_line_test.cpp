// The `vantrell` command line.
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace {

using host::parse_command_line;

// The size stays unset instead of taking a default figure, so a caller can tell that none was
// asked for; the scale is simply 1.
TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    const auto parsed = parse_command_line({});
    ASSERT_FALSE(parsed.error);
    EXPECT_FALSE(parsed.options.size);
    EXPECT_EQ(parsed.options.scale, 1);
    EXPECT_FALSE(parsed.options.runs_headless());
    EXPECT_FALSE(parsed.options.root);
}

// Values are given both as a following argument and after an equals sign, and the two forms mix
// freely in one command line.
TEST(CommandLine, EveryOptionIsRead) {
    const auto parsed = parse_command_line(
        {"--root", "/tmp/s", "--headless", "--script=-", "--screenshot", "out.png", "--clock",
         "1992-04-06T09:30", "--size", "800x600", "--scale=2", "--demo"});
    // The streamed text is evaluated only when the assertion fails, so the error is dereferenced
    // only when there is one.
    ASSERT_FALSE(parsed.error) << *parsed.error;
    const auto& o = parsed.options;
    EXPECT_EQ(o.root, "/tmp/s");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshot, "out.png");
    // The clock and the size are optional, so each is asserted before its members are read.
    ASSERT_TRUE(o.clock);
    EXPECT_EQ(o.clock->year, 1992);
    EXPECT_EQ(o.clock->month, 4);
    EXPECT_EQ(o.clock->day, 6);
    EXPECT_EQ(o.clock->hour, 9);
    EXPECT_EQ(o.clock->minute, 30);
    ASSERT_TRUE(o.size);
    EXPECT_EQ(o.size->cx, 800);
    EXPECT_EQ(o.size->cy, 600);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.demo);
}

// Either a script or a screenshot implies headless running without the flag itself, which is why
// callers ask runs_headless() and not the headless field alone.
TEST(CommandLine, ScriptsAndScreenshotsRunHeadless) {
    EXPECT_TRUE(parse_command_line({"--script", "a.vts"}).options.runs_headless());
    EXPECT_TRUE(parse_command_line({"--screenshot", "a.png"}).options.runs_headless());
    EXPECT_TRUE(parse_command_line({"--headless"}).options.runs_headless());
    EXPECT_FALSE(parse_command_line({"--scale", "3"}).options.runs_headless());
}

TEST(CommandLine, HelpAndVersionAreFlags) {
    EXPECT_TRUE(parse_command_line({"--help"}).options.help);
    EXPECT_TRUE(parse_command_line({"-h"}).options.help);
    EXPECT_TRUE(parse_command_line({"--version"}).options.version);
    const std::string help = host::help_text();
    // The list is kept by hand: a new option has to be added here before the test notices that its
    // help is missing.
    for (const char* option : {"--root", "--headless", "--script", "--screenshot", "--clock",
                               "--size", "--scale", "--demo", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// Dates are checked against the real calendar: 29 February is refused for 1993 but accepted below
// for 1992, a leap year. Month and day need two digits, and the time is required. For --size,
// 100x100 is well formed but too small, and 5000 is too wide.
TEST(CommandLine, MalformedArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"extra"},
        {"--root"},
        {"--root="},
        {"--headless=yes"},
        {"--size", "640"},
        {"--size", "640x"},
        {"--size", "100x100"},
        {"--size", "5000x480"},
        {"--size", "-640x480"},
        {"--scale", "0"},
        {"--scale", "9"},
        {"--scale", "2x"},
        {"--clock", "1992-04-06"},
        {"--clock", "1992-13-01T00:00"},
        {"--clock", "1993-02-29T00:00"},
        {"--clock", "1992-02-30T00:00"},
        {"--clock", "1979-12-31T23:59"},
        {"--clock", "1992-04-06T24:00"},
        {"--clock", "1992-04-06T12:60"},
        {"--clock", "1992-4-06T12:00"},
    };
    for (const auto& args : cases) {
        const auto parsed = parse_command_line(args);
        // Each case has at least one argument, but only some have a second, so args[1] is guarded.
        EXPECT_TRUE(parsed.error.has_value()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
    // Limits that are allowed.
    EXPECT_FALSE(parse_command_line({"--clock", "1992-02-29T23:59"}).error);
    EXPECT_FALSE(parse_command_line({"--size", "320x200"}).error);
    EXPECT_FALSE(parse_command_line({"--scale", "8"}).error);
}

// A well-formed value that is out of range, such as 1x1, gets the same message as one that can't
// be parsed.
TEST(CommandLine, ErrorsNameTheOption) {
    EXPECT_EQ(*parse_command_line({"--bogus"}).error, "unknown option '--bogus'");
    EXPECT_EQ(*parse_command_line({"--size", "1x1"}).error, "bad value '1x1' for --size");
    EXPECT_EQ(*parse_command_line({"--script"}).error, "--script needs a value");
}

}  // namespace
