// The Search and Searching... dialogs driven as a user would, from a file list in a holder
// window: the results land in the list's Paths view; the fields keep and check what is typed.
#include <string>
#include <vector>

#include "host/screenshot.h"
#include "search_fixture.h"
#include "shell/files/filectl.h"
#include "shell/search/search.h"

namespace searchtest {
namespace {

using Paths = std::vector<std::string>;

class SearchDialogTest : public SearchTest {
  protected:
    void TearDown() override {
        in_program([] { FreeCriteria(); });
        SearchTest::TearDown();
    }
    // Opens the Search dialog for a file list on the path; the dialog's window.
    HWND Open(LPCSTR path = "c:\\") {
        finished = FALSE;
        in_program([this, path] {
            browser = OpenBrowser(path);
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
    in_program([&] { SendMessage(hDlg, WM_COMMAND, IDOK, 0); });
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ran);
    EXPECT_EQ(browser->kind, KIND_SEARCH);
    EXPECT_EQ(browser->viewMode, VIEW_PATHS);
    EXPECT_EQ(Shown(), (Paths{"c:\\docs\\old\\draft.txt", "c:\\docs\\plan.txt", "c:\\readme.txt"}));
}

}  // namespace
}  // namespace searchtest
