// Copying and moving: whole trees with hidden, system and read-only entries carried byte for
// byte with their DOS dates, times and attributes; moves within and across drives; a disk
// that fills; targets that are the source or inside it; replacing an existing file; the change
// notices that other file lists refresh from once.
#include <algorithm>
#include <map>

#include "dos/drive_map.h"
#include "fileops_fixture.h"
#include "shell/fileops/fileops.h"

namespace fileopstest {
namespace {

using Names = std::vector<std::string>;

// The tests compare a Snapshot of the source taken before Transfer with one of the target taken
// after it, and read the message boxes in between with answer(), where an empty text means that
// nothing was reported. MakeTrees rebuilds everything and may be called again for each case in a
// test.
class TransferTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        MakeTrees();
    }
    // c:\src with its tree, an empty c:\dst and an empty A:.
    void MakeTrees() {
        std::filesystem::remove_all(root / "src");
        std::filesystem::remove_all(root / "dst");
        // Removes the entries and keeps the directory itself, since A: is mounted on it.
        for (const auto& e : std::filesystem::directory_iterator(rootA))
            std::filesystem::remove_all(e.path());
        // 150000 bytes are more than a 16-bit count can hold. The term i / 251 keeps the pattern
        // from repeating every 256 bytes: byte 0 is 0, but byte 256 is 1792 + 1, which leaves 1 in
        // a char. A block that is copied twice or put in the wrong place therefore changes the
        // digest.
        std::string big(150000, 0);
        for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 7 + i / 251);
        write("c:\\src\\a.txt", "alpha");
        write("c:\\src\\tree\\hidden.sys", "hidden system");
        write("c:\\src\\tree\\deep\\big.bin", big);
        mkdir("c:\\src\\tree\\empty");
        mkdir("c:\\dst");
        stamp();  // every entry dated 20 October 2000, 10:00
        // Written after stamp(), so the tree holds two different dates and a copy cannot pass by
        // giving every file the same one.
        write("c:\\src\\tree\\deep\\new.txt", "written now");
        // Attributes come last, when bytes and dates are in place. hidden.sys and big.bin have no
        // archive bit, so a copy that leaves that bit set differs in its facts.
        attrib("c:\\src\\a.txt", _A_RDONLY | _A_ARCH);
        attrib("c:\\src\\tree\\hidden.sys", _A_HIDDEN | _A_SYSTEM);
        attrib("c:\\src\\tree\\deep\\big.bin", _A_RDONLY | _A_HIDDEN);
    }
    // A digest of the bytes and the DOS facts of every file below a directory, by name.
    std::map<std::string, std::pair<size_t, DosFacts>> Snapshot(const std::string& dir) {
        std::map<std::string, std::pair<size_t, DosFacts>> files;
        // Directories are left out here; the tests compare their names through tree(). The hash
        // needs to agree just within one run, as no digest is kept.
        for (const std::string& name : tree(dir))
            if (name.back() != '\\')
                files[name] = {std::hash<std::string>()(read(dir + "\\" + name)),
                               facts(dir + "\\" + name)};
        return files;
    }
    void Transfer(BrowserState* b, BOOL move, const char* dest) {
        // Boxes the operation puts up are still open after this call, and the test has to answer
        // them in their order.
        in_program([&] { CopyOrMoveSelection(b->hDlg, b, move, dest); });
    }
    // What tree() returns for c:\src after MakeTrees, in sorted order. The vectors are compared
    // element by element, so an entry added there has to be put in its sorted place here.
    const Names kSourceTree = {"a.txt",
                               "tree\\",
                               "tree\\deep\\",
                               "tree\\deep\\big.bin",
                               "tree\\deep\\new.txt",
                               "tree\\empty\\",
                               "tree\\hidden.sys"};
};

TEST_F(TransferTest, TreesArriveByteEqualWithDatesTimesAndAttributes) {
    struct Case {
        const char* name;
        BOOL move;
        const char* dest;
    };
    const Case cases[] = {
        {"copy to another drive", FALSE, "a:\\"},
        {"copy on the same drive", FALSE, "c:\\dst"},
        {"move to another drive", TRUE, "a:\\"},
        {"move on the same drive", TRUE, "c:\\dst"},
    };
    for (const Case& c : cases) {
        // A move takes the source away and the copies fill the targets, so each case needs fresh
        // trees.
        MakeTrees();
        auto before = Snapshot("c:\\src");
        // The directory itself is selected in its parent, so it arrives as src below the
        // destination and not as its loose contents.
        BrowserState* b = listOn("c:\\", {"src"});
        Transfer(b, c.move, c.dest);
        EXPECT_EQ(answer(kOk), "") << c.name;
        // dest[3] is the terminator in "a:\", which gives "a:\src"; in "c:\dst" it is 'd', and a
        // backslash is needed for "c:\dst\src".
        std::string target = std::string(c.dest) + (c.dest[3] ? "\\src" : "src");
        EXPECT_EQ(tree(target), kSourceTree) << c.name;
        EXPECT_EQ(Snapshot(target), before) << c.name;
        // The source directory has to be gone after a move and still there after a copy.
        EXPECT_EQ(facts("c:\\src").exists, !c.move) << c.name;
        if (!c.move) {
            // Copying may not touch the source's dates and attributes either.
            EXPECT_EQ(Snapshot("c:\\src"), before) << c.name;
        }
    }
}

TEST_F(TransferTest, ASingleFileMovesByRenameAndKeepsItsFacts) {
    // a.txt is read-only and carries the stamped date, so equal facts show that the move neither
    // stops at the attribute nor loses it.
    DosFacts was = facts("c:\\src\\a.txt");
    BrowserState* b = listOn("c:\\src", {"a.txt"});
    Transfer(b, TRUE, "c:\\dst");
    EXPECT_EQ(answer(kOk), "");
    EXPECT_FALSE(facts("c:\\src\\a.txt").exists);
    EXPECT_EQ(facts("c:\\dst\\a.txt"), was);
    EXPECT_EQ(read("c:\\dst\\a.txt"), "alpha");
}

TEST_F(TransferTest, AFullDiskStopsTheCopyWithoutAPartialFileAndKeepsTheSources) {
    // Against the 100000 set for A: below, one.bin fits and two.bin does not. zz.bin is small and
    // comes last in the list, so its absence shows that the operation stopped and did not just
    // skip the file that was too large.
    write("c:\\src\\one.bin", std::string(60000, '1'));
    write("c:\\src\\two.bin", std::string(200000, '2'));
    write("c:\\src\\zz.bin", "three");
    write("a:\\two.bin", "the old two");
    for (BOOL move : {FALSE, TRUE}) {
        session::set_drive_full('A', 100000);
        // The first pass left one.bin on A:, where it would be an existing file for the second.
        remove("a:\\one.bin");
        BrowserState* b = listOn("c:\\src", {"one.bin", "two.bin", "zz.bin"});
        Transfer(b, move, "a:\\");
        // The question about two.bin comes before the drive is found full, so agreeing to it must
        // not yet cost the old file.
        EXPECT_EQ(answer(kYes), "Replace the existing file a:\\two.bin?");
        EXPECT_EQ(answer(kOk), "Drive A: is full.");
        EXPECT_EQ(answer(kOk), "");
        EXPECT_EQ(read("a:\\one.bin"), std::string(60000, '1'));
        EXPECT_EQ(read("a:\\two.bin"), "the old two");  // replaced whole or not at all
        EXPECT_FALSE(facts("a:\\zz.bin").exists);       // the operation stopped
        // one.bin was finished before the disk filled, so a move has already removed its source;
        // the two files after it keep theirs.
        EXPECT_EQ(facts("c:\\src\\one.bin").exists, !move);
        EXPECT_EQ(read("c:\\src\\two.bin"), std::string(200000, '2'));
        EXPECT_EQ(read("c:\\src\\zz.bin"), "three");
        // Comparing the whole listing also catches a partial file left under some other name.
        EXPECT_EQ(tree("a:\\"), (Names{"one.bin", "two.bin"}));
        if (move) write("c:\\src\\one.bin", std::string(60000, '1'));
    }
}

TEST_F(TransferTest, ANewFileOnAFullDiskLeavesNothingBehind) {
    write("c:\\src\\two.bin", std::string(200000, '2'));
    // Some of the 200000 bytes fit in 70000 but not all, so a partial file could be left; the
    // empty tree below rules it out.
    session::set_drive_full('A', 70000);
    BrowserState* b = listOn("c:\\src", {"two.bin"});
    Transfer(b, TRUE, "a:\\");
    EXPECT_EQ(answer(kOk), "Drive A: is full.");
    EXPECT_EQ(tree("a:\\"), Names{});
    EXPECT_EQ(read("c:\\src\\two.bin"), std::string(200000, '2'));
}

TEST_F(TransferTest, NothingIsWrittenWhenATargetIsItsSourceOrInsideIt) {
    struct Case {
        const char* name;
        const char* dir;
        Names selected;
        BOOL move;
        const char* dest;
        std::string message;
    };
    // In the first two cases dst is a permitted item and comes before src in the list. Checking
    // item by item would have carried dst over before src was refused, so these cases require the
    // whole selection to be checked before anything is written.
    const Case cases[] = {
        {"move a directory into its subtree",
         "c:\\",
         {"dst", "src"},
         TRUE,
         "c:\\src\\tree\\deep",
         "Can't move a directory within itself: c:\\src"},
        {"copy a directory into itself",
         "c:\\",
         {"dst", "src"},
         FALSE,
         "c:\\src",
         "Can't copy a directory within itself: c:\\src"},
        {"copy files onto themselves",
         "c:\\src",
         {"a.txt"},
         FALSE,
         "c:\\src",
         "Can't copy c:\\src\\a.txt onto itself."},
        {"move a directory to where it is",
         "c:\\",
         {"src"},
         TRUE,
         "c:\\",
         "Can't move c:\\src onto itself."},
    };
    for (const Case& c : cases) {
        auto before = Snapshot("c:\\src");
        BrowserState* b = listOn(c.dir, c.selected);
        Transfer(b, c.move, c.dest);
        EXPECT_EQ(answer(kOk), c.message) << c.name;
        // One refusal ends the operation; no second box follows for another item.
        EXPECT_EQ(answer(kOk), "") << c.name;
        EXPECT_EQ(Snapshot("c:\\src"), before) << c.name;
        // Snapshot covers files alone, and an empty directory such as c:\src\dst would show up
        // just here.
        EXPECT_EQ(tree("c:\\src"), kSourceTree) << c.name;
    }
}

TEST_F(TransferTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    struct Case {
        const char* name;
        unsigned targetAttrib;
        WORD answer;
        std::string message;
        std::string after;
    };
    // A read-only target brings a notice answered with OK, not a question, so the user cannot
    // choose to replace it.
    const Case cases[] = {
        {"yes replaces", _A_ARCH, kYes, "Replace the existing file c:\\dst\\a.txt?", "alpha"},
        {"no keeps", _A_ARCH, kNo, "Replace the existing file c:\\dst\\a.txt?", "old"},
        {"a read-only target stays", _A_RDONLY, kOk,
         "c:\\dst\\a.txt is read-only and was not replaced.", "old"},
    };
    for (const Case& c : cases) {
        // Put back for each case, since the first one replaces it.
        write("c:\\dst\\a.txt", "old");
        attrib("c:\\dst\\a.txt", c.targetAttrib);
        BrowserState* b = listOn("c:\\src", {"a.txt"});
        Transfer(b, FALSE, "c:\\dst");
        EXPECT_EQ(answer(c.answer), c.message) << c.name;
        EXPECT_EQ(answer(kOk), "") << c.name;
        EXPECT_EQ(read("c:\\dst\\a.txt"), c.after) << c.name;
        if (c.after == "alpha") {
            // A replaced file takes the source's date and attributes as well as its bytes, so the
            // target is now read-only like c:\src\a.txt.
            EXPECT_EQ(facts("c:\\dst\\a.txt"), facts("c:\\src\\a.txt")) << c.name;
        }
        // Takes off the read-only bit, which comes from the source in the first case and is set
        // directly in the last, before the file is written again.
        attrib("c:\\dst\\a.txt", _A_ARCH);
    }
}

TEST_F(TransferTest, AFailingDriveIsReportedPerItemAndTheSourcesStay) {
    write("c:\\src\\b.txt", "beta");
    session::set_drive_state('A', session::DriveState::Failing);
    BrowserState* b = listOn("c:\\src", {"a.txt", "b.txt"});
    Transfer(b, TRUE, "a:\\");
    // The box asks whether to go on while items remain. For b.txt, the last one, there is nothing
    // to go on with, and it just reports.
    EXPECT_EQ(answer(kYes), "Error moving file: a:\\a.txt Go on with the remaining items?");
    EXPECT_EQ(answer(kOk), "Error moving file: a:\\b.txt");
    EXPECT_EQ(answer(kOk), "");
    EXPECT_EQ(read("c:\\src\\a.txt"), "alpha");
    EXPECT_EQ(read("c:\\src\\b.txt"), "beta");
}

TEST_F(TransferTest, AnItemGoneSinceTheListWasReadIsReportedAndNothingMadeForIt) {
    // The list is filled before the directory is removed, so tree is still selected in it when the
    // copy starts.
    BrowserState* b = listOn("c:\\src", {"a.txt", "tree"});
    remove("c:\\src\\tree");
    Transfer(b, FALSE, "c:\\dst");
    // tree comes before a.txt in the list, so an item remains and the box asks. The message names
    // the source here, since that is what cannot be read.
    EXPECT_EQ(answer(kYes), "Error copying file: c:\\src\\tree Go on with the remaining items?");
    EXPECT_EQ(answer(kOk), "");
    // a.txt was still copied after Yes, and no empty tree directory was made for the missing item.
    EXPECT_EQ(tree("c:\\dst"), Names{"a.txt"});
}

// Another file list showing the destination (and, for a move, the source's list) refills once
// at the end of the operation, not once per file.
TEST_F(TransferTest, OtherListsRefillOnceAtTheEnd) {
    write("c:\\src\\b.txt", "beta");
    write("c:\\src\\c.txt", "gamma");
    BrowserState* destination = listOn("c:\\dst", {});
    BrowserState* b = listOn("c:\\src", {"a.txt", "b.txt", "c.txt", "tree"});
    // Cleared after both lists are filled, so that just the notices of the transfer are counted.
    filestest::received = filestest::Received{};
    Transfer(b, TRUE, "c:\\dst");
    EXPECT_EQ(answer(kOk), "");
    auto refills = std::count(filestest::received.notices.begin(),
                              filestest::received.notices.end(), BN_REFILLED);
    EXPECT_EQ(refills, 2);  // the destination's list and the source's
    // The counts alone do not show that the refill came after the last item; these listings do.
    in_program([&] {
        EXPECT_EQ(Shown(destination), (Names{"[..]", "[tree]", "a.txt", "b.txt", "c.txt"}));
        EXPECT_EQ(Shown(b), (Names{"[..]"}));
    });
}

}  // namespace
}  // namespace fileopstest
