// Directory listings: what a directory read keeps, every sort order's comparison, the stable
// sort, a directory larger than one listing and paths too long to join.
#include <string>
#include <vector>

#include "files_fixture.h"
#include "shell/core/nodeblock.h"
#include "shell/files/dirlisting.h"

namespace filestest {
namespace {

// Builds an entry with its unlisted fields zeroed. The order argument stands for the position at
// which a directory read would have met the entry.
DirEntry Entry(const char* name, BYTE flags, DWORD size, WORD date, WORD time, WORD order) {
    DirEntry e{};
    e.flags = flags;
    e.size = size;
    e.date = date;
    e.time = time;
    e.order = order;
    lstrcpy(e.name, name);
    return e;
}

// DOS dates pack the years since 1980 from bit 9, the month from bit 5 and the day in the low
// bits. A later date is therefore the larger number, and two dates can be compared as integers.
constexpr WORD kOld = (10 << 9) | (1 << 5) | 1;  // 1 January 1990
constexpr WORD kNew = (20 << 9) | (1 << 5) | 1;  // 1 January 2000

struct CompareCase {
    const char* what;
    int sort;
    DirEntry a, b;
    int expected;  // sign
};

class ListingTest : public FilesTest {};

// An expected 1 means that a belongs after b. Most cases give the entry that should come second
// the lower reading order, so a comparison that fell back on reading order would be noticed. The
// size 0x90000000 would be negative if taken as signed and would wrongly sort before 5.
TEST_F(ListingTest, CompareEntries_EverySortOrder) {
    const CompareCase cases[] = {
        {"directory before file, by name", SORT_NAME, Entry("zz", DE_DIRECTORY, 0, kOld, 0, 2),
         Entry("aa", DE_FILE, 0, kOld, 0, 1), -1},
        {"directory before file, by size", SORT_SIZE, Entry("zz", DE_DIRECTORY, 0, 0, 0, 1),
         Entry("aa", DE_FILE, 0, 0, 0, 2), -1},
        {"names", SORT_NAME, Entry("b.txt", DE_FILE, 1, 0, 0, 1),
         Entry("a.txt", DE_FILE, 9, 0, 0, 2), 1},
        {"type decides before name", SORT_TYPE, Entry("a.txt", DE_FILE, 0, 0, 0, 1),
         Entry("b.doc", DE_FILE, 0, 0, 0, 2), 1},
        {"no extension sorts first by type", SORT_TYPE, Entry("zz", DE_FILE, 0, 0, 0, 1),
         Entry("aa.bat", DE_FILE, 0, 0, 0, 2), -1},
        {"same type, by name", SORT_TYPE, Entry("b.txt", DE_FILE, 0, 0, 0, 1),
         Entry("a.txt", DE_FILE, 0, 0, 0, 2), 1},
        {"smaller first", SORT_SIZE, Entry("a", DE_FILE, 10, 0, 0, 1),
         Entry("b", DE_FILE, 5, 0, 0, 2), 1},
        {"sizes past 2 GB compare unsigned", SORT_SIZE, Entry("a", DE_FILE, 0x90000000u, 0, 0, 1),
         Entry("b", DE_FILE, 5, 0, 0, 2), 1},
        {"size orders directories by name", SORT_SIZE, Entry("b", DE_DIRECTORY, 0, 0, 0, 1),
         Entry("a", DE_DIRECTORY, 0, 0, 0, 2), 1},
        {"newer first", SORT_DATE, Entry("a", DE_FILE, 0, kOld, 0, 1),
         Entry("b", DE_FILE, 0, kNew, 0, 2), 1},
        {"later time first on the same day", SORT_DATE, Entry("a", DE_FILE, 0, kOld, 100, 1),
         Entry("b", DE_FILE, 0, kOld, 200, 2), 1},
        {"date compares directories like files", SORT_DATE, Entry("a", DE_DIRECTORY, 0, kOld, 0, 1),
         Entry("b", DE_DIRECTORY, 0, kNew, 0, 2), 1},
        {"unsorted by reading order, directories mixed", SORT_UNSORTED,
         Entry("a", DE_DIRECTORY, 0, 0, 0, 5), Entry("b", DE_FILE, 0, 0, 0, 2), 1},
    };
    for (const CompareCase& c : cases) {
        int result = CompareEntries(&c.a, &c.b, c.sort);
        // Only the sign is part of the contract, so the result is reduced to -1, 0 or 1 before it
        // is compared.
        EXPECT_EQ(result < 0 ? -1 : result > 0 ? 1 : 0, c.expected) << c.what;
    }
}

// Entries that compare equal (as equal names in different directories of search results do)
// keep their order; directories still come first.
TEST_F(ListingTest, SortListing_KeepsTheOrderOfEqualEntries) {
    std::vector<int> bySize, unsorted;
    in_program([&] {
        HGLOBAL h = NodeBlockCreate(DIRLISTING_FLAGS, 0);
        // A listing's first node is its directory path, so the entries begin at node 2. The loops
        // over a listing therefore run to the entry count plus 1.
        NodeAddStringToList(h, 0, "c:\\");
        const DirEntry entries[] = {
            Entry("x.txt", DE_FILE, 5, 0, 0, 1), Entry("x.txt", DE_FILE, 5, 0, 0, 2),
            Entry("a.txt", DE_FILE, 1, 0, 0, 3), Entry("x.txt", DE_FILE, 5, 0, 0, 4),
            Entry("sub", DE_DIRECTORY, 0, 0, 0, 5)};
        for (const DirEntry& e : entries) NodeAddToList(h, 0, sizeof e, &e);
        // Both sorts work on the same block. The second starts from the order the first left
        // behind, which shows that SORT_UNSORTED brings back the reading order from the entries'
        // order field.
        for (auto [sort, out] : {std::pair{SORT_SIZE, &bySize}, {SORT_UNSORTED, &unsorted}}) {
            SortListing(h, sort);
            for (int n = 2; n <= ListingEntryCount(h) + 1; n++) {
                out->push_back(ListingEntry(h, n)->order);
                NodeBlockUnpin(h);
            }
        }
        NodeBlockFree(h);
    });
    // The directory leads, then the file of size 1, then the three equal files in their original
    // order 1, 2, 4.
    EXPECT_EQ(bySize, (std::vector<int>{5, 3, 1, 2, 4}));
    EXPECT_EQ(unsorted, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ListingTest, ReadDirectory_KeepsDotDotBelowARootOnlyAndNoHiddenOrSystemEntries) {
    dir("sub\\deeper");
    file("sub\\a.txt", 3);
    file("sub\\hidden.txt");
    file("sub\\system.sys");
    file("top.txt");
    std::vector<std::string> inRoot, inSub;
    in_program([&] {
        // The attributes are set through the DOS call, inside the program, because the host files
        // were created without them.
        _dos_setfileattr("C:\\SUB\\HIDDEN.TXT", _A_HIDDEN);
        _dos_setfileattr("C:\\SUB\\SYSTEM.SYS", _A_SYSTEM);
        HGLOBAL h = 0;
        ASSERT_EQ(ReadDirectory("c:\\sub", "", TRUE, &h), RD_COMPLETE);
        SortListing(h, SORT_NAME);
        for (int n = 2; n <= ListingEntryCount(h) + 1; n++) {
            inSub.push_back(ListingEntry(h, n)->name);
            NodeBlockUnpin(h);
        }
        NodeBlockFree(h);
        ASSERT_EQ(ReadDirectory("c:\\", "*.txt", TRUE, &h), RD_COMPLETE);
        for (int n = 2; n <= ListingEntryCount(h) + 1; n++) {
            inRoot.push_back(ListingEntry(h, n)->name);
            NodeBlockUnpin(h);
        }
        NodeBlockFree(h);
    });
    // ".." is kept in a subdirectory and sorts with the directories, ahead of the files; "." is
    // not listed.
    EXPECT_EQ(inSub, (std::vector<std::string>{"..", "deeper", "a.txt"}));
    // The filter takes files only: directories stay.
    std::sort(inRoot.begin(), inRoot.end());
    // This listing was not sorted in the program and its reading order depends on the host, so the
    // names are sorted before comparing. The root has no "..".
    EXPECT_EQ(inRoot, (std::vector<std::string>{"sub", "top.txt", "windows"}));
}

TEST_F(ListingTest, ReadDirectory_OfAMissingDirectoryFailsAndAllocatesNothing) {
    in_program([] {
        // Starts from a value other than 0, so the check proves that a failed read clears the
        // handle.
        HGLOBAL h = (HGLOBAL)1;
        EXPECT_EQ(ReadDirectory("c:\\nothere", "", TRUE, &h), RD_FAILED);
        EXPECT_EQ(h, 0);
    });
}

// More entries than one listing holds: the entries that fit are kept, and the result says so.
TEST_F(ListingTest, ReadDirectory_OfAHugeDirectoryListsWhatFits) {
    dir("many");
    for (int i = 0; i < 2400; i++) file("many\\f" + std::to_string(i) + ".txt");
    int result = 0, count = 0;
    in_program([&] {
        HGLOBAL h = 0;
        result = ReadDirectory("c:\\many", "", TRUE, &h);
        count = ListingEntryCount(h);
        // Sorting is tried on the full block too, where there is little room left to work in.
        SortListing(h, SORT_NAME);
        NodeBlockFree(h);
    });
    EXPECT_EQ(result, RD_PARTIAL);
    // The bounds are loose because the exact number depends on how much room each entry takes.
    EXPECT_GT(count, 2100);
    EXPECT_LT(count, 2400);
}

// A join that does not fit in 79 characters fails whole: a cut name would name another file.
TEST_F(ListingTest, EntryFullPath_RefusesAPathTooLongToJoin) {
    // Grows in steps of 9 from 11 characters to 83 and is cut to 76. Adding a backslash and "ab"
    // gives exactly 79, the longest path that fits with its null in 80 bytes; "abcdefgh.txt" would
    // need 89.
    std::string dir76 = "c:\\" + std::string(8, 'd');
    while (dir76.size() < 76) dir76 += "\\" + std::string(8, 'd');
    dir76 = dir76.substr(0, 76);
    DirEntry fits = Entry("ab", DE_FILE, 0, 0, 0, 1);
    DirEntry longName = Entry("abcdefgh.txt", DE_FILE, 0, 0, 0, 2);
    DirEntry up = Entry("..", DE_DIRECTORY, 0, 0, 0, 3);
    char out[80];
    EXPECT_TRUE(EntryFullPath(dir76.c_str(), &fits, out));
    EXPECT_EQ(std::string(out), dir76 + "\\ab");
    EXPECT_FALSE(EntryFullPath(dir76.c_str(), &longName, out));
    // A refused join leaves an empty string, not the part that would have fitted.
    EXPECT_STREQ(out, "");
    // Joining ".." removes the last directory instead of appending. From c:\sub the backslash
    // stays, because "c:" alone would not name the root.
    EXPECT_TRUE(EntryFullPath("c:\\sub\\deeper", &up, out));
    EXPECT_STREQ(out, "c:\\sub");
    EXPECT_TRUE(EntryFullPath("c:\\sub", &up, out));
    EXPECT_STREQ(out, "c:\\");
}

}  // namespace
}  // namespace filestest
