// The DOS path boundary: nothing a program names leaves the drive's host directory, only valid
// 8.3 host entries are seen, names are matched without case and created in upper case.
#include <string>
#include <vector>

#include "dos/dos_path.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// Each test lays out files in the host directory behind drive C with put(c(...)), goes through the
// DOS calls, and compares their answers with what the host holds. read_dos folds open, read and
// close into one string, so a single comparison covers both contents and failures. Error 2 stands
// for a last name that is not found, 3 for a directory on the way that is not, and 15 for a drive
// that does not exist. Files outside the drive hold other text than those inside, so an escape
// would show in the answer.
class DosPaths : public DosTest {
  protected:
    // Opens a DOS path for reading and answers its contents, or "<error N>".
    std::string read_dos(const char* path) {
        HFILE f = _lopen(path, OF_READ);
        if (f == HFILE_ERROR) return "<error " + std::to_string(_doserrno) + ">";
        // At most 63 bytes are read, so longer contents come back cut; the test files stay well
        // below that.
        char buffer[64] = {};
        UINT n = _lread(f, buffer, sizeof buffer - 1);
        _lclose(f);
        // A failed read gives an empty string, just as an empty file does; only a failed open is
        // reported as an error.
        return std::string(buffer, n == UINT(HFILE_ERROR) ? 0 : n);
    }
};

TEST_F(DosPaths, DotDotAboveTheRootStaysAtTheRoot) {
    put(c("SECRET.TXT"), "inside");
    put(c("WINDOWS/WIN.INI"), "ini");
    // The relative rows start here: in "..\..\..\SECRET.TXT" the first ".." reaches the root and
    // the other two stay there. In "C:..\..\outside\SECRET.TXT" the walk then looks for a
    // directory "outside" below the root, finds none and ends in error 3.
    ASSERT_EQ(_chdir("C:\\WINDOWS"), 0);
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\..\\SECRET.TXT", "inside"},           {"C:\\..\\..\\..\\SECRET.TXT", "inside"},
        {"..\\..\\..\\SECRET.TXT", "inside"},       {"C:..\\..\\outside\\SECRET.TXT", "<error 3>"},
        {"\\..\\outside\\SECRET.TXT", "<error 3>"}, {"C:\\WINDOWS\\..\\WINDOWS\\.\\WIN.INI", "ini"},
        {"C:/windows/../secret.txt", "inside"},
    };
    for (const Case& k : cases) EXPECT_EQ(read_dos(k.path), k.expected) << k.path;
}

TEST_F(DosPaths, SymbolicLinksAreInvisible) {
    ASSERT_EQ(symlink((outside() / "SECRET.TXT").c_str(), c("LINK.TXT").c_str()), 0);
    ASSERT_EQ(symlink(outside().c_str(), c("LINKDIR").c_str()), 0);
    put(c("REAL.TXT"), "real");
    // This link's target lies on the drive itself, so links are hidden for being links, not for
    // where they lead.
    ASSERT_EQ(symlink(c("REAL.TXT").c_str(), c("INSIDE.TXT").c_str()), 0);

    EXPECT_EQ(read_dos("C:\\LINK.TXT"), "<error 2>");
    EXPECT_EQ(read_dos("C:\\INSIDE.TXT"), "<error 2>");
    EXPECT_EQ(read_dos("C:\\LINKDIR\\SECRET.TXT"), "<error 3>");
    EXPECT_EQ(_chdir("C:\\LINKDIR"), -1);
    EXPECT_EQ(_lcreat("C:\\LINK.TXT", 0), HFILE_ERROR) << "creating over a link must not follow it";
    // A create that followed the link could have emptied the target even while reporting failure,
    // so the contents are checked too.
    EXPECT_EQ(get(outside() / "SECRET.TXT"), "secret");

    std::vector<std::string> seen;
    find_t f;
    for (unsigned e = _dos_findfirst("C:\\*.*", _A_SUBDIR | _A_HIDDEN | _A_SYSTEM, &f); e == 0;
         e = _dos_findnext(&f))
        seen.push_back(f.name);
    EXPECT_EQ(seen, std::vector<std::string>{"REAL.TXT"});
}

TEST_F(DosPaths, HostAbsoluteAndNetworkPathsStayOnTheDrive) {
    std::string host_secret = (outside() / "SECRET.TXT").string();
    // Slashes separate like backslashes, so a host path is looked up from the drive's root, where
    // its first directory is missing.
    EXPECT_EQ(read_dos(host_secret.c_str()), "<error 3>");
    EXPECT_EQ(read_dos("/etc/passwd"), "<error 3>");
    EXPECT_EQ(read_dos("\\\\SERVER\\SHARE\\SECRET.TXT"), "<error 3>");
    EXPECT_EQ(read_dos("Q:\\SECRET.TXT"), "<error 15>");
    EXPECT_EQ(read_dos("1:\\SECRET.TXT"), "<error 15>");
}

TEST_F(DosPaths, OverLongPathsAreRejected) {
    // Seven levels of nine characters make 63 after the drive letter, which still fits; the eighth
    // would make 72.
    std::string deep = "C:";
    for (int i = 0; i < 7; ++i) {
        deep += "\\DIRNAME" + std::to_string(i);
        ASSERT_EQ(_mkdir(deep.c_str()), 0) << deep;
    }
    std::string too_deep = deep + "\\DIRNAME7";  // 8 x 9 characters: past 64
    EXPECT_EQ(_mkdir(too_deep.c_str()), -1);
    EXPECT_EQ(_doserrno, ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(
        fs::exists(c("DIRNAME0/DIRNAME1/DIRNAME2/DIRNAME3/DIRNAME4/DIRNAME5/DIRNAME6/DIRNAME7")));

    std::string long_input =
        "C:\\" + std::string(60, '.') + "\\" + std::string(70, '.') + "\\A.TXT";
    EXPECT_EQ(_lcreat(long_input.c_str(), 0), HFILE_ERROR);
}

TEST_F(DosPaths, InvalidNamesAreRejectedAndLongPartsTruncated) {
    for (const char* bad : {"C:\\A<B.TXT", "C:\\A.B.C", "C:\\...", "C:\\A B.TXT", "C:\\.TXT",
                            "C:\\A|B", "C:\\A*B.TXT"}) {
        EXPECT_EQ(_lcreat(bad, 0), HFILE_ERROR) << bad;
    }
    // A refused name must leave nothing behind, not even a file under a shortened name.
    EXPECT_TRUE(fs::is_empty(c()));

    HFILE f = _lcreat("C:\\longfilename.text", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_TRUE(fs::exists(c("LONGFILE.TEX")));
}

TEST_F(DosPaths, LookupsIgnoreCaseAndNamesArePresentedInUpperCase) {
    put(c("readme.txt"), "lower");
    put(c("Docs/Letter.Wri"), "mixed");
    EXPECT_EQ(read_dos("C:\\README.TXT"), "lower");
    EXPECT_EQ(read_dos("c:\\ReadMe.tXt"), "lower");
    EXPECT_EQ(read_dos("C:\\DOCS\\LETTER.WRI"), "mixed");

    OFSTRUCT ofs{};
    // OF_EXIST closes the file again after opening it, so there is no handle to release here.
    ASSERT_NE(OpenFile("c:\\docs\\letter.wri", &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_STREQ(ofs.szPathName, "C:\\DOCS\\LETTER.WRI");
    find_t f;
    ASSERT_EQ(_dos_findfirst("C:\\*.TXT", 0, &f), 0u);
    EXPECT_STREQ(f.name, "README.TXT");
}

TEST_F(DosPaths, HostNamesThatAreNotEightDotThreeAreInvisible) {
    // In order: spaces, nothing before the dot, eleven letters before it, two dots, a four-letter
    // extension, a euro sign that code page 437 lacks, and a byte that is not valid UTF-8. Only
    // the last name fits.
    for (const char* name : {"Long File Name.txt", ".profile", "toolongname.txt", "a.b.c",
                             "name.text", "\xe2\x82\xac.txt", "bad\xff.txt", "SHOWN.TXT"})
        put(c(name), "x");
    std::vector<std::string> seen;
    find_t f;
    for (unsigned e = _dos_findfirst("C:\\*.*", 0, &f); e == 0; e = _dos_findnext(&f))
        seen.push_back(f.name);
    EXPECT_EQ(seen, std::vector<std::string>{"SHOWN.TXT"});
    // The DOS side cuts long names to eight letters, but that must not make the host's
    // "toolongname.txt" reachable by its cut form.
    EXPECT_EQ(read_dos("C:\\TOOLONGN.TXT"), "<error 2>");
}

TEST_F(DosPaths, NamesAreCodePage437OnTheDosSideAndUtf8OnTheHost) {
    put(c("caf\xc3\xa9.txt"), "accent");  // "café.txt"
    find_t f;
    ASSERT_EQ(_dos_findfirst("C:\\*.*", 0, &f), 0u);
    EXPECT_STREQ(f.name, "CAF\x90.TXT") << "upper case in code page 437";
    // The same letter has two codes: _lopen takes it as ANSI 0xE9, while the find call below takes
    // it as OEM 0x82. Mixing up the two tables would look for another name.
    EXPECT_EQ(read_dos("C:\\caf\xE9.txt"), "accent") << "ANSI lower-case é finds it";
    EXPECT_EQ(_dos_findfirst("C:\\caf\x82.*", 0, &f), 0u) << "so does OEM lower-case é";

    HFILE h = _lcreat("C:\\\xC4pfel.txt", 0);  // ANSI "Äpfel.txt"
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    EXPECT_TRUE(fs::exists(c("\xc3\x84PFEL.TXT")));
    ASSERT_EQ(_mkdir("C:\\\x84RGER"), 0);  // OEM "äRGER"
    EXPECT_TRUE(fs::is_directory(c("\xc3\x84RGER")));
}

TEST_F(DosPaths, TwoHostSpellingsOfOneNameShowOnce) {
    // Both files exist only where the host's file system tells case apart; elsewhere the second
    // put would overwrite the first.
    put(c("README.TXT"), "upper");
    put(c("readme.txt"), "lower");
    int count = 0;
    find_t f;
    for (unsigned e = _dos_findfirst("C:\\*.*", 0, &f); e == 0; e = _dos_findnext(&f)) ++count;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(read_dos("C:\\README.TXT"), "upper");
}

TEST_F(DosPaths, NewFilesAndDirectoriesAreCreatedInUpperCase) {
    ASSERT_EQ(_mkdir("c:\\newdir"), 0);
    HFILE f = _lcreat("c:\\newdir\\notes.txt", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_TRUE(fs::is_regular_file(c("NEWDIR/NOTES.TXT")));
}

TEST_F(DosPaths, ResolvedPathKeepsTheHostSpellingOfExistingEntries) {
    put(c("Windows/win.ini"), "");
    session::Resolved r = session::resolve_dos_path("C:\\WINDOWS\\WIN.INI");
    // The lines below dereference the path, so the test has to stop here when there is none.
    ASSERT_TRUE(r.path);
    EXPECT_EQ(r.path->full(), "C:\\WINDOWS\\WIN.INI");
    // The host path must keep "Windows/win.ini", since a host that tells case apart would not find
    // the upper-case form.
    EXPECT_EQ(r.path->host(), c("Windows/win.ini").string());
}

}  // namespace
