// What the session creates or changes carries the session calendar's date and time, not the
// host's: files made, written, replaced, and directories made or changed.
#include <sys/stat.h>

#include <string>

#include "dos/dos_clock.h"
#include "dos/dos_time.h"
#include "kernel/clock.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"
#include "win16/profile.h"

namespace {

// A DOS date holds years since 1980 from bit 9, the month from bit 5 and the day below: 13, 6 and
// 1 give 0x1AC1.
constexpr WORD kDate = ((1993 - 1980) << 9) | (6 << 5) | 1;  // 1-Jun-1993
// Hours start at bit 11 and minutes at bit 5, with seconds halved in the low five bits, so 9:30:00
// is 0x4BC0.
constexpr WORD kTime = (9 << 11) | (30 << 5);                // 9:30:00

class SessionTimes : public DosTest {
  protected:
    void SetUp() override {
        DosTest::SetUp();
        // The offset must be in force before session_local_time() runs below, because that call
        // turns 9:30 local time into an instant using it.
        session::set_local_time_offset(120);
        session::clock::reset(true);
        session::set_session_wall_clock(session::session_local_time(1993, 6, 1, 9, 30));
    }
    void TearDown() override {
        // The offset and wall clock outlive the fixture object, so both are put back for later
        // tests.
        session::set_local_time_offset(0);
        session::set_session_wall_clock_to_host_time();
        DosTest::TearDown();
    }
    // The DOS date and time of a host entry.
    static session::DosDateTime dated(const fs::path& p) {
        // EXPECT_EQ does not stop the helper, so the zeroed struct keeps a failed lstat from
        // yielding garbage.
        struct stat st {};
        EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
        return session::dos_date_time(st.st_mtime);
    }
};

TEST_F(SessionTimes, CreatedAndChangedEntriesCarryTheSessionTime) {
    put(c("OLD.TXT"), "host");
    put(c("GONE.TXT"), "host");
    fs::create_directories(c("KEPT"));
    fs::create_directories(c("EMPTIED"));
    put(c("EMPTIED/X.TXT"), "host");

    HFILE f = _lcreat("C:\\NEW.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    f = _lopen("C:\\OLD.TXT", OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    ASSERT_EQ(_lwrite(f, "changed", 7), 7u);
    _lclose(f);
    ASSERT_EQ(_mkdir("C:\\MADE"), 0);
    // Removing a name changes the directory that held it, which is why EMPTIED is checked below.
    ASSERT_EQ(_unlink("C:\\EMPTIED\\X.TXT"), 0);
    f = OpenReplacement("C:\\KEPT\\SAVED.CFG");
    ASSERT_NE(f, HFILE_ERROR);
    ASSERT_EQ(_lwrite(f, "saved", 5), 5u);
    ASSERT_TRUE(CommitReplacement(f));
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", "C:\\KEPT\\S.INI"));

    // The empty name is the root of drive C:, changed by creating NEW.TXT and MADE in it.
    for (const char* rel :
         {"NEW.TXT", "OLD.TXT", "MADE", "EMPTIED", "KEPT", "KEPT/SAVED.CFG", "KEPT/S.INI", ""}) {
        session::DosDateTime when = dated(c(rel));
        EXPECT_EQ(when.date, kDate) << rel;
        EXPECT_EQ(when.time, kTime) << rel;
    }
    find_t found;
    ASSERT_EQ(_dos_findfirst("C:\\NEW.TXT", 0, &found), 0u);
    EXPECT_EQ(found.wr_date, kDate);
    EXPECT_EQ(found.wr_time, kTime);
}

// Reading leaves a file's date; a date set on a handle stays through its close.
TEST_F(SessionTimes, ReadingAndSetDatesAreKept) {
    put(c("READ.TXT"), "host");
    const session::DosDateTime before = dated(c("READ.TXT"));
    HFILE f = _lopen("C:\\READ.TXT", OF_READ);
    char buffer[8];
    ASSERT_EQ(_lread(f, buffer, sizeof buffer), 4u);
    _lclose(f);
    EXPECT_EQ(dated(c("READ.TXT")).date, before.date);

    const WORD old_date = ((1990 - 1980) << 9) | (1 << 5) | 2;
    f = _lcreat("C:\\SET.TXT", 0);
    ASSERT_EQ(_lwrite(f, "x", 1), 1u);
    // The handle has already been written to, so its close must not put the session's 1993 date
    // over this one.
    ASSERT_EQ(_dos_setftime(f, old_date, 0), 0u);
    _lclose(f);
    EXPECT_EQ(dated(c("SET.TXT")).date, old_date);
}

}  // namespace
