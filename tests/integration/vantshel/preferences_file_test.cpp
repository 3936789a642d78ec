// VANTSHEL.PRF as the program reads it at start: a shorter record of the right version fills
// the start of the record silently, anything else damaged gives message 8 and a fresh file.
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

constexpr char kMessage8[] =
    "An error occurred while trying to read the preferences file... Using defaults.";

// A message box's text as one line: the box breaks it to its own width.
std::string unbroken(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

struct DamagedCase {
    const char* what;
    std::vector<BYTE> file;
};

std::vector<BYTE> cut(std::vector<BYTE> file, std::size_t size) {
    file.resize(size);
    return file;
}

std::vector<BYTE> with_signature(std::vector<BYTE> file, BYTE first) {
    file[0] = first;
    return file;
}

TEST_F(VantshelSession, PreferencesFile_DamagedOnesGiveMessage8AndAreWrittenAfresh) {
    Preferences hidden = plain_preferences();
    hidden.fShowIcon = 0;
    const DamagedCase cases[] = {
        {"an older version", preferences_file(hidden, 11)},
        {"a record longer than the program's", preferences_file(hidden, 12, 136)},
        {"a record cut short", cut(preferences_file(hidden), 60)},
        {"a header cut short", cut(preferences_file(hidden), 4)},
        {"another signature", with_signature(preferences_file(hidden), 'M')},
    };
    for (const DamagedCase& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        write_file(c("WINDOWS/VANTSHEL.PRF"), k.file);
        boot();
        std::optional<WindowInfo> box = dialog("Vantrell");
        ASSERT_TRUE(box);
        EXPECT_EQ(unbroken(child_text(box->hwnd, 101)), kMessage8);
        keys({VK_RETURN});
        // The defaults are in force (the icon shows) and on disk.
        ASSERT_TRUE(main_window());
        EXPECT_TRUE(main_window()->visible);
        const std::vector<BYTE> written = read_file(c("WINDOWS/VANTSHEL.PRF"));
        ASSERT_EQ(written.size(), 140u);
        EXPECT_EQ(std::vector<BYTE>(written.begin(), written.begin() + 5),
                  (std::vector<BYTE>{'K', 'W', 12, 135, 0}));
        EXPECT_EQ(written[5 + offsetof(Preferences, fShowIcon)], 1);
    }
}

TEST_F(VantshelSession, PreferencesFile_AShorterRecordKeepsTheDefaultsForTheRestSilently) {
    Preferences p = plain_preferences();
    p.fShowIcon = 0;
    p.hotKeys[HK_EXITVANTRELL] = ctrl_alt('X');  // beyond the bytes the file holds
    const WORD length = offsetof(Preferences, hotKeys);
    const std::vector<BYTE> file = preferences_file(p, 12, length);
    write_file(c("WINDOWS/VANTSHEL.PRF"), file);
    boot();
    EXPECT_FALSE(dialog("Vantrell"));
    ASSERT_TRUE(main_window());
    EXPECT_FALSE(main_window()->visible);  // the field the file holds
    keys({VK_CONTROL, VK_MENU, 'X'});      // a slot it does not hold keeps its default: none
    EXPECT_TRUE(main_window());
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.PRF")), file);  // not rewritten
}

}  // namespace

namespace {

using namespace vantshel_test;

// A file that is there but cannot be opened now may open next time: the defaults are used and
// said so, but nothing is written over it.
TEST_F(VantshelSession, PreferencesFile_OneThatCannotBeOpenedIsNotOverwritten) {
    fs::create_directories(c("WINDOWS/VANTSHEL.PRF"));
    boot();
    std::optional<WindowInfo> box = dialog("Vantrell");
    ASSERT_TRUE(box);
    EXPECT_EQ(unbroken(child_text(box->hwnd, 101)), kMessage8);
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("Vantrell"));  // no message 6 of a failed rewrite after it
    EXPECT_TRUE(fs::is_directory(c("WINDOWS/VANTSHEL.PRF")));
    ASSERT_TRUE(main_window());
}

}  // namespace
