// Current drive and per-drive directories, make and remove directory, delete and rename.
#include <string>

#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// Runs the directory, delete and rename calls against the temporary C: and A: trees, checking
// return values and _doserrno, and looks at the host tree where the effect matters. The current
// drive and the directory kept for each drive are shared by the calls within a test, so the order
// of _chdir and _chdrive steps matters: later relative paths resolve against what earlier steps
// left.
class Directories : public DosTest {
  protected:
    // Drive 0 means the current drive, 1 is A: and 3 is C:. A null result becomes the text
    // "<null>", because building a std::string from a null pointer is undefined.
    std::string cwd(int drive = 0) {
        char buffer[80] = {};
        return _getdcwd(drive, buffer, sizeof buffer) ? buffer : "<null>";
    }
};

TEST_F(Directories, EachDriveKeepsItsOwnCurrentDirectory) {
    fs::create_directories(c("WINDOWS/SYSTEM"));
    fs::create_directories(root_ / "a" / "DISK1");
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(cwd(), "C:\\");
    ASSERT_EQ(_chdir("windows\\system"), 0);
    ASSERT_EQ(_chdir("A:\\DISK1"), 0);
    EXPECT_EQ(_getdrive(), 3) << "_chdir does not change the current drive";
    EXPECT_EQ(cwd(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(cwd(1), "A:\\DISK1");
    ASSERT_EQ(_chdrive(1), 0);
    EXPECT_EQ(cwd(), "A:\\DISK1");
    ASSERT_EQ(_chdir(".."), 0);
    EXPECT_EQ(cwd(), "A:\\");
    // With no backslash after the colon, the path is relative to C:'s own directory even though A:
    // is current, so C:\WINDOWS\SYSTEM becomes C:\WINDOWS.
    ASSERT_EQ(_chdir("C:.."), 0);
    EXPECT_EQ(cwd(3), "C:\\WINDOWS");

    unsigned drive = 0, count = 0;
    _dos_setdrive(3, &count);
    _dos_getdrive(&drive);
    EXPECT_EQ(drive, 3u);
    EXPECT_EQ(count, 26u);
    EXPECT_EQ(_chdrive(26), -1);
    EXPECT_EQ(_getdrive(), 3);
    EXPECT_EQ(_chdir("C:\\NOWHERE"), -1);
    EXPECT_EQ(_chdir("C:\\WINDOWS\\..\\WINDOWS\\SYSTEM\\"), 0);
    EXPECT_EQ(cwd(), "C:\\WINDOWS\\SYSTEM");

    // The path C:\WINDOWS\SYSTEM needs 18 bytes with its terminator, so six bytes must give a null
    // result.
    char small[6];
    EXPECT_EQ(_getcwd(small, sizeof small), nullptr);
    EXPECT_EQ(_getdcwd(4, small, sizeof small), nullptr) << "no drive D:";
}

TEST_F(Directories, MakeAndRemoveDirectories) {
    EXPECT_EQ(_mkdir("C:\\TOOLS"), 0);
    EXPECT_EQ(_mkdir("C:\\TOOLS"), -1) << "exists";
    EXPECT_EQ(_mkdir("C:\\NO\\SUCH"), -1);
    EXPECT_EQ(_doserrno, ERROR_PATH_NOT_FOUND);
    put(c("TOOLS/A.TXT"), "x");
    EXPECT_EQ(_rmdir("C:\\TOOLS"), -1) << "not empty";
    EXPECT_EQ(_unlink("C:\\TOOLS\\A.TXT"), 0);
    // The directory is already empty here, so the refusal below can only come from its being
    // current.
    ASSERT_EQ(_chdir("C:\\TOOLS"), 0);
    EXPECT_EQ(_rmdir("C:\\TOOLS"), -1);
    EXPECT_EQ(_doserrno, ERROR_CURRENT_DIRECTORY);
    ASSERT_EQ(_chdir("\\"), 0);
    EXPECT_EQ(_rmdir("C:\\TOOLS"), 0);
    EXPECT_FALSE(fs::exists(c("TOOLS")));
    EXPECT_EQ(_rmdir("C:\\"), -1);
    EXPECT_EQ(_rmdir("C:\\TOOLS"), -1);
}

TEST_F(Directories, RenameMovesWithinADriveOnly) {
    put(c("OLD.TXT"), "x");
    fs::create_directories(c("DOCS"));
    fs::create_directories(c("OTHER"));
    EXPECT_EQ(_rename("C:\\OLD.TXT", "C:\\DOCS\\NEW.TXT"), 0);
    EXPECT_TRUE(fs::exists(c("DOCS/NEW.TXT")));
    put(c("TAKEN.TXT"), "y");
    // An existing target is not overwritten, and the source stays in DOCS for the following steps.
    EXPECT_EQ(_rename("C:\\DOCS\\NEW.TXT", "C:\\TAKEN.TXT"), -1);
    EXPECT_EQ(_rename("C:\\DOCS\\NEW.TXT", "A:\\NEW.TXT"), -1);
    EXPECT_EQ(_doserrno, ERROR_NOT_SAME_DEVICE);
    EXPECT_EQ(_rename("C:\\MISSING.TXT", "C:\\X.TXT"), -1);
    EXPECT_EQ(_doserrno, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_rename("C:\\DOCS", "C:\\PAPERS"), 0) << "a directory is renamed in place";
    EXPECT_EQ(_rename("C:\\PAPERS", "C:\\OTHER\\PAPERS"), -1) << "but not moved";
    EXPECT_TRUE(fs::exists(c("PAPERS/NEW.TXT")));
    EXPECT_EQ(_remove("C:\\PAPERS\\NEW.TXT"), 0);
    EXPECT_EQ(_remove("C:\\PAPERS"), -1) << "remove deletes files only";
}

}  // namespace
