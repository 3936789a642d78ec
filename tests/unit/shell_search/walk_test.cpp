// The walk over locations: names in the start path with and without subdirectories and on
// whole drives, merging without duplicates, Stop ending only the current location, and the
// walk going on past entries it cannot read.
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "kernel/memory.h"
#include "search_fixture.h"
#include "shell/core/nodeblock.h"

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
    for (LPCSTR start : {"c:\\nothere", "c:\\docsandmorethan12", "q:\\", "\\\\server\\x"}) {
        SearchOutcome outcome = Run(NamesJob("*.txt", SL_SUBDIRS), &results, start);
        EXPECT_TRUE(Files(results).empty()) << start;
        EXPECT_EQ(outcome.skipped, 0) << start;
        EXPECT_FALSE(outcome.full) << start;
    }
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

SearchJob TextJob(LPCSTR text, DWORD locations) {
    SearchJob job{};
    job.switches = CRIT_TEXT;
    PrepareScanText(&job.text, text, FALSE);
    job.locations = locations;
    return job;
}

void Write(const std::filesystem::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

// Blocks that move on every unlock catch a pointer kept into the result tree across a change.
TEST_F(WalkTest, MergingIntoBlocksThatMoveKeepsEveryResult) {
    Tree();
    session::set_move_on_unlock(session::MoveOnUnlock::Yes);
    Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    Run(NamesJob("*.bmp *.txt", SL_SUBDIRS | SL_DRIVE(3)), &results);
    Paths found = Files(results);
    session::set_move_on_unlock(session::MoveOnUnlock::No);
    EXPECT_EQ(found, (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt", "c:\\readme.txt",
                            "c:\\pics\\cat.bmp"}));
}

// Without memory for the result tree nothing is searched; memory running out while adding
// ends the search with what was found and says the results are incomplete.
TEST_F(WalkTest, MemoryShortageEndsTheSearchWithWhatWasFound) {
    Tree();
    SearchJob job = NamesJob("*.txt", SL_SUBDIRS);
    BOOL ran = TRUE;
    in_program([&] {
        const SearchMonitor quiet{[](void*) { return (BOOL)FALSE; }, [](void*, LPCSTR) {},
                                  [](void*, WORD) {}, nullptr};
        SearchOutcome outcome;
        session::fail_nth_allocation(1);
        ran = RunSearch(&job, &results, "c:\\", &quiet, &outcome);
        session::reset_memory_faults();
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(results, 0);
    for (int f = 0; f < 200; f++) file("f" + std::to_string(f) + ".txt");
    in_program([] { session::set_memory_budget(session::memory_bytes_in_use() + 2048); });
    SearchOutcome outcome = Run(job, &results);
    in_program([] { session::reset_memory_faults(); });
    EXPECT_TRUE(outcome.full);
    EXPECT_GT(outcome.matched, 0);
    EXPECT_EQ(Files(results).size(), outcome.matched);
}

// Sets the file's time to the local time given.
void Touch(const std::filesystem::path& path, int year, int month, int day, int hour, int minute,
           int second = 0) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    const utimbuf times{std::mktime(&when), std::mktime(&when)};
    utime(path.c_str(), &times);
}

TEST_F(WalkTest, SizeAndDateRangesIncludeTheirBounds) {
    for (size_t size : {1023u, 1024u, 1048576u, 1048577u}) file("s" + std::to_string(size), size);
    SearchJob bySize{};
    bySize.switches = CRIT_SIZE;
    ASSERT_TRUE(ReadSizeRange("1K", "1M", &bySize.sizeFrom, &bySize.sizeTo));
    bySize.locations = SL_CURRENT;
    Run(bySize, &results);
    EXPECT_EQ(Files(results), (Paths{"c:\\s1024", "c:\\s1048576"}));
    in_program([&] { NodeBlockFree(results); });
    results = 0;

    struct Stamped {
        const char* name;
        int day, hour, minute, second;
    };
    const Stamped files[] = {{"before", 20, 9, 59, 58},
                             {"from", 20, 10, 0, 0},
                             {"last", 21, 23, 59, 58},
                             {"after", 22, 0, 0, 0}};
    for (const Stamped& f : files) {
        file(f.name, 1);
        Touch(root / f.name, 2000, 10, f.day, f.hour, f.minute, f.second);
    }
    SearchJob byDate{};
    byDate.switches = CRIT_DATE;
    BOOL read = FALSE;
    // The upper bound holds a date alone: the whole of that day.
    in_program([&] {
        read = ReadDateRange("10/20/00 10:00", "10/21/00", 0, &byDate.dateFrom, &byDate.dateTo);
    });
    ASSERT_TRUE(read);
    byDate.locations = SL_CURRENT;
    Run(byDate, &results);
    EXPECT_EQ(Files(results), (Paths{"c:\\from", "c:\\last"}));
}

// Patterns and texts as anyone might type them: each finds what it says, literally where it
// has no wildcard, and nothing breaks.
TEST_F(WalkTest, HostilePatternsAndTextsFindWhatTheySay) {
    Tree();
    Write(root / "ODD.TXT", "50% of %s%n and *.* or ?? \\..\\ here");
    struct Case {
        const char* patterns;
        const char* text;
        Paths found;
    };
    const Case cases[] = {
        {"c:\\..\\*.txt", "", {}},
        {"*.txt -*.txt", "", {}},
        {"****?.t?t",
         "",
         {"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt", "c:\\odd.txt", "c:\\readme.txt"}},
        {"%s%n%d", "", {}},
        {"readme.txt", "", {"c:\\readme.txt"}},
        {"", "%s%n", {"c:\\odd.txt"}},
        {"", "*.* or ??", {"c:\\odd.txt"}},
        {"", "\\..\\", {"c:\\odd.txt"}},
        {"", "123456789012345678901234567890123456789", {}},
    };
    for (const Case& c : cases) {
        SearchJob job = c.text[0] ? TextJob(c.text, SL_SUBDIRS) : NamesJob(c.patterns, SL_SUBDIRS);
        HGLOBAL tree = 0;
        Run(job, &tree);
        EXPECT_EQ(Files(tree), c.found) << "'" << c.patterns << "' '" << c.text << "'";
        in_program([&] { NodeBlockFree(tree); });
    }
}

// A file another program holds open without sharing cannot be read; the walk counts it and
// goes on with the files behind it and the subdirectories.
TEST_F(WalkTest, AnUnreadableFileIsSkippedAndTheWalkGoesOn) {
    Write(root / "A.TXT", "the word");
    Write(root / "B.TXT", "the word");
    dir("sub");
    Write(root / "sub" / "C.TXT", "the word");
    HFILE locked = HFILE_ERROR;
    in_program([&] { locked = _lopen("C:\\A.TXT", READ_WRITE | OF_SHARE_EXCLUSIVE); });
    ASSERT_NE(locked, HFILE_ERROR);
    SearchOutcome outcome = Run(TextJob("word", SL_SUBDIRS), &results);
    in_program([&] { _lclose(locked); });
    EXPECT_EQ(Files(results), (Paths{"c:\\b.txt", "c:\\sub\\c.txt"}));
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_EQ(outcome.matched, 2);
}

// A directory removed after its parent was listed cannot be entered; the others still are.
TEST_F(WalkTest, ADirectoryRemovedDuringTheSearchIsSkippedAndTheWalkGoesOn) {
    dir("a");
    file("a\\x.txt", 1);
    dir("b");
    file("b\\y.txt", 1);
    std::filesystem::path gone = root / "a";
    monitoring.onStop = [gone](int) {
        std::filesystem::remove_all(gone);
        return FALSE;
    };
    SearchOutcome outcome = Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    EXPECT_EQ(Files(results), (Paths{"c:\\b\\y.txt"}));
    EXPECT_EQ(Directories(results), (Paths{"c:\\b"}));
    EXPECT_EQ(outcome.skipped, 1);
}

TEST_F(WalkTest, TheSwapFileIsNeverOpened) {
    Write(root / "WIN386.SWP", "the word");
    Write(root / "OTHER.SWP", "the word");
    HFILE locked = HFILE_ERROR;
    // Held open without sharing, as Windows holds it: opening it would count as unreadable.
    in_program([&] { locked = _lopen("C:\\WIN386.SWP", READ_WRITE | OF_SHARE_EXCLUSIVE); });
    SearchOutcome outcome = Run(TextJob("word", SL_CURRENT), &results);
    in_program([&] { _lclose(locked); });
    EXPECT_EQ(Files(results), (Paths{"c:\\other.swp"}));
    EXPECT_EQ(outcome.skipped, 0);
}

// More matches than the result tree holds: the walk ends at once, says the results are full,
// and what it listed is consistent.
TEST_F(WalkTest, AFullResultTreeEndsTheSearchAndSaysSo) {
    for (int d = 0; d < 3; d++) {
        std::string name = "d" + std::to_string(d);
        dir(name);
        for (int f = 0; f < 900; f++) file(name + "\\f" + std::to_string(f) + ".txt");
    }
    SearchOutcome outcome = Run(NamesJob("*.txt", SL_SUBDIRS | SL_DRIVE(3)), &results);
    EXPECT_TRUE(outcome.full);
    EXPECT_GT(outcome.matched, 1000);
    EXPECT_LT(outcome.matched, 2700);
    EXPECT_EQ(Files(results).size(), outcome.matched);
}

// Names of eight and three characters, and directories deeper than DOS can enter (a
// directory of at most 64 characters): those are counted as not searched, the rest is found.
TEST_F(WalkTest, NamesAtTheLengthLimitsAreFoundAndTooDeepDirectoriesCounted) {
    std::string seven, nine;  // seven and nine levels of eight-character names
    for (int level = 0; level < 9; level++) {
        std::string name = "abcdefg" + std::to_string(level);
        if (level < 7) seven += (level ? "\\" : "") + name;
        nine += (level ? "\\" : "") + name;
    }
    dir(nine);
    file("abcdefgh.txt", 1);
    file(seven + "\\12345678.txt", 1);
    file(nine + "\\x.txt", 1);
    SearchOutcome outcome = Run(NamesJob("*.txt", SL_SUBDIRS), &results);
    std::string longest = "c:\\" + seven + "\\12345678.txt";
    ASSERT_EQ(longest.size(), 78u);
    EXPECT_EQ(Files(results), (Paths{longest, "c:\\abcdefgh.txt"}));
    EXPECT_EQ(outcome.skipped, 1);  // the eighth level, which DOS cannot list
}

}  // namespace
}  // namespace searchtest
