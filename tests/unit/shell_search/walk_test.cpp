// The walk over locations: names in the start path with and without subdirectories and on
// whole drives, merging without duplicates, Stop ending only the current location, and the
// walk going on past entries it cannot read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "search_fixture.h"

namespace searchtest {
namespace {

using Paths = std::vector<std::string>;

class WalkTest : public SearchTest {
  protected:
    // c:\ with text files at three levels, and other files beside them.
    void Tree() {
        file("readme.txt", 5);
        file("notes.doc", 5);
        dir("docs\\old");
        file("docs\\plan.txt", 5);
        file("docs\\plan.bak", 5);
        file("docs\\old\\draft.txt", 5);
        dir("empty\\deeper");
        dir("pics");
        file("pics\\cat.bmp", 5);
    }
};

TEST_F(WalkTest, NamesInTheStartPathWithSubdirectoriesListEveryMatchByFullPath) {
    Tree();
    SearchOutcome outcome = Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    EXPECT_EQ(Files(results),
              (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt", "c:\\readme.txt"}));
    // Directories that received no file are gone again.
    EXPECT_EQ(Directories(results), (Paths{"c:\\docs", "c:\\docs\\old"}));
    EXPECT_EQ(outcome.matched, 3);
    EXPECT_EQ(outcome.skipped, 0);
    EXPECT_FALSE(outcome.full);
}

TEST_F(WalkTest, TheCurrentDirectoryAloneLeavesNoNodeBelowTheStart) {
    Tree();
    Run(NamesJob("*.txt *.bak", SL_CURRENT), &results, "c:\\docs");
    EXPECT_EQ(Files(results), (Paths{"c:\\docs\\plan.bak", "c:\\docs\\plan.txt"}));
    EXPECT_EQ(Directories(results), (Paths{"c:\\docs"}));
}

TEST_F(WalkTest, EveryChosenDriveIsSearchedFromItsRoot) {
    Tree();
    std::filesystem::path d = root.parent_path() / (root.filename().string() + "-d");
    std::filesystem::create_directories(d / "SUB");
    std::ofstream(d / "SUB" / "X.TXT") << "x";
    session::mount_drive('D', d.string(), session::DriveType::Fixed);
    Run(NamesJob("*.txt", SL_DRIVE(3) | SL_DRIVE(4)), &results, nullptr);
    EXPECT_EQ(Files(results), (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt",
                                     "c:\\readme.txt", "d:\\sub\\x.txt"}));
    std::filesystem::remove_all(d);
}

TEST_F(WalkTest, MergingAddsOnlyWhatWasNotFoundBefore) {
    Tree();
    Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    SearchOutcome second = Run(NamesJob("*.txt *.bmp", SL_SUBDIRS), &results);
    // The new directory comes behind the ones kept from the first search.
    EXPECT_EQ(Files(results), (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt",
                                     "c:\\readme.txt", "c:\\pics\\cat.bmp"}));
    EXPECT_EQ(second.matched, 1);
    // The start path named twice over (the directory and its drive) still lists each once.
    Run(NamesJob("*.*", SL_SUBDIRS | SL_DRIVE(3)), &results, "c:\\docs");
    Paths all = Files(results);
    EXPECT_EQ(all.size(), 6u);  // every file of the drive
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST_F(WalkTest, StopEndsTheCurrentLocationAndTheNextOneIsSearched) {
    Tree();
    std::filesystem::path d = root.parent_path() / (root.filename().string() + "-d");
    std::filesystem::create_directories(d);
    std::ofstream(d / "Y.TXT") << "y";
    session::mount_drive('D', d.string(), session::DriveType::Fixed);
    // Stop at the very first entry of drive C:.
    monitoring.onStop = [](int call) { return call == 1; };
    SearchOutcome outcome = Run(NamesJob("*.txt", SL_DRIVE(3) | SL_DRIVE(4)), &results, nullptr);
    EXPECT_EQ(Files(results), (Paths{"d:\\y.txt"}));
    EXPECT_EQ(outcome.matched, 1);
    std::filesystem::remove_all(d);
}

TEST_F(WalkTest, AStartPathThatCannotBeListedIsSkippedWithoutAWord) {
    Tree();
    SearchOutcome outcome = Run(NamesJob("*.txt", SL_SUBDIRS), &results, "c:\\nothere");
    EXPECT_TRUE(Files(results).empty());
    EXPECT_EQ(outcome.skipped, 0);
}

// Another task changing the current directories while the walk lets messages through must not
// move results under wrong directories, and the walk leaves the current directory alone.
TEST_F(WalkTest, TheWalkNeverDependsOnTheCurrentDirectory) {
    Tree();
    monitoring.onStop = [](int) {
        _chdir("c:\\pics");
        return FALSE;
    };
    Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    EXPECT_EQ(Files(results),
              (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt", "c:\\readme.txt"}));
    monitoring.onStop = nullptr;
    in_program([] { _chdir("c:\\windows"); });
    Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    char after[80] = "";
    in_program([&] { _getdcwd(3, after, sizeof after); });
    EXPECT_STREQ(after, "C:\\WINDOWS");
}

}  // namespace
}  // namespace searchtest
