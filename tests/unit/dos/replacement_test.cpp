// Replacing a file whole: commit, abandon, drives that fail or fill up, the new file's name
// hidden from DOS, and what writers leave behind cleaned up.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

// A replacement is written to a file of its own beside the target: OpenReplacement hands out the
// handle, _lwrite fills it, and CommitReplacement moves it into the target's place, while
// AbandonReplacement or a plain _lclose drops it. The tests look from both sides, with host_names
// listing what is really in the folder and dos_names what a program can find. Drive trouble is
// played through session::set_drive_state, which holds until it is set again, so the order of
// those calls within a test matters.
class Replacement : public DosTest {
  protected:
    // Writes `text` through a replacement of `path` and commits it when the whole text went in.
    static BOOL replace(const char* path, const std::string& text) {
        HFILE f = OpenReplacement(path);
        if (f == HFILE_ERROR) return FALSE;
        // A full drive shows as a count below the one asked for, not necessarily as an error.
        // Committing after that would put a cut text in place of the whole old one.
        if (_lwrite(f, text.data(), UINT(text.size())) != text.size()) {
            AbandonReplacement(f);
            return FALSE;
        }
        return CommitReplacement(f);
    }
    // Host names in a folder, hidden ones included.
    static std::vector<std::string> host_names(const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        // The host hands out directory entries in no particular order, so they are sorted to
        // compare with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> dos_names(const char* pattern) {
        std::vector<std::string> out;
        find_t f;
        // Hidden and system files are asked for as well, so a replacement that was merely marked
        // hidden would still show up here.
        for (unsigned e = _dos_findfirst(pattern, _A_HIDDEN | _A_SYSTEM, &f); e == 0;
             e = _dos_findnext(&f))
            out.push_back(f.name);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(Replacement, CommitPutsTheNewContentsInPlace) {
    put(c("WINDOWS/DATA.CFG"), "old contents");
    EXPECT_TRUE(replace("C:\\WINDOWS\\DATA.CFG", "new"));
    EXPECT_EQ(get(c("WINDOWS/DATA.CFG")), "new");
    EXPECT_TRUE(replace("C:\\WINDOWS\\FRESH.CFG", "made")) << "a missing target is created";
    EXPECT_EQ(get(c("WINDOWS/FRESH.CFG")), "made");
    EXPECT_EQ(host_names(c("WINDOWS")), (Names{"DATA.CFG", "FRESH.CFG"}));
}

TEST_F(Replacement, TheTargetIsUntouchedUntilTheCommit) {
    put(c("DATA.CFG"), "old");
    HFILE f = OpenReplacement("C:\\DATA.CFG");
    ASSERT_NE(f, HFILE_ERROR);
    ASSERT_EQ(_lwrite(f, "half", 4), 4u);
    EXPECT_EQ(get(c("DATA.CFG")), "old");
    EXPECT_EQ(host_names(c()).size(), 2u) << "the new file is there on the host";
    EXPECT_EQ(dos_names("C:\\*.*"), Names{"DATA.CFG"}) << "and hidden from DOS";
    EXPECT_TRUE(CommitReplacement(f));
    EXPECT_EQ(get(c("DATA.CFG")), "half");
    // The commit ends the handle, so a second one has nothing to act on and fails.
    EXPECT_FALSE(CommitReplacement(f)) << "the handle is gone after the commit";
}

TEST_F(Replacement, AbandonAndCloseLeaveTheTargetAndNothingElse) {
    put(c("DATA.CFG"), "old");
    HFILE f = OpenReplacement("C:\\DATA.CFG");
    ASSERT_NE(f, HFILE_ERROR);
    _lwrite(f, "new", 3);
    AbandonReplacement(f);
    // The second round ends in _lclose instead of AbandonReplacement; both ways must leave the
    // same state.
    f = OpenReplacement("C:\\DATA.CFG");
    ASSERT_NE(f, HFILE_ERROR);
    _lwrite(f, "new", 3);
    EXPECT_EQ(_lclose(f), 0) << "closing without a commit abandons";
    EXPECT_EQ(get(c("DATA.CFG")), "old");
    EXPECT_EQ(host_names(c()), Names{"DATA.CFG"});
}

TEST_F(Replacement, PlainHandlesAreNotReplacements) {
    HFILE f = _lcreat("C:\\PLAIN.TXT", 0);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_FALSE(CommitReplacement(f));
    // A refused commit must not close a handle it does not own as a replacement; the write proves
    // that it is still usable.
    EXPECT_EQ(_lwrite(f, "x", 1), 1u) << "the handle stays open";
    EXPECT_EQ(_lclose(f), 0);
}

TEST_F(Replacement, DrivesThatRefuseLeaveTheOldContents) {
    put(c("DATA.CFG"), "old");
    put(c("LOCKED.CFG"), "locked");
    set_mode(c("LOCKED.CFG"), 0444);
    EXPECT_EQ(OpenReplacement("C:\\LOCKED.CFG"), HFILE_ERROR) << "a read-only file stays";
    EXPECT_EQ(OpenReplacement("C:\\NODIR\\DATA.CFG"), HFILE_ERROR);
    EXPECT_EQ(_doserrno, ERROR_PATH_NOT_FOUND);

    session::set_drive_state('C', session::DriveState::ReadOnly);
    EXPECT_EQ(OpenReplacement("C:\\DATA.CFG"), HFILE_ERROR);
    session::set_drive_state('C', session::DriveState::Failing);
    EXPECT_EQ(OpenReplacement("C:\\DATA.CFG"), HFILE_ERROR);
    EXPECT_EQ(_doserrno, ERROR_NOT_READY);

    // The drive fails between the writing and the commit.
    session::set_drive_state('C', session::DriveState::Normal);
    // The drive has to work again for the open and the write, so that the commit is the first step
    // to meet the failure.
    HFILE f = OpenReplacement("C:\\DATA.CFG");
    ASSERT_NE(f, HFILE_ERROR);
    ASSERT_EQ(_lwrite(f, "new", 3), 3u);
    session::set_drive_state('C', session::DriveState::Failing);
    EXPECT_FALSE(CommitReplacement(f));
    session::set_drive_state('C', session::DriveState::Normal);
    EXPECT_EQ(get(c("DATA.CFG")), "old");
    // The failed commit also takes its own unfinished file away, and the refused opens made none.
    EXPECT_EQ(host_names(c()), (Names{"DATA.CFG", "LOCKED.CFG"}));
}

// On a full drive a replacement may take the old file's room, no more: the short write is the
// writer's signal, and the old contents stay.
TEST_F(Replacement, FullDriveTakesWhatFitsInTheOldFilesRoom) {
    put(c("DATA.CFG"), "0123456789");
    session::set_drive_state('C', session::DriveState::Full);
    // The old file gives 10 bytes of room and this text needs 30, so the write falls short and
    // replace abandons it. The 7 bytes of "shorter" fit, and NEW.CFG has no old file whose room it
    // could take.
    EXPECT_FALSE(replace("C:\\DATA.CFG", "a text longer than the old one"));
    EXPECT_EQ(get(c("DATA.CFG")), "0123456789");
    EXPECT_TRUE(replace("C:\\DATA.CFG", "shorter"));
    EXPECT_EQ(get(c("DATA.CFG")), "shorter");
    EXPECT_FALSE(replace("C:\\NEW.CFG", "x")) << "a new file finds no room";
    EXPECT_EQ(host_names(c()), Names{"DATA.CFG"});
}

TEST_F(Replacement, TheTargetKeepsItsAttributes) {
    put(c("DATA.CFG"), "old");
    // Only the hidden bit is set, without the archive bit, so the exact comparison below also
    // catches a replacement that adds the bits of a new file.
    ASSERT_EQ(_dos_setfileattr("C:\\DATA.CFG", _A_HIDDEN), 0u);
    EXPECT_TRUE(replace("C:\\DATA.CFG", "new"));
    unsigned attributes = 0;
    ASSERT_EQ(_dos_getfileattr("C:\\DATA.CFG", &attributes), 0u);
    EXPECT_EQ(attributes, unsigned(_A_HIDDEN));
    EXPECT_TRUE(replace("C:\\NEW.CFG", "new"));
    ASSERT_EQ(_dos_getfileattr("C:\\NEW.CFG", &attributes), 0u);
    EXPECT_EQ(attributes, unsigned(_A_ARCH));
}

// What a writer that died left behind goes at the next look-up of its directory; a replacement
// still being written stays.
TEST_F(Replacement, LeftoversAreRemovedAtTheNextLookUp) {
    put(c("WINDOWS/DATA.CFG"), "old");
    HFILE open_one = OpenReplacement("C:\\WINDOWS\\DATA.CFG");
    ASSERT_NE(open_one, HFILE_ERROR);
    const std::string gone_pid = ".DATA.CFG.999999999-1~";  // no such process
    // This process is alive but has no replacement open under that number, so a running owner
    // alone does not keep a file.
    const std::string own_pid = ".DATA.CFG." + std::to_string(getpid()) + "-999999~";
    for (const std::string& name : {gone_pid, own_pid, std::string(".profile~")})
        put(c("WINDOWS/" + name), "half");
    put(c("WINDOWS/NEW.TXT"), "host");  // the directory changed: the next look-up reads it

    EXPECT_EQ(dos_names("C:\\WINDOWS\\*.*"), (Names{"DATA.CFG", "NEW.TXT"}));
    Names left = host_names(c("WINDOWS"));
    // The open replacement counts as the fourth name: it belongs to this process too, but its
    // handle is still in use.
    EXPECT_EQ(left.size(), 4u) << "DATA.CFG, NEW.TXT, the open replacement and .profile~";
    EXPECT_EQ(std::count(left.begin(), left.end(), gone_pid), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), own_pid), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), ".profile~"), 1) << "not a replacement's name";
    // The commit succeeds only if the look-up left the open replacement's file in place.
    EXPECT_TRUE(CommitReplacement(open_one));
}

TEST_F(Replacement, CountsOf0xFFFFAreRefusedBySixteenBitCalls) {
    HFILE f = _lcreat("C:\\DATA.BIN", 0);
    ASSERT_NE(f, HFILE_ERROR);
    std::vector<char> block(70000, 'x');
    // In sixteen bits 0xFFFF is HFILE_ERROR itself, so a full transfer of that many bytes could
    // not be told from a failure. The calls with long counts have no such clash and take all 70000
    // bytes.
    EXPECT_EQ(_lwrite(f, block.data(), 0xFFFF), UINT(HFILE_ERROR));
    EXPECT_EQ(_doserrno, ERROR_INVALID_DATA);
    EXPECT_EQ(_hwrite(f, block.data(), long(block.size())), long(block.size()));
    EXPECT_EQ(_llseek(f, 0, 0), 0);
    EXPECT_EQ(_lread(f, block.data(), 0xFFFF), UINT(HFILE_ERROR));
    // The refused read must not move the position: had it consumed 65535 bytes, only 4465 would be
    // left here.
    EXPECT_EQ(_hread(f, block.data(), long(block.size())), long(block.size()));
    _lclose(f);
}

}  // namespace
