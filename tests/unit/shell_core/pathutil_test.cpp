// Path analysis, joining and splitting, comparison and the drive table.
#include "shell/core/pathutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// AnalysePath edits its argument: a trailing backslash goes unless it is the root's. Flags
// gathered before an error are kept, so "c:\ok\bad*" still reports the name "ok" along with
// PA_INVALID.
TEST(AnalysePath, FlagsAndTrailingBackslash) {
    struct Case {
        const char* path;
        BYTE flags;
        const char* after;
    };
    const Case cases[] = {
        {"c:", PA_DRIVE, "c:"},
        {"c:\\", PA_DRIVE | PA_ROOTED, "c:\\"},
        {"c:\\dos", PA_DRIVE | PA_ROOTED | PA_NAME, "c:\\dos"},
        {"dos\\", PA_NAME, "dos"},
        {"c:\\dos\\sub\\", PA_DRIVE | PA_ROOTED | PA_NAME, "c:\\dos\\sub"},
        {"\\", PA_ROOTED, "\\"},
        {"c:dos", PA_DRIVE | PA_NAME, "c:dos"},
        {"a.b.c", PA_INVALID, "a.b.c"},
        {"twelveletter", PA_INVALID, "twelveletter"},
        {"", PA_INVALID, ""},
        {"1:\\dos", PA_INVALID, "1:\\dos"},
        {"c:\\\\dos", PA_DRIVE | PA_ROOTED | PA_INVALID, "c:\\\\dos"},
        {"c:\\ok\\bad*", PA_DRIVE | PA_ROOTED | PA_NAME | PA_INVALID, "c:\\ok\\bad*"},
        {"c:\\readme.txt", PA_DRIVE | PA_ROOTED | PA_NAME, "c:\\readme.txt"},
    };
    for (const Case& c : cases) {
        char buf[100];
        std::strcpy(buf, c.path);
        EXPECT_EQ(AnalysePath(buf), c.flags) << c.path;
        EXPECT_STREQ(buf, c.after) << c.path;
    }
    // 3 + 76 + 1 = 80 characters, which leaves no room for a terminator in an 80-byte path buffer.
    // PA_INVALID without the drive flag shows the length is refused before any part is analysed.
    std::string longPath = "c:\\" + std::string(76, 'a').insert(8, "\\");
    char buf[100];
    std::strcpy(buf, longPath.c_str());
    EXPECT_EQ(AnalysePath(buf), PA_INVALID) << "80 characters do not fit";
}

// One to eight characters, optionally followed by a dot and one to three more. The length is
// passed in, so a name need not be terminated where it ends.
TEST(IsValidName, EightDotThreeRules) {
    struct Case {
        const char* name;
        BOOL valid;
    };
    const Case cases[] = {
        {"a", TRUE},     {"abcdefgh", TRUE},     {"abcdefghi", FALSE},
        {"a.b", TRUE},   {"abcdefgh.abc", TRUE}, {"a.abcd", FALSE},
        {"a.", FALSE},   {".", FALSE},           {"..", FALSE},
        {".abc", FALSE}, {"a.b.c", FALSE},       {"a b", FALSE},
        {"a?", FALSE},   {"a*", FALSE},          {"a|b", FALSE},
        {"[a]", FALSE},  {"a;b", FALSE},         {"a,b", FALSE},
        {"a<b", FALSE},  {"a/b", FALSE},         {"", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidName(c.name, (int)std::strlen(c.name)), c.valid) << c.name;
}

TEST(PathParts, JoinParentFileNameExtension) {
    struct JoinCase {
        const char* dir;
        const char* name;
        const char* expected;
        BOOL ok;
    };
    // A backslash is put between the parts unless the directory is empty or already ends in one.
    const JoinCase joins[] = {
        {"c:\\dos", "x.exe", "c:\\dos\\x.exe", TRUE},
        {"c:\\", "x.exe", "c:\\x.exe", TRUE},
        {"", "x.exe", "x.exe", TRUE},
    };
    for (const JoinCase& c : joins) {
        char buf[80];
        std::strcpy(buf, c.dir);
        EXPECT_EQ(JoinPath(buf, c.name), c.ok) << c.dir;
        EXPECT_STREQ(buf, c.expected);
    }
    char full[80];
    // 77 characters already. The separator and "name" would make 82, so the result is cut to 79
    // plus the terminator and the call reports FALSE.
    std::strcpy(full, ("c:\\" + std::string(74, 'd')).c_str());
    EXPECT_FALSE(JoinPath(full, "name"));
    EXPECT_EQ(std::strlen(full), 79u);

    struct ParentCase {
        const char* path;
        const char* expected;
    };
    // The root's backslash is kept, so "c:\dos" gives "c:\" and the root is its own parent.
    // Repeated calls therefore stop changing the path there.
    const ParentCase parents[] = {
        {"c:\\dos\\x.exe", "c:\\dos"},
        {"c:\\dos", "c:\\"},
        {"c:\\", "c:\\"},
        {"c:x", "c:"},
        {"a\\b", "a"},
        {"\\dos", "\\"},
    };
    for (const ParentCase& c : parents) {
        char buf[80];
        std::strcpy(buf, c.path);
        ParentPath(buf);
        EXPECT_STREQ(buf, c.expected) << c.path;
    }
    EXPECT_STREQ(FileNameOf("c:\\dos\\x.exe"), "x.exe");
    EXPECT_STREQ(FileNameOf("a:name"), "name");
    // The extension starts after the first dot of the file name, and the dot in the directory
    // "d.ir" is ignored.
    EXPECT_STREQ(ExtensionOf("c:\\d.ir\\x.tar.gz"), "tar.gz");
    EXPECT_STREQ(ExtensionOf("c:\\d.ir\\readme"), "");
}

TEST(PathParts, ExecutablesByExtension) {
    for (const char* p : {"a.exe", "B.COM", "c:\\x\\y.Pif", "run.bat"})
        EXPECT_TRUE(IsExecutable(p));
    // "a.exe.txt" is refused because its extension is "exe.txt", and "exe" alone has none.
    for (const char* p : {"a.txt", "exe", "c:\\exe.dir\\readme", "a.exe.txt"})
        EXPECT_FALSE(IsExecutable(p)) << p;
}

TEST(ComparePaths, RelationOfTwoPaths) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The relation is that of the first path to the second: one level below is a child, more is
    // deeper, and a parent seen from above is unrelated. "c:\ab" shares the letters of "c:\a" but
    // not a whole component.
    const Case cases[] = {
        {"c:\\a\\b", "c:\\a", CP_CHILD},     {"c:\\ab", "c:\\a", CP_UNRELATED},
        {"c:\\a\\b\\c", "c:\\a", CP_DEEPER}, {"c:\\a", "c:\\a", CP_EQUAL},
        {"c:\\a", "c:\\", CP_CHILD},         {"c:\\a\\b", "c:\\", CP_DEEPER},
        {"c:\\a", "c:\\a\\b", CP_UNRELATED}, {"d:\\a", "c:\\a", CP_UNRELATED},
    };
    for (const Case& c : cases) EXPECT_EQ(ComparePaths(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(DriveTable, RemovableMeansFloppyOrCdRom) {
    // The table is global, so it is cleared before use and again at the end to keep these drives
    // out of other tests.
    std::memset(DriveTable, 0, sizeof DriveTable);
    // The table counts from 0 but drive numbers count from 1: entry 0 is drive 1, A, and entry 3
    // is drive 4, D.
    DriveTable[0] = DRIVETYPE_REMOVABLE;
    DriveTable[2] = DRIVETYPE_FIXED;
    DriveTable[3] = DRIVETYPE_CDROM;
    DriveTable[4] = DRIVETYPE_NETWORK;
    EXPECT_TRUE(IsRemovableDrive(1));
    EXPECT_FALSE(IsRemovableDrive(3));
    EXPECT_TRUE(IsRemovableDrive(4));
    EXPECT_FALSE(IsRemovableDrive(5));
    // Only 1 to 26 are drives. 0 is also what DriveNumber gives for a non-letter, so it must be
    // refused and not used as an index of -1.
    EXPECT_FALSE(IsRemovableDrive(0));
    EXPECT_FALSE(IsRemovableDrive(27));
    EXPECT_TRUE(IsRemovablePath("a:\\x"));
    EXPECT_TRUE(IsRemovablePath("D:\\"));
    EXPECT_FALSE(IsRemovablePath("c:\\windows"));
    // Without a drive letter there is no table entry to consult.
    EXPECT_FALSE(IsRemovablePath("\\x"));
    EXPECT_EQ(DriveNumber('a'), 1);
    EXPECT_EQ(DriveNumber('Z'), 26);
    EXPECT_EQ(DriveNumber('1'), 0);
    std::memset(DriveTable, 0, sizeof DriveTable);
}

}  // namespace

namespace {

TEST(FileIcon, ProgramsAssociatedDocumentsAndOthers) {
    // Stands in for the lookup of associated extensions. strcmp is case-sensitive, so "notes.txt"
    // passes only because FileIcon hands over the extension in upper case.
    SetAssociationTest([](LPCSTR ext) { return (BOOL)(std::strcmp(ext, "TXT") == 0); });
    struct Case {
        const char* path;
        int icon;
    };
    const Case cases[] = {
        {"c:\\x\\prog.exe", ICON_PROGRAMFILE}, {"run.BAT", ICON_PROGRAMFILE},
        {"notes.txt", ICON_DOCUMENTFILE},      {"NOTES.TXT", ICON_DOCUMENTFILE},
        {"picture.bmp", ICON_OTHERFILE},       {"readme", ICON_OTHERFILE},
    };
    for (const Case& c : cases) EXPECT_EQ(FileIcon(c.path), c.icon) << c.path;
    // Removes the test function, which is global state. With none installed, a document counts as
    // any other file.
    SetAssociationTest(nullptr);
    EXPECT_EQ(FileIcon("notes.txt"), ICON_OTHERFILE);
}

}  // namespace
