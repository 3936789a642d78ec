// The Search and Searching... dialogs driven as a user would, from a file list in a holder
// window: the results land in the list's Paths view; the fields keep and check what is typed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "host/screenshot.h"
#include "search_fixture.h"
#include "shell/files/filectl.h"
#include "shell/search/search.h"
#include "user/driver.h"

namespace searchtest {
namespace {

using Paths = std::vector<std::string>;

class SearchDialogTest : public SearchTest {
  protected:
    void TearDown() override {
        in_program([] { FreeCriteria(); });
        SearchTest::TearDown();
    }
    // Opens the Search dialog for the file list (made on the path the first time); the
    // dialog's window.
    HWND Open(LPCSTR path = "c:\\") {
        finished = FALSE;
        in_program([this, path] {
            if (browser == nullptr) browser = OpenBrowser(path);
            ran = Search(browser->hDlg, &browser->hSearch, browser->path);
            if (ran) RebuildBrowser(browser, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
            finished = TRUE;
        });
        auto dlg = dialog("Search");
        return dlg ? dlg->hwnd : 0;
    }
    static void Click(HWND hDlg, int id, BOOL state) {
        CheckDlgButton(hDlg, id, state);
        SendMessage(hDlg, WM_COMMAND, id, MAKELPARAM(GetDlgItem(hDlg, id), BN_CLICKED));
    }
    static void Type(HWND hDlg, int id, LPCSTR text) {
        SetDlgItemText(hDlg, id, text);  // the edit reports EN_CHANGE
    }
    static void Patterns(HWND hDlg, LPCSTR patterns) {
        SetWindowText(GetDlgItem(GetDlgItem(hDlg, 114), COMBO_ID), patterns);
    }
    // Selects only the location list's items of these indexes.
    static void Locations(HWND hDlg, const std::vector<int>& indexes) {
        HWND list = GetDlgItem(hDlg, 113);
        SendMessage(list, LB_SETSEL, FALSE, -1);
        for (int i : indexes) SendMessage(list, LB_SETSEL, TRUE, i);
        SendMessage(hDlg, WM_COMMAND, 113, MAKELPARAM(list, LBN_SELCHANGE));
    }
    Paths Shown() {
        Paths paths;
        in_program([&] {
            int count = (int)SendMessage(browser->hList, LB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; i++) {
                char path[80];
                ItemFullPath(browser, (int)SendMessage(browser->hList, LB_GETITEMDATA, i, 0), path);
                paths.push_back(path);
            }
        });
        return paths;
    }

    // The walk lets messages through by polling, and a task that keeps polling lets the
    // session count as idle: run it on while the Searching... dialog is up.
    void Settle() {
        for (int turns = 0; turns < 10000 && dialog("Searching..."); turns++)
            session::driver::run_until_idle();
    }
    // Presses Search and lets the search run to its end.
    void Press(HWND hDlg) {
        in_program([hDlg] { PostMessage(hDlg, WM_COMMAND, IDOK, 0); });
        Settle();
    }
    // The text of the program's message box as one line, empty when none is up.
    std::string MessageText() {
        auto box = dialog("Vantrell");
        if (!box) return "";
        std::string text;
        in_program([&] {
            char buf[256] = "";
            GetDlgItemText(box->hwnd, 101, buf, sizeof buf);
            text = buf;
            std::replace(text.begin(), text.end(), '\n', ' ');
        });
        return text;
    }
    void CloseMessage() {
        auto box = dialog("Vantrell");
        if (box) in_program([h = box->hwnd] { SendMessage(h, WM_COMMAND, IDOK, 0); });
    }
    // Presses Search in a foreign task and keeps it there until the Searching... dialog has
    // counted `matches`; then `act` runs on it (a screenshot, Stop) in that task.
    void SearchUntil(HWND hDlg, int matches, std::function<void(HWND progress)> act) {
        in_other_task([hDlg, matches, act] {
            PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            for (int spins = 0; spins < 100000; spins++) {
                Yield();
                HWND progress = FindWindow(nullptr, "Searching...");
                if (progress == 0) continue;
                char count[8] = "";
                GetDlgItemText(progress, 203, count, sizeof count);
                if (atoi(count) < matches) continue;
                act(progress);
                return;
            }
        });
        Settle();
    }

    BrowserState* browser = nullptr;
    BOOL ran = FALSE, finished = FALSE;
};

TEST_F(SearchDialogTest, NamesInTheCurrentDirectoryAndSubdirsFillThePathsView) {
    file("readme.txt", 5);
    dir("docs\\old");
    file("docs\\plan.txt", 5);
    file("docs\\old\\draft.txt", 5);
    file("docs\\plan.bak", 5);
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    BOOL searchEnabledBefore = TRUE;
    in_program([&] {
        searchEnabledBefore = IsWindowEnabled(GetDlgItem(hDlg, IDOK));
        Patterns(hDlg, "*.txt");
        Click(hDlg, 100, TRUE);
        Locations(hDlg, {1});  // "Current directory & subdirs"
    });
    std::string error;
    EXPECT_TRUE(host::write_screenshot("search_dialog.png", error)) << error;
    EXPECT_FALSE(searchEnabledBefore);  // no criterion ticked yet
    Press(hDlg);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ran);
    EXPECT_EQ(browser->kind, KIND_SEARCH);
    EXPECT_EQ(browser->viewMode, VIEW_PATHS);
    EXPECT_EQ(Shown(), (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt", "c:\\readme.txt"}));
}

TEST_F(SearchDialogTest, TheFieldsAreKeptForTheNextSearchAndTypingTicksTheirBoxes) {
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    in_program([&] {
        Type(hDlg, 103, "1K");
        Type(hDlg, 107, "10/20/00");
        Type(hDlg, 109, "word");
        Patterns(hDlg, "*.doc");
        Click(hDlg, 110, TRUE);
    });
    std::vector<BOOL> ticked;
    in_program([&] {
        for (int id : {102, 105, 108, 110}) ticked.push_back(IsDlgButtonChecked(hDlg, id));
    });
    EXPECT_EQ(ticked, (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE}));
    Press(hDlg);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ran);
    hDlg = Open();
    ASSERT_NE(hDlg, 0);
    char size[16] = "", date[40] = "", text[40] = "";
    BOOL sizeTicked = FALSE, mergeEnabled = TRUE;
    in_program([&] {
        GetDlgItemText(hDlg, 103, size, sizeof size);
        GetDlgItemText(hDlg, 107, date, sizeof date);
        GetDlgItemText(hDlg, 109, text, sizeof text);
        sizeTicked = IsDlgButtonChecked(hDlg, 102);
        mergeEnabled = IsWindowEnabled(GetDlgItem(hDlg, 112));
        SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_STREQ(size, "1K");
    EXPECT_STREQ(date, "10/20/00");
    EXPECT_STREQ(text, "word");
    EXPECT_TRUE(sizeTicked);
    EXPECT_TRUE(mergeEnabled);  // there are results to merge with now
}

TEST_F(SearchDialogTest, CriteriaThatCannotBeReadAreRefusedAndTheDialogStays) {
    struct Refusal {
        int field;
        const char* text;
        const char* message;
    };
    const Refusal refusals[] = {
        {103, "12abc", "Invalid file size criteria entered."},
        {104, "4194304K", "Invalid file size criteria entered."},
        {106, "%s%s%n", "Invalid date/time criteria entered."},
        {107, "31/31/31", "Invalid date/time criteria entered."},
    };
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    for (const Refusal& r : refusals) {
        in_program([&] {
            for (int id : {103, 104, 106, 107}) Type(hDlg, id, "");
            Type(hDlg, r.field, r.text);
            PostMessage(hDlg, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(MessageText(), r.message) << r.text;
        CloseMessage();
        EXPECT_TRUE(dialog("Search").has_value()) << r.text;
        EXPECT_FALSE(finished);
    }
    in_program([&] { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
}

TEST_F(SearchDialogTest, ASecondSearchOnlyBeepsAndTheDialogsHoldLaunching) {
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    unsigned beeps = session::driver::beep_count();
    BOOL second = TRUE;
    in_program([&] { second = Search(hDlg, &browser->hSearch, "c:\\"); });
    EXPECT_FALSE(second);
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_EQ(shelltest::launchDisableCalls, (std::vector<WORD>{1}));
    in_program([&] { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(shelltest::launchDisableCalls, (std::vector<WORD>{1, 0}));
}

// A text search shows "File:" with each file examined; Stop ends drive C: and D: is still
// searched; a text differing in case is found only without "Case".
TEST_F(SearchDialogTest, StopInTheSearchingDialogEndsOnlyTheCurrentLocation) {
    for (int i = 0; i < 40; i++) file("f" + std::to_string(i) + ".txt", 0);
    for (int i = 0; i < 40; i++)
        std::ofstream(root / ("f" + std::to_string(i) + ".txt")) << "A Word";
    std::filesystem::path d = root.parent_path() / (root.filename().string() + "-d");
    std::filesystem::create_directories(d);
    std::ofstream(d / "Y.TXT") << "a WORD";
    session::mount_drive('D', d.string(), session::DriveType::Fixed);
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    in_program([&] {
        Type(hDlg, 109, "word");
        Locations(hDlg, {2, 3});  // drives C: and D:
    });
    std::string label, where;
    SearchUntil(hDlg, 5, [&](HWND progress) {
        char text[80] = "";
        GetDlgItemText(progress, 200, text, sizeof text);
        label = text;
        GetDlgItemText(progress, 201, text, sizeof text);
        where = text;
        UpdateWindow(progress);
        std::string error;
        EXPECT_TRUE(host::write_screenshot("searching_dialog.png", error)) << error;
        PostMessage(progress, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(label, "File:");
    EXPECT_EQ(where.substr(0, 4), "c:\\f");
    Paths shown = Shown();
    ASSERT_GE(shown.size(), 6u);
    EXPECT_LT(shown.size(), 41u);  // drive C: was not searched to its end
    EXPECT_EQ(shown.front(), "c:\\f0.txt");
    EXPECT_EQ(shown.back(), "d:\\y.txt");
    // With "Case" the same text is not found in another case.
    hDlg = Open();
    ASSERT_NE(hDlg, 0);
    in_program([&] {
        Click(hDlg, 110, TRUE);
        Locations(hDlg, {3});
    });
    Press(hDlg);
    EXPECT_TRUE(Shown().empty());
    std::filesystem::remove_all(d);
}

// A file that cannot be read is left out, and the user learns that the list may lack it.
TEST_F(SearchDialogTest, EntriesThatCouldNotBeReadAreReported) {
    std::ofstream(root / "A.TXT") << "a word";
    std::ofstream(root / "B.TXT") << "a word";
    HFILE locked = HFILE_ERROR;
    in_program([&] { locked = _lopen("C:\\A.TXT", READ_WRITE | OF_SHARE_EXCLUSIVE); });
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    in_program([&] {
        Type(hDlg, 109, "word");
        Locations(hDlg, {0});
    });
    Press(hDlg);
    EXPECT_EQ(MessageText(),
              "1 of the files and directories could not be read and were left out of the search.");
    CloseMessage();
    in_program([&] { _lclose(locked); });
    EXPECT_TRUE(finished);
    EXPECT_EQ(Shown(), (Paths{"c:\\b.txt"}));
}

// More matches than the results hold: the search ends and says that the list is incomplete.
TEST_F(SearchDialogTest, AFullResultTreeIsReportedAsIncomplete) {
    for (int d = 0; d < 3; d++) {
        std::string name = "d" + std::to_string(d);
        dir(name);
        for (int f = 0; f < 900; f++) file(name + "\\f" + std::to_string(f) + ".txt");
    }
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    in_program([&] {
        Patterns(hDlg, "*.txt");
        Click(hDlg, 100, TRUE);
        Locations(hDlg, {1});
    });
    Press(hDlg);
    std::string text = MessageText();
    EXPECT_NE(text.find("results are full"), std::string::npos) << text;
    CloseMessage();
    EXPECT_TRUE(finished);
    EXPECT_GT(Shown().size(), 1000u);
}

}  // namespace
}  // namespace searchtest
