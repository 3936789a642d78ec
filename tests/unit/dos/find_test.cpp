// Find first/next: attribute masks, the DOS template match, "." and "..", entry fields, volume
// labels and the error codes callers stop on.
#include <fcntl.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/dos_time.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// Searches a prepared directory of five-byte files, one hidden and one system, with a subdirectory
// beside them. names() follows a search from first to last entry through one find_t and stores the
// code that ended it in last_error, so a test can check both the list and the reason it stopped.
// Other tests call find first and next directly to look at single entries and errors.
class Find : public DosTest {
  protected:
    void SetUp() override {
        DosTest::SetUp();
        for (const char* name : {"A.TXT", "B.DOC", "NOEXT", "H.TXT", "S.SYS", "AB.TXT"})
            put(c(std::string("DIR/") + name), "12345");
        fs::create_directories(c("DIR/SUB"));
        ASSERT_EQ(_dos_setfileattr("C:\\DIR\\H.TXT", _A_HIDDEN), 0u);
        ASSERT_EQ(_dos_setfileattr("C:\\DIR\\S.SYS", _A_SYSTEM), 0u);
    }
    std::vector<std::string> names(const char* pattern, unsigned mask) {
        std::vector<std::string> out;
        find_t f;
        unsigned e = _dos_findfirst(pattern, mask, &f);
        for (; e == 0; e = _dos_findnext(&f)) out.push_back(f.name);
        // The loop stops at any nonzero code, so keeping it separates a normal end from a failed
        // search.
        last_error = e;
        return out;
    }
    unsigned last_error = 0;
};

using Names = std::vector<std::string>;

// Entries are expected in name order although SetUp creates them in another. The mask adds hidden,
// system or directory entries to the ordinary files. A template without an extension matches only
// names without one, so "*" finds just NOEXT. A "?" may stand for a blank at the end of a field,
// so "A?.TXT" also matches A.TXT. The root has no "." or ".." entries.
TEST_F(Find, MasksAndTemplatesSelectEntries) {
    struct Case {
        const char* pattern;
        unsigned mask;
        Names expected;
    } cases[] = {
        {"C:\\DIR\\*.*", _A_NORMAL, {"A.TXT", "AB.TXT", "B.DOC", "NOEXT"}},
        {"C:\\DIR\\*.*", _A_SUBDIR, {".", "..", "A.TXT", "AB.TXT", "B.DOC", "NOEXT", "SUB"}},
        {"C:\\DIR\\*.*",
         _A_HIDDEN | _A_SYSTEM,
         {"A.TXT", "AB.TXT", "B.DOC", "H.TXT", "NOEXT", "S.SYS"}},
        {"C:\\DIR\\*", _A_NORMAL, {"NOEXT"}},
        {"C:\\DIR\\*.TXT", _A_HIDDEN, {"A.TXT", "AB.TXT", "H.TXT"}},
        {"C:\\DIR\\?.TXT", _A_NORMAL, {"A.TXT"}},
        {"C:\\DIR\\A?.TXT", _A_NORMAL, {"A.TXT", "AB.TXT"}},
        {"C:\\DIR\\a*.t*", _A_NORMAL, {"A.TXT", "AB.TXT"}},
        {"C:\\DIR\\B.DOC", _A_NORMAL, {"B.DOC"}},
        {"C:\\DIR\\*.", _A_SUBDIR, {".", "..", "NOEXT", "SUB"}},
        {"C:\\*.*", _A_SUBDIR, {"DIR"}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(names(k.pattern, k.mask), k.expected) << k.pattern << " mask " << k.mask;
        EXPECT_EQ(last_error, unsigned(ERROR_NO_MORE_FILES)) << k.pattern;
    }
}

// A directory that is missing, or is really a file, gives ERROR_PATH_NOT_FOUND. A name missing
// from an existing directory gives ERROR_NO_MORE_FILES, the same code as the end of a search.
TEST_F(Find, ErrorsNameTheFailure) {
    struct Case {
        const char* pattern;
        unsigned error;
    } cases[] = {
        {"C:\\NOWHERE\\*.*", ERROR_PATH_NOT_FOUND},    {"C:\\DIR\\*.XYZ", ERROR_NO_MORE_FILES},
        {"C:\\DIR\\MISSING.TXT", ERROR_NO_MORE_FILES}, {"Q:\\*.*", ERROR_INVALID_DRIVE},
        {"C:\\DIR\\A.TXT\\*.*", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& k : cases) {
        find_t f;
        EXPECT_EQ(_dos_findfirst(k.pattern, _A_SUBDIR, &f), k.error) << k.pattern;
        EXPECT_EQ(_doserrno, int(k.error));
    }
}

TEST_F(Find, NextAfterTheEndKeepsAnsweringNoMoreFiles) {
    find_t f;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\B.DOC", 0, &f), 0u);
    EXPECT_EQ(_dos_findnext(&f), unsigned(ERROR_NO_MORE_FILES));
    EXPECT_EQ(_dos_findnext(&f), unsigned(ERROR_NO_MORE_FILES));
    find_t garbage;
    // Fills the structure with bytes that no find first call produced; find next must still answer
    // with the normal end code.
    std::memset(&garbage, 0x5A, sizeof garbage);
    EXPECT_EQ(_dos_findnext(&garbage), unsigned(ERROR_NO_MORE_FILES));
}

TEST_F(Find, TwoSearchesRunSideBySide) {
    find_t outer, inner;
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.TXT", 0, &outer), 0u);
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\*.DOC", 0, &inner), 0u);
    EXPECT_STREQ(inner.name, "B.DOC");
    // The outer search began at A.TXT and goes on to AB.TXT, undisturbed by the search started in
    // between.
    ASSERT_EQ(_dos_findnext(&outer), 0u);
    EXPECT_STREQ(outer.name, "AB.TXT");
}

TEST_F(Find, EntryCarriesSizeTimeAndAttributes) {
    ASSERT_EQ(_dos_setfileattr("C:\\DIR\\A.TXT", _A_RDONLY | _A_ARCH), 0u);
    // The packed values stand for 6 April 1993, 14:30:10, since 5 counts two-second steps. The
    // fixture's zero offset lets them come back unchanged.
    std::time_t when = session::host_time_of(WORD(((1993 - 1980) << 9) | (4 << 5) | 6),
                                             WORD((14 << 11) | (30 << 5) | 5));
    struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, c("DIR/A.TXT").c_str(), times, 0), 0);

    find_t f;
    // Mask 0 still finds this file: read-only and archive bits do not hide an entry.
    ASSERT_EQ(_dos_findfirst("C:\\DIR\\A.TXT", 0, &f), 0u);
    EXPECT_EQ(f.size, 5u);
    EXPECT_EQ(unsigned(BYTE(f.attrib)), unsigned(_A_RDONLY | _A_ARCH));
    EXPECT_EQ(f.wr_date, ((1993 - 1980) << 9) | (4 << 5) | 6);
    EXPECT_EQ(f.wr_time, (14 << 11) | (30 << 5) | 5);

    ASSERT_EQ(_dos_findfirst("C:\\DIR\\SUB", _A_SUBDIR, &f), 0u);
    EXPECT_EQ(unsigned(BYTE(f.attrib)), unsigned(_A_SUBDIR));
    EXPECT_EQ(f.size, 0u);
}

// A RAM drive mounted without a label still answers with one, dotted after the eighth character
// like a file name. A given label comes back in upper case, and a fixed drive without one finds
// nothing. E: shares C:'s folder, so its last search lists DIR but not the label.
TEST_F(Find, VolumeLabelIsFoundOnlyWithTheLabelBit) {
    fs::create_directories(root_ / "r");
    ASSERT_TRUE(session::mount_drive('D', (root_ / "r").string(), session::DriveType::Ram));
    ASSERT_TRUE(session::mount_drive('E', c().string(), session::DriveType::Fixed, "system"));
    EXPECT_EQ(names("D:\\*.*", _A_VOLID), Names{"MS-RAMDR.IVE"});
    EXPECT_EQ(names("E:\\*.*", _A_VOLID), Names{"SYSTEM"});
    EXPECT_EQ(names("C:\\*.*", _A_VOLID), Names{});
    EXPECT_EQ(last_error, unsigned(ERROR_NO_MORE_FILES));
    EXPECT_EQ(names("E:\\*.*", _A_SUBDIR), Names{"DIR"});
}

TEST_F(Find, FailingDriveAnswersNotReady) {
    session::set_drive_state('C', session::DriveState::Failing);
    find_t f;
    // The directory exists, so the code must come from the drive's state rather than from a path
    // lookup.
    EXPECT_EQ(_dos_findfirst("C:\\DIR\\*.*", 0, &f), unsigned(ERROR_NOT_READY));
}

}  // namespace
