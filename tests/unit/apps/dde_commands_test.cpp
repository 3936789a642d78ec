// Program Manager's execute-string grammar: good strings give their commands, bad ones nothing.
#include "apps/progman/dde_commands.h"

#include <gtest/gtest.h>

namespace {

using progman::DdeCommand;
using progman::parse_dde_commands;

struct GoodCase {
    const char* text;
    std::vector<DdeCommand> expected;
};

// Spaces around commands and arguments are dropped, quotes keep commas and parentheses inside one
// argument, and empty arguments hold their places: x.exe, five empties and c:\dir make seven. A
// command without parentheses has no arguments.
const GoodCase kGood[] = {
    {"[CreateGroup(Vantrell)]", {{"CreateGroup", {"Vantrell"}}}},
    {"[ShowGroup(Vantrell,6)]", {{"ShowGroup", {"Vantrell", "6"}}}},
    {"[AddItem(notepad c:\\vantshel\\readme.txt,Read Me)]",
     {{"AddItem", {"notepad c:\\vantshel\\readme.txt", "Read Me"}}}},
    {" [CreateGroup( Games )] [ShowGroup(Games, 1)] ",
     {{"CreateGroup", {"Games"}}, {"ShowGroup", {"Games", "1"}}}},
    {"[AddItem(\"c:\\a,b\\x.exe\",\"Odd (name)\")]",
     {{"AddItem", {"c:\\a,b\\x.exe", "Odd (name)"}}}},
    {"[AddItem(x.exe,,,,,,c:\\dir)]", {{"AddItem", {"x.exe", "", "", "", "", "", "c:\\dir"}}}},
    {"[ExitProgman]", {{"ExitProgman", {}}}},
};

TEST(DdeCommands, ParsesCommandsAndArguments) {
    for (const GoodCase& c : kGood) {
        std::vector<DdeCommand> got;
        ASSERT_TRUE(parse_dde_commands(c.text, &got)) << c.text;
        // Stops on a wrong count, since the loop below indexes both lists by the size of got.
        ASSERT_EQ(got.size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].name, c.expected[i].name) << c.text;
            EXPECT_EQ(got[i].args, c.expected[i].args) << c.text;
        }
    }
}

TEST(DdeCommands, RejectsMalformedStrings) {
    // One bad part refuses the whole string: junk after a complete [CreateGroup(x)] loses that
    // command too.
    const char* bad[] = {"",
                         "   ",
                         "CreateGroup(x)",
                         "[CreateGroup(x)",
                         "[CreateGroup(x]",
                         "[(x)]",
                         "[CreateGroup(x)]junk",
                         "[AddItem(\"open quote)]"};
    for (const char* text : bad) {
        // The stale entry proves that a refusal empties the caller's list; with an empty list the
        // check would pass even if the parser left it untouched.
        std::vector<DdeCommand> got{{"stale", {}}};
        EXPECT_FALSE(parse_dde_commands(text, &got)) << text;
        EXPECT_TRUE(got.empty()) << text;
    }
}

}  // namespace
