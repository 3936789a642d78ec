// session.ini: every setting, damaged lines and bad values reported with file and line, the
// round trip, and the drive map it makes (missing and escaping drive folders left out).
#include "host/session_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dos/drive_map.h"
#include "win16/dos.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;

// Works on an empty temporary root for each test. Warnings gather in one list that read() and
// apply_session_config append to, so the tests can check both their number and their order.
class SessionRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantrell-root-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    void TearDown() override {
        session::reset_drive_map();
        // Applying a configuration also sets the local time offset, which outlives the root
        // folder. Left alone, the 90 minutes of one test would reach the next.
        session::set_local_time_offset(0);
        fs::remove_all(root_);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // read() opens the file.
    void write_ini(const std::string& text) { std::ofstream(root_ / "session.ini") << text; }
    host::SessionConfig read() { return host::read_session_config(root_, warnings_); }

    fs::path root_;
    std::vector<std::string> warnings_;
};

TEST_F(SessionRoot, ReadsEverySetting) {
    // The odd spellings are deliberate: section names, keys and the drive letter are accepted in
    // either case, and the space before "MAIN DISK" is dropped. In the line for N the empty second
    // field holds the label's place, so that "free=5000" isn't taken for a label.
    write_ini(
        "[Screen]\nwidth=800\nHEIGHT=600\n"
        "[clock]\nmode=host\nstart=1993-06-01T09:30\nutc_offset=-300\n"
        "[session]\nwindows=D:\\WIN31\nsystem=D:\\WIN31\\SYSTEM\nshell=WINFILE.EXE\n"
        "[drives]\nA=removable\nc=fixed, MAIN "
        "DISK\nE=cdrom,DISC\nR=ram\nN=remote,,free=5000,failing\n");
    host::SessionConfig c = read();
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 600);
    EXPECT_FALSE(c.virtual_clock);
    ASSERT_TRUE(c.clock_start);
    EXPECT_EQ(c.clock_start->year, 1993);
    EXPECT_EQ(c.clock_start->minute, 30);
    EXPECT_EQ(c.utc_offset_minutes, -300);
    EXPECT_EQ(c.windows_dir, "D:\\WIN31");
    EXPECT_EQ(c.system_dir, "D:\\WIN31\\SYSTEM");
    EXPECT_EQ(c.shell, "WINFILE.EXE");
    ASSERT_EQ(c.drives.size(), 5u);
    // Drives keep the order of the file, and the lower-case "c" is stored as 'C'.
    EXPECT_EQ(c.drives[1].letter, 'C');
    EXPECT_EQ(c.drives[1].type, session::DriveType::Fixed);
    EXPECT_EQ(c.drives[1].label, "MAIN DISK");
    EXPECT_EQ(c.drives[2].type, session::DriveType::CdRom);
    EXPECT_EQ(c.drives[3].type, session::DriveType::Ram);
    EXPECT_EQ(c.drives[4].type, session::DriveType::Remote);
    EXPECT_EQ(c.drives[4].free_bytes, 5000u);
    EXPECT_EQ(c.drives[4].state, session::DriveState::Failing);
}

TEST_F(SessionRoot, MissingFileGivesTheDefaults) {
    // No session.ini was written. That is a normal state and gives defaults without a warning.
    host::SessionConfig c = read();
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(c.width, 640);
    EXPECT_TRUE(c.virtual_clock);
    EXPECT_EQ(c.windows_dir, "C:\\WINDOWS");
    EXPECT_TRUE(c.drives.empty());
}

TEST_F(SessionRoot, DamagedLinesAndBadValuesAreReportedAndTheRestIsUsed) {
    write_ini(
        "[screen]\n"            // 1
        "width=wide\n"          // 2
        "height=480\n"          // 3
        "this is not a line\n"  // 4
        "[clock]\n"             // 5
        "mode=sometimes\n"      // 6
        "start=yesterday\n"     // 7
        "[drives]\n"            // 8
        "C=fixed\n"             // 9
        "D=floppy\n"            // 10
        "DD=fixed\n"            // 11
        "C=removable\n"         // 12
        "E=fixed,X,soon\n");    // 13
    host::SessionConfig c = read();
    EXPECT_EQ(c.width, 640);
    EXPECT_EQ(c.height, 480);
    EXPECT_TRUE(c.virtual_clock);
    EXPECT_FALSE(c.clock_start);
    // One drive is left of five lines: D has an unknown type, DD isn't a single letter, the second
    // C is passed over, and the unknown word "soon" drops the whole E line, not just that field.
    ASSERT_EQ(c.drives.size(), 1u);
    EXPECT_EQ(c.drives[0].type, session::DriveType::Fixed) << "the first C= counts";
    std::string ini = (root_ / "session.ini").string();
    std::vector<std::string> lines;
    // A warning starts with the path and line number, then ": " and the text. Cutting at that
    // separator leaves the place without tying the test to the wording.
    for (const std::string& w : warnings_) lines.push_back(w.substr(0, w.find(": ")));
    EXPECT_EQ(lines, (std::vector<std::string>{ini + ":4", ini + ":2", ini + ":6", ini + ":7",
                                               ini + ":10", ini + ":11", ini + ":13"}));
}

TEST_F(SessionRoot, WrittenConfigReadsBackTheSame) {
    host::SessionConfig c;
    c.width = 1024;
    c.height = 768;
    c.virtual_clock = false;
    // One-digit month, day, hour and minute show that the written form can be read back whether or
    // not it is padded.
    c.clock_start = host::ClockStart{1992, 4, 6, 8, 5};
    c.utc_offset_minutes = 60;
    // The rows cover what the text form could confuse: no free space against a given number, an
    // empty label before later fields, and the full state with and without a budget of bytes.
    c.drives = {
        {'A', session::DriveType::Removable, "", std::nullopt, session::DriveState::Normal},
        {'C', session::DriveType::Fixed, "SYS", std::nullopt, session::DriveState::Normal},
        {'D', session::DriveType::Fixed, "", 123456, session::DriveState::Full},
        {'E', session::DriveType::Fixed, "", std::nullopt, session::DriveState::Full, 4096}};
    ASSERT_TRUE(host::write_session_config(root_, c));
    host::SessionConfig back = read();
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(back.width, 1024);
    EXPECT_FALSE(back.virtual_clock);
    ASSERT_TRUE(back.clock_start);
    EXPECT_EQ(back.clock_start->day, 6);
    EXPECT_EQ(back.clock_start->minute, 5);
    EXPECT_EQ(back.utc_offset_minutes, 60);
    ASSERT_EQ(back.drives.size(), 4u);
    EXPECT_EQ(back.drives[1].label, "SYS");
    EXPECT_FALSE(back.drives[1].free_bytes);
    EXPECT_EQ(back.drives[2].label, "");
    EXPECT_EQ(back.drives[2].free_bytes, 123456u);
    EXPECT_EQ(back.drives[2].state, session::DriveState::Full);
    EXPECT_EQ(back.drives[2].full_budget, 0u);
    EXPECT_EQ(back.drives[3].state, session::DriveState::Full);
    EXPECT_EQ(back.drives[3].full_budget, 4096u);
    // No file of this name may stay behind after a successful write.
    EXPECT_FALSE(fs::exists(root_ / "session.ini.new"));
}

TEST_F(SessionRoot, ApplyMountsPresentDrivesAndLeavesOutMissingOrEscapingOnes) {
    fs::create_directories(root_ / "drives" / "C" / "WINDOWS");
    fs::create_directories(root_ / "drives" / "A");
    fs::create_directories(root_ / "drives" / "F");
    // Lies beside the root, not in it, so TearDown wouldn't remove it and the test does so itself.
    fs::path elsewhere = root_.string() + "-elsewhere";
    fs::create_directories(elsewhere);
    // By its path the E folder is inside the root, but the link leads out of it. A check of the
    // path text alone would let it through.
    fs::create_symlink(elsewhere, root_ / "drives" / "E");
    host::SessionConfig c;
    c.utc_offset_minutes = 90;
    const auto normal = session::DriveState::Normal;
    c.drives = {{'A', session::DriveType::Removable, "", std::nullopt, normal},
                {'C', session::DriveType::Fixed, "SYS", 1 << 20, session::DriveState::ReadOnly},
                {'D', session::DriveType::Fixed, "", std::nullopt, normal},
                {'E', session::DriveType::Fixed, "", std::nullopt, normal},
                {'F', session::DriveType::Fixed, "", std::nullopt, session::DriveState::Full, 512}};
    // A, C and F are mounted. D has no folder and E leads outside, which gives the two warnings
    // below.
    EXPECT_EQ(host::apply_session_config(root_, c, warnings_), 3);
    fs::remove_all(elsewhere);
    ASSERT_EQ(warnings_.size(), 2u);
    EXPECT_NE(warnings_[0].find("drive D:"), std::string::npos);
    EXPECT_NE(warnings_[1].find("drive E:"), std::string::npos);
    EXPECT_EQ(GetDriveType(0), UINT(DRIVE_REMOVABLE));
    EXPECT_EQ(GetDriveType(3), 0u);
    EXPECT_EQ(GetDriveType(4), 0u);
    // _getdrive and _dos_getdiskfree count from 1, so 3 is C:, whereas GetDriveType above counts
    // from 0, so its 3 is D:.
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(_chdir("C:\\WINDOWS"), 0);
    char dir[32];
    GetWindowsDirectory(dir, sizeof dir);
    EXPECT_STREQ(dir, "C:\\WINDOWS");
    EXPECT_EQ(session::local_time_offset(), 90);
    // The host folder itself can be written to; the refusal has to come from the drive's state.
    EXPECT_EQ(_mkdir("C:\\NEW"), -1) << "C: is read-only";
    diskfree_t free{};
    ASSERT_EQ(_dos_getdiskfree(3, &free), 0u);
    // The size is spread over three fields, so only their product can be compared with 1048576.
    // Widening the first factor keeps the multiplication in 64 bits.
    EXPECT_EQ(std::uint64_t(free.avail_clusters) * free.sectors_per_cluster * free.bytes_per_sector,
              std::uint64_t(1 << 20));
    // drive_info counts from 0, so 5 is F:.
    EXPECT_EQ(session::drive_info(5)->full_budget, 512u) << "F: takes 512 more bytes";
}

}  // namespace
