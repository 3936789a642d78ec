// VANTSHEL.CFG: the default tree byte for byte, saving, loading, and the fall-backs for missing
// and damaged files.
#include "shell/menu/configfile.h"

#include <fstream>
#include <iterator>
#include <string>

#include "menu_fixture.h"

namespace {

using menutest::Bytes;
using menutest::calls;
using menutest::DataFile;
using menutest::Image;
using menutest::messages;
using menutest::Put;

// The default tree as its image must look: header, node 1 (the top menu), its six two-byte
// children and the directory item for drive C:, and the index table at the end.
Bytes DefaultTreeImage() {
    // Node k has its index entry at 512 - 2k, so the table grows down from the end while the
    // records grow up from byte 20. The 122 in the header is where the records stop: 20 + 7 * 10 +
    // 32. The tests compare the whole image, so bytes left at zero here count as well.
    Bytes b(512, 0);
    const WORD header[] = {511, 0, 8, 122, 512, 16, 8, 0xFFFF, 0, 1};
    for (int i = 0; i < 10; i++) Put(b, 2 * i, header[i]);
    const BYTE kinds[] = {IK_TOPMENU,    IK_OPTIONS, IK_TASKS,  IK_DIVIDER,
                          IK_QUICKFILER, IK_RUN,     IK_DIVIDER};
    for (int k = 1; k <= 7; k++) {
        // These records take 10 bytes each: a size word, three link words and two data bytes, the
        // kind and a zero. Node 7 starts at 80 and ends at 90, where the directory item follows.
        std::size_t at = 20 + 10 * (k - 1);
        Put(b, at, 10);
        Put(b, at + 2, k == 1 ? 0 : 1);      // parent
        // Node 7 gets 8 as its next sibling, which ties the directory item into the chain.
        Put(b, at + 4, k == 1 ? 0 : k + 1);  // next sibling
        Put(b, at + 6, k == 1 ? 2 : 0);      // first child
        b[at + 8] = kinds[k - 1];
        Put(b, 512 - 2 * k, (WORD)at);
    }
    // The literal is split after \x01 because the D of Drive is a hex digit and would be read as
    // part of the escape. Seven bytes and texts of 9, 4 and 4 bytes, zeros included, make 24; with
    // 8 bytes of size and links that gives the record size 32.
    const char dir[] =
        "\x07\x00\x00\x00\x00\x00\x01"
        "Drive C:\0c:\\\0*.*";
    Put(b, 90, 32);
    Put(b, 92, 1);
    // sizeof counts the closing zero of the literal, which terminates the last text. The link
    // words at 94 and 96 stay zero, since node 8 is the last child and has no children.
    std::copy(dir, dir + sizeof dir, b.begin() + 98);
    Put(b, 512 - 16, 90);
    return b;
}

class ConfigFileTest : public menutest::MenuTest {
  protected:
    void WriteFile(const Bytes& bytes) { WriteWindowsFile("VANTSHEL.CFG", bytes); }
    Bytes ReadFile() { return ReadWindowsFile("VANTSHEL.CFG"); }
    // The file puts five bytes before the image: the letters KW, the version and the image length
    // with its low byte first. Byte n of the image is therefore byte 5 + n of the file.
    static Bytes FileImage(const Bytes& image) { return DataFile(image, CONFIG_VERSION); }
    // A tree other than the default: the top menu with one program.
    Bytes CustomImage() {
        NewTree();
        Add(TOPMENU_NODE, NewProgramItem("Edit", "edit.exe", "c:\\", "TXT ", "*.*"));
        Bytes image = Image(hConfigTree);
        // The tree is dropped once its image is taken, so a test that needs a tree in memory must
        // build it after this call.
        SetConfigTree(0);
        return image;
    }
};

// No file is written first. A missing file counts as a normal first start: no message, unlike a
// damaged file, and the new tree is not marked as an unsaved change.
TEST_F(ConfigFileTest, MissingFile_BuildsTheDefaultTreeSilently) {
    ASSERT_TRUE(LoadConfig(0, FALSE));
    EXPECT_EQ(Image(hConfigTree), DefaultTreeImage());
    EXPECT_EQ(Names(TOPMENU_NODE), "Options Tasks | Quick Filer... Run... | Drive C:");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(calls, std::vector<std::string>{"import:0"}) << "the group import runs once";
    EXPECT_FALSE(fConfigDirty);
}

TEST_F(ConfigFileTest, Save_WritesHeaderAndImageAndAnnouncesTheFile) {
    ASSERT_TRUE(BuildDefaultTree());
    // Forgets whatever building the tree recorded, so that the check below sees only the calls
    // made by the save.
    calls.clear();
    fConfigDirty = TRUE;
    SaveConfig(0);
    EXPECT_EQ(ReadFile(), FileImage(DefaultTreeImage()));
    EXPECT_FALSE(fConfigDirty);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(calls, std::vector<std::string>{"notice:1:c:\\windows\\vantshel.cfg"});
}

TEST_F(ConfigFileTest, Load_TakesTheImageAsSaved) {
    Bytes custom = CustomImage();
    WriteFile(FileImage(custom));
    ASSERT_TRUE(LoadConfig(0, FALSE));
    EXPECT_EQ(Image(hConfigTree), custom);
    EXPECT_EQ(Names(TOPMENU_NODE), "Edit");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(calls.empty()) << "no import unless the preference asks for it";

    // The recorders are copied and one link is replaced, so the preference now asks for the import
    // while the other links go on recording.
    MENULINKS links = menutest::kRecorders;
    links.UpdateGroupsAtStartup = [] { return (BOOL)TRUE; };
    SetMenuLinks(&links);
    ASSERT_TRUE(LoadConfig(0, FALSE));
    EXPECT_EQ(calls, std::vector<std::string>{"import:0"});
    calls.clear();
    ASSERT_TRUE(LoadConfig(0, TRUE));
    EXPECT_TRUE(calls.empty()) << "no import when reverting";
}

// The length in the header covers the image alone, so the extra byte lies outside it and does not
// count as damage.
TEST_F(ConfigFileTest, Load_FileLongerThanItsImageIsAccepted) {
    Bytes file = FileImage(CustomImage());
    file.push_back(0x55);
    WriteFile(file);
    ASSERT_TRUE(LoadConfig(0, FALSE));
    EXPECT_EQ(Names(TOPMENU_NODE), "Edit");
}

TEST_F(ConfigFileTest, Load_DamagedFilesFallBackToTheDefaultTree) {
    Bytes good = FileImage(CustomImage());
    struct Case {
        const char* what;
        Bytes file;
    };
    // Changes one byte in a copy of the good file, which leaves every other byte valid. The
    // position counts from the start of the file.
    auto with = [&](std::size_t at, BYTE value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // The list is wrapped in a valid signature, version and length, and its one entry starts with
    // 1, the kind of the top menu. Only the type of the block is left as a reason to refuse it.
    NewTree();
    NodeBlockFree(hConfigTree);
    hConfigTree = NodeBlockCreate(9, 0);  // a list block
    NodeAddToList(hConfigTree, 0, 2, "\x01\x00");
    Bytes list = FileImage(Image(hConfigTree));
    SetConfigTree(0);
    // Byte 4 is the high byte of the length: 4 claims at least 1024 bytes, 1 claims fewer than
    // 512. Byte 5 + 511 is the high byte of the index entry of node 1, which turns offset 0x0014
    // into 0x7F14. Byte 5 + 28 is the kind of node 1, at 20 + 8 in the image.
    const Case cases[] = {
        {"empty file", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 3)},
        {"header only", Bytes(good.begin(), good.begin() + 5)},
        {"image cut short", Bytes(good.begin(), good.end() - 1)},
        {"wrong signature", with(0, 'k')},
        {"version 6", with(2, 6)},
        {"version 8", with(2, 8)},
        {"length beyond the file", with(4, 4)},
        {"length shorter than the image", with(4, 1)},
        {"index entry outside the image", with(5 + 511, 0x7F)},
        {"node 1 not the top menu", with(5 + 28, IK_GROUP)},
        {"unknown kind", with(5 + 28, 0x33)},
        {"list block", list},
    };
    for (const Case& c : cases) {
        WriteFile(c.file);
        messages.clear();
        calls.clear();
        EXPECT_TRUE(LoadConfig(0, FALSE)) << c.what;
        EXPECT_EQ(messages, std::vector<int>{2}) << c.what;
        EXPECT_EQ(Image(hConfigTree), DefaultTreeImage()) << c.what;
        EXPECT_EQ(calls, std::vector<std::string>{"import:0"}) << c.what;
    }
}

TEST_F(ConfigFileTest, Revert_DamagedFileKeepsTheTreeInMemory) {
    // Must come before BuildDefaultTree, because CustomImage clears the configuration tree when it
    // is done.
    Bytes custom = CustomImage();
    ASSERT_TRUE(BuildDefaultTree());
    // Version 8 and a length of 0x0200, with no image behind the header.
    WriteFile({'K', 'W', 8, 0, 2});
    EXPECT_FALSE(LoadConfig(0, TRUE));
    EXPECT_EQ(messages, std::vector<int>{3});
    EXPECT_EQ(Image(hConfigTree), DefaultTreeImage());

    WriteFile(FileImage(custom));
    messages.clear();
    EXPECT_TRUE(LoadConfig(0, TRUE));
    EXPECT_EQ(Image(hConfigTree), custom);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ConfigFileTest, MissingFile_DefaultTreeFailingEndsStartupWithoutMessage) {
    // A hundred more bytes cannot hold the 512-byte default image, so building it fails. The
    // checks are EXPECTs, which let the test run on to the reset at its end.
    session::set_memory_budget(session::memory_bytes_in_use() + 100);
    EXPECT_FALSE(LoadConfig(0, FALSE));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(LoadConfig(0, TRUE));
    EXPECT_EQ(messages, std::vector<int>{3});
    session::reset_memory_faults();
}

TEST_F(ConfigFileTest, Save_FailureShowsMessageAndKeepsDirty) {
    ASSERT_TRUE(BuildDefaultTree());
    calls.clear();
    fConfigDirty = TRUE;
    // A read-only drive makes the save fail at opening, a full one only after it. The message is
    // the same, but the notice depends on the file having been opened.
    session::set_drive_state('C', session::DriveState::ReadOnly);
    SaveConfig(0);
    EXPECT_EQ(messages, std::vector<int>{1});
    EXPECT_TRUE(fConfigDirty);
    EXPECT_TRUE(calls.empty()) << "no notice when the file was not opened";

    session::set_drive_state('C', session::DriveState::Full);
    messages.clear();
    SaveConfig(0);
    EXPECT_EQ(messages, std::vector<int>{1});
    EXPECT_TRUE(fConfigDirty);
    EXPECT_EQ(calls, std::vector<std::string>{"notice:1:c:\\windows\\vantshel.cfg"})
        << "the file was opened, so it is announced";
}

TEST_F(ConfigFileTest, SaveIfDirty_LeavesSavingToAnOpenEditor) {
    ASSERT_TRUE(BuildDefaultTree());
    calls.clear();
    SaveConfigIfDirty(0, TRUE);
    EXPECT_FALSE(std::filesystem::exists(WindowsFile("VANTSHEL.CFG"))) << "clean: nothing saved";

    // With the editor open the file stays unwritten and the tree dirty. The second argument only
    // decides whether the editor is told to reload; once the editor is closed, FALSE saves too.
    fConfigDirty = TRUE;
    menutest::editorOpen = TRUE;
    SaveConfigIfDirty(0, FALSE);
    EXPECT_TRUE(calls.empty());
    SaveConfigIfDirty(0, TRUE);
    EXPECT_EQ(calls, std::vector<std::string>{"reload:0"});
    EXPECT_FALSE(std::filesystem::exists(WindowsFile("VANTSHEL.CFG")));
    EXPECT_TRUE(fConfigDirty);

    menutest::editorOpen = FALSE;
    SaveConfigIfDirty(0, FALSE);
    EXPECT_TRUE(std::filesystem::exists(WindowsFile("VANTSHEL.CFG")));
    EXPECT_FALSE(fConfigDirty);
}

}  // namespace
