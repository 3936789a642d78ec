// The installer in a session where Vantrell is not yet installed, as a user runs it from drive
// A:: the title, the destination and its checks, the copy, the Program Manager group, the start
// of the installed program, and the removal.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/whole_session.h"
#include "host/session_input.h"

namespace {

namespace fs = std::filesystem;
using harness::WindowInfo;

const char* const kDistribution[] = {"VANTSHEL.EXE", "VANTHOOK.DLL", "README.TXT", "INSTALL.EXE"};

class Installer : public harness::WholeSession {
  protected:
    host::Vantrell installation() const override { return host::Vantrell::NotInstalled; }

    static void run(const std::string& command) { run_command(command); }

    // The installer's visible dialog and the text of its static line 101 (a message box's).
    static std::optional<WindowInfo> installer_box() {
        return find([](const WindowInfo& w) {
            return w.class_name == "#32770" && w.title == "Vantrell Installer" && w.visible;
        });
    }
    static std::string message_text() {
        std::optional<WindowInfo> box = installer_box();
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

    static void type(const std::string& text) { host::type_text(text); }

    fs::path win_ini_path() const { return drive('C', "WINDOWS/WIN.INI"); }
    std::string win_ini() const { return read_text(win_ini_path()); }

    // From the title dialog's Install to the destination typed in the DIR dialog.
    void install_to(const std::string& destination) {
        run("A:\\INSTALL.EXE");
        ASSERT_TRUE(installer_box());
        keys({VK_RETURN});  // Install
        std::optional<WindowInfo> dir = installer_box();
        ASSERT_TRUE(dir);
        ASSERT_TRUE(edit_of(dir->hwnd));
        keys({VK_CONTROL, VK_HOME});
        keys({VK_SHIFT, VK_END});
        type(destination);
        keys({VK_RETURN});
    }
};

TEST_F(Installer, InstallsFromDriveAIntoCVantshelAndDeinstallRemovesItAll) {
    boot();
    run("A:\\INSTALL.EXE");
    ASSERT_TRUE(installer_box());
    keys({VK_RETURN});  // Install
    std::optional<WindowInfo> dir = installer_box();
    ASSERT_TRUE(dir);
    EXPECT_EQ(edit_of(dir->hwnd)->title, "c:\\vantshel");
    keys({VK_RETURN});
    EXPECT_EQ(message_text(),
              "The Vantrell is now installed!  Would you like to run it at this time?");
    keys({'N'});
    EXPECT_FALSE(installer_box());
    for (const char* name : kDistribution)
        EXPECT_EQ(read_text(drive('C', std::string("VANTSHEL/") + name)),
                  read_text(drive('A', name)))
            << name;
    EXPECT_NE(win_ini().find("[Vantrell]\r\nDir=c:\\vantshel"), std::string::npos) << win_ini();
    EXPECT_TRUE(group_window("Vantrell"));
    const std::string group = read_text(drive('C', "WINDOWS/VANTRELL.GRP"));
    for (const char* item : {"Vantrell", "Read Me", "Deinstall", "c:\\vantshel\\install.exe -",
                             "notepad c:\\vantshel\\readme.txt"})
        EXPECT_NE(group.find(item), std::string::npos) << item;

    run("C:\\VANTSHEL\\INSTALL.EXE -");
    EXPECT_EQ(message_text(), "Deinstall the Vantrell?");
    keys({'Y'});
    EXPECT_FALSE(installer_box());
    EXPECT_FALSE(fs::exists(drive('C', "VANTSHEL")));
    EXPECT_EQ(win_ini().find("[Vantrell]"), std::string::npos);
    EXPECT_FALSE(group_window("Vantrell"));
}

TEST_F(Installer, YesToRunStartsTheInstalledProgram) {
    boot();
    install_to("c:\\tools\\vantrell");
    EXPECT_NE(message_text().find("now installed"), std::string::npos);
    keys({'Y'});
    EXPECT_TRUE(find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; }));
    EXPECT_TRUE(fs::exists(drive('C', "TOOLS/VANTRELL/VANTHOOK.DLL")));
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
        ASSERT_TRUE(installer_box());  // the DIR dialog stays
        keys({VK_ESCAPE});
        EXPECT_FALSE(installer_box());
    }
}

TEST_F(Installer, TooLittleRoomGivesMessage0WithTheSizesAndTheDialogReturns) {
    boot();
    session::set_drive_free_space('C', 0);
    install_to("c:\\vantshel");
    // The distribution and 20,480 bytes more, in whole kilobytes.
    std::uintmax_t total = 20480;
    for (const char* name : kDistribution) total += fs::file_size(drive('A', name));
    EXPECT_EQ(message_text(), "The Vantrell requires at least " + std::to_string(total / 1024) +
                                  "Kb of disk space on drive C: - currently only 0Kb is "
                                  "available.  Please make room or select another drive.");
    keys({VK_RETURN});
    ASSERT_TRUE(installer_box());  // the DIR dialog again
    keys({VK_ESCAPE});
    EXPECT_FALSE(installer_box());
    EXPECT_FALSE(fs::exists(drive('C', "VANTSHEL")));
}

TEST_F(Installer, AFailedCopyUndoesEverything) {
    // A directory where the second file should go: the copy fails half-way.
    fs::create_directories(drive('C', "VANTSHEL/VANTHOOK.DLL"));
    boot();
    install_to("c:\\vantshel");
    EXPECT_EQ(message_text(), "An error occurred while copying the file vanthook.DLL!");
    keys({VK_RETURN});
    EXPECT_FALSE(installer_box());
    // The file copied before it is gone again, and so is everything else it had done.
    EXPECT_FALSE(fs::exists(drive('C', "VANTSHEL/VANTSHEL.EXE")));
    EXPECT_EQ(win_ini().find("[Vantrell]"), std::string::npos);
    EXPECT_FALSE(group_window("Vantrell"));
}

TEST_F(Installer, WithoutProgramManagerNoLeavesTheGroupOutAndStillInstalls) {
    // Notepad as the shell: Program Manager does not run.
    const fs::path systemIni = drive('C', "WINDOWS/SYSTEM.INI");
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
    EXPECT_TRUE(fs::exists(drive('C', "VANTSHEL/VANTSHEL.EXE")));
    EXPECT_NE(win_ini().find("[Vantrell]"), std::string::npos);
}

TEST_F(Installer, RemovalDeletesOnlyTheProgramsOwnFiles) {
    // WIN.INI names the Windows directory, which holds files of those names that are not ours.
    const fs::path windows = drive('C', "WINDOWS");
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
    host::Vantrell installation() const override { return host::Vantrell::Installed; }
};

TEST_F(InstallerWithVantrell, WhileVantrellRunsItOnlySaysSo) {
    boot();
    ASSERT_TRUE(find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; }));
    run("A:\\INSTALL.EXE");
    EXPECT_EQ(message_text(),
              "Can't install/deinstall while Vantrell is running.  Please exit Vantrell before "
              "continuing.");
    keys({VK_RETURN});
    EXPECT_FALSE(installer_box());  // and nothing more
}

}  // namespace
