// Program Item Properties' Browse... and Help buttons: Browse shows the shared file dialog for
// programs and puts the file chosen into the Command Line field; Help waits, greyed, for a help
// engine.
#include <strings.h>

#include <algorithm>

#include "apps/progman/progman_ids.h"
#include "apps/shared/file_dialog_ids.h"
#include "progman_session.h"

namespace apps_test {
namespace {

// Drives the Browse dialog by keyboard from an open Program Item Properties dialog. SetUp puts
// extra files beside the peer programs, starts Program Manager, creates the group Tools with a
// Notepad item and opens that item's properties, so each test begins with the dialog showing.
// Tests check the controls on the screen first, and then stored_item reads the group file to see
// what was really saved.
class ProgmanBrowse : public Progman {
  protected:
    void SetUp() override {
        // One file for each further program extension, and README.TXT, which must appear only
        // under All Files. The listing goes by name, so one byte of content is enough.
        for (const char* file : {"CALC.COM", "SETUP.BAT", "DOSAPP.PIF", "README.TXT"})
            write_text(std::string("WINDOWS\\") + file, "x");
        start_progman();
        ASSERT_EQ(converse({"[CreateGroup(Tools)]", "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE,Notepad)]"})
                      .answers,
                  (std::vector<bool>{true, true}));
        s().key("Alt+Enter");
        ASSERT_TRUE(top_level("Program Item Properties"));
    }
    // A missing control and a control without a list both answer "<no list>", which cannot be
    // mistaken for a list that is there but empty.
    std::vector<std::string> items_of(int id) const {
        auto w = control("Browse", id);
        return w && w->list ? w->list->items : std::vector<std::string>{"<no list>"};
    }
    // A message box titled like the dialog over it: the window without the dialog's controls.
    std::string message_of(const std::string& title) const {
        for (const harness::WindowInfo& box : children_of(0))
            if (box.title == title && !control(title, IDC_DIRLABEL))
                for (const harness::WindowInfo& w : children_of(box.hwnd))
                    if (strcasecmp(w.class_name.c_str(), "Static") == 0 && !w.title.empty())
                        return w.title;
        return "";
    }
    // Enter confirms the dialog: a name that exists closes it, one that does not brings up the
    // message box.
    void enter_name(const std::string& name) {
        s().key("Alt+N");
        s().type(name);
        s().key("Enter");
    }
    // Reads the group file from the disk in a task, so it shows what was saved and not what a
    // dialog displays. A group without items answers a default item.
    progman::Item stored_item() {
        progman::Group g;
        run_task([&] { EXPECT_TRUE(progman::read_group("C:\\WINDOWS\\TOOLS.GRP", &g)); });
        return g.items().empty() ? progman::Item{} : g.items()[0];
    }
};

TEST_F(ProgmanBrowse, HelpIsThereButGreyed_BrowseIsReady) {
    auto help = control("Program Item Properties", IDC_ITEM_HELP);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->title, "&Help");
    EXPECT_TRUE(help->visible);
    EXPECT_FALSE(help->enabled);
    auto browse = control("Program Item Properties", IDC_ITEM_BROWSE);
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->title, "&Browse...");
    EXPECT_TRUE(browse->enabled);
}

TEST_F(ProgmanBrowse, BrowseListsProgramsOfTheCommandsDirectory_AndFillsTheCommandLine) {
    s().key("Alt+B");
    ASSERT_TRUE(control("Browse", IDC_DIRLABEL));
    // The directory comes from the item's command, C:\WINDOWS\NOTEPAD.EXE, and is shown in lower
    // case.
    EXPECT_EQ(text_of("Browse", IDC_DIRLABEL), "c:\\windows");
    EXPECT_EQ(text_of("Browse", IDC_FILENAME), "*.exe;*.pif;*.com;*.bat");
    // Sorted by name across the four patterns, not pattern by pattern. NOTEPAD.EXE and PROGMAN.EXE
    // come from the PeerSession constructor.
    EXPECT_EQ(items_of(IDC_FILES),
              (std::vector<std::string>{"calc.com", "dosapp.pif", "notepad.exe", "progman.exe",
                                        "setup.bat"}));
    EXPECT_EQ(items_of(IDC_TYPES), (std::vector<std::string>{"Programs", "All Files (*.*)"}));
    s().key("Alt+T");
    s().key("Down");  // All Files
    std::vector<std::string> all = items_of(IDC_FILES);
    // Looks for single names, since Program Manager's own files may be listed here too; TOOLS.GRP
    // exists because SetUp created the group.
    EXPECT_NE(std::find(all.begin(), all.end(), "readme.txt"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "tools.grp"), all.end());
    // A name that is not there is told over the dialog, which stays.
    enter_name("gone.exe");
    EXPECT_EQ(message_of("Browse"),
              "C:\\WINDOWS\\GONE.EXE\nFile not found.\nPlease verify the correct filename was "
              "given.");
    // Closes the message box, so that the next name goes into the Browse dialog again.
    s().key("Enter");
    enter_name("calc.com");
    EXPECT_FALSE(top_level("Browse"));
    EXPECT_EQ(text_of("Program Item Properties", IDC_ITEM_COMMAND), "C:\\WINDOWS\\CALC.COM");
    // Until now only the field has changed; this Enter confirms the properties and writes the item
    // to the group file.
    s().key("Enter");
    EXPECT_FALSE(top_level("Program Item Properties"));
    EXPECT_EQ(stored_item().command, "C:\\WINDOWS\\CALC.COM");
}

TEST_F(ProgmanBrowse, BrowseCancelled_KeepsTheCommandLine) {
    s().key("Alt+B");
    ASSERT_TRUE(top_level("Browse"));
    s().key("Esc");
    EXPECT_FALSE(top_level("Browse"));
    EXPECT_EQ(text_of("Program Item Properties", IDC_ITEM_COMMAND), "C:\\WINDOWS\\NOTEPAD.EXE");
    // Leaves the properties dialog as well, so the file must still hold the command from SetUp.
    s().key("Esc");
    EXPECT_EQ(stored_item().command, "C:\\WINDOWS\\NOTEPAD.EXE");
}

}  // namespace
}  // namespace apps_test
