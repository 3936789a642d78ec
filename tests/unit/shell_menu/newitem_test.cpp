// Program names taken from executables, and the editor's new items that go through the
// attribute dialog.
#include "shell/menu/newitem.h"

#include <cstring>
#include <fstream>
#include <string>

#include "menu_fixture.h"

namespace {

using menutest::calls;

// A minimal Windows executable: MZ header pointing at an NE header whose non-resident name
// table starts with the description.
std::string NeFile(const std::string& description) {
    // The headers fill exactly 128 bytes, so whatever is appended afterwards starts at offset 128,
    // the value stored as the table's position.
    std::string f(128, '\0');
    f[0] = 'M', f[1] = 'Z';
    // Low byte of the new header's file offset, kept at 60 in the MZ header; the higher bytes stay
    // zero.
    f[60] = 64;
    f[64] = 'N', f[65] = 'E';
    // The field at 44 in the NE header holds the table's offset from the start of the file, not
    // from the NE header.
    f[64 + 44] = (char)128;
    // The table's strings carry a length byte in front and no NUL, so a description here can have
    // at most 255 characters.
    f += (char)description.size();
    f += description;
    return f;
}

// Acts as a dialog closed with OK: it logs the kind and name it was offered and returns a separate
// copy, leaving the one it was given unfreed.
LPITEMCOPY Echo(HWND, BYTE kind, LPITEMCOPY copy) {
    calls.push_back("dialog:" + std::to_string(kind) + ":" + ItemString(copy, 1));
    return NewItemCopy(copy, ItemCopyLength(copy));
}

class NewItemTest : public menutest::MenuTest {
  protected:
    // The fixture mounts root as drive C:, so a file written here as WRITE.EXE is found as
    // c:\write.exe. The temporary stream closes at the end of the statement, before the code under
    // test opens the file.
    void Write(const char* name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

TEST_F(NewItemTest, CutDescription_StopsAtPunctuation) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A dash or full stop cuts only before a blank or at the end of the text, which is why "A-B"
    // and "3.1" stay whole. Blanks left at either end are trimmed.
    const Case cases[] = {
        {"Letter Writer - document editor", "Letter Writer"},
        {"Calculator.", "Calculator"},
        {"Paint (c) 1990", "Paint"},
        {"Clock, version 2", "Clock"},
        {"Tools: the set", "Tools"},
        {"Version 3.1 tool", "Version 3.1 tool"},
        {"A-B test", "A-B test"},
        {"Ends with dash-", "Ends with dash"},
        {"Sentence. Another", "Sentence"},
        {"   padded   ", "padded"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char buf[64];
        // The cut is made in place, so the literal needs a writable copy.
        std::strcpy(buf, c.text);
        CutDescription(buf);
        EXPECT_STREQ(buf, c.expected) << c.text;
    }
}

TEST_F(NewItemTest, DefaultProgramName_DescriptionOrFileName) {
    Write("WRITE.EXE", NeFile("Letter Writer - word processor"));
    Write("LONG.EXE", NeFile(std::string(60, 'L')));
    Write("EMPTY.EXE", NeFile(" - "));
    Write("DOSPROG.EXE", std::string("MZ") + std::string(100, '\0'));
    Write("TOOL.COM", std::string(10, '\x90'));
    // Cut to 100 bytes, the file keeps its NE signature at 64 but ends before the table offset at
    // 108.
    Write("BADNE.EXE", NeFile("x").substr(0, 100));
    struct Case {
        const char* cmdline;
        const char* expected;
    };
    // Named so that the pointer taken from it in the table stays valid through the loop.
    const std::string forty(40, 'L');
    const Case cases[] = {
        {"c:\\write.exe letter.wri", "Letter Writer"},
        {"c:\\long.exe", forty.c_str()},
        {"c:\\empty.exe", "EMPTY.EXE"},
        {"c:\\dosprog.exe", "DOSPROG.EXE"},
        {"  c:\\tool.com /x", "TOOL.COM"},
        {"c:\\badne.exe", "BADNE.EXE"},
        {"c:\\missing\\gone.pif", "GONE.PIF"},
    };
    for (const Case& c : cases) {
        char name[41];
        DefaultProgramName(c.cmdline, name);
        EXPECT_STREQ(name, c.expected) << c.cmdline;
    }
}

TEST_F(NewItemTest, EditorConstructors_GoThroughTheAttributeDialog) {
    Write("WRITE.EXE", NeFile("Write"));
    // The shared recorders are const and have no attribute dialog, so the test fills that entry in
    // a copy of its own.
    MENULINKS links = menutest::kRecorders;
    links.RunAttributeDialog = Echo;
    SetMenuLinks(&links);
    LPITEMCOPY program = NewProgramItemForFile(0, "c:\\write.exe", "c:\\docs", WS_CODE_MAXIMIZED);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program[MI_KIND], IK_PROGRAM);
    EXPECT_EQ(program[MI_OPTION], WS_CODE_MAXIMIZED);
    EXPECT_STREQ(ItemString(program, 2), "c:\\write.exe");
    EXPECT_STREQ(ItemString(program, 3), "c:\\docs");
    EXPECT_STREQ(ItemString(program, 4), "");
    EXPECT_STREQ(ItemString(program, 5), "*.*");
    LPITEMCOPY doc = NewDocumentItemForPath(0, "c:\\docs\\plan.txt");
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(ItemString(doc, 2), "c:\\docs\\plan.txt");
    LPITEMCOPY group = NewGroupItemEdited(0);
    LPITEMCOPY project = NewProjectItemEdited(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"dialog:12:Write", "dialog:8:plan.txt",
                                               "dialog:5:Group", "dialog:6:Project"}));
    for (LPITEMCOPY c : {program, doc, group, project}) FreeItemCopy(c);

    SetMenuLinks(&menutest::kRecorders);  // dialogs cancelled
    // The count is a baseline, not zero. A cancelled dialog must leave no draft item behind.
    std::size_t blocks = session::global_block_count();
    EXPECT_EQ(NewGroupItemEdited(0), nullptr);
    EXPECT_EQ(NewProgramItemForFile(0, "c:\\write.exe", "", 1), nullptr);
    EXPECT_EQ(session::global_block_count(), blocks);
}

}  // namespace
