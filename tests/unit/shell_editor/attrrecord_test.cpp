// The records the attribute dialogs build: each kind's checks in their order with their
// messages, the default names, what is carried over from the record handed in, and storing
// an edited start-up project.
#include "shell/editor/attrrecord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shell/core/nodeblock.h"
#include "shell/editor/storeedit.h"
#include "unit/shell_menu/menu_fixture.h"

namespace {

using menutest::MenuTest;

// The fields of one dialog as typed.
AttrFields Fields(const char* name, const char* text = "", const char* extra = "") {
    AttrFields f{};
    lstrcpyn(f.name, name, sizeof f.name);
    lstrcpyn(f.text, text, sizeof f.text);
    lstrcpyn(f.extra, extra, sizeof f.extra);
    f.size = WS_CODE_NORMAL;
    return f;
}

struct Case {
    BYTE kind;
    const char* name;
    const char* text;
    const char* extra;
    int message;               // 0: accepted
    const char* builtStrings;  // the record's strings joined by "|" when accepted
};

// The record's strings joined by "|".
std::string Strings(LPITEMCOPY copy) {
    std::string out;
    for (int n = 1; n <= ItemStringCount(copy[MI_KIND]); n++)
        out += (n > 1 ? "|" : "") + std::string(ItemString(copy, n));
    return out;
}

class AttrRecordTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        handedIn = NewProgramItem("Old", "old.exe", "", "TXT WRI ", "*.txt");
        handedIn[MI_FLAGS] = MIF_IMPORTED;
    }
    void TearDown() override {
        FreeItemCopy(handedIn);
        MenuTest::TearDown();
    }
    // The record handed in for a kind: any record of the kind, carrying the import flag.
    LPITEMCOPY HandedIn(BYTE kind) {
        LPITEMCOPY c = kind == IK_PROGRAM     ? NewItemCopy(handedIn, ItemCopyLength(handedIn))
                       : kind == IK_DOCUMENT  ? NewDocumentItem("d", "c:\\d.txt")
                       : kind == IK_DIRECTORY ? NewDirectoryItem("c:\\d", "*.*")
                       : kind == IK_GROUP     ? NewGroupItem("g")
                                              : NewProjectItem("p");
        c[MI_FLAGS] = MIF_IMPORTED;
        return c;
    }
    LPITEMCOPY handedIn = nullptr;
};

TEST_F(AttrRecordTest, EachKindChecksItsFieldsInOrderAndBuildsFromThem) {
    const Case cases[] = {
        // Program: the command line first, then the directory, then the default name.
        {IK_PROGRAM, "", "c:\\a|b.exe x", "c:\\bad|dir", 77, nullptr},
        {IK_PROGRAM, "Calc", "", "", 77, nullptr},
        {IK_PROGRAM, "Calc", "   ", "", 77, nullptr},
        {IK_PROGRAM, "Calc", "c:\\", "", 77, nullptr},
        {IK_PROGRAM, "Calc", "c:\\tools\\ x", "", 77, nullptr},
        {IK_PROGRAM, "Calc", "calc", "c:\\bad|dir", 75, nullptr},
        {IK_PROGRAM, "Calc", "  C:\\Tools\\CALC.EXE /A B", "  C:\\Work ", 0,
         "Calc|c:\\tools\\calc.exe /A B|c:\\work|TXT WRI |*.txt"},
        {IK_PROGRAM, "  ", "go.bat", "", 0, "GO.BAT|go.bat||TXT WRI |*.txt"},
        // Document: a path with a file name; the name defaults to the file's name.
        {IK_DOCUMENT, "", "c:\\docs\\", "", 76, nullptr},
        {IK_DOCUMENT, "", "c:\\d<c\\a.txt", "", 76, nullptr},
        {IK_DOCUMENT, "", " C:\\Docs\\Todo.TXT ", "", 0, "todo.txt|c:\\docs\\todo.txt"},
        {IK_DOCUMENT, "Mine", "c:\\a.txt", "", 0, "Mine|c:\\a.txt"},
        // Directory: a drive and a root are needed; the name defaults to the directory's.
        {IK_DIRECTORY, "", "docs", "", 75, nullptr},
        {IK_DIRECTORY, "", "\\docs", "", 75, nullptr},
        {IK_DIRECTORY, "", "c:docs", "", 75, nullptr},
        {IK_DIRECTORY, "", " C:\\Docs ", "*.txt", 0, "[docs]|c:\\docs|*.txt"},
        {IK_DIRECTORY, "", "d:\\", "", 0, "Drive D:|d:\\|*.*"},
        {IK_DIRECTORY, "Work", "c:\\work", "*.doc", 0, "Work|c:\\work|*.doc"},
        // Group and project: a name is needed.
        {IK_GROUP, "  ", "", "", 89, nullptr},
        {IK_GROUP, "Tools", "", "", 0, "Tools"},
        {IK_PROJECT, "", "", "", 89, nullptr},
        {IK_PROJECT, "Morning", "", "", 0, "Morning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " \"" + c.name + "\" \"" + c.text + "\"");
        AttrFields f = Fields(c.name, c.text, c.extra);
        f.hotKey = 0x0000C041;
        LPITEMCOPY in = HandedIn(c.kind);
        LPITEMCOPY built = (LPITEMCOPY)1;
        EXPECT_EQ(BuildItemRecord(c.kind, &f, in, &built), c.message);
        if (c.message != 0) {
            EXPECT_EQ(built, nullptr);
        } else {
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built[MI_KIND], c.kind);
            EXPECT_EQ(built[MI_FLAGS], MIF_IMPORTED);
            EXPECT_EQ(ItemHotKey(built), 0x0000C041u);
            EXPECT_EQ(Strings(built), c.builtStrings);
            EXPECT_TRUE(ItemIsSound(built, ItemCopyLength(built)));
        }
        FreeItemCopy(built);
        FreeItemCopy(in);
    }
}

TEST_F(AttrRecordTest, TheFixedFieldsComeFromTheDialog) {
    AttrFields f = Fields("P", "calc", "");
    f.size = WS_CODE_MAXIMIZED;
    f.flag = 1;
    LPITEMCOPY built;
    ASSERT_EQ(BuildItemRecord(IK_PROGRAM, &f, handedIn, &built), 0);
    EXPECT_EQ(built[MI_OPTION], WS_CODE_MAXIMIZED);
    EXPECT_EQ(built[MI_DEFAULTDIR], 1);
    FreeItemCopy(built);

    LPITEMCOPY dir = HandedIn(IK_DIRECTORY);
    f = Fields("D", "c:\\d");
    f.flag = 0;  // subdirectories not shown, though the constructor shows them
    ASSERT_EQ(BuildItemRecord(IK_DIRECTORY, &f, dir, &built), 0);
    EXPECT_EQ(built[MI_OPTION], 0);
    FreeItemCopy(built);
    FreeItemCopy(dir);

    LPITEMCOPY project = HandedIn(IK_PROJECT);
    f = Fields("P");
    f.flag = 1;
    ASSERT_EQ(BuildItemRecord(IK_PROJECT, &f, project, &built), 0);
    EXPECT_EQ(built[MI_OPTION], 1);
    FreeItemCopy(built);
    FreeItemCopy(project);
}

// A minimal Windows executable whose non-resident name table starts with the description.
std::string NeFile(const std::string& description) {
    std::string f(128, '\0');
    f[0] = 'M', f[1] = 'Z';
    f[60] = 64;
    f[64] = 'N', f[65] = 'E';
    f[64 + 44] = (char)128;
    f += (char)description.size();
    f += description;
    return f;
}

TEST_F(AttrRecordTest, ABlankProgramNameIsTheModuleDescriptionOrTheFileName) {
    std::ofstream(root / "WINDOWS" / "WRITE.EXE", std::ios::binary)
        << NeFile("Windows Write - word processor");
    const std::pair<const char*, const char*> cases[] = {
        {"c:\\windows\\write.exe letter.wri", "Windows Write"},
        {"c:\\windows\\go.bat", "GO.BAT"},
        {"c:\\windows\\missing.exe", "MISSING.EXE"},
    };
    for (const auto& [command, name] : cases) {
        AttrFields f = Fields("", command);
        LPITEMCOPY built;
        ASSERT_EQ(BuildItemRecord(IK_PROGRAM, &f, handedIn, &built), 0) << command;
        EXPECT_STREQ(ItemString(built, 1), name) << command;
        FreeItemCopy(built);
    }
}

// A project marked in its dialog takes the mark from the others only once it is stored.
TEST_F(AttrRecordTest, AStoredStartupProjectIsTheOnlyOneMarked) {
    NewTree();
    auto project = [](const char* name, BYTE startup) {
        LPITEMCOPY p = NewProjectItem(name);
        p[MI_OPTION] = startup;
        return p;
    };
    int first = Add(TOPMENU_NODE, project("First", 1));
    int group = Add(TOPMENU_NODE, NewGroupItem("G"));
    int nested = Add(group, project("Nested", 1));
    auto marked = [&](int node) {
        BYTE mark = NodeData(hConfigTree, node)[MI_OPTION];
        NodeBlockUnpin(hConfigTree);
        return mark;
    };

    // The dialog's record alone changes nothing in the tree.
    LPITEMCOPY in = NewProjectItem("New");
    AttrFields f = Fields("New");
    f.flag = 1;
    LPITEMCOPY built;
    ASSERT_EQ(BuildItemRecord(IK_PROJECT, &f, in, &built), 0);
    EXPECT_EQ(marked(first), 1);
    EXPECT_EQ(marked(nested), 1);

    fConfigDirty = FALSE;
    int added = InsertEditedItem(TOPMENU_NODE, 0, built);
    ASSERT_NE(added, 0);
    EXPECT_EQ(marked(added), 1);
    EXPECT_EQ(marked(first), 0);
    EXPECT_EQ(marked(nested), 0);
    EXPECT_TRUE(fConfigDirty);

    // Replacing an existing project keeps its own mark and clears the rest.
    LPITEMCOPY again = project("First", 1);
    ASSERT_TRUE(ReplaceWithEditedItem(again, first));
    EXPECT_EQ(marked(first), 1);
    EXPECT_EQ(marked(added), 0);

    // A store that fails clears nothing.
    EXPECT_FALSE(ReplaceWithEditedItem(project("Gone", 1), 999));
    EXPECT_EQ(marked(first), 1);
    FreeItemCopy(in);
}

}  // namespace
