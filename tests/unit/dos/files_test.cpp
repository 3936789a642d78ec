// File handles and OpenFile: reading and writing, seeking, truncation, sharing, times, the
// OF_ modes and what OFSTRUCT reports.
#include <fcntl.h>

#include <cstring>
#include <string>

#include "dos/dos_time.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// Exercises file handles and OpenFile through the Win16 calls and compares the results with the
// host files. The first fixture covers reading, seeking, sharing, attributes and times. The second
// prepares a small Windows tree, makes C:\WORK current and keeps an OFSTRUCT as a member, so that
// what one OpenFile call fills in can be checked or handed to a later one.
class Files : public DosTest {};

TEST_F(Files, WriteSeekReadAndTruncate) {
    HFILE f = _lcreat("C:\\DATA.BIN", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_GE(f, 5) << "handles follow the five standard devices";
    EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
    // Origin 2 counts from the end: 11 - 5 = 6, where "world" starts. The read then asks for 16
    // bytes and gets the 5 that remain.
    EXPECT_EQ(_llseek(f, -5, 2), 6);
    char buffer[16] = {};
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(_llseek(f, 5, 0), 5);
    // The file is cut at the current position, 5, which leaves "hello"; the position itself does
    // not move.
    EXPECT_EQ(_lwrite(f, "", 0), 0u) << "a write of nothing truncates";
    EXPECT_EQ(_llseek(f, 0, 1), 5);
    // A position before the start and an origin other than 0, 1 or 2 are both refused.
    EXPECT_EQ(_llseek(f, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(f, 0, 3), HFILE_ERROR);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(get(c("DATA.BIN")), "hello");
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
}

TEST_F(Files, HandlesRefuseWhatTheirAccessDoesNotAllow) {
    put(c("DATA.BIN"), "abc");
    HFILE reader = _lopen("C:\\DATA.BIN", OF_READ);
    HFILE writer = _lopen("C:\\DATA.BIN", OF_WRITE);
    ASSERT_NE(reader, HFILE_ERROR);
    ASSERT_NE(writer, HFILE_ERROR);
    char buffer[4];
    // _lread and _lwrite return an unsigned count, so the error value has to be cast before it can
    // compare equal.
    EXPECT_EQ(_lwrite(reader, "x", 1), UINT(HFILE_ERROR));
    EXPECT_EQ(_lread(writer, buffer, 1), UINT(HFILE_ERROR));
    EXPECT_EQ(_lread(999, buffer, 1), UINT(HFILE_ERROR));
    // 3 is none of the access modes, which run from 0 to 2. The next line shows that a directory
    // cannot be opened as a file.
    EXPECT_EQ(_lopen("C:\\DATA.BIN", 3), HFILE_ERROR);
    EXPECT_EQ(_lopen("C:\\", OF_READ), HFILE_ERROR);
    // A missing file in an existing directory and a missing directory give different codes, so a
    // caller can tell them apart.
    EXPECT_EQ(_lopen("C:\\MISSING.BIN", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_doserrno, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_lopen("C:\\NODIR\\MISSING.BIN", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_doserrno, ERROR_PATH_NOT_FOUND);
}

// The check works both ways: the second open fails if the first handle denies its access, or if it
// would itself deny what the first already has. In the fifth row, for example, the first handle
// writes and the second asks to deny writing.
TEST_F(Files, SharingModesAreEnforcedBetweenHandles) {
    put(c("DATA.BIN"), "abc");
    struct Case {
        int first, second;
        bool second_opens;
    } cases[] = {
        {OF_READ | OF_SHARE_EXCLUSIVE, OF_READ, false},
        {OF_READ, OF_READ | OF_SHARE_EXCLUSIVE, false},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_READ, true},
        {OF_READ | OF_SHARE_DENY_WRITE, OF_WRITE, false},
        {OF_WRITE, OF_READ | OF_SHARE_DENY_WRITE, false},
        {OF_READ | OF_SHARE_DENY_READ, OF_READ, false},
        {OF_READ | OF_SHARE_DENY_NONE, OF_READWRITE | OF_SHARE_DENY_NONE, true},
    };
    for (const Case& k : cases) {
        HFILE a = _lopen("C:\\DATA.BIN", k.first);
        ASSERT_NE(a, HFILE_ERROR);
        // The other letter case must still be recognised as the same file, or no conflict would be
        // found.
        HFILE b = _lopen("c:\\data.bin", k.second);
        EXPECT_EQ(b != HFILE_ERROR, k.second_opens) << k.first << " then " << k.second;
        if (b == HFILE_ERROR)
            EXPECT_EQ(_doserrno, ERROR_SHARING_VIOLATION);
        else
            _lclose(b);
        // The first handle has to go before the next row, whose opening call must succeed.
        _lclose(a);
    }
}

TEST_F(Files, CreateAttributesAndReadOnlyFiles) {
    // Attribute 1 is read-only. It binds later opens but not the handle that creates the file, and
    // the archive bit is added to it.
    HFILE f = _lcreat("C:\\LOCKED.TXT", 1);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "x", 1), 1u) << "the creating handle may still write";
    _lclose(f);
    unsigned attributes = 0;
    ASSERT_EQ(_dos_getfileattr("C:\\LOCKED.TXT", &attributes), 0u);
    EXPECT_EQ(attributes, unsigned(_A_RDONLY | _A_ARCH));
    EXPECT_EQ(_lopen("C:\\LOCKED.TXT", OF_WRITE), HFILE_ERROR);
    EXPECT_EQ(_lcreat("C:\\LOCKED.TXT", 0), HFILE_ERROR);
    EXPECT_EQ(_unlink("C:\\LOCKED.TXT"), -1);
    EXPECT_EQ(_doserrno, ERROR_ACCESS_DENIED);

    // Setting attributes replaces the whole set, so read-only is cleared and the delete below can
    // succeed. Hidden and system files are left out of a search with mask 0, but can still be
    // deleted by name.
    ASSERT_EQ(_dos_setfileattr("C:\\LOCKED.TXT", _A_HIDDEN | _A_SYSTEM), 0u);
    ASSERT_EQ(_dos_getfileattr("C:\\LOCKED.TXT", &attributes), 0u);
    EXPECT_EQ(attributes, unsigned(_A_HIDDEN | _A_SYSTEM));
    find_t found;
    EXPECT_EQ(_dos_findfirst("C:\\LOCKED.TXT", 0, &found), unsigned(ERROR_NO_MORE_FILES));
    EXPECT_EQ(_unlink("C:\\LOCKED.TXT"), 0);
    EXPECT_FALSE(fs::exists(c("LOCKED.TXT")));
}

TEST_F(Files, FileTimesRoundTripInTheSessionsLocalTime) {
    HFILE f = _lcreat("C:\\STAMP.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    // The date packs years since 1980 from bit 9, the month from bit 5 and the day below. The time
    // packs hours from bit 11, minutes from bit 5 and seconds halved, so 29 stands for 58 seconds.
    unsigned date = ((1992 - 1980) << 9) | (3 << 5) | 10, time = (23 << 11) | (59 << 5) | 29;
    // The offset is in minutes: 120 puts local time 7200 seconds ahead of the UTC time stored on
    // the host.
    session::set_local_time_offset(120);
    ASSERT_EQ(_dos_setftime(f, date, time), 0u);
    unsigned got_date = 0, got_time = 0;
    ASSERT_EQ(_dos_getftime(f, &got_date, &got_time), 0u);
    EXPECT_EQ(got_date, date);
    EXPECT_EQ(got_time, time);
    _lclose(f);
    struct stat st {};
    ASSERT_EQ(stat(c("STAMP.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 700271998 - 7200) << "10-Mar-1992 23:59:58 at UTC+2";
    EXPECT_EQ(_dos_getftime(f, &got_date, &got_time), unsigned(ERROR_INVALID_HANDLE));
}

TEST_F(Files, DosTimesClampToTheRangeDosKeeps) {
    // Host time 0 is in 1970, before DOS dates begin, so it becomes 1 January 1980 at midnight.
    session::DosDateTime early = session::dos_date_time(0);
    EXPECT_EQ(early.date, (0 << 9) | (1 << 5) | 1);
    EXPECT_EQ(early.time, 0);
    session::DosDateTime leap = session::dos_date_time(951782400);  // 29-Feb-2000 00:00 UTC
    EXPECT_EQ(leap.date, ((2000 - 1980) << 9) | (2 << 5) | 29);
    EXPECT_EQ(session::host_time_of(leap.date, leap.time), 951782400);
    // Fields out of range give -1 instead of rolling over into the next year or day.
    EXPECT_EQ(session::host_time_of((12 << 9) | (13 << 5) | 1, 0), -1) << "month 13";
    EXPECT_EQ(session::host_time_of((12 << 9) | (1 << 5) | 1, 24 << 11), -1) << "hour 24";
}

class OpenFileModes : public DosTest {
  protected:
    // WIN.INI and USER.EXE are deliberately absent from the current directory C:\WORK, so a bare
    // name finds them only through the directory search.
    void SetUp() override {
        DosTest::SetUp();
        put(c("WINDOWS/WIN.INI"), "[windows]\r\n");
        put(c("WINDOWS/SYSTEM/USER.EXE"), "MZ");
        put(c("WORK/NOTES.TXT"), "notes");
        ASSERT_EQ(_chdir("C:\\WORK"), 0);
    }
    OFSTRUCT ofs{};
};

TEST_F(OpenFileModes, ParseFillsTheFullPathWithoutTouchingTheFile) {
    // OF_PARSE returns 0 on success, which is not an open handle and needs no close.
    EXPECT_EQ(OpenFile("new.txt", &ofs, OF_PARSE), 0);
    EXPECT_STREQ(ofs.szPathName, "C:\\WORK\\NEW.TXT");
    EXPECT_EQ(ofs.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(ofs.fFixedDisk, 1);
    EXPECT_EQ(ofs.nErrCode, 0);
    EXPECT_FALSE(fs::exists(c("WORK/NEW.TXT")));
    EXPECT_EQ(OpenFile("a:readme.txt", &ofs, OF_PARSE), 0);
    EXPECT_STREQ(ofs.szPathName, "A:\\README.TXT");
    EXPECT_EQ(ofs.fFixedDisk, 0);
}

TEST_F(OpenFileModes, ExistTestsAndClosesTheFile) {
    HFILE h = OpenFile("NOTES.TXT", &ofs, OF_EXIST);
    ASSERT_NE(h, HFILE_ERROR);
    // The value returned is the number of a handle that is already closed, so it only signals
    // success.
    EXPECT_EQ(_lclose(h), HFILE_ERROR) << "OF_EXIST leaves no handle open";
    EXPECT_EQ(OpenFile("GONE.TXT", &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenFile("C:\\NODIR\\GONE.TXT", &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_PATH_NOT_FOUND);
}

TEST_F(OpenFileModes, BareNamesAreSearchedInTheWindowsAndSystemDirectories) {
    HFILE h = OpenFile("win.ini", &ofs, OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_STREQ(ofs.szPathName, "C:\\WINDOWS\\WIN.INI");
    _lclose(h);
    h = OpenFile("USER.EXE", &ofs, OF_EXIST);
    EXPECT_NE(h, HFILE_ERROR);
    EXPECT_STREQ(ofs.szPathName, "C:\\WINDOWS\\SYSTEM\\USER.EXE");
    // The leading ".\" ties the name to C:\WORK, where there is no WIN.INI.
    EXPECT_EQ(OpenFile(".\\win.ini", &ofs, OF_EXIST), HFILE_ERROR) << "a path is not searched";
}

TEST_F(OpenFileModes, CreateDeleteAndReopen) {
    HFILE h = OpenFile("C:\\WORK\\NEW.TXT", &ofs, OF_CREATE | OF_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "abc", 3), 3u);
    _lclose(h);
    EXPECT_EQ(get(c("WORK/NEW.TXT")), "abc");

    OFSTRUCT again = ofs;
    // OF_REOPEN takes the file from the structure, so the name may be null.
    h = OpenFile(nullptr, &again, OF_REOPEN | OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    char buffer[4] = {};
    EXPECT_EQ(_lread(h, buffer, 3), 3u);
    _lclose(h);

    EXPECT_EQ(OpenFile("NEW.TXT", &ofs, OF_DELETE), 1);
    EXPECT_FALSE(fs::exists(c("WORK/NEW.TXT")));
    EXPECT_EQ(OpenFile("NEW.TXT", &ofs, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(OpenFile("x.txt", nullptr, OF_CREATE), HFILE_ERROR);
}

TEST_F(OpenFileModes, VerifyFailsWhenTheFileChangedSinceTheFirstOpen) {
    HFILE h = OpenFile("NOTES.TXT", &ofs, OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    // The copy keeps the details of the first open in ofs, whatever the reopen writes back, for
    // the second check below.
    OFSTRUCT same = ofs;
    h = OpenFile(nullptr, &same, OF_REOPEN | OF_VERIFY | OF_READ);
    EXPECT_NE(h, HFILE_ERROR);
    _lclose(h);
    // Stamps the file 1 January 2000 without touching its contents. That is older than its real
    // time, so the check must fail on a different time, not just a newer one.
    std::time_t later = session::host_time_of(WORD((20 << 9) | (1 << 5) | 1), 0);
    struct timespec times[2] = {{later, 0}, {later, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, c("WORK/NOTES.TXT").c_str(), times, 0), 0);
    EXPECT_EQ(OpenFile(nullptr, &ofs, OF_REOPEN | OF_VERIFY | OF_READ), HFILE_ERROR);
}

}  // namespace
