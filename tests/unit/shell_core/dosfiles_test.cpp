// Directories, path checks and resolution, start directories, creating directory paths and
// reading whole files, on drives C: and D: mounted on temporary host directories.
#include "shell/core/dosfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "kernel/memory.h"
#include "kernel/sysinfo.h"
#include "shell/core/report.h"

namespace {

// Each test gets a fresh host directory tree mounted as C: and D:, and calls the path functions on
// it with real files and directories. The drive table marks just those two drives, so E: serves as
// the missing drive throughout. Directory reports are collected in this list, which lets a test
// check which levels were created and in what order. Most path rules are written as tables of
// input and expected result.
std::vector<std::string> notices;

class DosFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        session::reset_memory();
        // The process id and test name keep test processes running side by side out of each
        // other's trees; a leftover tree with the same name is removed first.
        root = std::filesystem::temp_directory_path() /
               ("vantrell-core-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "c" / "WINDOWS");
        std::filesystem::create_directories(root / "c" / "APPS");
        std::filesystem::create_directories(root / "d");
        std::ofstream(root / "c" / "WINDOWS" / "WIN.INI") << "[windows]\r\n";
        session::reset_drive_map();
        session::mount_drive('C', (root / "c").string(), session::DriveType::Fixed);
        session::mount_drive('D', (root / "d").string(), session::DriveType::Fixed);
        session::set_windows_directory("C:\\WINDOWS");
        std::memset(DriveTable, 0, sizeof DriveTable);
        // The index counts from A: as 0, so 2 is C: and 3 is D:. All other entries stay zero.
        DriveTable[2] = DRIVETYPE_FIXED;
        DriveTable[3] = DRIVETYPE_FIXED;
        notices.clear();
        // Static, so the table outlives SetUp and is still there when the test body triggers a
        // report. Its one filled entry stores kind and path as text, such as "2:c:\new".
        static const REPORTPROCS procs = {
            nullptr, nullptr, nullptr, nullptr,
            [](BYTE kind, LPCSTR path) { notices.push_back(std::to_string(kind) + ":" + path); }};
        SetReportProcs(&procs);
    }
    void TearDown() override {
        SetReportProcs(nullptr);
        std::memset(DriveTable, 0, sizeof DriveTable);
        session::reset_drive_map();
        session::reset_system_info();
        session::reset_memory();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

TEST_F(DosFilesTest, CurrentAndChangedDirectory) {
    char buf[80];
    ASSERT_TRUE(ChangeDirectory("C:\\Windows"));
    ASSERT_TRUE(CurrentDirectory(3, buf));
    EXPECT_STREQ(buf, "c:\\windows");
    ASSERT_TRUE(ChangeDirectory("d:\\"));
    ASSERT_TRUE(CurrentDirectory(0, buf));
    EXPECT_STREQ(buf, "d:\\");
    EXPECT_FALSE(ChangeDirectory("e:\\")) << "not in the drive table";
    EXPECT_FALSE(ChangeDirectory("c:\\nothere"));
    // 5 is E:, and a failed call must leave an empty string instead of the previous path.
    EXPECT_FALSE(CurrentDirectory(5, buf));
    EXPECT_STREQ(buf, "");
}

TEST_F(DosFilesTest, CheckPath_FileDirectoryOrNothing) {
    struct Case {
        const char* path;
        int expected;
    };
    // Only a path with both drive and root is accepted: "windows" and "c:windows" give CHK_NONE
    // although the directory exists. A trailing backslash does no harm, and a wildcard is refused
    // even where it would match.
    const Case cases[] = {
        {"c:\\", CHK_DIRECTORY},
        {"c:\\windows", CHK_DIRECTORY},
        {"C:\\WINDOWS\\", CHK_DIRECTORY},
        {"c:\\windows\\win.ini", CHK_FILE},
        {"c:\\nothere", CHK_NONE},
        {"e:\\", CHK_NONE},
        {"windows", CHK_NONE},
        {"c:windows", CHK_NONE},
        {"c:", CHK_NONE},
        {"c:\\win*", CHK_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckPath(c.path), c.expected) << c.path;
}

TEST_F(DosFilesTest, ResolvePath_AgainstABase) {
    // The current directory of C: deliberately differs from the base c:\windows. That shows
    // "c:tools" resolving against the drive's current directory, to c:\apps\tools, while plain
    // "sub" resolves against the base.
    ASSERT_TRUE(ChangeDirectory("c:\\apps"));
    struct Case {
        const char* path;
        int result;
        const char* base;
    };
    // Targets need not exist: c:\dos is never created. A drive alone or an invalid path leaves the
    // base unchanged, and the result code tells the two apart.
    const Case cases[] = {
        {"sub", RP_DONE, "c:\\windows\\sub"},
        {"sub\\", RP_DONE, "c:\\windows\\sub"},
        {"\\dos", RP_DONE, "c:\\dos"},
        {"\\", RP_DONE, "c:\\"},
        {"d:\\x", RP_DONE, "d:\\x"},
        {"c:", RP_DRIVEONLY, "c:\\windows"},
        {"c:tools", RP_DONE, "c:\\apps\\tools"},
        {"e:\\x", RP_INVALID, "c:\\windows"},
        {"a*b", RP_INVALID, "c:\\windows"},
        {"", RP_INVALID, "c:\\windows"},
    };
    for (const Case& c : cases) {
        // ResolvePath writes its result into the base, so each case starts from a new copy.
        char base[80] = "c:\\windows";
        EXPECT_EQ(ResolvePath(base, c.path), c.result) << c.path;
        EXPECT_STREQ(base, c.base) << c.path;
    }
}

TEST_F(DosFilesTest, StartDirectory_RelativeToTheProgramOrWindows) {
    struct Case {
        const char* dir;
        const char* cmdline;
        const char* expected;
    };
    // An empty directory becomes that of the program named first on the command line, or the
    // Windows directory when the program has no path. A relative one is appended to the program's
    // directory, "\top" takes only its drive, and the unusable "bad*" falls back to the program's
    // directory. Leading blanks on the command line are skipped.
    const Case cases[] = {
        {"", "c:\\apps\\edit.exe x.txt", "c:\\apps"},   {"", "edit.exe", "c:\\windows"},
        {"sub", "c:\\apps\\edit.exe", "c:\\apps\\sub"}, {"c:docs", "edit.exe", "c:\\docs"},
        {"d:\\abs", "c:\\apps\\edit.exe", "d:\\abs"},   {"bad*", "c:\\apps\\edit.exe", "c:\\apps"},
        {"\\top", "c:\\apps\\edit.exe", "c:\\top"},     {"", "  c:\\apps\\edit.exe", "c:\\apps"},
    };
    for (const Case& c : cases) {
        char dir[80];
        std::strcpy(dir, c.dir);
        StartDirectory(dir, c.cmdline);
        EXPECT_STREQ(dir, c.expected) << "[" << c.dir << "] " << c.cmdline;
    }
}

TEST_F(DosFilesTest, MakeDirectories_CreatesEachMissingLevelTopDown) {
    ASSERT_TRUE(MakeDirectories("C:\\New\\Deeper\\Last"));
    // Parents are reported before their children, because each level must exist before the next
    // can be created in it.
    EXPECT_EQ(notices, (std::vector<std::string>{"2:c:\\new", "2:c:\\new\\deeper",
                                                 "2:c:\\new\\deeper\\last"}));
    EXPECT_EQ(CheckPath("c:\\new\\deeper\\last"), CHK_DIRECTORY);
    notices.clear();
    EXPECT_TRUE(MakeDirectories("c:\\new\\deeper\\"));
    EXPECT_TRUE(notices.empty()) << "nothing was missing";
    EXPECT_FALSE(MakeDirectories("c:\\windows\\win.ini\\sub")) << "a file is in the way";
    EXPECT_FALSE(MakeDirectories("e:\\x")) << "no such drive";
    EXPECT_FALSE(MakeDirectories("relative\\x"));
    // Made read-only only now, so the failure comes from the drive state and not from a missing
    // drive.
    session::set_drive_state('D', session::DriveState::ReadOnly);
    EXPECT_FALSE(MakeDirectories("d:\\ro"));
    // The list was last cleared before the successful repeat, so this also proves that none of the
    // failed calls reported a directory.
    EXPECT_TRUE(notices.empty());
}

TEST_F(DosFilesTest, ReadWholeFile_ContentSizeAndTime) {
    WORD size = 0;
    DWORD stamp = 0;
    HGLOBAL h = ReadWholeFile("c:\\windows\\win.ini", &size, &stamp);
    ASSERT_NE(h, 0);
    // "[windows]" has 9 characters, and carriage return and line feed make 11.
    EXPECT_EQ(size, 11);
    // The string is built from pointer and size, so the check does not rely on a terminating zero
    // in the block.
    EXPECT_EQ(std::string((const char*)GlobalLock(h), size), "[windows]\r\n");
    GlobalUnlock(h);
    GlobalFree(h);
    EXPECT_NE(HIWORD(stamp), 0) << "a DOS date";
    EXPECT_EQ(ReadWholeFile("c:\\windows\\none.ini", &size, nullptr), 0);
    // 65536 is one more than a WORD can hold and would wrap to a size of 0, so the read must fail;
    // 65535 below is the largest size that fits.
    std::ofstream(root / "c" / "BIG.DAT") << std::string(65536, 'x');
    EXPECT_EQ(ReadWholeFile("c:\\big.dat", &size, nullptr), 0) << "larger than 65,535 bytes";
    std::ofstream(root / "c" / "MAX.DAT") << std::string(65535, 'x');
    h = ReadWholeFile("c:\\max.dat", &size, nullptr);
    EXPECT_NE(h, 0);
    EXPECT_EQ(size, 65535);
    GlobalFree(h);
}

TEST_F(DosFilesTest, InProgramDirectory_NeedsTheProgramInstance) {
    char buf[80];
    // With the instance at 0 there is no program whose directory could be used, so the call must
    // return FALSE.
    hInstProgram = 0;
    EXPECT_FALSE(InProgramDirectory(buf, "readme.txt"));
}

}  // namespace
