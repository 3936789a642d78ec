// New Directory and Rename: names refused (not 8.3, taken, in a directory that does not
// exist), names accepted, and what another list showing the directory makes of them.
#include "fileops_fixture.h"
#include "shell/fileops/fileops.h"

namespace fileopstest {
namespace {

using Names = std::vector<std::string>;

// Gives each test c:\src with two files and an empty directory, and the steps for working a name
// dialog from outside. A test starts the operation through in_program, finds the dialog by its
// title with Enter or Cancel, and fetches any refusal with answer().
class NamesTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        write("c:\\src\\a.txt", "alpha");
        write("c:\\src\\taken.txt", "taken");
        mkdir("c:\\src\\tree");
    }
    // Types the name into the open dialog and presses OK.
    void Enter(const std::string& title, const std::string& name) {
        auto dlg = dialog(title);
        // A missing dialog ends Enter, not the calling test.
        ASSERT_TRUE(dlg.has_value()) << title;
        in_program([&] {
            // Control 100 takes the name. The command is sent, not posted, so OK has been handled
            // when the call returns and a refusal can be fetched at once.
            SetDlgItemText(dlg->hwnd, 100, name.c_str());
            SendMessage(dlg->hwnd, WM_COMMAND, IDOK, 0);
        });
    }
    void Cancel(const std::string& title) {
        // Does nothing when no such dialog is open, so it may follow an accepted name as well as a
        // refused one.
        auto dlg = dialog(title);
        if (dlg) in_program([&] { SendMessage(dlg->hwnd, WM_COMMAND, IDCANCEL, 0); });
    }
};

struct NameCase {
    std::string typed;
    std::string message;  // empty: accepted
};

TEST_F(NamesTest, NewDirectoryRefusesBadAndTakenNames) {
    // "toolongname" has eleven characters where 8.3 allows eight, and "a.b.c" has two dots.
    // "TAKEN.TXT" shows that the case of a name does not matter, "tree\inner" that a relative path
    // is taken when its parent exists, and "  Made  " that blanks around a name are dropped.
    const NameCase cases[] = {
        {"toolongname", "Invalid file name entered."},
        {"a.b.c", "Invalid file name entered."},
        {"", "Invalid file name entered."},
        {"tree", "Directory already exists: c:\\src\\tree"},
        {"TAKEN.TXT", "A file of that name exists: c:\\src\\taken.txt"},
        {"nothere\\sub", "Invalid path entered: nothere\\sub"},
        {"tree\\inner", ""},
        {"  Made  ", ""},
    };
    // A second list on the same directory, to show that the changes reach a list that did not make
    // them.
    BrowserState* other = listOn("c:\\src", {});
    BrowserState* b = listOn("c:\\src", {});
    for (const NameCase& c : cases) {
        BOOL made = FALSE;
        in_program([&] { made = NewDirectory(b->hDlg, b); });
        Enter("New Directory", c.typed);
        EXPECT_EQ(answer(kOk), c.message) << c.typed;
        // A refused name leaves the dialog open for another try; an accepted one closes it.
        EXPECT_EQ(dialog("New Directory").has_value(), !c.message.empty()) << c.typed;
        // Closes the dialog a refusal left open, so the next case finds its own.
        Cancel("New Directory");
    }
    EXPECT_EQ(tree("c:\\src"), (Names{"a.txt", "made\\", "taken.txt", "tree\\", "tree\\inner\\"}));
    // inner lies below tree and so is not in this listing; of the two new directories it shows
    // just made.
    in_program([&] {
        EXPECT_EQ(Shown(other), (Names{"[..]", "[made]", "[tree]", "a.txt", "taken.txt"}));
    });
}

// One dialog per selected item, in list order (directories first).
TEST_F(NamesTest, RenameRefusesBadAndTakenNamesAndRenamesEachSelectedItem) {
    struct Step {
        std::string label;  // of the dialog the name goes to
        NameCase name;
    };
    // The steps depend on their order. A refusal leaves the same item's dialog up, and an accepted
    // name brings the next item's. "branch" is taken for a.txt because tree was given that name
    // one step before.
    const Step steps[] = {
        {"directory TREE", {"bad name", "Invalid file name entered."}},
        {"directory TREE", {"a.txt", "A file of that name exists: c:\\src\\a.txt"}},
        {"directory TREE", {"c:\\elsewhere", "Invalid file name entered."}},
        {"directory TREE", {"branch", ""}},
        {"file A.TXT", {"branch", "Directory already exists: c:\\src\\branch"}},
        {"file A.TXT", {"taken.txt", "A file of that name exists: c:\\src\\taken.txt"}},
        {"file A.TXT", {"first.txt", ""}},
    };
    BrowserState* other = listOn("c:\\src", {});
    BrowserState* b = listOn("c:\\src", {"a.txt", "tree"});
    // One call serves both items; their dialogs come one after the other in the loop below.
    in_program([&] { RenameSelection(b->hDlg, b); });
    for (const Step& s : steps) {
        auto dlg = dialog("Rename");
        ASSERT_TRUE(dlg.has_value()) << s.name.typed;
        // Control 101 names the item being renamed, which shows whether the operation stayed with
        // it or moved on.
        EXPECT_EQ(child(dlg->hwnd, 101)->title, s.label);
        Enter("Rename", s.name.typed);
        EXPECT_EQ(answer(kOk), s.name.message) << s.name.typed;
    }
    EXPECT_FALSE(dialog("Rename").has_value());
    EXPECT_EQ(tree("c:\\src"), (Names{"branch\\", "first.txt", "taken.txt"}));
    // The old contents under the new name show that the file was renamed and not made anew.
    EXPECT_EQ(read("c:\\src\\first.txt"), "alpha");
    in_program([&] {
        EXPECT_EQ(Shown(other), (Names{"[..]", "[branch]", "first.txt", "taken.txt"}));
    });
}

TEST_F(NamesTest, RenameCancelledChangesNothing) {
    // Two items are selected, so a dialog for the second would show that the cancel had ended just
    // the first.
    BrowserState* b = listOn("c:\\src", {"a.txt", "taken.txt"});
    in_program([&] { RenameSelection(b->hDlg, b); });
    Cancel("Rename");
    EXPECT_FALSE(dialog("Rename").has_value());  // the rest is not asked for
    EXPECT_EQ(tree("c:\\src"), (Names{"a.txt", "taken.txt", "tree\\"}));
}

}  // namespace
}  // namespace fileopstest
