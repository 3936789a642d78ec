// VANTSHEL in the whole session as a user meets it: started from WIN.INI's load= line, its
// files, its icon, its message box, its hot keys, a second copy, a missing hook library.
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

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
    // The damaged file, read and refused, gives way to the default tree with the imported
    // Program Manager groups.
    const std::vector<BYTE> cfg = read_file(c("WINDOWS/VANTSHEL.CFG"));
    ASSERT_GT(cfg.size(), 8u);
    EXPECT_EQ(std::vector<BYTE>(cfg.begin(), cfg.begin() + 3), (std::vector<BYTE>{'K', 'W', 7}));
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
// and none for the other slots; everything else as a fresh start has it.
std::vector<BYTE> preferences_with_hot_keys(std::initializer_list<std::pair<int, BYTE>> keys) {
    Preferences p = plain_preferences();
    for (auto [slot, key] : keys) p.hotKeys[slot] = ctrl_alt(key);
    return preferences_file(p);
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
