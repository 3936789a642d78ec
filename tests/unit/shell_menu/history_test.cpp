// VANTSHEL.HST: the default history byte for byte, the file, the most-recent lists, the filter
// list and the Quick Filer state.
#include "shell/menu/history.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "menu_fixture.h"
#include "shell/core/pathutil.h"

namespace {

using menutest::Bytes;
using menutest::DataFile;
using menutest::Image;
using menutest::messages;
using menutest::Put;

// A tree image laid out by hand: records in allocation order with the links given.
struct Record {
    // Node numbers, counted from 1 in the order of the records; 0 means no such node.
    short parent, next, child;
    std::string data;
};
// Builds the expected bytes without the node block code, so an error there cannot hide in both
// sides of a comparison. It also makes well-formed images with contents that the history must
// refuse.
Bytes TreeImage(WORD granularity, short rootChild, const std::vector<Record>& records) {
    std::size_t end = 20;
    for (const Record& r : records) end += 8 + r.data.size();
    // Adds two index bytes per record and rounds up to a multiple of the granularity. The ten
    // default records end at 401; with 20 index bytes that is 421, which becomes 512 for a
    // granularity of 256.
    std::size_t size = (end + 2 * records.size() + granularity - 1) / granularity * granularity;
    Bytes b(size, 0);
    // The fourth word is the end of the records, the fifth the size of the whole image, and the
    // last the first node at the top level.
    const WORD header[] = {(WORD)(granularity - 1),
                           0,
                           (WORD)records.size(),
                           (WORD)end,
                           (WORD)size,
                           16,
                           (WORD)records.size(),
                           0xFFFF,
                           0,
                           (WORD)rootChild};
    for (int i = 0; i < 10; i++) Put(b, 2 * i, header[i]);
    std::size_t at = 20;
    for (std::size_t k = 0; k < records.size(); k++) {
        const Record& r = records[k];
        Put(b, at, (WORD)(8 + r.data.size()));
        Put(b, at + 2, (WORD)r.parent);
        Put(b, at + 4, (WORD)r.next);
        Put(b, at + 6, (WORD)r.child);
        std::copy(r.data.begin(), r.data.end(), b.begin() + at + 8);
        // Record k is node k + 1, so the first record has its entry in the last two bytes of the
        // image.
        Put(b, size - 2 * (k + 1), (WORD)at);
        at += 8 + r.data.size();
    }
    return b;
}

// A std::string made from a C string leaves out the terminator, but the stored texts include it,
// so it is added by hand.
std::string Z(const char* s) {
    return std::string(s) + '\0';
}

// Nodes 1 to 5 are chained at the top level. Node 3 holds the paths, with its one entry in node
// 10, and node 4 the filters, in nodes 6 to 9. Node 5 is the Quick Filer state.
Bytes DefaultHistoryImage() {
    // Four single bytes and two directory fields of 80 bytes make 164. The directories start at 4
    // and 84; ten characters are copied into each, and the zero fill terminates them.
    std::string state(164, '\0');
    state[0] = 2;
    std::memcpy(&state[4], "c:\\windows", 10);
    std::memcpy(&state[84], "c:\\windows", 10);
    return TreeImage(256, 1,
                     {
                         {0, 2, 0, Z("")},
                         {0, 3, 0, Z("")},
                         {0, 4, 10, Z("")},
                         {0, 5, 6, Z("")},
                         {0, 0, 0, state},
                         {4, 7, 0, Z("All Files (*.*)")},
                         {4, 8, 0, Z("Documents (*.txt *.doc *.ini *.wri)")},
                         {4, 9, 0, Z("Pictures (*.bmp *.dib *.msp *.pcx)")},
                         {4, 0, 0, Z("Programs (*.exe *.com *.bat *.pif)")},
                         {3, 0, 0, Z("c:\\windows")},
                     });
}

class HistoryTest : public menutest::MenuTest {
  protected:
    void WriteFile(const Bytes& bytes) { WriteWindowsFile("VANTSHEL.HST", bytes); }
    Bytes ReadFile() { return ReadWindowsFile("VANTSHEL.HST"); }
    // The version can be chosen so that a test can write a valid image under a foreign version
    // number.
    static Bytes FileOf(const Bytes& image, BYTE version = HISTORY_VERSION) {
        return DataFile(image, version);
    }
    // The texts of a list, newest first, "|" between them.
    std::string List(int position) {
        std::string out;
        int list = HistoryListNode(position);
        // Positions start at 1, and the loop ends when NodeChildAt answers 0 past the last entry.
        for (int pos = 1; int node = NodeChildAt(hHistory, list, pos); pos++) {
            char text[256];
            // A run entry starts with its window size byte, so its text begins at offset 1; the
            // other lists have theirs at 0.
            NodeCopyString(hHistory, node, position == HL_RUN ? 1 : 0, 1, text, sizeof text);
            out += (pos > 1 ? "|" : "") + std::string(text);
        }
        return out;
    }
};

TEST_F(HistoryTest, MissingFile_GivesTheDefaultHistory) {
    ASSERT_TRUE(LoadHistory());
    EXPECT_EQ(Image(hHistory), DefaultHistoryImage());
    EXPECT_EQ(List(HL_PATHS), "c:\\windows");
    EXPECT_EQ(NodeChildCount(hHistory, HistoryListNode(HL_FILTERS)), 4);
    EXPECT_TRUE(messages.empty());
    // Valid positions run from 1 to 5, so 0 and 6 test both edges.
    EXPECT_EQ(HistoryListNode(0), 0);
    EXPECT_EQ(HistoryListNode(6), 0);
    EXPECT_EQ(HistoryListNode(HL_FILERSTATE), 5);
}

TEST_F(HistoryTest, SaveAndLoad_KeepTheImageAsItIs) {
    ASSERT_TRUE(BuildDefaultHistory());
    // The added entry makes the image differ from the default. If loading fell back to the default
    // history, the comparison after FreeHistory would show it.
    ASSERT_TRUE(AddRunEntry(2, "notepad x.txt", "c:\\docs"));
    Bytes image = Image(hHistory);
    SaveHistory();
    EXPECT_EQ(ReadFile(), FileOf(image));
    FreeHistory();
    ASSERT_TRUE(LoadHistory());
    EXPECT_EQ(Image(hHistory), image);
    EXPECT_EQ(List(HL_RUN), "notepad x.txt");
}

TEST_F(HistoryTest, DamagedOrForeignFilesGiveTheDefaultSilently) {
    ASSERT_TRUE(BuildDefaultHistory());
    // Without this entry the good file would hold the default history, and a damaged copy accepted
    // by mistake could look like a correct fall-back.
    AddFilerEntry("keep me");
    Bytes good = FileOf(Image(hHistory));
    FreeHistory();
    auto with = [&](std::size_t at, BYTE value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // The next three images are sound as node blocks. They fail on what the history expects: a
    // fifth node, 164 bytes of state, and terminated texts in a run entry. The last record has no
    // Z, so it ends without a zero byte.
    Bytes fourLists = FileOf(TreeImage(
        256, 1, {{0, 2, 0, Z("")}, {0, 3, 0, Z("")}, {0, 4, 0, Z("")}, {0, 0, 0, Z("")}}));
    Bytes shortState = FileOf(TreeImage(256, 1,
                                        {{0, 2, 0, Z("")},
                                         {0, 3, 0, Z("")},
                                         {0, 4, 0, Z("")},
                                         {0, 5, 0, Z("")},
                                         {0, 0, 0, std::string(100, '\0')}}));
    Bytes unterminated = FileOf(TreeImage(256, 1,
                                          {{0, 2, 6, Z("")},
                                           {0, 3, 0, Z("")},
                                           {0, 4, 0, Z("")},
                                           {0, 5, 0, Z("")},
                                           {0, 0, 0, std::string(164, '\0')},
                                           {1, 0, 0, "\x01no terminator"}}));
    struct Case {
        const char* what;
        Bytes file;
    };
    // Byte 2 is the version, and 7 belongs to the configuration file. The last byte of the file is
    // the high byte of the index entry of node 1; 0xF0 moves that node to 0xF014, far outside the
    // image.
    const Case cases[] = {
        {"version 2", with(2, 2)},
        {"configuration file", with(2, 7)},
        {"wrong signature", with(1, 'X')},
        {"cut short", Bytes(good.begin(), good.end() - 10)},
        {"header only", Bytes(good.begin(), good.begin() + 5)},
        {"index outside", with(good.size() - 1, 0xF0)},
        {"four lists", fourLists},
        {"short state record", shortState},
        {"run entry without its texts", unterminated},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        EXPECT_TRUE(LoadHistory()) << c.what;
        EXPECT_EQ(Image(hHistory), DefaultHistoryImage()) << c.what;
    }
    // Checked once after all cases, since no load in the loop may show a message. The
    // configuration file differs here: damage there brings up message 2.
    EXPECT_TRUE(messages.empty());
}

TEST_F(HistoryTest, ForeignVersion_IsReplacedAtTheNextSave) {
    ASSERT_TRUE(BuildDefaultHistory());
    // The image itself is current, so the version byte is the only reason to refuse the file.
    WriteFile(FileOf(Image(hHistory), 2));
    ASSERT_TRUE(LoadHistory());
    AddFilerEntry("new");
    SaveHistory();
    Bytes file = ReadFile();
    // Stops the test if the file is no longer than its five-byte header, before file[2] is read.
    ASSERT_GT(file.size(), 5u);
    EXPECT_EQ(file[2], HISTORY_VERSION);
    EXPECT_EQ(file, FileOf(Image(hHistory)));
}

TEST_F(HistoryTest, RunList_EleventhCommandPushesOutTheOldest) {
    ASSERT_TRUE(BuildDefaultHistory());
    // The list holds ten entries, so adding cmd11 drops cmd1. Adding cmd5 again with the same size
    // and directory moves it to the front and drops nothing.
    for (int i = 1; i <= 11; i++) AddRunEntry(1, ("cmd" + std::to_string(i)).c_str(), "c:\\");
    EXPECT_EQ(List(HL_RUN), "cmd11|cmd10|cmd9|cmd8|cmd7|cmd6|cmd5|cmd4|cmd3|cmd2");
    AddRunEntry(1, "cmd5", "c:\\");
    EXPECT_EQ(List(HL_RUN), "cmd5|cmd11|cmd10|cmd9|cmd8|cmd7|cmd6|cmd4|cmd3|cmd2");
    // A new entry in a full list, so cmd2 falls off the end and cmd4 is listed twice.
    AddRunEntry(3, "cmd4", "c:\\");  // another window size is another entry
    EXPECT_EQ(List(HL_RUN), "cmd4|cmd5|cmd11|cmd10|cmd9|cmd8|cmd7|cmd6|cmd4|cmd3");
    AddRunEntry(1, "cmd3", "d:\\");  // and so is another directory
    EXPECT_EQ(NodeChildCount(hHistory, HistoryListNode(HL_RUN)), 10);
    EXPECT_EQ(List(HL_RUN).substr(0, 10), "cmd3|cmd4|");
    // The front record is compared as raw bytes: one for the window size, five for cmd3 and four
    // for the directory, both with their zeros, ten in all.
    LPBYTE front = NodeChildDataAt(hHistory, HistoryListNode(HL_RUN), 1);
    EXPECT_EQ(std::string((char*)front, 1 + 5 + 4), std::string("\x01"
                                                                "cmd3\0d:\\\0",
                                                                10));
    // Belongs to the direct pointer taken above, so it must come after the last use of front.
    NodeBlockUnpin(hHistory);
}

TEST_F(HistoryTest, FilerAndPathLists_TheirOwnEquality) {
    ASSERT_TRUE(BuildDefaultHistory());
    AddFilerEntry("*.TXT");
    AddFilerEntry("readme");
    // The entry moves to the front but keeps its first spelling, which is why the list shows
    // *.TXT.
    AddFilerEntry("*.txt");
    EXPECT_EQ(List(HL_FILER), "*.TXT|readme") << "case-insensitive duplicate moves up";
    EXPECT_TRUE(AddPathEntry("c:\\dos"));
    EXPECT_TRUE(AddPathEntry("C:\\DOS"));
    // The default history already has this path, so it moves up and the count stays at three.
    EXPECT_TRUE(AddPathEntry("c:\\windows"));
    EXPECT_EQ(List(HL_PATHS), "c:\\windows|C:\\DOS|c:\\dos") << "paths compare exactly";
    // Refused are a relative name, a drive without a backslash, a backslash without a drive, a
    // name with two dots and an empty text. None of them may change the list.
    for (const char* bad : {"dos", "c:dos", "\\dos", "c:\\a.b.c", ""})
        EXPECT_FALSE(AddPathEntry(bad)) << bad;
    EXPECT_EQ(NodeChildCount(hHistory, HistoryListNode(HL_PATHS)), 3);
}

TEST_F(HistoryTest, Filters_SortedByNameAndReplacedByName) {
    ASSERT_TRUE(BuildDefaultHistory());
    ASSERT_TRUE(AddFilterEntry(0, "Batch (*.bat)"));
    ASSERT_TRUE(AddFilterEntry(0, "zip files (*.zip)"));
    // Matches the default Documents entry by name without regard to case and replaces its whole
    // text, patterns included, so the count does not grow.
    ASSERT_TRUE(AddFilterEntry(0, "DOCUMENTS (*.wri)"));
    EXPECT_EQ(List(HL_FILTERS),
              "All Files (*.*)|Batch (*.bat)|DOCUMENTS (*.wri)|Pictures (*.bmp *.dib *.msp "
              "*.pcx)|Programs (*.exe *.com *.bat *.pif)|zip files (*.zip)");
    // This entry has 5 + 80 + 1 = 86 characters and is refused with message 87. The one below has
    // 3 + 75 + 1 = 79, which fills 80 bytes with its terminator and is accepted.
    std::string big = "Big (" + std::string(80, 'x') + ")";
    EXPECT_FALSE(AddFilterEntry(0, big.c_str()));
    EXPECT_EQ(messages, std::vector<int>{87});
    std::string fits = "F (" + std::string(75, 'y') + ")";
    EXPECT_EQ(fits.size(), 79u);
    EXPECT_TRUE(AddFilterEntry(0, fits.c_str()));
}

TEST_F(HistoryTest, SplitFilterEntry_NameAndPatterns) {
    struct Case {
        const char* entry;
        const char* name;
        const char* patterns;
    };
    // The name ends at the first opening parenthesis. The patterns end at the next parenthesis of
    // either kind or at the end of the text, and spaces around both parts are trimmed.
    const Case cases[] = {
        {"All Files (*.*)", "All Files", "*.*"},
        {"  Docs  (  *.txt *.doc  )", "Docs", "*.txt *.doc"},
        {"Odd (*.a (x)", "Odd", "*.a"},
        {"No patterns", "No patterns", ""},
        {"Open (*.x", "Open", "*.x"},
    };
    for (const Case& c : cases) {
        char name[80], patterns[80];
        SplitFilterEntry(c.entry, name, sizeof name, patterns, sizeof patterns);
        EXPECT_STREQ(name, c.name) << c.entry;
        EXPECT_STREQ(patterns, c.patterns) << c.entry;
    }
}

TEST_F(HistoryTest, QuickFilerState_RemovableDrivesReopenOnTheWindowsDirectory) {
    ASSERT_TRUE(BuildDefaultHistory());
    QFSTATE state;
    ASSERT_TRUE(ReadQuickFilerState(&state));
    EXPECT_EQ(state.layout, 2);
    EXPECT_STREQ(state.szDir1, "c:\\windows");
    EXPECT_STREQ(state.szDir2, "c:\\windows");

    // The table is global, so it is cleared here and again at the end to keep these drives out of
    // other tests. Index 0 is drive A, 2 is C and 4 is E.
    std::memset(DriveTable, 0, sizeof DriveTable);
    DriveTable[0] = DRIVETYPE_REMOVABLE;
    DriveTable[2] = DRIVETYPE_FIXED;
    DriveTable[4] = DRIVETYPE_CDROM;
    // Only the directory on the removable drive comes back replaced; the one on the fixed drive
    // and the layout values are kept.
    QFSTATE saved = {1, 1, 2, 1, "a:\\games", "c:\\work"};
    ASSERT_TRUE(WriteQuickFilerState(&saved));
    ASSERT_TRUE(ReadQuickFilerState(&state));
    EXPECT_EQ(state.layout, 1);
    EXPECT_EQ(state.maximized, 1);
    EXPECT_EQ(state.listFirst, 2);
    EXPECT_STREQ(state.szDir1, "c:\\windows");
    EXPECT_STREQ(state.szDir2, "c:\\work");
    // A CD-ROM drive is treated like a removable one, here in the second directory.
    std::strcpy(saved.szDir2, "e:\\");
    WriteQuickFilerState(&saved);
    ReadQuickFilerState(&state);
    EXPECT_STREQ(state.szDir2, "c:\\windows");
    std::memset(DriveTable, 0, sizeof DriveTable);
}

TEST_F(HistoryTest, DefaultFails_WhenMemoryIsShort) {
    // The default history needs a 512-byte image, which does not fit in 100 more bytes. The load
    // must then leave hHistory at 0.
    session::set_memory_budget(session::memory_bytes_in_use() + 100);
    EXPECT_FALSE(LoadHistory());
    session::reset_memory_faults();
    EXPECT_EQ(hHistory, 0);
}

}  // namespace
