// The file list control in a holder window: listing, selection and status, opening, marks
// kept over a rebuild, change notices, a directory larger than a listing, and its painting.
#include <string>
#include <vector>

#include "files_fixture.h"
#include "gdi/screen.h"
#include "host/screenshot.h"
#include "shell/core/broadcast.h"
#include "shell/core/report.h"

namespace filestest {
namespace {

// Each test opens the control on c:\work and selects by position in the list sorted by name: 0
// [..], 1 [docs], 2 [progs], 3 a.txt, 4 b.exe, 5 c.doc. An entry added to this setup shifts these
// positions and the totals, 1000 + 200 + 34 = 1234 bytes. Calls on the control run through
// in_program, while message boxes are looked up from outside it.
class BrowserTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        dir("work\\docs");
        dir("work\\progs");
        file("work\\a.txt", 1000);
        file("work\\b.exe", 200);
        file("work\\c.doc", 34);
        // Gives the entries fixed dates, so that what is shown of them does not change from run to
        // run.
        stamp();
    }
    static std::string Status(BrowserState* b) {
        // BrowserStatus writes into the caller's buffer; copying it into a string lets the text
        // outlive this function.
        char text[80];
        BrowserStatus(b, text);
        return text;
    }
};

TEST_F(BrowserTest, ListsTheDirectoryWithDotDotFirstAndSaysItsTotals) {
    std::vector<std::string> names;
    std::string total, one;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        // Ends just the lambda; the comparisons below then fail on the empty results.
        ASSERT_NE(b, nullptr);
        names = Shown(b);
        // With nothing selected the status gives totals, and [..] is not counted among the 2 dirs.
        total = Status(b);
        SelectItems(b, {3});
        one = Status(b);
    });
    EXPECT_EQ(names,
              (std::vector<std::string>{"[..]", "[docs]", "[progs]", "a.txt", "b.exe", "c.doc"}));
    EXPECT_EQ(total, "Total: 3 files (1234 bytes) and 2 dirs");
    EXPECT_EQ(one, "Selected: 1 file (1000 bytes)");
}

TEST_F(BrowserTest, DotDotWithOthersIsDeselectedAndAloneOpensTheParent) {
    std::string withOthers;
    std::string parent;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        // Position 0 is [..] and 3 is a.txt. The control drops [..] from the selection, so the
        // status speaks of a.txt alone.
        SelectItems(b, {0, 3});
        withOthers = Status(b);
        EXPECT_EQ(SendMessage(b->hList, LB_GETSEL, 0, 0), 0);
        SelectItems(b, {0});
        // Selected alone, [..] stays selected and counts as a directory, and opening it moves this
        // control to the parent.
        EXPECT_EQ(b->selection.directories, 1);
        EXPECT_TRUE(b->canOpen && b->openNavigates);
        OpenSelection(b);
        parent = b->path;
    });
    EXPECT_EQ(withOthers, "Selected: 1 file (1000 bytes)");
    EXPECT_EQ(parent, "c:\\");
}

TEST_F(BrowserTest, OpenAndEditAreOfferedForUpToFiveFiles) {
    // Brings the files to six, at positions 3 to 8, one more than the limit.
    for (int i = 0; i < 3; i++) file("work\\more" + std::to_string(i) + ".txt");
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        SelectItems(b, {3, 4, 5, 6, 7});
        EXPECT_TRUE(b->canOpen && b->canEdit && !b->openNavigates);
        // The sixth file withdraws both offers at once.
        SelectItems(b, {3, 4, 5, 6, 7, 8});
        EXPECT_FALSE(b->canOpen || b->canEdit);
    });
}

TEST_F(BrowserTest, SelectFilesAppearsOnlyWithEverythingSelectedAndLeavesTheFiles) {
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        // The first call selects everything, the second drops the directories and keeps the three
        // files.
        SelectAllOrFiles(b);
        EXPECT_TRUE(b->allSelected);
        SelectAllOrFiles(b);
        EXPECT_FALSE(b->allSelected);
        EXPECT_EQ(b->selection.files, 3);
        EXPECT_EQ(b->selection.directories, 0);
    });
}

TEST_F(BrowserTest, EverySortAndViewRebuildsAFreshListBoxKeepingTheSelection) {
    std::vector<std::vector<std::string>> orders;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        SelectItems(b, {4});  // b.exe
        for (int sort : {SORT_TYPE, SORT_SIZE, SORT_NAME}) {
            // Each rebuild makes a new list box, so a handle taken before it must not be used
            // after; b->hList has the current one.
            HWND before = b->hList;
            RebuildBrowser(b, 0, VIEW_DETAILS, 0, sort);
            EXPECT_NE(b->hList, before);
            EXPECT_EQ(b->selection.items, 1);
            // No other file has 200 bytes, so the sum shows that b.exe is still the selected one.
            EXPECT_EQ(b->selection.bytes, 200u);
            orders.push_back(Shown(b));
        }
    });
    // Guards the indexing below in case the lambda ended early.
    ASSERT_EQ(orders.size(), 3u);
    // By type the extensions run doc, exe, txt, and the directories stay in front.
    EXPECT_EQ(orders[0],
              (std::vector<std::string>{"[..]", "[docs]", "[progs]", "c.doc", "b.exe", "a.txt"}));
    // By size the files run upwards, 34, 200, 1000, which here gives the same order as by type.
    EXPECT_EQ(orders[1],
              (std::vector<std::string>{"[..]", "[docs]", "[progs]", "c.doc", "b.exe", "a.txt"}));
    EXPECT_EQ(orders[2][3], "a.txt");
}

// A change announced through the report table reaches the control: a file written in the
// listed directory is listed; one written elsewhere changes nothing.
TEST_F(BrowserTest, ChangeNoticesOfTheListedDirectoryRescanIt) {
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        // Six is [..], two directories and three files.
        ASSERT_EQ(Shown(b).size(), 6u);
        _lclose(_lcreat("c:\\work\\docs\\inner.txt", 0));
        NoticeFileChange(FC_FILE, "c:\\work\\docs\\inner.txt");
        // new.txt now exists but has not been announced, so the count stays at 6 until its notice
        // brings it to 7.
        _lclose(_lcreat("c:\\work\\new.txt", 0));
        EXPECT_EQ(Shown(b).size(), 6u) << "a change in a subdirectory is not this listing's";
        NoticeFileChange(FC_FILE, "c:\\work\\new.txt");
        EXPECT_EQ(Shown(b).size(), 7u);
        // A rename into the listed directory from elsewhere concerns it through its second path.
        _lclose(_lcreat("c:\\work\\moved.txt", 0));
        // The old path lies outside the listing and the second one is the listed directory itself,
        // so a match on the first path alone would miss this change.
        FileChange moved{6, FC_FILE, "c:\\other\\moved.txt", "c:\\work"};
        Broadcast(CHANGE_FILE, (LPARAM)&moved);
        // A second message, without paths, follows the change itself, and the listing is checked
        // after both. The structures are locals passed by address, so they have to stay alive
        // during the broadcasts.
        FileChange apply{1, 0, nullptr, nullptr};
        Broadcast(CHANGE_FILE, (LPARAM)&apply);
        EXPECT_EQ(Shown(b).size(), 8u);
    });
}

TEST_F(BrowserTest, AFailedScanListsNothingAndSaysSo) {
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        // Sets the path directly, past any check made when a path is typed, so it is the scan
        // itself that meets the missing directory.
        lstrcpy(b->path, "c:\\gone");
        RescanBrowser(b);
    });
    auto box = dialog("Vantrell");
    ASSERT_TRUE(box.has_value());
    bool named = false;
    // The text is looked for in each child of the box, but the message and the path have to stand
    // in the same one.
    for (const auto& c : children(box->hwnd))
        if (c.title.find("Error scanning directory:") != std::string::npos &&
            c.title.find("c:\\gone") != std::string::npos)
            named = true;
    EXPECT_TRUE(named);
    // Return answers the box, so it is gone before the test ends.
    keys({VK_RETURN});
}

// A directory with more entries than a listing holds shows those that fit and says so.
TEST_F(BrowserTest, AHugeDirectoryShowsWhatFitsAndSaysThatItHoldsMore) {
    dir("many");
    for (int i = 0; i < 2300; i++) file("many\\f" + std::to_string(i) + ".txt");
    BrowserState* b = nullptr;
    in_program([&] {
        // Opens on the small root first and then switches the path, so the box comes from the
        // rescan and not from the opening.
        b = OpenBrowser("c:\\");
        lstrcpy(b->path, "c:\\many");
        RescanBrowser(b);
    });
    auto box = dialog("Vantrell");
    ASSERT_TRUE(box.has_value());
    bool said = false;
    for (const auto& c : children(box->hwnd))
        if (c.title.find("more entries than can be listed") != std::string::npos) said = true;
    EXPECT_TRUE(said);
    keys({VK_RETURN});
    size_t shown = 0;
    in_program([&] { shown = Shown(b).size(); });
    // The bounds leave the exact capacity open: fewer than 2300 entries shows that the listing was
    // cut, more than 2100 that most of it is there.
    EXPECT_GT(shown, 2100u);
    EXPECT_LT(shown, 2300u);
}

TEST_F(BrowserTest, TypedPathsChangeDirectoryOrGoToTheParent) {
    std::vector<std::string> paths;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        // "docs" is taken relative to the current path, and ".." then leads back to c:\work.
        TypedPath(b, "docs");
        paths.push_back(b->path);
        TypedPath(b, "..");
        paths.push_back(b->path);
        // A file's name does not change the directory. The control passes the full path to its
        // holder with BN_FILEPATH, which is checked below.
        TypedPath(b, "a.txt");
        paths.push_back(b->path);
    });
    EXPECT_EQ(paths, (std::vector<std::string>{"c:\\work\\docs", "c:\\work", "c:\\work"}));
    // Calling back() on an empty vector is undefined, so the test stops here if no notice came.
    ASSERT_FALSE(received.notices.empty());
    EXPECT_EQ(received.notices.back(), BN_FILEPATH);
    EXPECT_EQ(received.noticeTexts.back(), "c:\\work\\a.txt");
}

TEST_F(BrowserTest, TheSingleSelectedFileAndTheFreeSpace) {
    std::string file, free;
    // Both start as TRUE, so the checks for FALSE fail if the calls are not reached.
    BOOL forDirectory = TRUE, forTwo = TRUE;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        char text[80];
        // Position 5 is the file c.doc, 1 is the directory docs, and 3 and 4 are two files; a path
        // is given for the first alone.
        SelectItems(b, {5});
        if (SelectedFilePath(b, text)) file = text;
        SelectItems(b, {1});
        forDirectory = SelectedFilePath(b, text);
        SelectItems(b, {3, 4});
        forTwo = SelectedFilePath(b, text);
        FreeSpaceText(b, text);
        free = text;
    });
    EXPECT_EQ(file, "c:\\work\\c.doc");
    EXPECT_FALSE(forDirectory);
    EXPECT_FALSE(forTwo);
    // Without this, size() - 5 would wrap around for a shorter text. The amount depends on the
    // host's disk, so just the ending is compared.
    ASSERT_GT(free.size(), 5u);
    EXPECT_EQ(free.substr(free.size() - 5), " free");
}

// The subclassed list: a click into the unfocused list keeps a multiple selection, and a right
// click never changes the selection.
TEST_F(BrowserTest, ASubclassedListOnlyTakesTheFocusFromSuchClicks) {
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work", BF_SUBCLASS);
        SelectItems(b, {3, 4});
        // Takes the focus away from the list, which is the state the first click is about.
        SetFocus(b->hPaths);
        RECT item;
        // Item 1, [docs], is not among the selected ones, so a click that was handled as usual
        // would change the selection. The point lies 4 to the right of and 2 below the item's
        // corner.
        SendMessage(b->hList, LB_GETITEMRECT, 1, (LPARAM)&item);
        LPARAM at = MAKELPARAM(item.left + 4, item.top + 2);
        SendMessage(b->hList, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(b->hList, WM_LBUTTONUP, 0, at);
        EXPECT_EQ(GetFocus(), b->hList);
        EXPECT_EQ(SendMessage(b->hList, LB_GETSELCOUNT, 0, 0), 2);
        // The list has the focus by now, so this shows that a right click leaves the selection
        // alone in that state too.
        SendMessage(b->hList, WM_RBUTTONDOWN, MK_RBUTTON, at);
        EXPECT_EQ(SendMessage(b->hList, LB_GETSELCOUNT, 0, 0), 2);
    });
}

// The holder's pictures in the Names and Details views match their references.
TEST_F(BrowserTest, NamesAndDetailsViewsPaint) {
    const std::string expected = FILES_EXPECTED_DIR;
    auto matches = [](const std::string& reference) {
        auto result = host::compare_with_reference(session::gdi::screen(), reference);
        // ReferenceWritten passes as well, so a run that writes a reference picture instead of
        // comparing with one does not fail.
        EXPECT_TRUE(result.result == host::Comparison::Same ||
                    result.result == host::Comparison::ReferenceWritten)
            << result.message;
    };
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work");
        SelectItems(b, {3});
        // Paints what is still pending, so the screen is up to date when it is compared.
        UpdateWindow(b->hDlg);
    });
    matches(expected + "/files_names.png");
    in_program([&] {
        // The pointer from the first lambda is out of scope, so the control is found again through
        // its window class; it has to be still open.
        BrowserState* b = BrowserOf(
            find([](const shelltest::WindowInfo& w) { return w.class_name == "BROWSER"; })->hwnd);
        RebuildBrowser(b, 0, VIEW_DETAILS, 0, SORT_SIZE);
        UpdateWindow(b->hDlg);
    });
    matches(expected + "/files_details.png");
}

}  // namespace
}  // namespace filestest
