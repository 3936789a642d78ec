// The command-line routines: placeholders, the program name, documents, VANTSHEL itself and
// start directories.
#include <string>

#include "launch_fixture.h"

namespace launchtest {
namespace {

// Checks the text routines that prepare a command line before anything is started, then the start
// directory and the drive table. Most tests walk a table of inputs and expected results, copying
// each input into a local buffer first because the routines rewrite their argument in place. The
// last two tests use the launch fixture, since their results depend on the session's drives and
// directories.
struct SubstituteCase {
    const char* line;
    const char* document;
    const char* expected;
    int result;
};

TEST(SubstitutePlaceholders, FillsCaretsAfterTheProgramWord) {
    // A caret stands for the document, and an ending after it replaces the document's own: "^.txt"
    // with c:\docs\memo.wri gives c:\docs\memo.txt. A bare "^." drops the ending. Doubled carets
    // are read from the left as one literal caret, so "^^^" is a literal caret followed by the
    // document.
    const SubstituteCase cases[] = {
        {"notepad.exe ^.txt", "c:\\docs\\memo.wri", "notepad.exe c:\\docs\\memo.txt", SP_DONE},
        {"notepad.exe ^.txt", "memo.wri", "notepad.exe memo.txt", SP_DONE},
        {"prog.exe ^^ ^", "a.txt", "prog.exe ^ a.txt", SP_DONE},
        {"prog.exe ^^^", "a.txt", "prog.exe ^a.txt", SP_DONE},
        {"prog.exe ^.", "c:\\x\\a.txt", "prog.exe c:\\x\\a", SP_DONE},
        {"prog.exe ^. /p", "a.txt", "prog.exe a /p", SP_DONE},
        {"prog.exe ^ /x ^", "b.doc", "prog.exe b.doc /x b.doc", SP_DONE},
        {"prog.exe ^.", "noext", "prog.exe noext", SP_DONE},
        // No document: a single caret vanishes and still counts, a doubled one stays literal.
        {"prog.exe ^", "", "prog.exe ", SP_DONE},
        {"prog.exe ^^", "", "prog.exe ^", SP_NONE},
        // The program word is never searched; a line without blank has no placeholders.
        {"prog^.exe", "a.txt", "prog^.exe", SP_NONE},
        {"prog^.exe /a", "a.txt", "prog^.exe /a", SP_NONE},
        {"prog.exe /a", "a.txt", "prog.exe /a", SP_NONE},
    };
    for (const SubstituteCase& c : cases) {
        char line[CMDLINE_LEN];
        lstrcpy(line, c.line);
        EXPECT_EQ(SubstitutePlaceholders(line, c.document), c.result) << c.line;
        EXPECT_STREQ(line, c.expected) << c.line;
    }
}

TEST(SubstitutePlaceholders, OverflowKeepsWhatFitsAndStops) {
    // The program and a blank take 111 characters and the document has 24, which makes 135 against
    // a limit of 127. The first caret overflows already, and the check on 112 characters shows
    // that the document's beginning was still written.
    std::string program(110, 'p');
    char line[CMDLINE_LEN];
    lstrcpy(line, (program + " ^ ^").c_str());
    EXPECT_EQ(SubstitutePlaceholders(line, "c:\\docs\\twenty_chars.txt"), SP_TOOLONG);
    EXPECT_EQ(lstrlen(line), 127);
    EXPECT_EQ(std::string(line).substr(0, 112), program + " c");
}

TEST(CommandLine, ProgramNameDocumentAndSelf) {
    EXPECT_STREQ(ProgramNameOf("c:\\windows\\notepad.exe a.txt"), "NOTEPAD.EXE");
    // The name is cut to 12 characters, the length of a full 8.3 file name, and put in upper case.
    EXPECT_STREQ(ProgramNameOf("averyveryverylongname.exe"), "AVERYVERYVER");
    EXPECT_STREQ(ProgramNameOf("calc"), "CALC");

    // A command that names a document is cut right after it, so "/p" is lost. Programs, batch
    // files and names without an ending are no documents and leave the line as it was.
    struct DocCase {
        const char* line;
        BOOL document;
        const char* after;
    } docs[] = {
        {"c:\\docs\\report.wri /p", TRUE, "c:\\docs\\report.wri"},
        {"notepad.exe a.txt", FALSE, "notepad.exe a.txt"},
        {"SETUP.BAT x.txt", FALSE, "SETUP.BAT x.txt"},
        {"calc x.txt", FALSE, "calc x.txt"},
    };
    for (const DocCase& c : docs) {
        char line[CMDLINE_LEN];
        lstrcpy(line, c.line);
        EXPECT_EQ(IsDocumentCommand(line), c.document) << c.line;
        EXPECT_STREQ(line, c.after) << c.line;
    }

    // Only the first word counts, in either case and with or without path and ending. The whole
    // name must match, so vantshel2 is another program.
    EXPECT_TRUE(IsSelfCommand("C:\\VANTSHEL\\VANTSHEL.EXE ^.txt"));
    EXPECT_TRUE(IsSelfCommand("vantshel ^.txt"));
    EXPECT_FALSE(IsSelfCommand("vantshel2.exe ^.txt"));
    EXPECT_FALSE(IsSelfCommand("notepad.exe vantshel.exe"));
}

class StartDirectories : public LaunchTest {};

TEST_F(StartDirectories, QualifiedAgainstTheProgramOrTheWindowsDirectory) {
    // An empty directory becomes the program's own, or the Windows directory when the command has
    // no path. A relative one is appended to the program's directory, "\docs" takes only its
    // drive, and "c:" becomes the root. A name with a wildcard is dropped as if none were given.
    struct Case {
        const char* dir;
        const char* line;
        const char* expected;
    } cases[] = {
        {"", "c:\\apps\\edit.exe x", "c:\\apps"},
        {"", "edit.exe", "c:\\windows"},
        {"docs", "c:\\apps\\edit.exe", "c:\\apps\\docs"},
        {"\\docs", "c:\\apps\\edit.exe", "c:\\docs"},
        {"c:", "edit.exe", "c:\\"},
        {"c:\\docs", "c:\\apps\\edit.exe", "c:\\docs"},
        {"a?b", "c:\\apps\\edit.exe", "c:\\apps"},
    };
    for (const Case& c : cases) {
        char dir[PATH_LEN];
        lstrcpy(dir, c.dir);
        QualifyStartDirectory(dir, c.line);
        EXPECT_STREQ(dir, c.expected) << c.dir << " / " << c.line;
    }
}

TEST_F(StartDirectories, DriveScanFillsTheTableByDriveType) {
    std::filesystem::create_directories(root / "A");
    std::filesystem::create_directories(root / "D");
    std::filesystem::create_directories(root / "E");
    std::filesystem::create_directories(root / "F");
    session::mount_drive('A', (root / "A").string(), session::DriveType::Removable);
    session::mount_drive('D', (root / "D").string(), session::DriveType::Ram);
    session::mount_drive('E', (root / "E").string(), session::DriveType::CdRom);
    session::mount_drive('F', (root / "F").string(), session::DriveType::Remote);
    // The result tells whether the scan changed the table. The fixture has already scanned once,
    // so TRUE here comes from the newly mounted drives.
    EXPECT_TRUE(RefreshDriveTable());
    const BYTE expected[6] = {DRIVETYPE_REMOVABLE, DRIVETYPE_NONE,  DRIVETYPE_FIXED,
                              DRIVETYPE_RAMDRIVE,  DRIVETYPE_CDROM, DRIVETYPE_NETWORK};
    // The table is indexed by drive letter from A = 0. B was not mounted and stays empty, and
    // index 25 below is Z.
    for (int d = 0; d < 6; d++) EXPECT_EQ(DriveTable[d], expected[d]) << (char)('A' + d);
    EXPECT_EQ(DriveTable[25], DRIVETYPE_NONE);
    EXPECT_FALSE(RefreshDriveTable());  // nothing changed
    session::unmount_drive('F');
    // A drive that has gone counts as a change too, and its entry is cleared.
    EXPECT_TRUE(RefreshDriveTable());
    EXPECT_EQ(DriveTable[5], DRIVETYPE_NONE);
}

}  // namespace
}  // namespace launchtest
