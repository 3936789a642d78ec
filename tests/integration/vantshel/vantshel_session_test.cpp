// VANTSHEL in the whole session as a user meets it: started from WIN.INI's load= line, its
// files, its icon, its message box, its hot keys, a second copy, a missing hook library.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

class VantshelSession : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session::controls::install(); }

    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("vantshel-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::string message;
        ASSERT_TRUE(host::prepare_session_root(root_, message)) << message;
    }

    void TearDown() override {
        session::driver::shutdown();
        session::reset_modules();
        session::reset_loader();
        session::reset_drive_map();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // The host file behind a path on drive C:, e.g. c("WINDOWS/VANTSHEL.CFG").
    fs::path c(const std::string& relative) const { return root_ / "drives" / "C" / relative; }

    void boot() {
        std::vector<std::string> warnings;
        host::Options options;
        const host::SessionConfig config = host::session_config(root_, options, warnings);
        host::start_session(root_, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                            warnings);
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

    static std::optional<WindowInfo> main_window() {
        return find([](const WindowInfo& w) { return w.class_name == "VANTSHEL"; });
    }

    // The visible dialog box titled `title` (the program's message box is one).
    static std::optional<WindowInfo> dialog(const std::string& title) {
        return find([&](const WindowInfo& w) {
            return w.class_name == "#32770" && w.title == title && w.visible;
        });
    }

    static std::vector<int> child_ids(HWND parent) {
        std::vector<int> ids;
        for (const WindowInfo& w : windows())
            if (w.parent == parent && w.visible) ids.push_back(w.id);
        return ids;
    }

    static std::string child_text(HWND parent, int id) {
        for (const WindowInfo& w : windows())
            if (w.parent == parent && w.id == id) return w.title;
        return "";
    }

    static void keys(std::initializer_list<BYTE> combo) { host::press_keys(combo); }

    // Starts a program as Program Manager's File Run would, from a task of its own.
    static void run_command(const std::string& command) {
        session::driver::spawn_task("RUNNER", 0,
                                    [command] { WinExec(command.c_str(), SW_SHOWNORMAL); });
        session::driver::run_until_idle();
    }

    void write_file(const fs::path& path, const std::vector<BYTE>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    static std::vector<BYTE> read_file(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
};

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST_F(VantshelSession, StartsFromLoadLineAsTheDesktopIcon) {
    boot();
    std::optional<WindowInfo> main = main_window();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->title, "Vantrell");
    EXPECT_EQ(main->module, "VANTSHEL");
    EXPECT_TRUE(main->visible);
    EXPECT_TRUE(main->minimized);
    EXPECT_EQ(main->style & 0x00FF0000u, 0x00CA0000u & 0x00FF0000u);
    // No message box at a clean start.
    EXPECT_FALSE(dialog("Vantrell"));
}

TEST_F(VantshelSession, DamagedConfigurationShowsMessage2AndStartsWithTheDefaultTree) {
    write_file(c("WINDOWS/VANTSHEL.CFG"), {'K', 'W', 7, 0x40, 0x00, 1, 2, 3});
    boot();
    std::optional<WindowInfo> box = dialog("Vantrell");
    ASSERT_TRUE(box);
    // The text is broken to the box's width.
    EXPECT_EQ(child_text(box->hwnd, 101),
              "An error occurred while trying to load the\nconfiguration file.");
    std::vector<int> ids = child_ids(box->hwnd);
    EXPECT_TRUE(contains(ids, 129));   // OK
    EXPECT_FALSE(contains(ids, 130));  // and nothing else
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("Vantrell"));
    ASSERT_TRUE(main_window());
    // The damaged file stays until the configuration is next saved.
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.CFG")).size(), 8u);
}

TEST_F(VantshelSession, MissingHookLibraryIsReportedAndTheProgramDoesNotStart) {
    fs::remove(c("VANTSHEL/VANTHOOK.DLL"));
    boot();
    EXPECT_FALSE(main_window());
    std::optional<WindowInfo> box = find([](const WindowInfo& w) {
        return w.title == "Vantrell" && w.visible && w.class_name != "VANTSHEL";
    });
    ASSERT_TRUE(box);
    bool saysIt = false;
    for (const WindowInfo& w : windows())
        saysIt |= w.parent == box->hwnd && w.title == "Can't load VANTHOOK.DLL!";
    EXPECT_TRUE(saysIt);
}

TEST_F(VantshelSession, ExitVantrellEndsItAndSavesTheHistory) {
    boot();
    ASSERT_TRUE(main_window());
    fs::remove(c("WINDOWS/VANTSHEL.HST"));
    session::driver::spawn_task("CLOSER", 0, [] {
        PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    session::driver::run_until_idle();
    EXPECT_FALSE(main_window());
    std::vector<BYTE> hst = read_file(c("WINDOWS/VANTSHEL.HST"));
    ASSERT_GE(hst.size(), 5u);
    EXPECT_EQ(hst[0], 'K');
    EXPECT_EQ(hst[1], 'W');
    EXPECT_EQ(hst[2], 1);
}

// A preferences file whose built-in hot keys are Ctrl+Alt+key for the (slot, key) pairs given
// and none for the other slots; everything else as the defaults.
std::vector<BYTE> preferences_with_hot_keys(std::initializer_list<std::pair<int, BYTE>> keys) {
    std::vector<BYTE> record(135, 0);
    record[0] = 1, record[1] = 2, record[2] = 3;  // button assignments
    record[3] = 1;                                // desktop click
    record[5] = 1;                                // with Alt
    record[7] = 10;
    std::snprintf(reinterpret_cast<char*>(&record[8]), 32, "System");
    record[40] = 8;
    std::snprintf(reinterpret_cast<char*>(&record[41]), 32, "Helv");
    record[74] = record[75] = record[76] = record[78] = record[79] = record[80] = 1;
    for (auto [slot, key] : keys) {
        DWORD code = MAKELONG(0xC000 | key, MapVirtualKey(key, 0));
        for (int i = 0; i < 4; i++) record[82 + slot * 4 + i] = BYTE(code >> (8 * i));
    }
    record[134] = 1;  // hot keys enabled
    std::vector<BYTE> file(5 + record.size());
    file[0] = 'K', file[1] = 'W', file[2] = 12, file[3] = 135, file[4] = 0;
    std::copy(record.begin(), record.end(), file.begin() + 5);
    return file;
}

TEST_F(VantshelSession, ExitVantrellHotKeyEndsTheProgram) {
    write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_with_hot_keys({{3, 'X'}}));
    boot();
    ASSERT_TRUE(main_window());
    keys({VK_CONTROL, VK_MENU, 'Z'});  // not a hot key
    EXPECT_TRUE(main_window());
    keys({VK_CONTROL, VK_MENU, 'X'});
    EXPECT_FALSE(main_window());
}

TEST_F(VantshelSession, ExitWindowsHotKeyAsksYesOrNoAndNoKeepsTheSession) {
    write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_with_hot_keys({{4, 'E'}}));
    boot();
    keys({VK_CONTROL, VK_MENU, 'E'});
    std::optional<WindowInfo> box = dialog("Vantrell");
    ASSERT_TRUE(box);
    EXPECT_EQ(child_text(box->hwnd, 101), "Exit Windows?");
    std::vector<int> ids = child_ids(box->hwnd);
    EXPECT_TRUE(contains(ids, 134));   // Yes
    EXPECT_TRUE(contains(ids, 135));   // No
    EXPECT_FALSE(contains(ids, 130));  // no Cancel
    EXPECT_FALSE(contains(ids, 129));  // no OK
    keys({VK_ESCAPE});                 // without a Cancel button Escape does nothing
    ASSERT_TRUE(dialog("Vantrell"));
    keys({'N'});
    EXPECT_FALSE(dialog("Vantrell"));
    EXPECT_TRUE(session::driver::is_running());
    EXPECT_TRUE(main_window());
}

TEST_F(VantshelSession, SecondCopyWithTooLongCommandLineGivesMessage59) {
    boot();
    std::string name(85, 'a');
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE " + name);
    std::optional<WindowInfo> box = dialog("Vantrell");
    ASSERT_TRUE(box);
    std::string text = child_text(box->hwnd, 101);
    // A word wider than the box is broken where it no longer fits.
    EXPECT_NE(text.find("a\na"), std::string::npos) << text;
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    EXPECT_EQ(text.rfind("Error launching document:", 0), 0u) << text;
    EXPECT_NE(text.find(std::string(79, 'a')), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(80, 'a')), std::string::npos) << text;
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("Vantrell"));
    // The second copy ended; the first runs on.
    int copies = 0;
    for (const WindowInfo& w : windows()) copies += w.class_name == "VANTSHEL";
    EXPECT_EQ(copies, 1);
}

}  // namespace

namespace {

TEST_F(VantshelSession, SecondCopyWithADocumentHandsItOverAndEnds) {
    boot();
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE readme.txt");
    EXPECT_FALSE(dialog("Vantrell"));  // a command line that fits has its directory
    int copies = 0;
    for (const WindowInfo& w : windows()) copies += w.class_name == "VANTSHEL";
    EXPECT_EQ(copies, 1);
}

TEST_F(VantshelSession, HelpStillFindsTheReadmeAfterASecondCopyRan) {
    boot();
    // The document opens in a directory of its own, which becomes the current one.
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE c:\\docs\\todo.txt");
    session::driver::spawn_task(
        "HELPER", 0, [] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 144, 0); });
    session::driver::run_until_idle();
    std::optional<WindowInfo> notepad =
        find([](const WindowInfo& w) { return w.title == "Notepad - README.TXT" && w.visible; });
    ASSERT_TRUE(notepad);
    EXPECT_TRUE(notepad->maximized);
}

}  // namespace

namespace {

// The text at the start of Notepad's edit control.
std::string notepad_text_start(const std::vector<WindowInfo>& all, size_t n) {
    for (const WindowInfo& w : all)
        if (w.class_name == "EDIT") return w.title.substr(0, n);
    return "";
}

TEST_F(VantshelSession, DateAndTimeStampsTypeIntoTheFocusedWindow) {
    // Date Stamp on Ctrl+Alt+D (its default), Time Stamp on Ctrl+Alt+W.
    write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_with_hot_keys({{2, 'D'}, {12, 'W'}}));
    std::vector<std::string> warnings;
    host::Options options;
    options.clock = host::ClockStart{1992, 5, 7, 13, 5};
    host::SessionConfig config = host::session_config(root_, options, warnings);
    host::start_session(root_, config, host::Clock::Virtual, host::Programs::ShellAndStartup,
                        warnings);
    session::driver::spawn_task(
        "HELPER", 0, [] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 144, 0); });
    session::driver::run_until_idle();
    ASSERT_TRUE(find([](const WindowInfo& w) { return w.title == "Notepad - README.TXT"; }));
    keys({VK_CONTROL, VK_HOME});
    keys({VK_CONTROL, VK_MENU, 'W'});
    keys({VK_SPACE});
    keys({VK_CONTROL, VK_MENU, 'D'});
    EXPECT_EQ(notepad_text_start(windows(), 14), "1:05 PM 5/7/92");
}

}  // namespace
