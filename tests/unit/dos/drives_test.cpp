// Drive types, the CD-ROM check, free space as function 36h reports it, and the read-only,
// full and failing test states.
#include <string>

#include "dos/dos_status.h"
#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

using session::DriveState;
using session::DriveType;

// Mounts host folders as different drive types, or puts a drive into a read-only, full or failing
// state, and checks what the Win16 and C runtime calls then answer. Numbering depends on the call:
// GetDriveType, IsCDRomDrive and drive_info count A: as 0, while _chdrive and _dos_getdiskfree
// count it as 1. Steps within a test build on one another, because a drive keeps its state until
// it is set again.
class Drives : public DosTest {};

// A RAM disk answers as fixed and a CD-ROM as remote, so only IsCDRomDrive tells drive G: from the
// network drive F:. The drives can share one host folder because only the mount type is under
// test.
TEST_F(Drives, TypesAnswerAsWindowsThreeOneDoes) {
    struct Case {
        char letter;
        DriveType type;
        UINT windows;
        BOOL cdrom;
    } cases[] = {
        {'B', DriveType::Removable, DRIVE_REMOVABLE, FALSE},
        {'D', DriveType::Fixed, DRIVE_FIXED, FALSE},
        {'E', DriveType::Ram, DRIVE_FIXED, FALSE},
        {'F', DriveType::Remote, DRIVE_REMOTE, FALSE},
        {'G', DriveType::CdRom, DRIVE_REMOTE, TRUE},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(session::mount_drive(k.letter, c().string(), k.type));
        EXPECT_EQ(GetDriveType(k.letter - 'A'), k.windows) << k.letter;
        EXPECT_EQ(IsCDRomDrive(k.letter - 'A'), k.cdrom) << k.letter;
    }
    // Z: is a valid letter with nothing mounted, while -1 and 26 lie just outside the range 0 to
    // 25. The answer is 0 for each.
    EXPECT_EQ(GetDriveType('Z' - 'A'), 0u);
    EXPECT_EQ(GetDriveType(-1), 0u);
    EXPECT_EQ(GetDriveType(26), 0u);
    EXPECT_FALSE(IsCDRomDrive(26));
    session::unmount_drive('D');
    EXPECT_EQ(GetDriveType('D' - 'A'), 0u);
}

TEST_F(Drives, MountingAMissingHostDirectoryFails) {
    EXPECT_FALSE(session::mount_drive('D', (root_ / "nothing").string(), DriveType::Fixed));
    // '@' is the character just before 'A', so it probes the lower edge of the letter check.
    EXPECT_FALSE(session::mount_drive('@', c().string(), DriveType::Fixed));
    EXPECT_EQ(GetDriveType(3), 0u);
}

// Clusters grow until the total fits in 16 bits. 100 MB is 204800 sectors: two per cluster would
// give 102400 clusters, so four are used, giving 51200. At 64 sectors growth stops and counts are
// capped: 3072 MB would be 98304 clusters and 2500 MB free would be 80000, and both become 65535.
// Free space uses the cluster size chosen from the total.
TEST_F(Drives, FreeSpaceCountsFitSixteenBitsAndStopAtTwoGigabytes) {
    constexpr std::uint64_t MB = 1024 * 1024;
    struct Case {
        std::uint64_t total, free;
        unsigned total_clusters, avail_clusters, sectors_per_cluster;
    } cases[] = {
        {10 * MB, 4 * MB, 20480, 8192, 1},  {100 * MB, 100 * MB, 51200, 51200, 4},
        {1024 * MB, 1 * MB, 32768, 32, 64}, {3072 * MB, 2500 * MB, 65535, 65535, 64},
        {3072 * MB, 0, 65535, 0, 64},
    };
    for (const Case& k : cases) {
        diskfree_t d = session::disk_free_of(k.total, k.free);
        EXPECT_EQ(d.total_clusters, k.total_clusters) << k.total;
        EXPECT_EQ(d.avail_clusters, k.avail_clusters) << k.total;
        EXPECT_EQ(d.sectors_per_cluster, k.sectors_per_cluster) << k.total;
        EXPECT_EQ(d.bytes_per_sector, 512u);
    }
}

TEST_F(Drives, GetDiskFreeReportsOverridesFullAndBadDrives) {
    diskfree_t d{};
    session::set_drive_free_space('C', 30000 * 512ull);
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    std::uint64_t cluster = std::uint64_t(d.sectors_per_cluster) * d.bytes_per_sector;
    // The cluster size is read back rather than assumed. Together the two checks say that free
    // space is rounded down to whole clusters: never above the requested bytes, and less than one
    // cluster below them.
    EXPECT_LE(d.avail_clusters * cluster, 30000 * 512ull);
    EXPECT_GT(d.avail_clusters * cluster + cluster, 30000 * 512ull);
    session::set_drive_state('C', DriveState::Full);
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    EXPECT_EQ(d.avail_clusters, 0u);
    EXPECT_GT(d.total_clusters, 0u);

    // Makes A: current, so that drive 0 in the next call means A: and not the full C: drive.
    ASSERT_EQ(_chdrive(1), 0);
    ASSERT_EQ(_dos_getdiskfree(0, &d), 0u) << "0 is the current drive";
    EXPECT_EQ(_dos_getdiskfree(26, &d), unsigned(ERROR_INVALID_DRIVE));
    EXPECT_EQ(_dos_getdiskfree(27, &d), unsigned(ERROR_INVALID_DRIVE));
    session::set_drive_state('A', DriveState::Failing);
    // A failing drive is reported here as an invalid drive, not with the ERROR_NOT_READY that
    // opening a file on it gives.
    EXPECT_EQ(_dos_getdiskfree(1, &d), unsigned(ERROR_INVALID_DRIVE));
}

TEST_F(Drives, ReadOnlyDriveReadsButRefusesEveryChange) {
    put(c("OLD.TXT"), "old");
    fs::create_directories(c("KEEP"));
    session::set_drive_state('C', DriveState::ReadOnly);
    HFILE f = _lopen("C:\\OLD.TXT", OF_READ);
    ASSERT_NE(f, HFILE_ERROR);
    char buffer[8] = {};
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 3u);
    _lclose(f);

    EXPECT_EQ(_lopen("C:\\OLD.TXT", OF_READWRITE), HFILE_ERROR);
    EXPECT_EQ(_doserrno, ERROR_ACCESS_DENIED);
    EXPECT_EQ(_lcreat("C:\\NEW.TXT", 0), HFILE_ERROR);
    EXPECT_EQ(_mkdir("C:\\NEWDIR"), -1);
    // KEEP is empty, so only the drive's state can make this fail.
    EXPECT_EQ(_rmdir("C:\\KEEP"), -1);
    EXPECT_EQ(_unlink("C:\\OLD.TXT"), -1);
    EXPECT_EQ(_rename("C:\\OLD.TXT", "C:\\NEW.TXT"), -1);
    EXPECT_EQ(_dos_setfileattr("C:\\OLD.TXT", _A_HIDDEN), unsigned(ERROR_ACCESS_DENIED));
    // Checks the host side too, since a refused call must also leave the files and folders as they
    // were.
    EXPECT_EQ(get(c("OLD.TXT")), "old");
    EXPECT_FALSE(fs::exists(c("NEW.TXT")));
    EXPECT_TRUE(fs::exists(c("KEEP")));
}

TEST_F(Drives, CdRomFilesAreReadOnly) {
    put(c("DISC.TXT"), "x");
    // The host file is made writable by its owner, so the read-only attribute expected below has
    // to come from the drive type.
    set_mode(c("DISC.TXT"), 0644);
    ASSERT_TRUE(session::mount_drive('D', c().string(), DriveType::CdRom));
    unsigned attributes = 0;
    ASSERT_EQ(_dos_getfileattr("D:\\DISC.TXT", &attributes), 0u);
    EXPECT_EQ(attributes, unsigned(_A_RDONLY));
    EXPECT_EQ(_lcreat("D:\\NEW.TXT", 0), HFILE_ERROR);
    diskfree_t d{};
    ASSERT_EQ(_dos_getdiskfree(4, &d), 0u);
    EXPECT_EQ(d.avail_clusters, 0u);
}

TEST_F(Drives, FullDriveOverwritesButDoesNotGrowFiles) {
    put(c("DATA.BIN"), "abcdef");
    session::set_drive_state('C', DriveState::Full);
    HFILE f = _lopen("C:\\DATA.BIN", OF_READWRITE);
    ASSERT_NE(f, HFILE_ERROR);
    // From offset 4 of a six-byte file only two bytes fit: X and Y replace e and f, and the write
    // returns 2. The position is then at the end, so the next write stores nothing.
    EXPECT_EQ(_llseek(f, 4, 0), 4);
    EXPECT_EQ(_lwrite(f, "XYZW", 4), 2u) << "only the bytes inside the file fit";
    EXPECT_EQ(_lwrite(f, "Q", 1), 0u);
    _lclose(f);
    EXPECT_EQ(get(c("DATA.BIN")), "abcdXY");
    EXPECT_EQ(_mkdir("C:\\NEWDIR"), -1);
}

// A disk that fills half-way through a copy: the budget goes to bytes past files' ends, then
// writes come up short, which is the program's signal.
TEST_F(Drives, FullDriveTakesItsBudgetThenStops) {
    put(c("OLD.BIN"), "0123456789");
    diskfree_t d{};
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    // A budget of exactly three clusters must be reported as three free clusters, whatever the
    // cluster size.
    session::set_drive_full('C', 3 * std::uint64_t(d.sectors_per_cluster) * d.bytes_per_sector);
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    EXPECT_EQ(d.avail_clusters, 3u) << "the budget is the free space";

    // Replaces the budget with 1032 bytes for the write checks below.
    session::set_drive_full('C', 1024 + 8);

    HFILE old = _lopen("C:\\OLD.BIN", OF_WRITE);
    // Had these ten bytes been charged, the copy below would stop at 1022 bytes instead of 1032.
    EXPECT_EQ(_lwrite(old, "abcdefghij", 10), 10u) << "inside the file: no budget needed";
    _lclose(old);
    HFILE copy = _lcreat("C:\\COPY.BIN", 0);
    ASSERT_NE(copy, HFILE_ERROR);
    const std::string block(600, 'x');
    EXPECT_EQ(_lwrite(copy, block.data(), 600), 600u);
    // The first block used 600 of the 1032 bytes, so 432 are left for this one and none for the
    // next.
    EXPECT_EQ(_lwrite(copy, block.data(), 600), 432u);
    EXPECT_EQ(_lwrite(copy, block.data(), 600), 0u);
    _lclose(copy);
    EXPECT_EQ(fs::file_size(c("COPY.BIN")), 1032u);
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    EXPECT_EQ(d.avail_clusters, 0u);
    EXPECT_EQ(_mkdir("C:\\NEWDIR"), -1);

    session::set_drive_state('C', DriveState::Full);
    EXPECT_EQ(session::drive_info(2)->full_budget, 0u) << "plain full is a budget of nothing";
}

TEST_F(Drives, FailingDriveFailsEveryAccess) {
    put(c("OLD.TXT"), "old");
    HFILE open_before = _lopen("C:\\OLD.TXT", OF_READ);
    ASSERT_NE(open_before, HFILE_ERROR);
    session::set_drive_state('C', DriveState::Failing);
    char buffer[4];
    // The handle was opened while the drive still worked; the state is checked at each read, not
    // just at open.
    EXPECT_EQ(_lread(open_before, buffer, 3), UINT(HFILE_ERROR));
    EXPECT_EQ(_lopen("C:\\OLD.TXT", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_doserrno, ERROR_NOT_READY);
    EXPECT_EQ(_chdir("C:\\"), -1);
    unsigned attributes;
    EXPECT_EQ(_dos_getfileattr("C:\\OLD.TXT", &attributes), unsigned(ERROR_NOT_READY));
    OFSTRUCT ofs{};
    EXPECT_EQ(OpenFile("C:\\OLD.TXT", &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_NOT_READY);
    session::set_drive_state('C', DriveState::Normal);
    // The same handle works again and still delivers all three bytes, so the failed read neither
    // closed it nor moved its position.
    EXPECT_EQ(_lread(open_before, buffer, 3), 3u);
    _lclose(open_before);
}

TEST_F(Drives, TemporaryFileNamesAreMadeOnTheFirstFixedDrive) {
    char name[144] = {};
    // With number 0 the call picks a free number itself and creates the file, which is why the
    // same request next returns 2.
    int n = GetTempFileName(0, "abc", 0, name);
    ASSERT_NE(n, 0);
    EXPECT_STREQ(name, "C:\\~ABC1.TMP");
    EXPECT_TRUE(fs::exists(c("~ABC1.TMP")));
    EXPECT_EQ(GetTempFileName(0, "abc", 0, name), 2);
    // TF_FORCEDRIVE makes the given letter win over the first fixed drive. A nonzero number is
    // used as it stands, in hex, and no file is created.
    EXPECT_EQ(GetTempFileName(BYTE('A' | TF_FORCEDRIVE), "x", 0x1F, name), 0x1F);
    EXPECT_STREQ(name, "A:\\~X1F.TMP");
    EXPECT_FALSE(fs::exists(root_ / "a" / "~X1F.TMP"));
}

}  // namespace
