// The whole session as the host starts it: the default session on disk, its shell, and
// programs started from its drives through the module loader.
#include "host/session_start.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include "harness/harness.h"
#include "host/script_runner.h"
#include "host/session_root.h"
#include "user/controls/register.h"
#include "win16/windows.h"

namespace {

class SessionStart : public ::testing::Test {
  protected:
    // As the command's entry does, once per process: Notepad needs the EDIT class.
    static void SetUpTestSuite() {
        static std::once_flag once;
        std::call_once(once, [] { session::controls::install(); });
    }

    host::ScriptOutcome run(const std::string& text) {
        const auto parsed = host::parse_script(text);
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        return host::run_commands(parsed.commands, {session_.root()});
    }

    harness::Session session_{harness::SessionOptions{640, 480, false, true}};
};

TEST_F(SessionStart, ShellOfSystemIniAndLoadProgramsOfWinIniStart) {
    const auto progman = session_.find_title("Program Manager");
    ASSERT_TRUE(progman);
    EXPECT_TRUE(progman->visible);
    EXPECT_EQ(progman->module, "PROGMAN");
    // WIN.INI's load= line starts Vantrell minimized (its group in Program Manager has that
    // title too).
    host::WindowQuery query;
    query.class_name = "VANTSHEL";
    const auto vantrell = session_.find(query);
    ASSERT_TRUE(vantrell);
    EXPECT_TRUE(vantrell->minimized);
}

TEST_F(SessionStart, ProgramsStartFromTheDrivesAlongThePath) {
    // NOTEPAD.EXE lies in C:\WINDOWS, which the current directory (C:\) is not: found on the
    // PATH of C:\AUTOEXEC.BAT or as the Windows directory.
    const auto outcome =
        run("start notepad.exe C:\\WINDOWS\\README.TXT\n"
            "expect window title=\"Notepad - README.TXT\" visible\n");
    EXPECT_EQ(outcome.status, 0) << outcome.line << ": " << outcome.message;
    EXPECT_EQ(run("start nosuch.exe").message, "cannot start nosuch.exe: WinExec answered 2");
}

TEST_F(SessionStart, DefaultSessionFilesAreOnItsDrives) {
    for (const char* path : {"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\SYSTEM.INI",
                             "C:\\VANTSHEL\\VANTSHEL.EXE", "A:\\INSTALL.EXE"})
        EXPECT_FALSE(host::find_session_file(path, {session_.root()}).empty()) << path;
}

// The width of an icon's cell comes from WIN.INI as the session starts: the desktop's icons stand
// in cells that wide (Vantrell's icon centred in the first).
TEST_F(SessionStart, IconSpacingOfWinIniSetsTheIconCells) {
    struct Case {
        const char* line;  // the [Desktop] line in place of the default session's
        int spacing;
    };
    const Case cases[] = {
        {"IconSpacing=100", 100},
        {"", 75},                // not set: the Windows default
        {"IconSpacing=10", 32},  // never narrower than an icon
    };
    const std::filesystem::path win_ini =
        host::find_session_file("C:\\WINDOWS\\WIN.INI", {session_.root()});
    ASSERT_FALSE(win_ini.empty());
    std::string original;
    {
        std::ifstream in(win_ini, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string default_line = "IconSpacing=75\r\n";
    const size_t at = original.find(default_line);
    ASSERT_NE(at, std::string::npos);
    for (const Case& c : cases) {
        std::string text = original;
        text.replace(at, default_line.size(), *c.line ? std::string(c.line) + "\r\n" : "");
        std::ofstream(win_ini, std::ios::binary | std::ios::trunc) << text;
        std::vector<std::string> warnings;
        const host::SessionConfig config = host::session_config(session_.root(), {}, warnings);
        host::start_session(session_.root(), config, host::Clock::Virtual,
                            host::Programs::ShellAndStartup, warnings);
        EXPECT_EQ(GetSystemMetrics(SM_CXICONSPACING), c.spacing) << c.line;
        host::WindowQuery query;
        query.class_name = "VANTSHEL";
        const auto vantrell = session_.find(query);
        ASSERT_TRUE(vantrell) << c.line;
        EXPECT_EQ(vantrell->window_rect.left, (c.spacing - GetSystemMetrics(SM_CXICON)) / 2)
            << c.line;
    }
}

}  // namespace
