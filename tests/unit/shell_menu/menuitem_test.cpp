// MenuItem layouts of every kind, the constructors, item copies and the soundness of records.
#include "shell/menu/menuitem.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/memory.h"

namespace {

// Builds the string from an explicit length, so the zero bytes inside a record survive and a
// divider compares as exactly two bytes.
std::string Bytes(LPITEMCOPY copy) {
    return std::string((const char*)copy, ItemCopyLength(copy));
}

class MenuItemTest : public ::testing::Test {
  protected:
    // The leak check in the first test expects a block count of exactly zero, so each test has to
    // start from an empty heap.
    void SetUp() override { session::reset_memory(); }
    void TearDown() override { session::reset_memory(); }
};

TEST_F(MenuItemTest, Constructors_LayOutEachKind) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        LPITEMCOPY copy;
        std::string expected;
    };
    const Case cases[] = {
        {"program", NewProgramItem("Editor", "edit.exe x", "c:\\w", "DOC TXT ", "*.txt"),
         "\x0c\x00\0\0\0\0\x01\x00"s + "Editor\0edit.exe x\0c:\\w\0DOC TXT \0*.txt\0"s},
        {"document", NewDocumentItem("Notes", "c:\\notes.txt"),
         "\x08\x00\0\0\0\0\x01"s + "Notes\0c:\\notes.txt\0"s},
        {"group", NewGroupItem("Tools"), "\x05\x00\0\0\0\0\0\0\0\0"s + "Tools\0"s},
        {"project", NewProjectItem("Morning"), "\x06\x00\0\0\0\0\0"s + "Morning\0"s},
        {"drive root", NewDirectoryItem("c:\\", nullptr),
         "\x07\x00\0\0\0\0\x01"s + "Drive C:\0c:\\\0*.*\0"s},
        {"directory", NewDirectoryItem("d:\\dos\\util", "*.com"),
         "\x07\x00\0\0\0\0\x01"s + "[util]\0d:\\dos\\util\0*.com\0"s},
        {"empty filter", NewDirectoryItem("a:\\", ""),
         "\x07\x00\0\0\0\0\x01"s + "Drive A:\0a:\\\0*.*\0"s},
        {"divider", NewShortItem(IK_DIVIDER), "\x09\x00"s},
        {"other", NewShortItem(IK_OTHER), "\x04\x00"s},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.copy, nullptr) << c.what;
        EXPECT_EQ(Bytes(c.copy), c.expected) << c.what;
        EXPECT_TRUE(ItemIsSound(c.copy, ItemCopyLength(c.copy))) << c.what;
        FreeItemCopy(c.copy);
    }
    // Holds only if every copy in the table was a single release away from gone; a constructor
    // that kept a scratch block would show up here.
    EXPECT_EQ(session::global_block_count(), 0u) << "copies not freed";
}

TEST_F(MenuItemTest, Constructors_CutTextsToTheirLimits) {
    std::string name(60, 'n'), cmd(200, 'c'), dir(120, 'd');
    LPITEMCOPY copy = NewProgramItem(name.c_str(), cmd.c_str(), dir.c_str(), "", "*.*");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(ItemString(copy, 1)), name.substr(0, MI_NAME_MAX));
    EXPECT_EQ(std::string(ItemString(copy, 2)), cmd.substr(0, MI_CMDLINE_MAX));
    EXPECT_EQ(std::string(ItemString(copy, 3)), dir.substr(0, MI_PATH_MAX));
    EXPECT_STREQ(ItemString(copy, 5), "*.*");
    // The fixed 8 bytes, then each text with its NUL: 40 + 1, 127 + 1, 79 + 1, the empty
    // extensions as a lone NUL, and "*.*" as 4, which makes 262.
    EXPECT_EQ(ItemCopyLength(copy), 8 + 41 + 128 + 80 + 1 + 4);
    FreeItemCopy(copy);
}

// The key 0x001E8041 is stored from offset 2 as 41 80 1E 00. A divider ends at offset 2, so
// storing a key there would write past its record; the call has to leave it alone and reading the
// key back gives 0.
TEST_F(MenuItemTest, HotKey_StoredLittleEndianOnlyForKindsWithAttributes) {
    LPITEMCOPY group = NewGroupItem("G");
    SetItemHotKey(group, 0x001E8041);
    EXPECT_EQ(group[2], 0x41);
    EXPECT_EQ(group[3], 0x80);
    EXPECT_EQ(group[4], 0x1E);
    EXPECT_EQ(ItemHotKey(group), 0x001E8041u);
    LPITEMCOPY divider = NewShortItem(IK_DIVIDER);
    SetItemHotKey(divider, 0x8041);
    EXPECT_EQ(ItemHotKey(divider), 0u);
    EXPECT_EQ(ItemCopyLength(divider), 2);
    FreeItemCopy(group);
    FreeItemCopy(divider);
}

TEST_F(MenuItemTest, ItemIsSound_RejectsUnknownKindsAndUnterminatedTexts) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        BOOL sound;
    };
    const Case cases[] = {
        {"kind 0", "\x00\x00"s, FALSE},
        {"kind 13", "\x0d\x00"s, FALSE},
        {"one byte", "\x09"s, FALSE},
        {"group without name", "\x05\x00\0\0\0\0\0\0\0\0"s, FALSE},
        {"group name unterminated", "\x05\x00\0\0\0\0\0\0\0\0abc"s, FALSE},
        {"document missing its path", "\x08\x00\0\0\0\0\x01name\0"s, FALSE},
        {"program with four strings", "\x0c\x00\0\0\0\0\x01\x00a\0b\0c\0d\0"s, FALSE},
        {"program with five", "\x0c\x00\0\0\0\0\x01\x00a\0b\0c\0d\0e\0"s, TRUE},
        {"top menu", "\x01\x00"s, TRUE},
    };
    // std::string keeps a NUL just past its last byte, so a check that scanned for the terminator
    // without minding the length would accept "abc" here. The size passed in is what makes the
    // unterminated case fail.
    for (const Case& c : cases)
        EXPECT_EQ(ItemIsSound((const BYTE*)c.bytes.data(), (WORD)c.bytes.size()), c.sound)
            << c.what;
}

// The first allocation after this call fails, and the constructor has to pass that on as null.
// Freeing a null copy must be harmless, so callers need not test before they release.
TEST_F(MenuItemTest, ItemCopy_FailsWhenMemoryIsShort) {
    session::fail_nth_allocation(1);
    EXPECT_EQ(NewGroupItem("G"), nullptr);
    FreeItemCopy(nullptr);
}

}  // namespace
