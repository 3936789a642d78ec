// The loader's file access over the DOS layer: WinExec finds module files on a mounted drive
// by full, relative and plain names (current, Windows and system directory, PATH), answers 2
// and 3 for missing files and directories, and reads whole files without keeping handles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "dos/file_handles.h"
#include "dos/loader_files.h"
#include "kernel/loader.h"
#include "kernel/module_image.h"
#include "kernel/module_table.h"
#include "kernel/sysinfo.h"
#include "win16/dos.h"
#include "win16/modules.h"

namespace {

namespace fs = std::filesystem;

// Only gives the module image an entry point; the task starter below never runs it.
int test_main(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}

// The module name here is what the tests see started, whatever the file holding the image is
// called. The object has static lifetime, so the pointer registered in SetUp stays good until
// TearDown unregisters it.
const session::ModuleImage kTestProgram = {"LOADTEST",
                                           session::ModuleKind::Program,
                                           "Loader test program",
                                           0x030A,
                                           test_main,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           0,
                                           nullptr,
                                           {nullptr, 0}};

// The modules whose tasks WinExec started; the tasks themselves never run.
std::vector<std::string> g_started;
// Stands in for the real task starter: it notes the module name and drops the function that would
// run the task. The name is added first, so the first handle after a clear is 0x101 and none is
// zero.
HTASK keep_task(const std::string& module, HINSTANCE, std::function<void()>) {
    g_started.push_back(module);
    return HTASK(0x100 + g_started.size());
}

class DosLoader : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a string literal pointer.
        char pattern[] = "/tmp/vantrell-loader-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // TOOLS stays empty, which lets a PATH search be seen passing over a directory without a
        // match.
        for (const char* dir : {"c/WINDOWS/SYSTEM", "c/APPS", "c/UTIL", "c/TOOLS", "d"})
            fs::create_directories(root_ / dir);
        session::reset_drive_map();
        ASSERT_TRUE(session::mount_drive('C', (root_ / "c").string(), session::DriveType::Fixed));
        ASSERT_TRUE(session::mount_drive('D', (root_ / "d").string(), session::DriveType::Fixed));
        // This call counts drives from 0, so 2 is C:. _chdrive, used further down, counts from 1.
        session::set_current_drive(2);
        session::reset_system_info();
        session::set_windows_directory("C:\\WINDOWS");
        session::set_system_directory("C:\\WINDOWS\\SYSTEM");
        session::reset_modules();
        session::reset_loader();
        session::register_module_image(&kTestProgram);
        session::set_task_starter(keep_task);
        g_started.clear();
        session::set_dos_path_variable("");
        // Makes loader_files() hand out the DOS-backed functions that the later tests call
        // directly.
        session::install_dos_loader_files();
    }
    void TearDown() override {
        session::reset_modules();
        session::reset_loader();
        session::unregister_module_image("LOADTEST");
        session::set_dos_path_variable("");
        // Open handles go first, before their drives are unmounted and the folder behind them is
        // deleted.
        session::close_all_dos_files();
        session::reset_drive_map();
        session::reset_system_info();
        fs::remove_all(root_);
    }

    // Writes a file below drive C:'s folder ("APPS/LOADTEST.EXE").
    void put(const std::string& below_c, const std::vector<BYTE>& bytes) const {
        // Binary mode keeps the bytes exact, and the stream is flushed and closed on return,
        // before a test opens the file through DOS.
        std::ofstream out(root_ / "c" / below_c, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Every program file gets the same image, so starting WINTEST.EXE or PATHTEST.EXE also reports
    // LOADTEST.
    void put_program(const std::string& below_c) const {
        put(below_c, session::module_file(kTestProgram));
    }

    fs::path root_;
};

TEST_F(DosLoader, WinExec_FindsProgramOrAnswersWhyNot) {
    put_program("APPS/LOADTEST.EXE");
    put_program("WINDOWS/WINTEST.EXE");
    put_program("WINDOWS/SYSTEM/SYSTEST.EXE");
    put_program("UTIL/PATHTEST.EXE");
    // A missing extension is filled in, and arguments after the name are ignored in the search. A
    // PATH entry that does not exist is skipped without ending the search. Answer 3 needs a
    // directory or drive named in the command to be missing; a plain name found nowhere gives 2,
    // and so does naming a directory as the program.
    struct Case {
        const char* command;
        const char* current_dir;  // of drive C:
        const char* path_variable;
        UINT result;  // 32: started
    } cases[] = {
        {"C:\\APPS\\LOADTEST.EXE", "\\", "", 32},
        {"c:\\apps\\loadtest.exe one two", "\\", "", 32},
        {"C:\\APPS\\LOADTEST", "\\", "", 32},
        {"APPS\\LOADTEST.EXE", "\\", "", 32},
        {"LOADTEST", "\\APPS", "", 32},
        {"LOADTEST.EXE", "\\", "", 2},
        {"WINTEST", "\\APPS", "", 32},
        {"systest.exe", "\\", "", 32},
        {"PATHTEST", "\\", "C:\\TOOLS;C:\\UTIL", 32},
        {"PATHTEST", "\\", "C:\\NODIR;C:\\UTIL", 32},
        {"PATHTEST", "\\", "", 2},
        {"C:\\APPS\\NONE.EXE", "\\", "", 2},
        {"NONE", "\\APPS", "C:\\UTIL", 2},
        {"C:\\NODIR\\LOADTEST.EXE", "\\", "", 3},
        {"NODIR\\LOADTEST.EXE", "\\", "", 3},
        {"Q:\\LOADTEST.EXE", "\\", "", 3},
        {"C:\\APPS", "\\", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Drive 2 is C: again. Directory and PATH are set for every row, so no row depends on the
        // one before.
        session::set_drive_current_dir(2, c.current_dir);
        session::set_dos_path_variable(c.path_variable);
        g_started.clear();
        const UINT result = WinExec(c.command, 1);
        if (c.result == 32) {
            // Any result from 32 up means success, so the table's 32 is a marker and not the exact
            // value expected.
            EXPECT_GE(result, 32u);
            EXPECT_EQ(g_started, std::vector<std::string>{"LOADTEST"});
        } else {
            EXPECT_EQ(result, c.result);
            // A failed search must stop before the task starter is reached.
            EXPECT_TRUE(g_started.empty());
        }
    }
}

TEST_F(DosLoader, PlainName_CurrentDirectoryComesBeforeWindowsDirectory) {
    put_program("APPS/LOADTEST.EXE");
    put_program("WINDOWS/LOADTEST.EXE");
    put_program("UTIL/LOADTEST.EXE");
    session::set_dos_path_variable("C:\\UTIL");
    ASSERT_EQ(_chdir("C:\\APPS"), 0);
    // The lower-case name without extension comes back as a full upper-case path with .EXE added.
    // The copy in UTIL is on the PATH and must lose both times.
    EXPECT_EQ(session::find_module_file("loadtest", ".EXE", "").path, "C:\\APPS\\LOADTEST.EXE");
    // The root holds no LOADTEST.EXE, so the search moves on to the Windows directory.
    ASSERT_EQ(_chdir("C:\\"), 0);
    EXPECT_EQ(session::find_module_file("loadtest", ".EXE", "").path, "C:\\WINDOWS\\LOADTEST.EXE");
}

TEST_F(DosLoader, CurrentDirectory_FollowsCurrentDriveAndDirectory) {
    fs::create_directories(root_ / "d" / "WORK");
    // Fetched once and used throughout: the functions must look up the current drive, directory
    // and PATH at each call, not remember them from here.
    const session::LoaderFiles files = session::loader_files();
    EXPECT_EQ(files.current_directory(), "C:\\");
    ASSERT_EQ(_chdir("C:\\APPS"), 0);
    EXPECT_EQ(files.current_directory(), "C:\\APPS");
    // Counted from 1, so 4 is D:.
    ASSERT_EQ(_chdrive(4), 0);
    ASSERT_EQ(_chdir("D:\\WORK"), 0);
    EXPECT_EQ(files.current_directory(), "D:\\WORK");
    // Neither directory exists; the string is passed on as it stands, without being checked.
    session::set_dos_path_variable("C:\\DOS;D:\\BIN");
    EXPECT_EQ(files.path_variable(), "C:\\DOS;D:\\BIN");
}

TEST_F(DosLoader, ReadFile_ReadsWholeFilesOfEverySize) {
    // At 100,000 bytes the file is longer than a 16-bit count can express, so one such read cannot
    // fetch it whole.
    std::vector<BYTE> large(100000);
    // i * 7 alone repeats every 256 bytes. The second term breaks that, so a block read from the
    // wrong offset shows: byte 0 is 0, but byte 256 is 1.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = BYTE(i * 7 + i / 251);
    put("APPS/LARGE.BIN", large);
    put("APPS/EMPTY.BIN", {});
    const session::LoaderFiles files = session::loader_files();
    // Starting with leftover bytes shows that a read replaces the contents and does not append to
    // them.
    std::vector<BYTE> data{1, 2, 3};
    EXPECT_EQ(files.read_file("C:\\APPS\\LARGE.BIN", data), session::FileLookup::Found);
    EXPECT_EQ(data, large);
    EXPECT_EQ(files.read_file("C:\\APPS\\EMPTY.BIN", data), session::FileLookup::Found);
    // An empty file counts as found and yields no bytes, unlike a missing one.
    EXPECT_TRUE(data.empty());
    // Filled again so that the next check proves a failed read also clears the vector.
    data = {1, 2, 3};
    // The path exists but is a directory, which is answered like a missing file.
    EXPECT_EQ(files.read_file("C:\\APPS", data), session::FileLookup::FileNotFound);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(files.read_file("C:\\APPS\\NONE.BIN", data), session::FileLookup::FileNotFound);
    EXPECT_EQ(files.read_file("C:\\NODIR\\LARGE.BIN", data), session::FileLookup::PathNotFound);
    EXPECT_EQ(files.read_file("Q:\\LARGE.BIN", data), session::FileLookup::PathNotFound);
}

// More reads than DOS has handles: each read gives its handle back.
TEST_F(DosLoader, ReadFile_ClosesItsHandle) {
    put("APPS/SMALL.BIN", {'M', 'Z'});
    const session::LoaderFiles files = session::loader_files();
    std::vector<BYTE> data;
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(files.read_file("C:\\APPS\\SMALL.BIN", data), session::FileLookup::Found) << i;
    // A handle opened directly must still be available after all those reads.
    const HFILE f = _lopen("C:\\APPS\\SMALL.BIN", OF_READ);
    EXPECT_NE(f, HFILE_ERROR);
    _lclose(f);
}

}  // namespace
