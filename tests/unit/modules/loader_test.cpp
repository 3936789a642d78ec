// The search for module files: the order of the directories for a plain name, and paths with
// a drive or directory with their file-not-found and path-not-found results.
#include "kernel/loader.h"

#include <gtest/gtest.h>

#include "fake_drives.h"

namespace {

// Checks how session::find_module_file turns a name, a default extension and a program directory
// into a full path with the file's bytes, or into an error number. The fixture plugs in the
// in-memory drives with C:\WORK as the current directory and two directories on PATH, and the
// tests then add files and look at path, data and error. The loader's settings are global, so
// TearDown resets them for the next test.
class Loader : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::install();
        fake::drives().current = "C:\\WORK";
        fake::add_directory("C:\\WORK");
        fake::drives().path = "C:\\DOS;D:\\TOOLS";
    }
    void TearDown() override { session::reset_loader(); }
};

TEST_F(Loader, PlainName_FoundInTheFirstDirectoryOfTheSearchOrder) {
    // Each row puts the file into the listed places; the first place in search order wins.
    struct Case {
        // Neighbours in the search order meet in these rows: current directory, Windows, system,
        // the program's directory, then PATH from left to right.
        std::vector<std::string> places;
        std::string expected;
    } cases[] = {
        {{"C:\\WORK", "C:\\WINDOWS", "C:\\DOS"}, "C:\\WORK\\APP.EXE"},
        {{"C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS"}, "C:\\WINDOWS\\APP.EXE"},
        {{"C:\\WINDOWS\\SYSTEM", "C:\\PROG", "C:\\DOS"}, "C:\\WINDOWS\\SYSTEM\\APP.EXE"},
        {{"C:\\PROG", "C:\\DOS"}, "C:\\PROG\\APP.EXE"},
        {{"D:\\TOOLS", "C:\\DOS"}, "C:\\DOS\\APP.EXE"},
        {{"D:\\TOOLS"}, "D:\\TOOLS\\APP.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Files of the previous row would win again, so the drives are emptied. That also clears
        // the current directory and PATH, which must be set again before the search.
        fake::install();
        fake::drives().current = "C:\\WORK";
        fake::add_directory("C:\\WORK");
        fake::drives().path = "C:\\DOS;D:\\TOOLS";
        for (const std::string& place : c.places) fake::add_file(place + "\\APP.EXE", {1});
        session::FoundFile found = session::find_module_file("app", ".EXE", "C:\\PROG");
        EXPECT_EQ(found.error, 0);
        EXPECT_EQ(found.path, c.expected);
        EXPECT_EQ(found.data, std::vector<BYTE>{1});
    }
}

TEST_F(Loader, PlainName_NotAnywhereIsFileNotFound) {
    fake::add_file("C:\\ELSEWHERE\\APP.EXE", {1});
    session::FoundFile found = session::find_module_file("APP.EXE", ".EXE", "");
    // Error 2 is file not found, although C:\ELSEWHERE holds the file: that directory is neither
    // current, nor on PATH, nor passed in.
    EXPECT_EQ(found.error, 2);
    EXPECT_TRUE(found.data.empty());
}

TEST_F(Loader, PathNames_AreLookedForThereOnly) {
    fake::add_file("C:\\WORK\\SUB\\X.EXE", {1});
    fake::add_file("C:\\X.EXE", {2});
    fake::add_file("D:\\X.EXE", {3});
    // Y.EXE lies where a plain name would be found, so the failure of sub\y.exe shows that a
    // directory in the name turns the search off.
    fake::add_file("C:\\WINDOWS\\Y.EXE", {4});
    struct Case {
        const char* name;
        UINT error;
        const char* path;
    } cases[] = {
        {"sub\\x.exe", 0, "C:\\WORK\\SUB\\X.EXE"},
        {"\\x", 0, "C:\\X.EXE"},
        {"d:x.exe", 0, "D:\\X.EXE"},
        {"C:/work/sub/x.exe", 0, "C:\\WORK\\SUB\\X.EXE"},
        {"C:\\WORK\\Y.EXE", 2, ""},     // the directory exists, the file not
        {"sub\\y.exe", 2, ""},          // no search for names with a directory
        {"C:\\NOWHERE\\X.EXE", 3, ""},  // the directory does not exist
        {"E:\\X.EXE", 3, ""},
        {"C:\\WORK\\", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "\x" becomes C:\X.EXE: the drive comes from the current directory C:\WORK and the
        // extension from the second argument. On failure the path stays empty.
        session::FoundFile found = session::find_module_file(c.name, ".EXE", "");
        EXPECT_EQ(found.error, c.error);
        EXPECT_EQ(found.path, c.path);
    }
}

TEST_F(Loader, DefaultExtension_OnlyForNamesWithoutOne) {
    fake::add_file("C:\\WINDOWS\\SYSTEM\\LIB.DLL", {1});
    fake::add_file("C:\\WINDOWS\\SYSTEM\\LIB.DRV", {2});
    EXPECT_EQ(session::find_module_file("LIB", ".DLL", "").path, "C:\\WINDOWS\\SYSTEM\\LIB.DLL");
    // Both LIB files exist, so the byte 2 proves that the .DRV file was read and not LIB.DLL.
    EXPECT_EQ(session::find_module_file("LIB.DRV", ".DLL", "").data, std::vector<BYTE>{2});
}

TEST_F(Loader, WindowsDirectory_IsTheOneTheSessionReports) {
    session::set_windows_directory("D:\\WIN");
    session::set_system_directory("D:\\WIN\\SYS");
    fake::add_file("D:\\WIN\\SYS\\APP.EXE", {1});
    EXPECT_EQ(session::find_module_file("APP", ".EXE", "").path, "D:\\WIN\\SYS\\APP.EXE");
}

}  // namespace
