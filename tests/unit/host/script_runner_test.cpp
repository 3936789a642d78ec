// Carrying out scripts in a running session: expectations, files, screenshots, programs.
#include "host/script_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "dos/drive_map.h"
#include "harness/harness.h"
#include "host/png_file.h"
#include "host/screenshot.h"

namespace {

namespace fs = std::filesystem;

class ScriptRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        // Relative names in a script are resolved against this directory. It must exist before a
        // script runs, because the shot command doesn't create missing directories.
        place_.base_dir = session_.root() / "scripts";
        fs::create_directories(place_.base_dir);
    }

    // Parses the text and carries it out in the fixture's session. Calls within one test share
    // that session, so windows opened by one run are still there for the next. A parse error is
    // recorded as a failure, but the commands before the malformed line still run.
    host::ScriptOutcome run(const std::string& text) {
        const auto parsed = host::parse_script(text);
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        return host::run_commands(parsed.commands, place_);
    }

    static std::string colour(std::uint32_t rgb) {
        // Room for the hash sign, six digits and the terminator; the colour must therefore fit in
        // 24 bits.
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
        return text;
    }

    harness::Session session_;
    host::ScriptPlace place_;
};

TEST_F(ScriptRunner, PixelExpectationComparesTheScreen) {
    // The colour is read from the running session, so the test doesn't depend on what the desktop
    // happens to paint there.
    const std::uint32_t actual = session_.pixel(5, 5);
    EXPECT_EQ(run("expect pixel 5 5 " + colour(actual)).status, 0);
    const auto failed = run("idle\nexpect pixel 5 5 " + colour(actual ^ 0x010101));
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.line, 2);
    EXPECT_EQ(failed.message,
              "pixel (5,5) is " + colour(actual) + ", expected " + colour(actual ^ 0x010101));
    EXPECT_EQ(run("expect pixel 640 0 #000000").message, "pixel (640,0) is outside the screen");
}

TEST_F(ScriptRunner, BeepExpectationCountsBeeps) {
    EXPECT_EQ(run("expect beep 0").status, 0);
    EXPECT_EQ(run("expect beep 1").message, "expected 1 beeps, found 0");
}

TEST_F(ScriptRunner, WindowExpectationsFindTheDemoWindows) {
    const auto outcome = run(
        "start demo\n"
        "expect window class=DemoWindow title=\"Demo - First Window\" visible enabled restored\n"
        "expect window class=DemoWindow title=\"Demo - Second Window\" visible\n"
        "expect no window title=\"Demo - Third Window\"\n");
    EXPECT_EQ(outcome.status, 0) << outcome.line << ": " << outcome.message;
    // This relies on the demo windows left open by the run above. Both are visible, so nothing
    // matches hidden, and the message lists what is there instead.
    const auto missing = run("expect window class=DemoWindow hidden");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.message.find("title=\"Demo - First Window\""), std::string::npos)
        << missing.message;
    const auto present = run("expect no window class=DemoWindow");
    EXPECT_EQ(present.status, 1);
    // Finding the text at position 0 makes this a test of how the message begins; the description
    // of the window that follows is left open.
    EXPECT_EQ(present.message.rfind("expected no class=DemoWindow, found window ", 0), 0u)
        << present.message;
}

TEST_F(ScriptRunner, UnknownProgramFailsWithTheWinExecCode) {
    // Neither the host nor the session's drives have it: WinExec's "file not found".
    EXPECT_EQ(run("start nosuch").message, "cannot start nosuch: WinExec answered 2");
}

TEST_F(ScriptRunner, ShotAndDumpGoBesideTheScript) {
    EXPECT_EQ(run("shot s.png\ndump d.json").status, 0);
    EXPECT_TRUE(fs::exists(place_.base_dir / "s.png"));
    EXPECT_TRUE(fs::exists(place_.base_dir / "d.json"));
    const auto failed = run("shot missing/dir/s.png");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.message.rfind("cannot write ", 0), 0u) << failed.message;
}

// The steps depend on each other: the first run finds no reference, writes one and passes, and the
// second compares the screen with that file and leaves no actual image behind.
TEST_F(ScriptRunner, ScreenExpectationWritesMissingReferenceAndKeepsActualOnMismatch) {
    EXPECT_EQ(run("expect screen ref.png").status, 0);
    ASSERT_TRUE(fs::exists(place_.base_dir / "ref.png"));
    EXPECT_EQ(run("expect screen ref.png").status, 0);
    EXPECT_FALSE(fs::exists(place_.base_dir / "ref-ACTUAL.png"));

    std::string error;
    auto changed = host::read_png((place_.base_dir / "ref.png").string(), error);
    ASSERT_TRUE(changed) << error;
    // Pixels are stored row by row, so this is column 2 of row 3, reported below as (2,3).
    // Inverting all 24 colour bits guarantees a difference.
    changed->pixels[3 * changed->width + 2] ^= 0x00FFFFFF;
    // The reference is altered and not the screen, so the next run sees exactly one differing
    // pixel.
    ASSERT_TRUE(host::write_png((place_.base_dir / "ref.png").string(), *changed, error));
    const auto outcome = run("expect screen ref.png");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.message.find("1 pixels differ, the first at (2,3)"), std::string::npos)
        << outcome.message;
    EXPECT_TRUE(fs::exists(place_.base_dir / "ref-ACTUAL.png"));
    // The difference image marks exactly the changed pixel.
    const auto diff = host::read_png((place_.base_dir / "ref-DIFF.png").string(), error);
    ASSERT_TRUE(diff) << error;
    // Comparing two truth values checks both directions: the changed pixel must be pure red and no
    // other pixel may be.
    for (int i = 0; i < diff->width * diff->height; ++i)
        ASSERT_EQ(diff->pixels[i] == 0x00FF0000, i == 3 * diff->width + 2) << "pixel " << i;
}

// Session paths are looked for as the session's programs see them.
TEST_F(ScriptRunner, SessionPathsAreFoundOnTheirDriveWithoutRegardToCase) {
    // The drive's directory lies two levels below the session root, so C:\..\..\outside.txt would
    // name the real file written there if the parent steps were followed.
    const fs::path drive = session_.root() / "drives" / "C";
    fs::create_directories(drive / "windows");
    ASSERT_TRUE(session::mount_drive('C', drive.string(), session::DriveType::Fixed));
    std::ofstream(drive / "windows" / "win.ini") << "[windows]\n";
    std::ofstream(session_.root() / "outside.txt") << "x";
    // This link stays inside the drive and the next one leads out of it. Neither is followed, so
    // the table expects both to be missing.
    fs::create_symlink(drive / "windows" / "win.ini", drive / "windows" / "link.ini");
    fs::create_symlink(session_.root(), drive / "up");
    std::ofstream(place_.base_dir / "local.txt") << "x";
    // A directory counts as found, while a device name such as NUL and a drive that isn't mounted
    // do not. A name without a drive letter is looked for beside the script.
    const struct {
        const char* path;
        bool found;
    } cases[] = {
        {"C:\\WINDOWS\\WIN.INI", true},
        {"c:/windows/win.ini", true},
        {"C:\\WINDOWS", true},
        {"C:\\.\\WINDOWS\\WIN.INI", true},
        {"C:\\WINDOWS\\SYSTEM.INI", false},
        {"D:\\WINDOWS\\WIN.INI", false},
        {"C:\\..\\..\\outside.txt", false},
        {"C:\\WINDOWS\\..\\..\\..\\outside.txt", false},
        {"C:\\WINDOWS\\LINK.INI", false},
        {"C:\\UP\\outside.txt", false},
        {"C:\\WINDOWS\\NUL", false},
        {"local.txt", true},
        {"other.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!host::find_session_file(c.path, place_).empty(), c.found) << c.path;
    EXPECT_EQ(run("expect file C:\\WINDOWS\\WIN.INI").status, 0);
    EXPECT_EQ(run("expect file C:\\AUTOEXEC.BAT").message, "no file C:\\AUTOEXEC.BAT");
    // The checks after the mount don't stop the test when they fail, so the drive is still
    // unmounted.
    session::unmount_drive('C');
}

}  // namespace
