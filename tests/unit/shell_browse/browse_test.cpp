// The Browse dialog and its choosers as the user meets them: where each chooser starts, what it
// puts into the field, the dialog's modes, the one-at-a-time rule, choosing from search results,
// the command lines that would not fit, and the replacement of a menu item's missing program.
#include "shell/browse/browse.h"

#include <algorithm>
#include <functional>
#include <string>

#include "files_fixture.h"
#include "host/session_input.h"
#include "shell/core/nodeblock.h"
#include "shell/core/state.h"
#include "shell/editor/attrdlg.h"
#include "shell/files/searchtree.h"
#include "shell/menu/config.h"
#include "shell/menu/history.h"

namespace browsetest {
namespace {

using filestest::FilesTest;
using shelltest::WindowInfo;

constexpr int kField = 300, kProgramField = 301;
// Ids inside the Browse dialog. Other dialogs use the same numbers differently: 101 is the Search
// button here, but the text of a message box and a button of the menu item's document dialog
// further down.
constexpr int kPaneList = 92, kOk = 100, kSearch = 101;

// The window standing in for a dialog with a field (and a program field) for the choosers.
thread_local HWND fieldHost;
// These are globals because the code that sets them is still running, inside an open dialog, after
// the helper that started it has returned.
int chooserResult;
bool chooserDone;

// A test starts a chooser with open(), finds the dialog's file pane with pane(), acts on it with
// keys and clicks, and then looks at chooserDone, chooserResult and the field. Window data and
// messages that belong to the program go through in_program.
class Browse : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        for (const char* d : {"APP\\SUB", "BIN", "DOCS", "WINDOWS"}) dir(d);
        for (const char* f :
             {"APP\\TOOL.EXE", "APP\\README.TXT", "BIN\\NEW.EXE", "BIN\\LONGNAME.EXE",
              "BIN\\OTHER.EXE", "DOCS\\A.TXT", "DOCS\\B.TXT", "WINDOWS\\NOTEPAD.EXE"})
            file(f);
        chooserDone = false;
        // Stands for "not returned yet" and can't be mistaken for TRUE, FALSE or the -1 of a
        // refused second dialog.
        chooserResult = -2;
    }

    // Runs the chooser in the program on a field holding the text; it stays open until the test
    // ends it.
    void open(std::function<int(HWND)> chooser, const std::string& text,
              const std::string& program = "") {
        chooserDone = false;
        // Captures copies, because the chooser is still on the screen when open() returns and its
        // arguments are gone.
        in_program([=] {
            // The holder window is made by the first open() of a test and used again by later
            // ones.
            if (fieldHost == 0) {
                fieldHost = CreateWindow("FILESHOLDER", "Holder", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                         60, 0, 0, S.hInst, nullptr);
                for (int id : {kField, kProgramField})
                    CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0,
                                 id == kField ? 0 : 30, 300, 24, fieldHost, (HMENU)id, S.hInst,
                                 nullptr);
                // Allows 127 characters, the longest command line the tests below put into the
                // field.
                SendDlgItemMessage(fieldHost, kField, EM_LIMITTEXT, 127, 0);
            }
            // Both fields must be filled before the chooser runs, since it takes its starting
            // directory from them.
            SetDlgItemText(fieldHost, kField, text.c_str());
            SetDlgItemText(fieldHost, kProgramField, program.c_str());
            // Returns only when the dialog is closed, so chooserDone stays false as long as it is
            // up.
            chooserResult = chooser(fieldHost);
            chooserDone = true;
        });
    }
    void TearDown() override {
        // Makes the next test create its own holder window rather than use the handle of this one.
        fieldHost = 0;
        FilesTest::TearDown();
    }

    static std::string field() {
        std::string out;
        in_program([&] {
            char text[160] = "";
            GetDlgItemText(fieldHost, kField, text, sizeof text);
            out = text;
        });
        return out;
    }
    // The file pane of the open dialog of that title.
    static BrowserState* pane(const std::string& title) {
        std::optional<WindowInfo> box = dialog(title);
        if (!box) return nullptr;
        std::optional<WindowInfo> list = child(box->hwnd, kPaneList);
        return list ? BrowserOf(list->hwnd) : nullptr;
    }
    static std::string filter(BrowserState* b) {
        std::string out;
        in_program([&] {
            char text[80];
            GetFilter(b->hFilter, text);
            out = text;
        });
        return out;
    }
    // Selects the shown item of that name ("[sub]" for a directory) as a click would.
    static void select(BrowserState* b, const std::string& name) {
        std::vector<std::string> shown = Shown(b);
        auto at = std::find(shown.begin(), shown.end(), name);
        ASSERT_NE(at, shown.end()) << name;
        select_index(b, (int)(at - shown.begin()));
    }
    // LB_SETCURSEL changes the selection without telling the parent, so the notification a real
    // click would cause is sent by hand. In the 16-bit form, the list's handle and the code share
    // lParam.
    static void select_index(BrowserState* b, int index) {
        in_program([b, index] {
            SendMessage(b->hList, LB_SETCURSEL, index, 0);
            SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
        });
    }
    // Clicks the middle of the window with the simulated mouse, so a greyed button reacts as it
    // would for the user. Running until idle lets the effects finish before the test looks at
    // them.
    static void click(HWND hwnd) {
        std::optional<WindowInfo> w = window(hwnd);
        ASSERT_TRUE(w);
        host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left,
                           (w->window_rect.left + w->window_rect.right) / 2,
                           (w->window_rect.top + w->window_rect.bottom) / 2, {});
        session::driver::run_until_idle();
    }
    static HWND item(const std::string& title, int id) {
        std::optional<WindowInfo> box = dialog(title);
        return box && child(box->hwnd, id) ? child(box->hwnd, id)->hwnd : 0;
    }
    // A control that doesn't exist counts as not enabled, like a greyed one.
    static bool enabled(const std::string& title, int id) {
        std::optional<WindowInfo> w = window(item(title, id));
        return w && w->enabled;
    }
    // Types a path over the pane's filter field and commits it with Enter.
    static void type_path(const std::string& path) {
        // Alt+F goes to the filter field, and Home with Shift+End selects its old text, so that
        // the typed path replaces it instead of being added.
        keys({VK_MENU, 'F'});
        keys({VK_HOME});
        keys({VK_SHIFT, VK_END});
        host::type_text(path);
        keys({VK_RETURN});
    }
    // Search results holding c:\docs\b.txt, as the search leaves them in the pane.
    static void show_results(BrowserState* b) {
        in_program([b] {
            HGLOBAL tree = NewSearchTree();
            DirEntry root{DE_DIRECTORY | DE_ROOT, 10, 0, 0, 0, 0, 1, "c:\\"};
            DirEntry docs{DE_DIRECTORY, 12, 16, 0, 0, 0, 2, "docs"};
            DirEntry found{DE_FILE, 17, 0, 0, 0x2954, 10, 3, "b.txt"};
            // Read from the inside out: the root is added under node 0, "docs" under the root and
            // "b.txt" under "docs". Each call returns the node that the next one needs as its
            // parent.
            AddSearchNode(tree, AddSearchNode(tree, AddSearchNode(tree, 0, &root), &docs), &found);
            // The tree must be in place before the rebuild, which lists the results from it.
            b->hSearch = tree;
            RebuildBrowser(b, KIND_SEARCH, VIEW_PATHS, 3, SORT_NAME);
        });
    }
    // Takes the first entry of the path history, where the latest directory is expected, or an
    // empty string if the list has none.
    static std::string newest_directory() {
        std::string out;
        in_program([&] {
            int node = NodeChildAt(hHistory, HistoryListNode(HL_PATHS), 1);
            char entry[80] = "";
            if (node) NodeCopyString(hHistory, node, 0, 1, entry, sizeof entry);
            out = entry;
        });
        return out;
    }
};

// These wrappers give the choosers one signature, so that they fit open() and the function
// pointers of the case table.
int ChooseProgram(HWND h) {
    return ChooseProgramInto(h, kField);
}
int ChooseDocumentFor(HWND h) {
    return ChooseDocumentInto(h, kField);
}
// The 0 means that no program field goes with the directory. The next wrapper passes one, against
// which a relative directory is resolved.
int ChooseDirectory(HWND h) {
    return ChooseDirectoryInto(h, kField, 0);
}
int ChooseDirectoryForProgram(HWND h) {
    return ChooseDirectoryInto(h, kField, kProgramField);
}

// One row of the start table: the chooser, the texts of both fields before it opens, the title to
// look for and the directory its pane must show.
struct StartCase {
    const char* what;
    int (*chooser)(HWND);
    const char* field;
    const char* program;
    const char* title;
    const char* start;
};

TEST_F(Browse, EachChooserStartsWhereItsFieldPointsAndCancelLeavesTheField) {
    // Arguments are cut off before the directory is taken, and a directory that is absent or
    // doesn't exist falls back to c:\windows. With a program field, "sub" and "c:\app\tool.exe /x"
    // give c:\app\sub, and an empty directory gives the program's own.
    const StartCase cases[] = {
        {"program with arguments", ChooseProgram, "c:\\app\\tool.exe /x", "", "Choose Program",
         "c:\\app"},
        {"program without directory", ChooseProgram, "tool.exe /x", "", "Choose Program",
         "c:\\windows"},
        {"program in a missing directory", ChooseProgram, "c:\\gone\\tool.exe", "",
         "Choose Program", "c:\\windows"},
        {"document", ChooseDocumentFor, "C:\\DOCS\\A.TXT", "", "Choose Document", "c:\\docs"},
        {"document in a missing directory", ChooseDocumentFor, "c:\\gone\\a.txt", "",
         "Choose Document", "c:\\windows"},
        {"empty directory field", ChooseDirectory, "", "", "Choose Directory", "c:\\windows"},
        {"directory and more", ChooseDirectory, "c:\\app extra", "", "Choose Directory", "c:\\app"},
        {"missing directory", ChooseDirectory, "c:\\nowhere", "", "Choose Directory",
         "c:\\windows"},
        {"directory relative to the program", ChooseDirectoryForProgram, "sub",
         "c:\\app\\tool.exe /x", "Choose Directory", "c:\\app\\sub"},
        {"empty directory of a program", ChooseDirectoryForProgram, "", "c:\\app\\tool.exe",
         "Choose Directory", "c:\\app"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.chooser, c.field, c.program);
        BrowserState* b = pane(c.title);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->path, c.start);
        // Also closes this dialog, which must be gone before the next round, since only one may be
        // open.
        keys({VK_ESCAPE});
        EXPECT_TRUE(chooserDone);
        EXPECT_EQ(chooserResult, FALSE);
        // The text must be the same to the letter: "C:\DOCS\A.TXT" may not come back in lower
        // case.
        EXPECT_EQ(field(), c.field);
    }
}

TEST_F(Browse, ProgramChooserKeepsTheArgumentsOfTheOldCommandLine) {
    open(ChooseProgram, "c:\\app\\tool.exe /x");
    BrowserState* b = pane("Choose Program");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(filter(b), "*.exe *.pif *.com *.bat");
    // readme.txt is in the directory but doesn't match the filter. Directories are shown whatever
    // the filter says.
    EXPECT_EQ(Shown(b), (std::vector<std::string>{"[..]", "[sub]", "tool.exe"}));
    EXPECT_TRUE(window(item("Choose Program", kSearch))->visible);
    type_path("c:\\bin");
    EXPECT_STREQ(b->path, "c:\\bin");
    select(b, "new.exe");
    click(item("Choose Program", kOk));
    ASSERT_TRUE(chooserDone);
    EXPECT_EQ(chooserResult, TRUE);
    // Only the program part is replaced; " /x" is carried over from the old text.
    EXPECT_EQ(field(), "c:\\bin\\new.exe /x");
    EXPECT_EQ(newest_directory(), "c:\\bin");
}

TEST_F(Browse, DocumentChooserPutsTheFullPathOpenedInTheList) {
    open(ChooseDocumentFor, "c:\\docs\\a.txt");
    BrowserState* b = pane("Choose Document");
    ASSERT_NE(b, nullptr);
    select(b, "b.txt");
    keys({VK_RETURN});  // opening a file in the list chooses it
    ASSERT_TRUE(chooserDone);
    EXPECT_EQ(field(), "c:\\docs\\b.txt");
}

TEST_F(Browse, DirectoryModeGreysFilesHidesSearchAndReturnsTheDirectoryShown) {
    open(ChooseDirectory, "c:\\app");
    BrowserState* b = pane("Choose Directory");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->flags & BF_CHOOSER);  // files drawn grey, never selected
    EXPECT_FALSE(window(item("Choose Directory", kSearch))->visible);
    const unsigned beeps = session::driver::beep_count();
    keys({VK_MENU, 'S'});  // the hidden button's accelerator only beeps
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_FALSE(dialog("Search"));
    EXPECT_TRUE(enabled("Choose Directory", kOk));
    select(b, "tool.exe");
    // The list was told to select the file, but the pane must not count it as selected.
    EXPECT_EQ(b->selection.files, 0);
    select(b, "[sub]");  // selected, not entered
    click(item("Choose Directory", kOk));
    ASSERT_TRUE(chooserDone);
    // OK returns the directory the pane shows. Selecting [sub] doesn't change that; only going
    // into it does, as the second half shows.
    EXPECT_EQ(field(), "c:\\app");

    open(ChooseDirectory, "c:\\app");
    // The first dialog is closed and its pane gone, so the old pointer may not be used any more.
    b = pane("Choose Directory");
    ASSERT_NE(b, nullptr);
    select(b, "[sub]");
    keys({VK_RETURN});  // Enter goes into it
    EXPECT_STREQ(b->path, "c:\\app\\sub");
    EXPECT_FALSE(chooserDone);
    click(item("Choose Directory", kOk));
    EXPECT_EQ(field(), "c:\\app\\sub");
}

TEST_F(Browse, FileModeOffersOkOnlyForOneSelectedFile) {
    open(ChooseDocumentFor, "c:\\app\\tool.exe");
    BrowserState* b = pane("Choose Document");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(enabled("Choose Document", kOk));  // nothing selected
    // Subdirectories and the parent entry can be selected too, but they aren't files, so OK stays
    // grey.
    select(b, "[sub]");
    EXPECT_FALSE(enabled("Choose Document", kOk));
    select(b, "[..]");
    EXPECT_FALSE(enabled("Choose Document", kOk));
    select(b, "readme.txt");
    EXPECT_TRUE(enabled("Choose Document", kOk));
    select(b, "[sub]");
    click(item("Choose Document", kOk));  // greyed: nothing happens
    EXPECT_FALSE(chooserDone);
    keys({VK_ESCAPE});
}

TEST_F(Browse, ASecondBrowseOnlyBeeps) {
    open(ChooseDocumentFor, "c:\\docs\\a.txt");
    ASSERT_TRUE(dialog("Choose Document"));
    const unsigned beeps = session::driver::beep_count();
    int second = 0;
    char dir[80] = "c:\\app";
    char file[80] = "untouched";
    // The :: is needed because inside this fixture the plain name Browse means the test class, not
    // the function.
    in_program([&] { second = ::Browse(0, dir, nullptr, "Second", file); });
    EXPECT_EQ(second, -1);
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    // A refused call must leave the caller's buffer as it was.
    EXPECT_STREQ(file, "untouched");
    EXPECT_FALSE(dialog("Second"));
    keys({VK_ESCAPE});
    EXPECT_TRUE(chooserDone);
}

TEST_F(Browse, LaunchingIsHeldWhileTheDialogIsUp) {
    open(ChooseDocumentFor, "");
    ASSERT_TRUE(dialog("Choose Document"));
    // A reference, not a copy, so the last check sees the calls made while the dialog closes.
    const std::vector<WORD>& calls = shelltest::launchDisableCalls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), 0x1001), calls.end());
    // The latest call is still a hold while the dialog is up. A final call with 0 releases it,
    // also after a cancel.
    EXPECT_NE(calls.back(), 0);
    keys({VK_ESCAPE});
    EXPECT_EQ(calls.back(), 0);
}

TEST_F(Browse, AFileChosenFromSearchResultsComesWithItsFullPath) {
    open(ChooseDocumentFor, "c:\\app\\readme.txt");
    BrowserState* b = pane("Choose Document");
    ASSERT_NE(b, nullptr);
    show_results(b);                                            // started from c:\app
    EXPECT_TRUE(window(item("Choose Document", 99))->visible);  // "&Dir" back to the listing
    keys({VK_MENU, 'D'});
    EXPECT_EQ(b->kind, KIND_DIRECTORY);
    EXPECT_EQ(Shown(b), (std::vector<std::string>{"[..]", "[sub]", "readme.txt", "tool.exe"}));
    show_results(b);  // and the results once more
    // Chosen by position, because the result list needn't show a found file under its bare name.
    // There is just one result.
    select_index(b, 0);
    click(item("Choose Document", kOk));
    ASSERT_TRUE(chooserDone);
    EXPECT_EQ(field(), "c:\\docs\\b.txt");
    // The history gets the directory the search was started from, not the one the chosen file lies
    // in.
    EXPECT_EQ(newest_directory(), "c:\\app");
}

// The old code cut the program and its arguments at 79 characters; command lines hold 127.
TEST_F(Browse, ProgramChooserKeeps127CharactersAndRefusesALongerLine) {
    // The old line is exactly at the limit. With "c:\bin\new.exe" (14) it becomes 126 characters
    // and fits; with "c:\bin\longname.exe" (19) it would be 131 and is refused.
    const std::string args = " /" + std::string(110, 'a');  // 15 + 112 = 127 characters
    struct {
        const char* pick;
        const char* expected;  // null: refused
    } cases[] = {{"new.exe", "c:\\bin\\new.exe"}, {"longname.exe", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick);
        open(ChooseProgram, "c:\\app\\tool.exe" + args);
        BrowserState* b = pane("Choose Program");
        ASSERT_NE(b, nullptr);
        type_path("c:\\bin");
        select(b, c.pick);
        click(item("Choose Program", kOk));
        if (c.expected) {
            ASSERT_TRUE(chooserDone);
            EXPECT_EQ(field(), c.expected + args);
            continue;
        }
        // The refusal comes up as a message box. Once it is answered the chooser ends as if
        // cancelled, and the field keeps its old text.
        std::optional<WindowInfo> box = dialog("Vantrell");
        ASSERT_TRUE(box);
        EXPECT_EQ(child(box->hwnd, 101)->title, "Command line too long launching LONGNAME.EXE!");
        keys({VK_RETURN});
        ASSERT_TRUE(chooserDone);
        EXPECT_EQ(chooserResult, FALSE);
        EXPECT_EQ(field(), "c:\\app\\tool.exe" + args);
    }
}

// ---- The replacement of a missing program and "Choose Document", on a menu tree ------------

class BrowseItems : public Browse {
  protected:
    // Builds the smallest menu that will do: a top menu as the first node and under it one program
    // item, whose gone.exe was not created on the drive.
    void SetUp() override {
        Browse::SetUp();
        in_program([] {
            SetConfigTree(NodeBlockCreate(CONFIG_FLAGS, 0));
            InsertCopy(0, 0, NewShortItem(IK_TOPMENU));
            InsertCopy(
                TOPMENU_NODE, 0,
                NewProgramItem("Editor", "c:\\windows\\gone.exe /x", "c:\\docs", "", "*.txt"));
            // Building the menu isn't a change to be saved. With the flag cleared, a configuration
            // file can only come from the action under test.
            fConfigDirty = FALSE;
        });
    }
    void TearDown() override {
        // The tree is taken away before the base class shuts down the program it was made in.
        in_program([] { SetConfigTree(0); });
        Browse::TearDown();
    }
    // The item is the second node inserted, after the top menu.
    static constexpr int kEditor = 2;
    // The program item's n-th string.
    static std::string item_string(int n) {
        std::string out;
        in_program([&] {
            // Works on a copy of the node, which has to be freed. The string is therefore copied
            // out first.
            LPITEMCOPY item = CopyOfNode(kEditor);
            out = ItemString(item, n);
            FreeItemCopy(item);
        });
        return out;
    }
    static int children() {
        int count = 0;
        in_program([&] { count = NodeChildCount(hConfigTree, kEditor); });
        return count;
    }
    // The setup writes no configuration file, so its existence means that the program has saved.
    bool saved() const { return std::filesystem::exists(root / "WINDOWS" / "VANTSHEL.CFG"); }
    // Returns the text of the message box on the screen, with line breaks turned into spaces, or
    // an empty string if none is up. Tests use the empty string to check that no message is left
    // over.
    static std::string message() {
        std::optional<WindowInfo> box = dialog("Vantrell");
        if (!box) return "";
        std::string s = child(box->hwnd, 101)->title;
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    }
    void replace() {
        chooserDone = false;
        in_program([] {
            chooserResult = ReplaceMissingProgram(kEditor, "GONE.EXE");
            chooserDone = true;
        });
    }
    // A member rather than a local, because ChooseDocument writes to it after choose_document()
    // has returned. It isn't set beforehand, so the empty string expected after a cancel has to
    // come from ChooseDocument.
    char document[80];
    void choose_document() {
        chooserDone = false;
        in_program([this] {
            chooserResult = ChooseDocument(kEditor, document);
            chooserDone = true;
        });
    }
};

TEST_F(BrowseItems, TheReplacementBrowsesWithoutOwnerAndStoresTheNewCommandLine) {
    replace();
    EXPECT_EQ(message(),
              "Can't find program GONE.EXE in menu item \"Editor\"!  Choose a replacement?");
    keys({'Y'});
    std::optional<WindowInfo> box = dialog("Find Program: GONE.EXE");
    ASSERT_TRUE(box);
    // No window owns the dialog, unlike a chooser opened from a field.
    EXPECT_EQ(box->owner, 0);
    // Held twice: around the whole replacement and by the Browse dialog itself.
    const std::vector<WORD>& calls = shelltest::launchDisableCalls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 0x1001), 2);
    BrowserState* b = pane("Find Program: GONE.EXE");
    ASSERT_NE(b, nullptr);
    // The search starts where the program used to be, although the file itself is gone.
    EXPECT_STREQ(b->path, "c:\\windows");
    select(b, "notepad.exe");
    click(item("Find Program: GONE.EXE", kOk));
    ASSERT_TRUE(chooserDone);
    EXPECT_EQ(chooserResult, TRUE);
    EXPECT_EQ(calls.back(), 0);
    // The arguments of the old command line are kept, and the strings checked below must be
    // untouched by the replacement.
    EXPECT_EQ(item_string(2), "c:\\windows\\notepad.exe /x");
    EXPECT_EQ(item_string(1), "Editor");
    EXPECT_EQ(item_string(3), "c:\\docs");
    EXPECT_TRUE(saved());
}

TEST_F(BrowseItems, ADeclinedCancelledOrTooLongReplacementLeavesTheItem) {
    struct Case {
        const char* what;
        std::function<void()> answer;
        const char* command;
    };
    // The old line just fits. With "c:\windows\notepad.exe" in place of "c:\windows\gone.exe" it
    // would be 22 + 108 = 130 characters, over the limit.
    const std::string longArgs = " /" + std::string(106, 'a');  // 19 + 108 = 127 characters
    const Case cases[] = {
        {"No", [] { keys({'N'}); }, "c:\\windows\\gone.exe /x"},
        {"Cancel",
         [] {
             keys({'Y'});
             keys({VK_ESCAPE});
         },
         "c:\\windows\\gone.exe /x"},
        {"too long",
         [] {
             keys({'Y'});
             BrowserState* b = pane("Find Program: GONE.EXE");
             ASSERT_NE(b, nullptr);
             select(b, "notepad.exe");  // 22 characters
             click(item("Find Program: GONE.EXE", kOk));
             EXPECT_EQ(message(), "Command line too long launching NOTEPAD.EXE!");
             keys({VK_RETURN});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null command stands for the long one, which is put together at run time and can't be a
        // literal in the table.
        const std::string command = c.command ? c.command : "c:\\windows\\gone.exe" + longArgs;
        in_program([command] {
            // Stores the item anew for each case and clears the flag, so that neither an earlier
            // case nor this change can cause a save.
            ReplaceFromCopy(NewProgramItem("Editor", command.c_str(), "c:\\docs", "", "*.txt"),
                            kEditor);
            fConfigDirty = FALSE;
        });
        replace();
        c.answer();
        ASSERT_TRUE(chooserDone);
        EXPECT_EQ(chooserResult, FALSE);
        EXPECT_EQ(item_string(2), command);
        EXPECT_FALSE(saved());
        EXPECT_EQ(message(), "");
    }
}

TEST_F(BrowseItems, ChooseDocumentStartsInTheItemsDirectoryWithItsFilter) {
    choose_document();
    std::optional<WindowInfo> box = dialog("Choose Document");
    ASSERT_TRUE(box);
    EXPECT_EQ(child(box->hwnd, 105)->title, "Editor");
    BrowserState* b = pane("Choose Document");
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->path, "c:\\docs");
    EXPECT_EQ(filter(b), "*.txt");
    EXPECT_FALSE(enabled("Choose Document", 101));
    select(b, "a.txt");
    EXPECT_TRUE(enabled("Choose Document", 101));
    keys({VK_ESCAPE});
    ASSERT_TRUE(chooserDone);
    EXPECT_EQ(chooserResult, FALSE);
    // After a cancel the caller finds an empty name, not leftover text.
    EXPECT_STREQ(document, "");
    // An installed document would be a child of the program item; cancelling must not add one.
    EXPECT_EQ(children(), 0);
}

TEST_F(BrowseItems, ATypedFileNameIsTheDocumentAtOnceWithoutInstallingIt) {
    choose_document();
    ASSERT_TRUE(dialog("Choose Document"));
    keys({VK_MENU, 'I'});  // asked to install, but a typed name skips the options
    // The typed path names a file, not a directory, so Enter chooses it and closes the dialog
    // instead of changing the listing.
    type_path("c:\\app\\readme.txt");
    ASSERT_TRUE(chooserDone);
    EXPECT_EQ(chooserResult, TRUE);
    EXPECT_STREQ(document, "c:\\app\\readme.txt");
    EXPECT_EQ(children(), 0);
    EXPECT_FALSE(saved());
}

// The attribute dialogs' Browse and Change: the chosen path goes into its field, and a document
// or directory also names the item.
struct AttrCase {
    const char* title;
    // Makes the item to edit. It is called inside the program when the case runs, not while the
    // table is built.
    std::function<LPITEMCOPY()> make;
    BYTE kind;
    // The letter that, with Alt, presses the dialog's Browse or Change button.
    BYTE key;
    const char* chooser;
    const char* start;
    const char* pick;  // entered with Enter, then OK
    int fieldId;
    const char* field;
    int nameId;  // 0: the name stays
    const char* name;
};

TEST_F(BrowseItems, AttributeDialogsFillTheirFieldsFromTheChoosers) {
    const AttrCase cases[] = {
        {"Document Attributes", [] { return NewDocumentItem("Notes", "c:\\docs\\a.txt"); },
         IK_DOCUMENT, 'B', "Choose Document", "c:\\docs", "b.txt", 107, "c:\\docs\\b.txt", 101,
         "b.txt"},
        {"Directory Attributes", [] { return NewDirectoryItem("c:\\app", "*.*"); }, IK_DIRECTORY,
         'C', "Choose Directory", "c:\\app", "[sub]", 104, "c:\\app\\sub", 100, "[sub]"},
        {"Program Attributes",
         [] { return NewProgramItem("Tool", "c:\\app\\tool.exe /x", "", "", "*.*"); }, IK_PROGRAM,
         'C', "Choose Directory", "c:\\app", "[sub]", 112, "c:\\app\\sub", 100, "Tool"},
        {"Program Attributes",
         [] { return NewProgramItem("Tool", "c:\\app\\tool.exe /x", "", "", "*.*"); }, IK_PROGRAM,
         'B', "Choose Program", "c:\\app", "tool.exe", 114, "c:\\app\\tool.exe /x", 100, "Tool"},
    };
    for (const AttrCase& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.chooser);
        LPITEMCOPY built = nullptr;
        // The dialog stays open when this returns. The locals captured by reference remain valid
        // because it is closed before the round ends.
        in_program([&] {
            LPITEMCOPY in = c.make();
            built = RunAttributeDialog(0, c.kind, in);
            FreeItemCopy(in);
        });
        std::optional<WindowInfo> attr = dialog(c.title);
        ASSERT_TRUE(attr);
        keys({VK_MENU, c.key});
        BrowserState* b = pane(c.chooser);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->path, c.start);
        select(b, c.pick);
        keys({VK_RETURN});
        // Enter on a file chooses it and closes the chooser. Enter on "[sub]" only goes into the
        // directory, so there the chooser is still up and needs OK.
        if (dialog(c.chooser)) click(item(c.chooser, kOk));
        EXPECT_FALSE(dialog(c.chooser));
        // The field is read while the attribute dialog is open, as that is the only place the
        // choice has gone so far.
        EXPECT_EQ(child(attr->hwnd, c.fieldId)->title, c.field);
        EXPECT_EQ(child(attr->hwnd, c.nameId)->title, c.name);
        keys({VK_ESCAPE});
        // Cancelling gives no new item, even though the fields had been filled in.
        EXPECT_EQ(built, nullptr);
    }
}

}  // namespace
}  // namespace browsetest
