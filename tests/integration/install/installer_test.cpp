// The installer in a session where Vantrell is not yet installed, as a user runs it from drive
// A:: the title, the destination and its checks, the copy, the Program Manager group, the start
// of the installed program, and the removal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "host/default_session.h"
#include "host/session_input.h"
#include "host/session_start.h"
#include "kernel/loader.h"
#include "kernel/module_table.h"
#include "user/controls/register.h"
#include "user/driver.h"
#include "win16/windows.h"

namespace {

namespace fs = std::filesystem;
using session::driver::WindowInfo;

const char* const kDistribution[] = {"VANTSHEL.EXE", "VANTHOOK.DLL", "README.TXT", "INSTALL.EXE"};

class Installer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session::controls::install(); }

    void SetUp() override { make_session(host::Vantrell::NotInstalled); }

    void make_session(host::Vantrell vantrell) {
        root_ = fs::temp_directory_path() /
                ("installer-test-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::string message;
        ASSERT_TRUE(host::prepare_session_root(root_, message, vantrell)) << message;
    }

    void TearDown() override {
        session::driver::shutdown();
        session::reset_modules();
        session::reset_loader();
        session::reset_drive_map();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void boot() {
        std::vector<std::string> warnings;
        host::Options options;
        const host::SessionConfig config = host::session_config(root_, options, warnings);
        host::start_session(root_, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                            warnings);
        session::driver::run_until_idle();
    }

    fs::path host_path(char drive, const std::string& relative) const {
        return root_ / "drives" / std::string(1, drive) / relative;
    }

    static void run(const std::string& command) {
        session::driver::spawn_task("RUNNER", 0,
                                    [command] { WinExec(command.c_str(), SW_SHOWNORMAL); });
        session::driver::run_until_idle();
    }

    static std::vector<WindowInfo> windows() {
        std::vector<WindowInfo> all;
        session::driver::for_each_window([&](const WindowInfo& w) { all.push_back(w); });
        return all;
    }

    static std::optional<WindowInfo> find(const std::function<bool(const WindowInfo&)>& match) {
        for (const WindowInfo& w : windows())
            if (match(w)) return w;
        return std::nullopt;
    }

    // The installer's visible dialog and the text of its static line 101 (a message box's).
    static std::optional<WindowInfo> dialog() {
        return find([](const WindowInfo& w) {
            return w.class_name == "#32770" && w.title == "Vantrell Installer" && w.visible;
        });
    }
    static std::string message_text() {
        std::optional<WindowInfo> box = dialog();
        if (!box) return "";
        for (const WindowInfo& w : windows())
            if (w.parent == box->hwnd && w.id == 101) {
                std::string t = w.title;
                for (char& c : t)
                    if (c == '\n') c = ' ';
                return t;
            }
        return "";
    }
    static std::optional<WindowInfo> edit_of(HWND dlg) {
        return find([dlg](const WindowInfo& w) { return w.parent == dlg && w.id == 100; });
    }
    static bool group_window(const std::string& title) {
        return find([&](const WindowInfo& w) {
                   return w.class_name == "PMGroup" && w.title == title;
               })
            .has_value();
    }

    static void keys(std::initializer_list<BYTE> combo) { host::press_keys(combo); }
    static void type(const std::string& text) { host::type_text(text); }

    std::string read_text(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path win_ini_path() const { return host_path('C', "WINDOWS/WIN.INI"); }
    std::string win_ini() const { return read_text(win_ini_path()); }

    // From the title dialog's Install to the destination typed in the DIR dialog.
    void install_to(const std::string& destination) {
        run("A:\\INSTALL.EXE");
        ASSERT_TRUE(dialog());
        keys({VK_RETURN});  // Install
        std::optional<WindowInfo> dir = dialog();
        ASSERT_TRUE(dir);
        ASSERT_TRUE(edit_of(dir->hwnd));
        keys({VK_CONTROL, VK_HOME});
        keys({VK_SHIFT, VK_END});
        type(destination);
        keys({VK_RETURN});
    }

    fs::path root_;
};

TEST_F(Installer, InstallsFromDriveAIntoCVantshelAndDeinstallRemovesItAll) {
    boot();
    run("A:\\INSTALL.EXE");
    ASSERT_TRUE(dialog());
    keys({VK_RETURN});  // Install
    std::optional<WindowInfo> dir = dialog();
    ASSERT_TRUE(dir);
    EXPECT_EQ(edit_of(dir->hwnd)->title, "c:\\vantshel");
    keys({VK_RETURN});
    EXPECT_EQ(message_text(),
              "The Vantrell is now installed!  Would you like to run it at this time?");
    keys({'N'});
    EXPECT_FALSE(dialog());
    for (const char* name : kDistribution)
        EXPECT_EQ(read_text(host_path('C', std::string("VANTSHEL/") + name)),
                  read_text(host_path('A', name)))
            << name;
    EXPECT_NE(win_ini().find("[Vantrell]\r\nDir=c:\\vantshel"), std::string::npos) << win_ini();
    EXPECT_TRUE(group_window("Vantrell"));
    const std::string group = read_text(host_path('C', "WINDOWS/VANTRELL.GRP"));
    for (const char* item : {"Vantrell", "Read Me", "Deinstall", "c:\\vantshel\\install.exe -",
                             "notepad c:\\vantshel\\readme.txt"})
        EXPECT_NE(group.find(item), std::string::npos) << item;

    run("C:\\VANTSHEL\\INSTALL.EXE -");
    EXPECT_EQ(message_text(), "Deinstall the Vantrell?");
    keys({'Y'});
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(fs::exists(host_path('C', "VANTSHEL")));
    EXPECT_EQ(win_ini().find("[Vantrell]"), std::string::npos);
    EXPECT_FALSE(group_window("Vantrell"));
}

TEST_F(Installer, YesToRunStartsTheInstalledProgram) {
    boot();
    install_to("c:\\tools\\vantrell");
    EXPECT_NE(message_text().find("now installed"), std::string::npos);
    keys({'Y'});
    EXPECT_TRUE(find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; }));
    EXPECT_TRUE(fs::exists(host_path('C', "TOOLS/VANTRELL/VANTHOOK.DLL")));
}

TEST_F(Installer, TheDirectoryDialogRefusesWhatIsNoAbsolutePath) {
    boot();
    for (const char* typed : {"vantshel", "\\vantshel", "c:vantshel", "c:\\a b"}) {
        SCOPED_TRACE(typed);
        install_to(typed);
        EXPECT_EQ(message_text(),
                  "Invalid directory path entered.  Please type in a full directory path name.  "
                  "Example: C:\\VANTSHEL");
        keys({VK_RETURN});
        ASSERT_TRUE(dialog());  // the DIR dialog stays
        keys({VK_ESCAPE});
        EXPECT_FALSE(dialog());
    }
}

TEST_F(Installer, TooLittleRoomGivesMessage0WithTheSizesAndTheDialogReturns) {
    boot();
    session::set_drive_free_space('C', 0);
    install_to("c:\\vantshel");
    // The distribution and 20,480 bytes more, in whole kilobytes.
    std::uintmax_t total = 20480;
    for (const char* name : kDistribution) total += fs::file_size(host_path('A', name));
    EXPECT_EQ(message_text(), "The Vantrell requires at least " + std::to_string(total / 1024) +
                                  "Kb of disk space on drive C: - currently only 0Kb is "
                                  "available.  Please make room or select another drive.");
    keys({VK_RETURN});
    ASSERT_TRUE(dialog());  // the DIR dialog again
    keys({VK_ESCAPE});
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(fs::exists(host_path('C', "VANTSHEL")));
}

TEST_F(Installer, AFailedCopyUndoesEverything) {
    // A directory where the second file should go: the copy fails half-way.
    fs::create_directories(host_path('C', "VANTSHEL/VANTHOOK.DLL"));
    boot();
    install_to("c:\\vantshel");
    EXPECT_EQ(message_text(), "An error occurred while copying the file vanthook.DLL!");
    keys({VK_RETURN});
    EXPECT_FALSE(dialog());
    // The file copied before it is gone again, and so is everything else it had done.
    EXPECT_FALSE(fs::exists(host_path('C', "VANTSHEL/VANTSHEL.EXE")));
    EXPECT_EQ(win_ini().find("[Vantrell]"), std::string::npos);
    EXPECT_FALSE(group_window("Vantrell"));
}

TEST_F(Installer, WithoutProgramManagerNoLeavesTheGroupOutAndStillInstalls) {
    // Notepad as the shell: Program Manager does not run.
    const fs::path systemIni = host_path('C', "WINDOWS/SYSTEM.INI");
    std::string ini = read_text(systemIni);
    ini.replace(ini.find("shell=progman.exe"), 17, "shell=notepad.exe");
    std::ofstream(systemIni, std::ios::trunc) << ini;
    boot();
    ASSERT_FALSE(find([](const WindowInfo& w) { return w.title == "Program Manager"; }));
    install_to("c:\\vantshel");
    EXPECT_EQ(message_text().rfind("The Program Manager is not currently running.", 0), 0u);
    keys({'N'});
    EXPECT_NE(message_text().find("now installed"), std::string::npos);
    keys({'N'});
    EXPECT_TRUE(fs::exists(host_path('C', "VANTSHEL/VANTSHEL.EXE")));
    EXPECT_NE(win_ini().find("[Vantrell]"), std::string::npos);
}

TEST_F(Installer, RemovalDeletesOnlyTheProgramsOwnFiles) {
    // WIN.INI names the Windows directory, which holds files of those names that are not ours.
    const fs::path windows = host_path('C', "WINDOWS");
    std::ofstream(windows / "README.TXT") << "WINDOWS 3.1 README\r\n";
    std::ofstream(windows / "VANTSHEL.EXE") << "MZ not the program";
    std::ofstream(win_ini_path(), std::ios::app) << "\r\n[Vantrell]\r\nDir=c:\\windows\r\n";
    // VANTSHEL's association mirrors go with it; the other associations stay.
    std::string ini = win_ini();
    ini.replace(ini.find("[Extensions]\r\n"), 14,
                "[Extensions]\r\nabc=c:\\vantshel\\vantshel.exe ^.abc\r\nxyz=  VANTSHEL ^.xyz\r\n");
    std::ofstream(win_ini_path(), std::ios::trunc) << ini;
    boot();
    run("A:\\INSTALL.EXE -");
    keys({'Y'});
    EXPECT_TRUE(fs::exists(windows / "README.TXT"));
    EXPECT_TRUE(fs::exists(windows / "VANTSHEL.EXE"));
    EXPECT_EQ(win_ini().find("[Vantrell]"), std::string::npos);
    EXPECT_EQ(win_ini().find("abc="), std::string::npos) << win_ini();
    EXPECT_EQ(win_ini().find("xyz="), std::string::npos) << win_ini();
    EXPECT_NE(win_ini().find("txt=notepad.exe ^.txt"), std::string::npos) << win_ini();
}

// The default session, in which Vantrell is installed and runs.
class InstallerWithVantrell : public Installer {
  protected:
    void SetUp() override { make_session(host::Vantrell::Installed); }
};

TEST_F(InstallerWithVantrell, WhileVantrellRunsItOnlySaysSo) {
    boot();
    ASSERT_TRUE(find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; }));
    run("A:\\INSTALL.EXE");
    EXPECT_EQ(message_text(),
              "Can't install/deinstall while Vantrell is running.  Please exit Vantrell before "
              "continuing.");
    keys({VK_RETURN});
    EXPECT_FALSE(dialog());  // and nothing more
}

}  // namespace
