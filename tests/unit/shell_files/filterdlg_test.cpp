// The "Configure File Filters" dialog opened from a filter control: adding, replacing and
// deleting named filters, the refusal of a bad filter, and the controls refilled on closing.
#include <string>
#include <vector>

#include "files_fixture.h"
#include "host/screenshot.h"
#include "shell/core/nodeblock.h"
#include "shell/menu/history.h"

namespace filestest {
namespace {

// The tests address the dialog by control id: 100 is the list of filters, 103 the name, 105 the
// patterns and 106 the button that adds.
class FilterDialogTest : public FilesTest {
  protected:
    // A file list with its own filter control, and the dialog opened from its first item.
    HWND Open() {
        // Row 0 of the filter control is its configure entry, and choosing it brings up the
        // dialog. The dialog is looked up only after the block has returned; if it did not appear
        // the result is 0, which the tests assert against.
        in_program([&] {
            BrowserState* b = OpenBrowser("c:\\", BF_OWNFILTER);
            filter = b->hFilter;
            HWND combo = GetDlgItem(filter, COMBO_ID);
            SendMessage(combo, CB_SETCURSEL, 0, 0);
            SendMessage(filter, WM_COMMAND, COMBO_ID, MAKELPARAM(combo, CBN_SELCHANGE));
        });
        auto dlg = dialog("Configure File Filters");
        return dlg ? dlg->hwnd : 0;
    }
    // Returns the rows in the order shown, so that tests can check positions as well as contents.
    // Runs in the program task.
    static std::vector<std::string> Listed(HWND hDlg) {
        std::vector<std::string> entries;
        HWND list = GetDlgItem(hDlg, 100);
        for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); i++) {
            char text[80];
            SendMessage(list, LB_GETTEXT, i, (LPARAM)text);
            entries.push_back(text);
        }
        return entries;
    }
    // Overwrites both fields and then sends the button's command. The same command adds, replaces
    // or deletes, depending on whether the name is known and the patterns are empty.
    static void Add(HWND hDlg, const char* name, const char* patterns) {
        SetDlgItemText(hDlg, 103, name);
        SetDlgItemText(hDlg, 105, patterns);
        SendMessage(hDlg, WM_COMMAND, 106, 0);
    }
    HWND filter = 0;
};

TEST_F(FilterDialogTest, AddReplaceAndDeleteThenTheFilterControlsRefill) {
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    std::vector<std::string> afterAdd, afterReplace, afterDelete;
    int selected = -1;
    in_program([&] {
        Add(hDlg, "Images", "*.BMP");
        afterAdd = Listed(hDlg);
        selected = (int)SendDlgItemMessage(hDlg, 100, LB_GETCURSEL, 0, 0);
        // Names match without regard to case, so this replaces "Images" instead of adding a sixth
        // entry, and the new spelling is the one kept.
        Add(hDlg, "images", "*.gif");
        afterReplace = Listed(hDlg);
        Add(hDlg, "Documents", "");  // an empty filter deletes the entry of that name
        afterDelete = Listed(hDlg);
    });
    std::string error;
    EXPECT_TRUE(host::write_screenshot("filter_dialog.png", error)) << error;
    EXPECT_EQ(afterAdd.size(), 5u);
    EXPECT_EQ(afterAdd[2], "Images (*.bmp)");
    // The new filter sorts after All Files and Documents, so it lands in row 2 and is selected
    // there.
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(afterReplace[2], "images (*.gif)");
    EXPECT_EQ(afterReplace.size(), 5u);
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"All Files (*.*)", "images (*.gif)",
                                                     "Pictures (*.bmp *.dib *.msp *.pcx)",
                                                     "Programs (*.exe *.com *.bat *.pif)"}));
    // Closing by Cancel does not take the changes back: they were made as each button command ran,
    // and the filter control shows them once the dialog has gone.
    in_program([&] { SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(dialog("Configure File Filters").has_value());
    LRESULT items = 0;
    in_program([&] { items = SendMessage(GetDlgItem(filter, COMBO_ID), CB_GETCOUNT, 0, 0); });
    EXPECT_EQ(items, 5);  // "--- Configure ---" and the four filters
}

TEST_F(FilterDialogTest, AFilterWithoutWildcardsIsRefused) {
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    in_program([&] { Add(hDlg, "Bad", "abc"); });
    auto box = dialog("Vantrell");
    ASSERT_TRUE(box.has_value());
    bool said = false;
    for (const auto& c : children(box->hwnd))
        if (c.title == "Invalid file filter entered.") said = true;
    EXPECT_TRUE(said);
    // The message box is answered before the list is read. The count is still the four default
    // filters, so the refused entry left no trace.
    keys({VK_RETURN});
    std::vector<std::string> listed;
    in_program([&] { listed = Listed(hDlg); });
    EXPECT_EQ(listed.size(), 4u);
}

TEST_F(FilterDialogTest, AddIsOfferedForANameWithoutParenthesesOnly) {
    HWND hDlg = Open();
    ASSERT_NE(hDlg, 0);
    std::vector<bool> enabled;
    in_program([&] {
        for (const char* name : {"", "Good", "Bad (x"}) {
            SetDlgItemText(hDlg, 103, name);
            // Sends the edit field's change notification explicitly, so the dialog judges the
            // button again for each name. An opening parenthesis alone is enough to disable it, as
            // "Bad (x" shows, and so is an empty name.
            SendMessage(hDlg, WM_COMMAND, 103, MAKELPARAM(GetDlgItem(hDlg, 103), EN_CHANGE));
            enabled.push_back(IsWindowEnabled(GetDlgItem(hDlg, 106)) != 0);
        }
    });
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
}

}  // namespace
}  // namespace filestest
