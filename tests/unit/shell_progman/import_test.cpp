// The group import over PROGMAN.INI and group files: the items it makes, what it keeps of the
// user's, and what each run removes.
#include "shell/progman/import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "group_files.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"

namespace {

using namespace grouptest;
using menutest::MenuTest;

class Import : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        std::fill(std::begin(DriveTable), std::end(DriveTable), BYTE(DRIVETYPE_NONE));
        DriveTable[0] = DRIVETYPE_REMOVABLE;
        DriveTable[2] = DRIVETYPE_FIXED;
        NewTree();
        AddItems(TOPMENU_NODE, {"Accessories"});  // the user's own group, before any import
    }
    // PROGMAN.INI listing the groups, each written as C:\WINDOWS\<FILE>.
    void Groups(const std::vector<std::pair<std::string, GroupSpec>>& files) {
        std::string ini = "[Groups]\n";
        int n = 1;
        for (const auto& [file, spec] : files) {
            ini += "Group" + std::to_string(n++) + "=C:\\WINDOWS\\" + file + "\n";
            WriteWindowsFile(file.c_str(), GroupFileBytes(spec));
        }
        std::ofstream(WindowsFile("PROGMAN.INI")) << ini;
    }
    int Group(const char* name) { return FindChildByName(TOPMENU_NODE, name); }
    // The item of that name in the group, as "kind name|text 2|text 3|... size=N".
    std::string Describe(int group, const char* name) {
        int node = FindChildByName(group, name);
        if (node == 0) return "none";
        LPBYTE item = NodeData(hConfigTree, node);
        std::string out = std::to_string(item[MI_KIND]);
        for (int n = 1; n <= ItemStringCount(item[MI_KIND]); n++)
            out += std::string(n == 1 ? " " : "|") + ItemString(item, n);
        out += " size=" + std::to_string(item[MI_OPTION]);
        if (item[MI_FLAGS] != MIF_IMPORTED) out += " flags=" + std::to_string(item[MI_FLAGS]);
        NodeBlockUnpin(hConfigTree);
        return out;
    }
};

TEST_F(Import, ItemsBecomeProgramsAndDocumentsWithTheirDirectoriesAndShowModes) {
    Groups({{"TOOLS.GRP",
             {"Tools",
              {{"Clock", "CLOCK.EXE", "C:\\WINDOWS\\"},
               {"Mini Calc", "C:\\APPS\\CALC.EXE /q", "", true},
               {"Notes", "C:\\DOCS\\NOTES.TXT"},
               {"Letter", "LETTER.WRI", "C:\\DOCS\\"},
               {"Caret", "  C:\\BIN\\RUN.EXE ^ and ^^"},
               {"", ""},
               {"Batch", "GO"}},
              true}},
            {"OLD.GRP",
             {"Old", {{"Editor", "C:\\WIN\\EDIT.EXE x"}, {"Readme", "C:\\WIN\\README.TXT"}}}}});
    EXPECT_TRUE(ImportAllGroups(0));
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Old Tools");
    const int tools = Group("Tools");
    EXPECT_EQ(Names(tools), "Batch Caret Clock Letter Mini Calc Notes");
    // Tagged: the program's directory starts it and the application directory leads the command.
    EXPECT_EQ(Describe(tools, "Clock"), "12 Clock|C:\\WINDOWS\\CLOCK.EXE|||*.* size=1");
    EXPECT_EQ(Describe(tools, "Mini Calc"), "12 Mini Calc|CALC.EXE /q|c:\\apps||*.* size=2");
    // A document keeps the whole path of its file, with or without the application directory.
    EXPECT_EQ(Describe(tools, "Notes"), "8 Notes|C:\\DOCS\\NOTES.TXT size=1");
    EXPECT_EQ(Describe(tools, "Letter"), "8 Letter|C:\\DOCS\\LETTER.WRI size=1");
    EXPECT_EQ(Describe(tools, "Caret"), "12 Caret|RUN.EXE ^^ and ^^^^|c:\\bin||*.* size=1");
    EXPECT_EQ(Describe(tools, "Batch"), "12 Batch|GO|||*.* size=1");  // no extension: a program
    // Untagged: the command as it stands.
    EXPECT_EQ(Describe(Group("Old"), "Editor"), "12 Editor|C:\\WIN\\EDIT.EXE x|||*.* size=1");
    EXPECT_EQ(Describe(Group("Old"), "Readme"), "8 Readme|C:\\WIN\\README.TXT size=1");
    EXPECT_TRUE(menutest::messages.empty());
}

TEST_F(Import, AnExistingItemKeepsWhatTheUserSetAndDuplicateNamesUpdateOneItem) {
    Groups({{"OLD.GRP", {"Old", {{"Editor", "EDIT.EXE"}}}}});
    ImportAllGroups(0);
    const int old = Group("Old");
    int editor = FindChildByName(old, "Editor");
    LPBYTE item = NodeData(hConfigTree, editor);
    item[MI_OPTION] = WS_CODE_MAXIMIZED;
    SetItemHotKey(item, 0xC045);
    NodeBlockUnpin(hConfigTree);
    // The user's own directory and extensions go in through a replacement of the item.
    LPITEMCOPY own = NewProgramItem("Editor", "EDIT.EXE", "c:\\work", "TXT", "*.txt");
    own[MI_FLAGS] = MIF_IMPORTED, own[MI_OPTION] = WS_CODE_MAXIMIZED, own[MI_DEFAULTDIR] = 1;
    SetItemHotKey(own, 0xC045);
    ReplaceFromCopy(own, editor);
    Groups({{"OLD.GRP", {"Old", {{"Editor", "EDIT2.EXE"}, {"Editor", "EDIT3.EXE"}}}}});
    ImportAllGroups(0);
    EXPECT_EQ(Names(old), "Editor");
    EXPECT_EQ(Describe(old, "Editor"), "12 Editor|EDIT3.EXE|c:\\work|TXT|*.txt size=3");
    editor = FindChildByName(old, "Editor");
    item = NodeData(hConfigTree, editor);
    EXPECT_EQ(ItemHotKey(item), 0xC045u);
    EXPECT_EQ(item[MI_DEFAULTDIR], 1);
    NodeBlockUnpin(hConfigTree);
}

// A run over groups that did not change leaves the menu as it was, so nothing is saved again.
TEST_F(Import, AnUnchangedProgramManagerLeavesTheMenuUntouched) {
    Groups({{"A.GRP", {"Alpha", {{"One", "ONE.EXE"}, {"Two", "C:\\DOCS\\TWO.TXT"}}, true}},
            {"B.GRP", {"Beta", {{"Three", "THREE.EXE"}}}}});
    ImportAllGroups(0);
    const Bytes before = menutest::Image(hConfigTree);
    fConfigDirty = FALSE;
    ImportAllGroups(0);
    EXPECT_FALSE(fConfigDirty);
    EXPECT_EQ(menutest::Image(hConfigTree), before);
}

TEST_F(Import, EachRunRemovesWhatProgramManagerNoLongerHolds) {
    Groups({{"A.GRP", {"Alpha", {{"One", "ONE.EXE"}, {"Two", "TWO.EXE"}}}},
            {"B.GRP", {"Beta", {{"Three", "THREE.EXE"}}}}});
    ImportAllGroups(0);
    Add(Group("Alpha"), NewProgramItem("Mine", "MINE.EXE", "", "", "*.*"));  // by hand
    Add(Group("Beta"), NewProgramItem("Kept", "KEPT.EXE", "", "", "*.*"));
    // Alpha loses an item, Beta is renamed Gamma, an empty group appears.
    Groups({{"A.GRP", {"Alpha", {{"One", "ONE.EXE"}}}},
            {"B.GRP", {"Gamma", {{"Three", "THREE.EXE"}}}},
            {"E.GRP", {"Empty", {}}}});
    ImportAllGroups(0);
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Alpha Gamma");
    EXPECT_EQ(Names(Group("Alpha")), "Mine One");
    // The same again changes nothing: the empty group does not come and go.
    ImportAllGroups(0);
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Alpha Gamma");
    // A group that only the user's item keeps alive stays.
    Groups({{"A.GRP", {"Alpha", {}}}, {"B.GRP", {"Gamma", {{"Three", "THREE.EXE"}}}}});
    ImportAllGroups(0);
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Alpha Gamma");
    EXPECT_EQ(Names(Group("Alpha")), "Mine");
}

TEST_F(Import, SkippedAndUnreadableGroups) {
    Groups({{"A.GRP", {"Alpha", {{"One", "ONE.EXE"}}}}, {"B.GRP", {"Beta", {{"Two", "TWO.EXE"}}}}});
    ImportAllGroups(0);
    // A damaged file: message 21 and, as the failure may pass, nothing swept this run.
    Bytes damaged = GroupFileBytes({"Beta", {{"Two", "TWO.EXE"}}});
    Put(damaged, 22, 0xFFFF);
    WriteWindowsFile("B.GRP", damaged);
    std::ofstream(WindowsFile("PROGMAN.INI")) << "[Groups]\nGroup1=C:\\WINDOWS\\A.GRP\nGroup2=C:"
                                                 "\\WINDOWS\\B.GRP\nGroup3=C:\\WINDOWS\\GONE.GRP\n";
    ImportAllGroups(0);
    EXPECT_EQ(menutest::messages, (std::vector<int>{21, 21}));
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Alpha Beta");
    // A group on a floppy is skipped without a word and swept like one that is gone.
    menutest::messages.clear();
    std::ofstream(WindowsFile("PROGMAN.INI"))
        << "[Groups]\nGroup1=C:\\WINDOWS\\A.GRP\nGroup2=A:\\B.GRP\n";
    ImportAllGroups(0);
    EXPECT_TRUE(menutest::messages.empty());
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Alpha");
    // No [Groups] at all: nothing imported and nothing swept.
    std::ofstream(WindowsFile("PROGMAN.INI")) << "[Settings]\nAutoArrange=1\n";
    ImportAllGroups(0);
    EXPECT_EQ(Names(TOPMENU_NODE), "Accessories | Alpha");
}

TEST_F(Import, GenuineInstallationsImportEveryGroupAndItemWithoutAMessage) {
    ASSERT_FALSE(InstallationsDir().empty());
    for (const char* version : {"win30", "win31"}) {
        SCOPED_TRACE(version);
        NewTree();
        int expectedItems = 0;
        std::vector<std::string> expectedGroups;
        for (const auto& entry :
             std::filesystem::directory_iterator(InstallationsDir() / version)) {
            std::filesystem::copy_file(entry.path(), WindowsFile(entry.path().filename().c_str()),
                                       std::filesystem::copy_options::overwrite_existing);
            if (entry.path().extension() != ".GRP") continue;
            // Items of one name in one group become one menu item.
            std::ifstream in(entry.path(), std::ios::binary);
            Bytes b(std::istreambuf_iterator<char>(in), {});
            std::set<std::string> names;
            const WORD slots = b[32] | b[33] << 8;
            for (WORD s = 0; s < slots; s++) {
                const WORD record = b[34 + 2 * s] | b[35 + 2 * s] << 8;
                if (record == 0) continue;
                const WORD name = b[record + 18] | b[record + 19] << 8;
                names.insert(std::string((const char*)&b[name]).substr(0, 40));
            }
            expectedItems += (int)names.size();
        }
        EXPECT_TRUE(ImportAllGroups(0));
        EXPECT_TRUE(menutest::messages.empty());
        int groups = 0, items = 0;
        for (int pos = 1, node; (node = NodeChildAt(hConfigTree, TOPMENU_NODE, pos)) != 0; pos++)
            if (NodeKind(node) == IK_GROUP) groups++, items += NodeChildCount(hConfigTree, node);
        EXPECT_EQ(items, expectedItems);
        EXPECT_EQ(groups, std::string(version) == "win30" ? 3 : 18);
    }
}

}  // namespace
