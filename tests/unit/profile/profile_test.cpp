// The profile functions: where the files are, case, quotes, numbers, the key list and how it is
// cut, writes that keep comments and unknown lines, deletion, and damaged lines.
#include "win16/profile.h"

#include <cstring>
#include <string>
#include <vector>

#include "dos/ini_text.h"
#include "dos/profile_file.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// Runs the profile calls against a WIN.INI rebuilt on the fixture's C: drive before each test,
// then checks either the value a call returns or the exact bytes left in the file. Reads go
// through get, whose buffer is filled with '#' so that the returned count alone decides what is
// compared; writes are checked through win_ini, which reads the file without the profile code.
// Problem reports and the problem sink live outside the fixture, so tests that use them must reset
// them.
class Profiles : public DosTest {
  protected:
    void SetUp() override {
        DosTest::SetUp();
        // Reports outlive a test, and the damaged-line test expects exactly three, so any left
        // over would upset its count.
        session::clear_profile_problems();
        // Each odd line serves a test: blanks around "yes", a quote that never closes, digits
        // followed by letters, a minus sign, and a number too big for 16 bits. Tests that compare
        // the whole file repeat this text, so a change here must be made there too.
        put(c("WINDOWS/WIN.INI"),
            "; Windows settings\r\n"
            "[windows]\r\n"
            "load=C:\\VANTSHEL\\VANTSHEL.EXE\r\n"
            "Beep = yes \r\n"
            "\r\n"
            "[Desktop]\r\n"
            "Pattern=\"(None)\"\r\n"
            "Title='single'\r\n"
            "Half=\"open\r\n"
            "GridGranularity=12abc\r\n"
            "Negative=-5\r\n"
            "Big=70000\r\n");
    }
    std::string get(const char* section, const char* key, const char* def = "dflt",
                    int size = 128) {
        // The buffer is four bytes longer than the size passed on, and the string is built from
        // the returned count, so a wrong count shows up as missing characters or stray '#'.
        std::vector<char> buffer(size_t(size) + 4, '#');
        int n = GetProfileString(section, key, def, buffer.data(), size);
        return std::string(buffer.data(), size_t(n));
    }
    // The qualified name is needed because get in this class hides the base class's file reader.
    std::string win_ini() { return DosTest::get(c("WINDOWS/WIN.INI")); }
};

TEST_F(Profiles, ValuesAreFoundWithoutRegardToCaseAndTrimmed) {
    EXPECT_EQ(get("windows", "load"), "C:\\VANTSHEL\\VANTSHEL.EXE");
    EXPECT_EQ(get("WINDOWS", "LOAD"), "C:\\VANTSHEL\\VANTSHEL.EXE");
    EXPECT_EQ(get("Windows", "beep"), "yes");
    EXPECT_EQ(get("windows", "missing"), "dflt");
    EXPECT_EQ(get("nosection", "load"), "dflt");
    // A null default acts as an empty string.
    EXPECT_EQ(get("windows", "missing", nullptr), "");
}

TEST_F(Profiles, MatchingQuotesAroundAValueAreStripped) {
    EXPECT_EQ(get("desktop", "Pattern"), "(None)");
    EXPECT_EQ(get("desktop", "Title"), "single");
    // Only a pair of quotes is removed; a lone opening quote stays part of the value.
    EXPECT_EQ(get("desktop", "Half"), "\"open");
}

TEST_F(Profiles, ValuesAreCutToTheBuffer) {
    // The size includes the terminator: 8 leaves room for the 7 characters of "C:\VANT", and 1
    // leaves room for the terminator alone.
    EXPECT_EQ(get("windows", "load", "", 8), "C:\\VANT");
    EXPECT_EQ(get("windows", "load", "", 1), "");
    char untouched[4] = "abc";
    // With size 0 not even a terminator may be written, so the buffer keeps its old text.
    EXPECT_EQ(GetProfileString("windows", "load", "", untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST_F(Profiles, IntegersAreTheLeadingDigitsAsAnUnsignedNumber) {
    struct Case {
        const char* key;
        int fallback;
        UINT expected;
    } cases[] = {
        {"GridGranularity", 7, 12}, {"Negative", 7, 0}, {"Big", 7, UINT(70000 % 65536)},
        {"Pattern", 7, 0},          {"Missing", 7, 7},  {"Missing", -1, 65535},
    };
    // Reading stops at the first character that is not a digit: "12abc" gives 12, while "-5" and
    // "(None)" have no leading digits and give 0, not the fallback. Results wrap to 16 bits, so
    // 70000 becomes 4464 and a fallback of -1 becomes 65535.
    for (const Case& k : cases)
        EXPECT_EQ(GetProfileInt("Desktop", k.key, k.fallback), k.expected) << k.key;
}

TEST_F(Profiles, NullKeyListsTheKeysAndCutsTheListAsWindowsDoes) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    int n = GetProfileString("windows", nullptr, "", buffer, sizeof buffer);
    // Each name counts with its own terminator, 4+1+4+1 = 10; the extra null that ends the list is
    // not counted. The comparison below takes 11 bytes to include it.
    EXPECT_EQ(n, 10);
    EXPECT_EQ(std::string(buffer, 11), std::string("load\0Beep\0\0", 11));

    std::memset(buffer, '#', sizeof buffer);
    n = GetProfileString("windows", nullptr, "", buffer, 8);
    // Of 8 bytes the last two are kept for the closing nulls, so "load", its null and the "B" of
    // "Beep" make up the 6 that are counted.
    EXPECT_EQ(n, 6) << "a cut list answers the size less two";
    EXPECT_EQ(std::string(buffer, 8), std::string("load\0B\0\0", 8));
    EXPECT_EQ(buffer[8], '#');

    std::memset(buffer, '#', sizeof buffer);
    // Listing a section that does not exist falls back to the default string.
    n = GetProfileString("nosection", nullptr, "dflt", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, size_t(n)), "dflt");
}

TEST_F(Profiles, WritesKeepCommentsUnknownLinesAndLayout) {
    // Replacing a value rewrites the whole line with the caller's spelling of the key, so "load"
    // becomes "LOAD". A new key goes after the section's last filled line, before the blank one,
    // and a new section is added at the end after a blank line.
    ASSERT_TRUE(WriteProfileString("windows", "LOAD", "notepad.exe"));
    ASSERT_TRUE(WriteProfileString("windows", "run", "clock.exe"));
    ASSERT_TRUE(WriteProfileString("Extensions", "txt", "notepad.exe ^.txt"));
    EXPECT_EQ(win_ini(),
              "; Windows settings\r\n"
              "[windows]\r\n"
              "LOAD=notepad.exe\r\n"
              "Beep = yes \r\n"
              "run=clock.exe\r\n"
              "\r\n"
              "[Desktop]\r\n"
              "Pattern=\"(None)\"\r\n"
              "Title='single'\r\n"
              "Half=\"open\r\n"
              "GridGranularity=12abc\r\n"
              "Negative=-5\r\n"
              "Big=70000\r\n"
              "\r\n"
              "[Extensions]\r\n"
              "txt=notepad.exe ^.txt\r\n");
    EXPECT_EQ(get("extensions", "TXT"), "notepad.exe ^.txt");
}

TEST_F(Profiles, NullValueDeletesTheKeyAndNullKeyTheSection) {
    ASSERT_TRUE(WriteProfileString("windows", "beep", nullptr));
    EXPECT_EQ(get("windows", "beep"), "dflt");
    EXPECT_EQ(get("windows", "load"), "C:\\VANTSHEL\\VANTSHEL.EXE");
    ASSERT_TRUE(WriteProfileString("DESKTOP", nullptr, nullptr));
    EXPECT_EQ(get("desktop", "Pattern"), "dflt");
    // Removing [Desktop] takes its header and all its keys, but the blank line before it belongs
    // to [windows] and stays.
    EXPECT_EQ(win_ini(),
              "; Windows settings\r\n[windows]\r\nload=C:\\VANTSHEL\\VANTSHEL.EXE\r\n\r\n");
    EXPECT_TRUE(WriteProfileString("gone", nullptr, nullptr)) << "nothing to delete is fine";
    EXPECT_FALSE(WriteProfileString(nullptr, "a", "b"));
}

TEST_F(Profiles, PrivateProfilesWithoutAPathAreInTheWindowsDirectory) {
    ASSERT_TRUE(
        WritePrivateProfileString("Groups", "Group1", "C:\\WINDOWS\\MAIN.GRP", "progman.ini"));
    EXPECT_EQ(DosTest::get(c("WINDOWS/PROGMAN.INI")),
              "[Groups]\r\nGroup1=C:\\WINDOWS\\MAIN.GRP\r\n");
    char buffer[64];
    // The count leaves out the terminator: the path is 19 characters long.
    EXPECT_EQ(GetPrivateProfileString("groups", "group1", "", buffer, sizeof buffer,
                                      "C:\\WINDOWS\\PROGMAN.INI"),
              19);
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\MAIN.GRP");
    // A name with a directory part is resolved from the current directory, so "..\WORK\APP.INI"
    // needs this change of directory to reach C:\WORK. A bare name is looked up in the Windows
    // directory.
    ASSERT_EQ(_chdir("C:\\WINDOWS"), 0);
    put(c("WORK/APP.INI"), "[app]\r\nsize=40\r\n");
    EXPECT_EQ(GetPrivateProfileInt("app", "size", 0, "C:\\WORK\\APP.INI"), 40u);
    EXPECT_EQ(GetPrivateProfileInt("app", "size", 3, "..\\WORK\\APP.INI"), 40u);
    EXPECT_EQ(GetPrivateProfileInt("app", "size", 3, "APP.INI"), 3u) << "not in the Windows dir";
    EXPECT_EQ(GetPrivateProfileString("app", "size", "", buffer, sizeof buffer, nullptr), 0);
}

TEST_F(Profiles, WriteKeepsTheFilesAttributesAndNewFilesGetTheArchiveBit) {
    ASSERT_EQ(_dos_setfileattr("C:\\WINDOWS\\WIN.INI", _A_HIDDEN), 0u);
    ASSERT_TRUE(WriteProfileString("windows", "load", "x"));
    ASSERT_TRUE(WritePrivateProfileString("a", "b", "c", "NEW.INI"));
    unsigned attributes = 0;
    ASSERT_EQ(_dos_getfileattr("C:\\WINDOWS\\WIN.INI", &attributes), 0u);
    // The old attributes come back exactly: the archive bit is not added to a file that already
    // existed.
    EXPECT_EQ(attributes, unsigned(_A_HIDDEN));
    ASSERT_EQ(_dos_getfileattr("C:\\WINDOWS\\NEW.INI", &attributes), 0u);
    EXPECT_EQ(attributes, unsigned(_A_ARCH));
}

TEST_F(Profiles, WritesThatTheDriveRefusesFailAndLeaveTheFile) {
    std::string before = win_ini();
    session::set_drive_state('C', session::DriveState::ReadOnly);
    EXPECT_FALSE(WriteProfileString("windows", "load", "x"));
    session::set_drive_state('C', session::DriveState::Full);
    // On a full drive the outcome depends on size: a value longer than the old one fails, while
    // "short" makes the file smaller and is accepted.
    EXPECT_FALSE(WriteProfileString("windows", "load", "a much longer value than before"));
    EXPECT_TRUE(WriteProfileString("windows", "load", "short")) << "a smaller file still fits";
    // The drive is set back to normal so that the next two failures come from the missing
    // directory and the missing drive alone.
    session::set_drive_state('C', session::DriveState::Normal);
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", "C:\\NODIR\\X.INI"));
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", "Q:\\X.INI"));
    for (const auto& e : fs::directory_iterator(c("WINDOWS")))
        EXPECT_EQ(e.path().filename(), "WIN.INI") << "no temporary file is left behind";
}

// The sink is a plain function with no context argument, so what it receives has to be kept in a
// global.
std::vector<session::ProfileProblem> g_sunk;
void sink(const session::ProfileProblem& p) {
    g_sunk.push_back(p);
}

// Three lines are damaged: a key before any section, a line without '=', and a header without ']'.
// The unclosed header starts no section, so "after" is still found in [ok]. Two reads of the file
// must give three reports, not six.
TEST_F(Profiles, DamagedLinesAreReportedOnceWithFileAndLineAndTheRestIsUsed) {
    put(c("WINDOWS/BAD.INI"),
        "orphan=1\n"
        "[ok]\n"
        "good=1\n"
        "this line is damaged\n"
        "[unclosed\n"
        "after=2\n");
    // The global keeps its contents between tests, so it is emptied before the sink is set.
    g_sunk.clear();
    session::set_profile_problem_sink(&sink);
    EXPECT_EQ(GetPrivateProfileInt("ok", "good", 0, "BAD.INI"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("ok", "after", 0, "BAD.INI"), 2u);
    // Without this the sink would go on collecting reports from later tests.
    session::set_profile_problem_sink(nullptr);

    std::vector<session::ProfileProblem> problems = session::profile_problems();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(g_sunk.size(), 3u);
    EXPECT_EQ(problems[0].file, "C:\\WINDOWS\\BAD.INI");
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[1].line, 4);
    EXPECT_EQ(problems[1].text, "this line is damaged");
    EXPECT_EQ(problems[2].line, 5);

    ASSERT_TRUE(WritePrivateProfileString("ok", "new", "3", "BAD.INI"));
    // Damaged lines are written back in place, and the bare line feeds of the input become CR LF
    // throughout.
    EXPECT_EQ(DosTest::get(c("WINDOWS/BAD.INI")),
              "orphan=1\r\n[ok]\r\ngood=1\r\nthis line is damaged\r\n[unclosed\r\nafter=2\r\n"
              "new=3\r\n");
}

// Sections "a" and "A" count as the same name but stay separate entries. Lookup and set use the
// first match, so k=2 and the k in [A] are untouched; once the first section is removed, the same
// lookup reaches [A] and gives 3.
TEST(IniDocument, EditsFindTheFirstSectionAndKeyOfAName) {
    session::IniDocument doc = session::IniDocument::parse("[a]\nk=1\nk=2\n[A]\nk=3\n");
    EXPECT_EQ(doc.value("A", "K"), "1");
    doc.set("a", "K", "9");
    EXPECT_EQ(doc.text(), "[a]\r\nK=9\r\nk=2\r\n[A]\r\nk=3\r\n");
    EXPECT_EQ(doc.sections(), (std::vector<std::string>{"a", "A"}));
    doc.remove_section("a");
    EXPECT_EQ(doc.value("a", "k"), "3");
}

}  // namespace
