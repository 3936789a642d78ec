// Deleting the selection: the one question for all, trees with hidden, system and read-only
// entries, the questions for read-only files and full directories, the drive's current
// directory inside a tree, and ".." never an operand.
#include "fileops_fixture.h"
#include "shell/core/dosfiles.h"
#include "shell/fileops/fileops.h"

namespace fileopstest {
namespace {

using Names = std::vector<std::string>;

// Every file under c:\work\tree is there for a rule: a.txt is plain, hidden.sys must go without a
// question of its own, and locked.dat, two levels down, must raise the read-only question.
class DeleteTest : public FileOpsTest {
  protected:
    // c:\work holding a file, a read-only file and a tree with hidden, system and read-only
    // entries.
    void SetUp() override {
        FileOpsTest::SetUp();
        MakeTree();
    }
    void MakeTree() {
        // MakeTree also runs again within a test, so it first clears what an earlier deletion
        // left, attributes included.
        std::filesystem::remove_all(root / "work");
        write("c:\\work\\plain.txt", "plain");
        write("c:\\work\\keep.txt", "keep");
        write("c:\\work\\ro.txt", "read-only");
        write("c:\\work\\tree\\a.txt", "a");
        write("c:\\work\\tree\\hidden.sys", "hidden system");
        write("c:\\work\\tree\\deep\\locked.dat", "locked");
        attrib("c:\\work\\ro.txt", _A_RDONLY);
        attrib("c:\\work\\tree\\hidden.sys", _A_HIDDEN | _A_SYSTEM);
        attrib("c:\\work\\tree\\deep\\locked.dat", _A_RDONLY | _A_HIDDEN);
    }
    // The deletion starts here and its questions are then met one by one with answer, in the order
    // they come up.
    void Delete(BrowserState* b) {
        in_program([&] { DeleteSelection(b->hDlg, b); });
    }
};

// The questions run from the whole to the single item: the count, then the full directory, then
// the read-only file inside it. ro.txt isn't selected, so it is neither asked about nor touched.
TEST_F(DeleteTest, AWholeTreeGoesAfterItsQuestionsHiddenSystemAndReadOnlyEntriesToo) {
    BrowserState* b = listOn("c:\\work", {"tree", "plain.txt"});
    Delete(b);
    EXPECT_EQ(answer(kOk), "Delete 1 file and 1 dir?");
    EXPECT_EQ(answer(kYes), "Directory c:\\work\\tree is not empty. Delete anyway?");
    EXPECT_EQ(answer(kYes), "c:\\work\\tree\\deep\\locked.dat is a read-only file. Delete anyway?");
    EXPECT_EQ(answer(kYes), "");
    EXPECT_EQ(tree("c:\\work"), (Names{"keep.txt", "ro.txt"}));
}

TEST_F(DeleteTest, AReadOnlyFileKeptOnNoKeepsTheDirectoriesAboveIt) {
    BrowserState* b = listOn("c:\\work", {"tree"});
    Delete(b);
    EXPECT_EQ(answer(kOk), "Delete directory TREE?");
    answer(kYes);
    EXPECT_EQ(answer(kNo), "c:\\work\\tree\\deep\\locked.dat is a read-only file. Delete anyway?");
    EXPECT_EQ(answer(kYes), "");  // no report that the kept directories could not go
    // No spares only locked.dat and the directories that hold it; a.txt and hidden.sys still go.
    EXPECT_EQ(tree("c:\\work\\tree"), (Names{"deep\\", "deep\\locked.dat"}));
    // The attributes are intact, so a file kept on No doesn't lose its read-only flag.
    EXPECT_EQ(facts("c:\\work\\tree\\deep\\locked.dat").attrib, (unsigned)(_A_RDONLY | _A_HIDDEN));
}

TEST_F(DeleteTest, CancelAtAnyQuestionStopsWithWhatIsLeft) {
    struct Case {
        const char* name;
        std::vector<WORD> answers;
        std::vector<std::string> kept;  // the walk's order decides what else is left
    };
    const Case cases[] = {
        {"cancel the first question",
         {kCancel},
         {"a.txt", "deep\\", "deep\\locked.dat", "hidden.sys"}},
        {"no to the full directory",
         {kOk, kNo},
         {"a.txt", "deep\\", "deep\\locked.dat", "hidden.sys"}},
        {"cancel at the read-only file", {kOk, kYes, kCancel}, {"deep\\", "deep\\locked.dat"}},
    };
    for (const Case& c : cases) {
        // The third case gets past both opening questions and may delete files, so each case needs
        // a fresh tree.
        MakeTree();
        BrowserState* b = listOn("c:\\work", {"tree"});
        Delete(b);
        // An empty text would mean that no box was up, so each listed answer must have met a
        // question.
        for (WORD a : c.answers) EXPECT_NE(answer(a), "") << c.name;
        EXPECT_EQ(answer(kOk), "") << c.name;
        // Only the entries in kept are required. In the third case a.txt may or may not be gone
        // when locked.dat is reached.
        EXPECT_TRUE(Holds(tree("c:\\work\\tree"), c.kept)) << c.name;
    }
}

TEST_F(DeleteTest, AReadOnlyFileIsAskedForAndItsAttributeClearedOnYes) {
    BrowserState* b = listOn("c:\\work", {"ro.txt"});
    Delete(b);
    EXPECT_EQ(answer(kOk), "Delete file RO.TXT?");
    EXPECT_EQ(answer(kYes), "c:\\work\\ro.txt is a read-only file. Delete anyway?");
    EXPECT_FALSE(facts("c:\\work\\ro.txt").exists);
}

TEST_F(DeleteTest, TheDrivesCurrentDirectoryInsideTheTreeMovesOut) {
    BrowserState* b = listOn("c:\\work", {"tree"});
    // DOS won't remove a drive's current directory, so deleting this tree needs the current
    // directory moved out first.
    in_program([] { ASSERT_TRUE(ChangeDirectory("c:\\work\\tree\\deep")); });
    Delete(b);
    answer(kOk);
    answer(kYes);
    answer(kYes);
    EXPECT_EQ(answer(kOk), "");
    EXPECT_FALSE(facts("c:\\work\\tree").exists);
    char current[80] = "";
    // Drive 3 is C:, counting from A: as 1. The directory has moved from tree\deep to c:\work, the
    // deleted tree's parent.
    in_program([&] { CurrentDirectory(3, current); });
    EXPECT_STREQ(current, "c:\\work");
}

TEST_F(DeleteTest, AnItemGoneSinceTheListWasReadIsReportedAndTheRestDone) {
    BrowserState* b = listOn("c:\\work", {"keep.txt", "plain.txt"});
    // The file is removed behind the program's back once the list has been read, so the selection
    // still names it.
    std::filesystem::remove(root / "work" / "keep.txt");
    Delete(b);
    answer(kOk);
    // Yes goes on to plain.txt, which is deleted without another question.
    EXPECT_EQ(answer(kYes),
              "Can't delete file c:\\work\\keep.txt! Go on with the remaining items?");
    EXPECT_EQ(answer(kOk), "");
    EXPECT_FALSE(facts("c:\\work\\plain.txt").exists);
}

// ".." selected alone enables nothing and is never deleted: it would be the parent tree.
TEST_F(DeleteTest, DotDotAloneIsNothingToActOn) {
    BrowserState* b = listOn("c:\\work\\tree", {".."});
    EXPECT_FALSE(b->anySelected);
    EXPECT_TRUE(b->canOpen);  // Open still goes up
    Delete(b);
    EXPECT_EQ(answer(kOk), "");
    // plain.txt lies in c:\work, the directory that ".." stands for here, so its survival shows
    // the parent wasn't taken as the operand.
    EXPECT_TRUE(facts("c:\\work\\plain.txt").exists);
}

}  // namespace
}  // namespace fileopstest
