// The Copy/Move destination dialog: what it shows on opening, the destinations typed into its
// filter control, Enter and the button, Cancel, New Dir, and the source list holding its
// change updates while the dialog runs.
#include "fileops_fixture.h"
#include "host/screenshot.h"
#include "shell/common/messages.h"
#include "shell/fileops/fileops.h"
#include "shell/files/filectl.h"

namespace fileopstest {
namespace {

using Names = std::vector<std::string>;

// Child ids in the dialog's window; the helpers below pass them to GetDlgItem.
constexpr int kDestinationList = 92, kDestinationFilter = 94;

// Each test starts from the same small drive: c:\src with two files and a directory holding a
// third, and c:\dst with one file. The listings expected below follow from these names, so a file
// added here changes them.
class CopyMoveDialogTest : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        write("c:\\src\\a.txt", "alpha");
        write("c:\\src\\b.txt", "beta");
        write("c:\\src\\tree\\c.txt", "gamma");
        write("c:\\dst\\old.txt", "old");
    }
    // The dialog opened on the selection of c:\src; its window.
    HWND Open(const Names& selected, BOOL move) {
        // The list is kept in a member because tests look at it again while the dialog is up or
        // after it has gone.
        source = listOn("c:\\src", selected);
        in_program([&] { CopyOrMoveSelection(source->hDlg, source, move, nullptr); });
        // The dialog is found by the title that goes with the operation. If there is none the
        // result is 0, which the tests assert against before they use the handle.
        auto dlg = dialog(move ? "Move" : "Copy");
        return dlg ? dlg->hwnd : 0;
    }
    BrowserState* Destination(HWND hDlg) {
        BrowserState* b = nullptr;
        in_program([&] { b = BrowserOf(GetDlgItem(hDlg, kDestinationList)); });
        return b;
    }
    // Types the text into the filter control and presses Enter there.
    void Type(HWND hDlg, const std::string& text) {
        in_program([&] {
            HWND filter = GetDlgItem(hDlg, kDestinationFilter);
            // The text belongs to the combo inside the filter control, hence two lookups: id 94
            // finds the outer control, COMBO_ID its child.
            SetWindowText(GetDlgItem(filter, COMBO_ID), text.c_str());
            // Focus must be set before IDOK is sent, since the dialog acts on that command by
            // focus: with the list focused it opens the selected directory and stays up.
            SetFocus(GetDlgItem(filter, COMBO_ID));
            SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
    }
    // A missing control also reads as an empty string, so a wrong id shows up as a text mismatch.
    std::string Text(HWND hDlg, int id) {
        auto c = child(hDlg, id);
        return c ? c->title : "";
    }
    BrowserState* source = nullptr;
};

TEST_F(CopyMoveDialogTest, OpensOnTheSourceDirectoryNamingWhatGoesWhere) {
    struct Case {
        Names selected;
        BOOL move;
        std::string title, label;
    };
    // One selected item is named in capitals, several are counted by kind with files first: {tree,
    // a.txt} gives "1 file and 1 dir" although the directory comes first here.
    const Case cases[] = {
        {{"a.txt", "b.txt"}, FALSE, "Copy", "Copy 2 files to:"},
        {{"a.txt"}, TRUE, "Move", "Move file A.TXT to:"},
        {{"tree", "a.txt"}, FALSE, "Copy", "Copy 1 file and 1 dir to:"},
    };
    for (const Case& c : cases) {
        HWND hDlg = Open(c.selected, c.move);
        ASSERT_NE(hDlg, 0) << c.title;
        EXPECT_EQ(Text(hDlg, 100), c.label);
        BrowserState* d = Destination(hDlg);
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->path, "c:\\src");
        in_program([&] { EXPECT_EQ(Shown(d), (Names{"[..]", "[tree]", "a.txt", "b.txt"})); });
        // Only the word is looked for, so the test doesn't depend on how much space the drive has.
        EXPECT_NE(Text(hDlg, 102).find(" free"), std::string::npos) << Text(hDlg, 102);
        if (c.move) {
            std::string error;
            EXPECT_TRUE(host::write_screenshot("copymove_dialog.png", error)) << error;
        }
        // The dialog has to go before the next case, as the first and third share the title that
        // Open and the check below search for.
        in_program([&] { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_FALSE(dialog(c.title).has_value());
    }
    EXPECT_EQ(tree("c:\\dst"), Names{"old.txt"});  // Cancel did nothing
    EXPECT_EQ(source->selection.items, 2);         // and kept the source's selection
}

TEST_F(CopyMoveDialogTest, TypedDestinations) {
    struct Case {
        const char* name;
        Names selected;
        std::string typed;
        std::vector<std::pair<WORD, std::string>> boxes;  // answer, text
        bool stays;                                       // the dialog is still open
        Names dst;                                        // what c:\dst holds then
    };
    // What a missing last name means depends on the selection. For one file, c:\dst\renamed.txt is
    // the copy's new name and nothing is asked. For two files, c:\dst\new\deeper must be a
    // directory: one question names only DEEPER, and OK makes new as well.
    const Case cases[] = {
        {"an existing directory is the destination",
         {"a.txt"},
         "c:\\dst",
         {},
         false,
         {"a.txt", "old.txt"}},
        {"one file and a new name in an existing directory",
         {"a.txt"},
         "c:\\dst\\renamed.txt",
         {},
         false,
         {"old.txt", "renamed.txt"}},
        {"one file and an existing file, replaced",
         {"a.txt"},
         "c:\\dst\\old.txt",
         {{kYes, "Replace the existing file c:\\dst\\old.txt?"}},
         false,
         {"old.txt"}},
        {"two files and a path that does not exist",
         {"a.txt", "b.txt"},
         "c:\\dst\\new\\deeper",
         {{kOk, "Create directory DEEPER?"}},
         false,
         {"new\\", "new\\deeper\\", "new\\deeper\\a.txt", "new\\deeper\\b.txt", "old.txt"}},
        {"the new directory declined",
         {"a.txt", "b.txt"},
         "c:\\dst\\new",
         {{kCancel, "Create directory NEW?"}},
         true,
         {"old.txt"}},
        {"a new name in a directory that does not exist",
         {"a.txt"},
         "c:\\nothere\\x.txt",
         {{kOk, "Invalid path entered: c:\\nothere\\x.txt"}},
         true,
         {"old.txt"}},
        {"a directory into itself: the dialog stays",
         {"tree"},
         "c:\\src\\tree\\x",
         {{kOk, "Can't copy a directory within itself: c:\\src\\tree"}},
         true,
         {"old.txt"}},
        {"an existing file for a directory",
         {"tree"},
         "c:\\dst\\old.txt",
         {{kOk, "The directory path entered is a file: c:\\dst\\old.txt"}},
         true,
         {"old.txt"}},
    };
    for (const Case& c : cases) {
        remove("c:\\dst");
        write("c:\\dst\\old.txt", "old");
        HWND hDlg = Open(c.selected, FALSE);
        ASSERT_NE(hDlg, 0) << c.name;
        Type(hDlg, c.typed);
        // answer presses the button in the box that is up and returns that box's text, so the loop
        // checks both the wording and the order of the questions.
        for (const auto& [button, text] : c.boxes) EXPECT_EQ(answer(button), text) << c.name;
        // With no box up answer returns an empty string, which shows that no question came beyond
        // those listed.
        EXPECT_EQ(answer(kOk), "") << c.name;
        EXPECT_EQ(dialog("Copy").has_value(), c.stays) << c.name;
        EXPECT_EQ(tree("c:\\dst"), c.dst) << c.name;
        if (c.stays) in_program([&] { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    }
    EXPECT_EQ(read("c:\\dst\\renamed.txt"), "");  // the last case's fresh c:\dst
    // Copying leaves the source as it was, and the refused copy of tree into itself has left no x
    // behind.
    EXPECT_EQ(tree("c:\\src"), (Names{"a.txt", "b.txt", "tree\\", "tree\\c.txt"}));
}

// Enter in the list goes into the selected directory; the button takes the one shown.
TEST_F(CopyMoveDialogTest, EnterInTheListOpensTheButtonTakes) {
    HWND hDlg = Open({"a.txt"}, TRUE);
    ASSERT_NE(hDlg, 0);
    BrowserState* d = Destination(hDlg);
    in_program([&] {
        GoUp(d);
        std::vector<std::string> shown = Shown(d);
        int dst = (int)(std::find(shown.begin(), shown.end(), "[dst]") - shown.begin());
        SendMessage(d->hList, LB_SETCURSEL, dst, 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the notification is sent by hand to
        // let the browser take note of the new selection. lParam packs the list's handle in the
        // low word and the code in the high word.
        SendMessage(d->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(d->hList, LBN_SELCHANGE));
        SetFocus(d->hList);
        SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_STREQ(d->path, "c:\\dst");
    ASSERT_TRUE(dialog("Move").has_value());
    in_program([&] {
        // The same IDOK as before, but with the button focused it now moves a.txt into c:\dst, the
        // directory shown.
        SetFocus(GetDlgItem(hDlg, IDOK));
        SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(answer(kOk), "");
    EXPECT_EQ(tree("c:\\dst"), (Names{"a.txt", "old.txt"}));
    EXPECT_FALSE(facts("c:\\src\\a.txt").exists);
}

// New Dir makes a directory in the dialog's list at once; the source list, showing the same
// directory, holds that change until the dialog has gone.
TEST_F(CopyMoveDialogTest, NewDirShowsInTheDialogAndInTheSourceOnlyAfterwards) {
    HWND hDlg = Open({"a.txt"}, FALSE);
    ASSERT_NE(hDlg, 0);
    in_program([&] { SendMessage(hDlg, WM_COMMAND, 101, 0); });
    auto newDir = dialog("New Directory");
    ASSERT_TRUE(newDir.has_value());
    in_program([&] {
        SetDlgItemText(newDir->hwnd, 100, "made");
        SendMessage(newDir->hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_FALSE(dialog("New Directory").has_value());
    BrowserState* d = Destination(hDlg);
    Names during, after;
    in_program([&] {
        EXPECT_EQ(Shown(d), (Names{"[..]", "[made]", "[tree]", "a.txt", "b.txt"}));
        // The source's entries are captured while the dialog is still open; after Cancel they
        // would already include [made].
        during = Shown(source);
    });
    in_program([&] { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    in_program([&] { after = Shown(source); });
    EXPECT_EQ(during, (Names{"[..]", "[tree]", "a.txt", "b.txt"}));
    EXPECT_EQ(after, (Names{"[..]", "[made]", "[tree]", "a.txt", "b.txt"}));
}

}  // namespace
}  // namespace fileopstest
