// The Quick Filer in the running session: every way of reaching it, its two forms with the
// selection carried between them, its state kept across closing and across runs, the buttons
// following the selection, and opening several files that an Escape press stops.
#include <functional>

#include "shell/core/nodeblock.h"
#include "shell/files/browser.h"
#include "shell/menu/history.h"
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

constexpr int kPaneI = 92, kPaneII = 82;
// Indexes into Preferences::hotKeys; SetUp gives these two slots the keys Ctrl+Alt+Q and
// Ctrl+Alt+S that the tests press.
constexpr int kQuickFilerSlot = 7, kVantrellMenuSlot = 10;
// One-pane form.
constexpr int kOneOpen = 108, kOneEdit = 111;
// Two-pane form.
constexpr int kTwoOpen = 111, kTwoCopy = 102, kTwoMove = 103, kTwoDelete = 104, kTwoRename = 105,
              kTwoRun = 108;

// What a pane's file list shows.
struct PaneView {
    std::string dir;
    std::vector<std::string> names;  // "[sub]" for directories
    // Spelled as in names, so a directory would appear here as "[sub]", while select() takes it as
    // plain "sub".
    std::vector<std::string> selected;
    // Both stay 0, and the lists empty, when the pane does not exist.
    int view = 0, sort = 0;
};

// Fixture that works the filer from outside with keys and clicks, and reads or sets its controls
// from a task inside the session. Which pane is active depends on the focus: select() puts it in a
// pane's list, and go_to() then changes the directory of that pane.
class QuickFiler : public VantshelSession {
  protected:
    // The program reads its preferences at start, so the file is written here and each test calls
    // boot() itself afterwards.
    void SetUp() override {
        VantshelSession::SetUp();
        Preferences p = plain_preferences();
        p.hotKeys[kQuickFilerSlot] = ctrl_alt('Q');
        p.hotKeys[kVantrellMenuSlot] = ctrl_alt('S');
        write_file(c("WINDOWS/VANTSHEL.PRF"), preferences_file(p));
    }
    // Runs the body as a task of the session and returns once the session is idle. Callers capture
    // locals by reference and read them straight after, so a body has to run to its end without
    // waiting for further input.
    static void in_task(std::function<void()> body) {
        session::driver::spawn_task("TESTER", 0, std::move(body));
        session::driver::run_until_idle();
    }
    static void from_system_menu() {
        // 16 is the id of the Quick Filer entry in the system menu. The message is posted, so the
        // task ends without waiting for the command to be carried out.
        in_task([] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, 16, 0); });
    }
    static std::optional<WindowInfo> filer() { return dialog("Quick Filer"); }
    // Gives 0 both when the filer is closed and when the current form has no such control. Only
    // direct children of the dialog are found; a combo box inside a control is reached with
    // GetDlgItem on that control.
    static HWND item(int id) {
        std::optional<WindowInfo> d = filer();
        if (!d) return 0;
        std::optional<WindowInfo> w =
            find([&](const WindowInfo& i) { return i.parent == d->hwnd && i.id == id; });
        return w ? w->hwnd : 0;
    }
    // Also false for a control that the current form lacks. The same number can mean different
    // buttons, as 108 is Open with one pane and the run line with two, so pass the constant of the
    // form that is showing.
    static bool enabled(int id) {
        HWND h = item(id);
        return h && find([&](const WindowInfo& i) { return i.hwnd == h; })->enabled;
    }
    // Reads the pane from the program's own BrowserState rather than from the screen, in the order
    // the list box shows its items.
    static PaneView pane(int id) {
        PaneView v;
        HWND h = item(id);
        if (h == 0) return v;
        in_task([h, &v] {
            BrowserState* b = BrowserOf(h);
            if (b == nullptr) return;
            v.dir = b->path;
            v.view = b->viewMode;
            v.sort = b->sort;
            int count = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; i++) {
                // The list position is not the entry's number: the item data holds that number,
                // and BrowserEntry turns it into the entry.
                DirEntry* e = BrowserEntry(b, (int)SendMessage(b->hList, LB_GETITEMDATA, i, 0));
                if (e == nullptr) continue;
                // The name is copied before ReleaseEntry, and e is not used after that call.
                std::string name = (e->flags & DE_DIRECTORY) ? "[" + std::string(e->name) + "]"
                                                             : std::string(e->name);
                ReleaseEntry(b);
                v.names.push_back(name);
                // LB_GETSEL answers LB_ERR, which is negative, for a bad position, so only a
                // positive answer counts as selected.
                if (SendMessage(b->hList, LB_GETSEL, i, 0) > 0) v.selected.push_back(name);
            }
        });
        return v;
    }
    // Selects the named items of a pane's list as a click would, the list taking the focus.
    static void select(int id, const std::vector<std::string>& names) {
        HWND h = item(id);
        // With an empty list of names this still moves the focus, which is how tests make a pane
        // active without selecting anything in it.
        in_task([h, names] {
            BrowserState* b = BrowserOf(h);
            SetFocus(b->hList);
            // Position -1 clears every item of a multiple-selection list box, so the new selection
            // replaces the old one instead of adding to it.
            SendMessage(b->hList, LB_SETSEL, FALSE, -1);
            int count = (int)SendMessage(b->hList, LB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; i++) {
                DirEntry* e = BrowserEntry(b, (int)SendMessage(b->hList, LB_GETITEMDATA, i, 0));
                if (e == nullptr) continue;
                // The comparison is exact, so names are given in the lower case the filer shows; a
                // name that is not in the list is passed over silently.
                bool wanted = std::find(names.begin(), names.end(), e->name) != names.end();
                ReleaseEntry(b);
                if (wanted) SendMessage(b->hList, LB_SETSEL, TRUE, MAKELPARAM(i, 0));
            }
            // A list box sends no LBN_SELCHANGE for a selection made by message, so it is sent by
            // hand; without it the buttons would not learn of the change. In the 16-bit form
            // lParam carries the list in its low word and the notification in its high word.
            SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
        });
    }
    static void command(int id) {
        HWND d = filer()->hwnd;
        in_task([d, id] { SendMessage(d, WM_COMMAND, id, 0); });
    }
    // A path typed into the filter control and committed, as a user goes to a directory.
    static void go_to(const std::string& path) {
        HWND d = filer()->hwnd;
        in_task([d, path] {
            // The filter control is looked for under both ids, and GetDlgItem gives null for one
            // the current form does not have, so go_to works in either form.
            for (int id : {94, 125})
                if (HWND filter = GetDlgItem(d, id)) {
                    HWND combo = GetDlgItem(filter, 100);
                    // The combo box needs the focus before Return is pressed, as that key is what
                    // commits the path.
                    SetFocus(combo);
                    SetWindowText(combo, path.c_str());
                }
        });
        keys({VK_RETURN});
    }
    // A click on a control of the Quick Filer, with the keys held; a second of the session's
    // time first, so that two clicks never make a double click.
    static void click(int id, const std::vector<BYTE>& held = {}) {
        session::driver::advance_clock(1000);
        HWND h = item(id);
        RECT r = find([&](const WindowInfo& w) { return w.hwnd == h; })->window_rect;
        host::mouse_action(host::MouseAction::Click, session::driver::MouseButton::Left,
                           (r.left + r.right) / 2, (r.top + r.bottom) / 2, held);
    }
    static int notepads() {
        int n = 0;
        for (const WindowInfo& w : windows())
            if (w.class_name == "Notepad" && w.visible) n++;
        return n;
    }
    // The kind of data a pane shows (directory listing or search results).
    static int kind(int id) {
        HWND h = item(id);
        int k = 0;
        in_task([h, &k] { k = BrowserOf(h)->kind; });
        return k;
    }
    // #32770 is the window class that dialogs share, so the title is needed to tell a message box
    // from the filer's other dialogs.
    static bool message_box() {
        return find([](const WindowInfo& w) {
                   return w.visible && w.class_name == "#32770" && w.title == "Vantrell";
               })
            .has_value();
    }
};

TEST_F(QuickFiler, EveryWayOpensItInTwoPanesOnTheWindowsDirectory) {
    struct Way {
        const char* name;
        std::function<void()> open;
        const char* dir;
    };
    const Way ways[] = {
        {"system menu", [] { from_system_menu(); }, "c:\\windows"},
        {"hot key",
         [] {
             keys({VK_CONTROL, VK_MENU, 'Q'});
         },
         "c:\\windows"},
        {"menu tree item",
         [] {
             keys({VK_CONTROL, VK_MENU, 'S'});
             keys({'Q'});
             keys({VK_RETURN});
         },
         "c:\\windows"},
        {"directory action",
         [] {
             keys({VK_CONTROL, VK_MENU, 'S'});
             keys({'D'});
             keys({VK_SPACE});
             keys({'Q'});
             keys({VK_RETURN});
         },
         "c:\\"},
    };
    boot();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        ASSERT_TRUE(filer());
        // The menu the filer was opened from must be gone by now, not left standing beside it.
        EXPECT_FALSE(
            find([](const WindowInfo& w) { return w.class_name == "LMENU" && w.visible; }));
        EXPECT_EQ(pane(kPaneI).dir, way.dir);
        EXPECT_EQ(pane(kPaneII).dir, "c:\\windows");
        EXPECT_FALSE(pane(kPaneI).names.empty());
        keys({VK_ESCAPE});
        EXPECT_FALSE(filer());
    }
}

TEST_F(QuickFiler, OpeningAgainWithADirectoryRescansTheActivePaneAndRemembersTheOldOne) {
    fs::create_directories(c("DATA"));
    boot();
    from_system_menu();
    go_to("c:\\data");
    keys({VK_CONTROL, VK_MENU, 'S'});
    keys({'D'});
    keys({VK_SPACE});
    keys({'Q'});
    keys({VK_RETURN});
    PaneView shown = pane(kPaneI);
    EXPECT_EQ(shown.dir, "c:\\");
    EXPECT_NE(std::find(shown.names.begin(), shown.names.end(), "[windows]"), shown.names.end());
    // Closing the program writes the history, which the task below then loads back from disk.
    in_task([] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0); });
    std::vector<std::string> history;
    in_task([&history] {
        LoadHistory();
        int list = HistoryListNode(HL_PATHS);
        // Positions count from 1, and node 0 marks the end of the list.
        for (int pos = 1; int node = NodeChildAt(hHistory, list, pos); pos++) {
            // The text is copied into the vector before the block is unpinned; each NodeData here
            // is paired with one NodeBlockUnpin.
            history.push_back((LPCSTR)NodeData(hHistory, node));
            NodeBlockUnpin(hHistory);
        }
        FreeHistory();
    });
    EXPECT_EQ(history, (std::vector<std::string>{"c:\\data", "c:\\windows"}));
}

TEST_F(QuickFiler, SwitchingFormsCarriesTheDirectoryAndTheSelection) {
    fs::create_directories(c("DATA"));
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) write_file(c("DATA") / name, {'x'});
    boot();
    from_system_menu();
    go_to("c:\\data");
    ASSERT_EQ(pane(kPaneI).dir, "c:\\data");
    // b.txt between the two stays unselected, so carrying over a mere count or an unbroken range
    // would not pass.
    select(kPaneI, {"a.txt", "c.txt"});
    keys({VK_MENU, '1'});
    ASSERT_TRUE(filer());
    EXPECT_FALSE(item(kPaneII));
    PaneView one = pane(kPaneI);
    EXPECT_EQ(one.dir, "c:\\data");
    EXPECT_EQ(one.selected, (std::vector<std::string>{"a.txt", "c.txt"}));
    keys({VK_MENU, '2'});
    ASSERT_TRUE(item(kPaneII));
    EXPECT_EQ(pane(kPaneI).selected, (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(pane(kPaneI).view, VIEW_NAMES);
}

TEST_F(QuickFiler, TheActivePaneIIBecomesPaneIOfTheOnePaneForm) {
    fs::create_directories(c("DATA"));
    write_file(c("DATA/A.TXT"), {'x'});
    boot();
    from_system_menu();
    select(kPaneII, {"win.ini"});
    go_to("c:\\data");
    ASSERT_EQ(pane(kPaneII).dir, "c:\\data");
    ASSERT_EQ(pane(kPaneI).dir, "c:\\windows");
    keys({VK_MENU, '1'});
    EXPECT_EQ(pane(kPaneI).dir, "c:\\data");
    keys({VK_MENU, '2'});
    EXPECT_EQ(pane(kPaneI).dir, "c:\\data");
    // The round trip has swapped the panes: the active directory came to pane I, and pane I's
    // former c:\windows is now in pane II.
    EXPECT_EQ(pane(kPaneII).dir, "c:\\windows");
}

TEST_F(QuickFiler, TheStateIsKeptAcrossClosingAndAcrossRuns) {
    fs::create_directories(c("DATA"));
    boot();
    from_system_menu();
    keys({VK_MENU, '1'});
    go_to("c:\\data");
    HWND view = item(102);
    in_task([view] {
        HWND combo = GetDlgItem(view, 100);
        // CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE follows by hand. Index 1
        // is the details view, as the check below confirms.
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        SendMessage(view, WM_COMMAND, 100, MAKELPARAM(combo, CBN_SELCHANGE));
    });
    ASSERT_EQ(pane(kPaneI).view, VIEW_DETAILS);
    keys({VK_ESCAPE});
    from_system_menu();
    EXPECT_FALSE(item(kPaneII));
    EXPECT_EQ(pane(kPaneI).dir, "c:\\data");
    EXPECT_EQ(pane(kPaneI).view, VIEW_DETAILS);
    keys({VK_ESCAPE});

    // Exit saves the history; the next run opens as the last one closed.
    in_task([] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0); });
    // The first copy has to be gone: a second one started beside it would hand over its command
    // line instead of reading the saved state.
    ASSERT_FALSE(main_window());
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE");
    ASSERT_TRUE(main_window());
    from_system_menu();
    EXPECT_FALSE(item(kPaneII));
    EXPECT_EQ(pane(kPaneI).dir, "c:\\data");
    EXPECT_EQ(pane(kPaneI).view, VIEW_DETAILS);
}

// Differs from the test above in that no Escape closes the filer first; the exit itself has to
// save the state of the open window.
TEST_F(QuickFiler, ExitingWithTheQuickFilerOpenClosesItAndKeepsItsState) {
    fs::create_directories(c("DATA"));
    boot();
    from_system_menu();
    keys({VK_MENU, '1'});
    go_to("c:\\data");
    in_task([] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0); });
    ASSERT_FALSE(main_window());
    EXPECT_FALSE(filer());
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE");
    from_system_menu();
    EXPECT_FALSE(item(kPaneII));
    EXPECT_EQ(pane(kPaneI).dir, "c:\\data");
}

TEST_F(QuickFiler, TheRunLineStartsInTheActiveDirectoryAndKeepsItsOwnHistory) {
    fs::create_directories(c("DATA"));
    write_file(c("DATA/NOTE.TXT"), {'h', 'i'});
    boot();
    from_system_menu();
    go_to("c:\\data");
    HWND run = item(kTwoRun);
    in_task([run] { SetFocus(run); });
    host::type_text("notepad note.txt");
    keys({VK_RETURN});
    EXPECT_TRUE(titled("Notepad - NOTE.TXT"));
    // Running a command leaves the filer open, so the handle in run stays good for the check of
    // its list below.
    EXPECT_TRUE(filer());
    in_task([] {
        while (HWND w = FindWindow("Notepad", nullptr)) DestroyWindow(w);
    });
    std::optional<WindowInfo> line = find([&](const WindowInfo& w) { return w.hwnd == run; });
    ASSERT_TRUE(line && line->list);
    EXPECT_EQ(line->list->items, (std::vector<std::string>{"notepad note.txt"}));

    in_task([] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0); });
    std::vector<std::string> filerLine, runDialog;
    in_task([&] {
        LoadHistory();
        for (int pos = 1; int node = NodeChildAt(hHistory, HistoryListNode(HL_FILER), pos); pos++) {
            filerLine.push_back((LPCSTR)NodeData(hHistory, node));
            NodeBlockUnpin(hHistory);
        }
        for (int pos = 1; int node = NodeChildAt(hHistory, HistoryListNode(HL_RUN), pos); pos++) {
            // A Run entry holds one leading byte, the command with its terminating zero, then the
            // directory. "notepad note.txt" has 16 characters, so the directory starts 17 bytes
            // after entry.
            LPCSTR entry = (LPCSTR)NodeData(hHistory, node) + 1;
            runDialog.push_back(std::string(entry) + " in " + (entry + lstrlen(entry) + 1));
            NodeBlockUnpin(hHistory);
        }
        FreeHistory();
    });
    EXPECT_EQ(filerLine, (std::vector<std::string>{"notepad note.txt"}));
    // The command is stored in both lists, but only the Run dialog's entry carries the directory
    // it was started in.
    EXPECT_EQ(runDialog, (std::vector<std::string>{"notepad note.txt in c:\\data"}));
}

TEST_F(QuickFiler, AStoredDirectoryThatIsGoneOpensTheWindowsDirectoryWithoutAMessage) {
    fs::create_directories(c("OLD/DEEP"));
    boot();
    from_system_menu();
    go_to("c:\\old\\deep");
    ASSERT_EQ(pane(kPaneI).dir, "c:\\old\\deep");
    keys({VK_ESCAPE});
    in_task([] { PostMessage(FindWindow("VANTSHEL", nullptr), WM_SYSCOMMAND, SC_CLOSE, 0); });
    // Removed between the two runs, so the stored path is already invalid when the new copy opens
    // the filer.
    fs::remove_all(c("OLD"));
    run_command("C:\\VANTSHEL\\VANTSHEL.EXE");
    from_system_menu();
    ASSERT_TRUE(filer());
    // A stored path that is gone falls back silently; a typed one that names nothing is reported,
    // as the next test checks.
    EXPECT_FALSE(message_box());
    EXPECT_EQ(pane(kPaneI).dir, "c:\\windows");
}

TEST_F(QuickFiler, ATypedPathThatNamesNothingIsReported) {
    boot();
    from_system_menu();
    go_to("c:\\nowhere");
    EXPECT_TRUE(message_box());
    keys({VK_RETURN});
    // A path that fails leaves the pane on the directory it had.
    EXPECT_EQ(pane(kPaneI).dir, "c:\\windows");
    go_to("c:\\windows\\win.ini");  // a file: only a beep
    EXPECT_FALSE(message_box());
}

// Five files is the limit for both buttons, and six disable them. A directory can be opened, but
// only alone, and not edited.
TEST_F(QuickFiler, OpenAndEditFollowTheSelection) {
    fs::create_directories(c("DATA"));
    for (const char* name : {"1.TXT", "2.TXT", "3.TXT", "4.TXT", "5.TXT", "6.TXT"})
        write_file(c("DATA") / name, {'x'});
    fs::create_directories(c("DATA/SUB"));
    boot();
    from_system_menu();
    keys({VK_MENU, '1'});
    go_to("c:\\data");
    struct Case {
        std::vector<std::string> selected;
        bool open, edit;
    };
    const Case cases[] = {
        {{"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}, true, true},
        {{"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "6.txt"}, false, false},
        {{"sub"}, true, false},
        {{"sub", "1.txt"}, false, false},
        {{}, false, false},
    };
    // Inside the loop c is the case and hides the function c() that makes paths, so files have to
    // be written before it.
    for (const Case& c : cases) {
        // The sizes 5, 6, 1, 2 and 0 all differ, so the size is enough to name the case that
        // failed.
        SCOPED_TRACE(c.selected.size());
        select(kPaneI, c.selected);
        EXPECT_EQ(enabled(kOneOpen), c.open);
        EXPECT_EQ(enabled(kOneEdit), c.edit);
    }
}

TEST_F(QuickFiler, SearchResultsCarryTheirSelectionAcrossTheForms) {
    fs::create_directories(c("DATA/SUB"));
    for (const char* name : {"DATA/A.TXT", "DATA/B.TXT", "DATA/SUB/C.TXT"})
        write_file(c(name), {'x'});
    boot();
    from_system_menu();
    keys({VK_MENU, '1'});
    go_to("c:\\data");
    keys({VK_MENU, 'S'});
    std::optional<WindowInfo> search = dialog("Search");
    ASSERT_TRUE(search);
    HWND d = search->hwnd;
    // File names "*.*" in the current directory and its subdirectories.
    in_task([d] {
        // CheckDlgButton and LB_SETSEL notify nobody, so the two WM_COMMAND messages below tell
        // the dialog what was changed.
        CheckDlgButton(d, 100, 1);
        HWND where = GetDlgItem(d, 113);
        SendMessage(where, LB_SETSEL, FALSE, -1);
        SendMessage(where, LB_SETSEL, TRUE, MAKELPARAM(1, 0));
        SendMessage(d, WM_COMMAND, 113, MAKELPARAM(where, LBN_SELCHANGE));
        SendMessage(d, WM_COMMAND, 100, MAKELPARAM(GetDlgItem(d, 100), BN_CLICKED));
    });
    keys({VK_RETURN});
    ASSERT_FALSE(dialog("Search"));
    ASSERT_EQ(kind(kPaneI), KIND_SEARCH);
    PaneView results = pane(kPaneI);
    EXPECT_EQ(results.view, VIEW_PATHS);
    // The order is not that of the bare names: c.txt, from the subdirectory, comes first. The
    // names carry no directory, so select() can tell these files apart only because they differ.
    EXPECT_EQ(results.names, (std::vector<std::string>{"c.txt", "a.txt", "b.txt"}));
    select(kPaneI, {"a.txt", "c.txt"});
    // Sorted by type in the one-pane form; the two-pane form shows them in Paths view sorted by
    // name, with the same files selected.
    HWND sort = item(104);
    in_task([sort] {
        HWND combo = GetDlgItem(sort, 100);
        // Index 1 of the combo box is stored as sort 2; sorting by name is stored as 1.
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        SendMessage(sort, WM_COMMAND, 100, MAKELPARAM(combo, CBN_SELCHANGE));
    });
    ASSERT_EQ(pane(kPaneI).sort, 2);
    keys({VK_MENU, '2'});
    ASSERT_EQ(kind(kPaneI), KIND_SEARCH);
    PaneView two = pane(kPaneI);
    EXPECT_EQ(two.view, VIEW_PATHS);
    EXPECT_EQ(two.sort, 1);
    EXPECT_EQ(two.selected, (std::vector<std::string>{"c.txt", "a.txt"}));
    EXPECT_EQ(kind(kPaneII), KIND_DIRECTORY);
    keys({VK_MENU, '1'});
    EXPECT_EQ(kind(kPaneI), KIND_SEARCH);
    EXPECT_EQ(pane(kPaneI).selected, (std::vector<std::string>{"c.txt", "a.txt"}));
}

TEST_F(QuickFiler, ResizingSplitsTheExtraWidthBetweenThePanes) {
    boot();
    from_system_menu();
    // Rectangles of controls relative to pane I's list, which stays where it is in the window.
    auto rect = [](int id) {
        HWND h = item(id);
        return find([&](const WindowInfo& w) { return w.hwnd == h; })->window_rect;
    };
    auto width = [](RECT r) { return r.right - r.left; };
    const RECT first = rect(kPaneI), second = rect(kPaneII), open = rect(kTwoOpen),
               status = rect(116);
    HWND d = filer()->hwnd;
    in_task([d] {
        RECT r;
        GetWindowRect(d, &r);
        // The top left corner stays in place, so differences between screen rectangles before and
        // after come from the resizing alone.
        MoveWindow(d, r.left, r.top, r.right - r.left + 20, r.bottom - r.top + 30, TRUE);
    });
    const RECT first2 = rect(kPaneI), second2 = rect(kPaneII), open2 = rect(kTwoOpen),
               status2 = rect(116);
    EXPECT_EQ(width(first2) - width(first), 10);
    EXPECT_EQ(width(second2) - width(second), 10);
    EXPECT_EQ((first2.bottom - first2.top) - (first.bottom - first.top), 30);
    EXPECT_EQ(open2.left - open.left, 10);
    EXPECT_EQ(second2.right - second.right, 20);
    EXPECT_EQ(status2.top - status.top, 30);
    EXPECT_EQ(width(status2) - width(status), 20);
}

TEST_F(QuickFiler, TheButtonsFollowTheActivePanesSelection) {
    fs::create_directories(c("DATA/SUB"));
    for (const char* name : {"1.TXT", "2.TXT", "3.TXT", "4.TXT", "5.TXT", "6.TXT"})
        write_file(c("DATA") / name, {'x'});
    boot();
    from_system_menu();
    go_to("c:\\data");
    struct Case {
        const char* name;
        std::vector<std::string> selected;
        bool open, edit, operations;
    };
    const Case cases[] = {
        {"six files", {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt", "6.txt"}, false, false, true},
        {"five files", {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}, true, true, true},
        {"one directory", {"sub"}, true, false, true},
        {"a directory and a file", {"sub", "1.txt"}, false, false, true},
        {"\"..\" alone", {".."}, true, false, false},
        {"nothing", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(kPaneI, c.selected);
        EXPECT_EQ(enabled(kTwoOpen), c.open);
        EXPECT_EQ(enabled(112), c.edit);
        // The file operations have no upper limit like Open's five and accept directories and
        // files together, but ".." alone does not enable them.
        for (int id : {kTwoCopy, kTwoMove, kTwoDelete, kTwoRename})
            EXPECT_EQ(enabled(id), c.operations) << id;
    }
    // The other pane's selection counts once its list is the active one.
    select(kPaneI, {"1.txt"});
    // Pane II becomes active with nothing selected, and 1.txt, still selected in pane I, no longer
    // enables Copy.
    select(kPaneII, {});
    EXPECT_FALSE(enabled(kTwoCopy));
}

TEST_F(QuickFiler, TwoPaneCopyGoesToTheOtherPaneUnlessShiftAsksWhere) {
    fs::create_directories(c("DATA"));
    fs::create_directories(c("DEST"));
    write_file(c("DATA/A.TXT"), {'a', 'b'});
    write_file(c("DATA/B.TXT"), {'c'});
    boot();
    from_system_menu();
    select(kPaneII, {});
    go_to("c:\\dest");
    select(kPaneI, {});
    go_to("c:\\data");
    select(kPaneI, {"a.txt"});
    click(kTwoCopy);
    EXPECT_FALSE(dialog("Copy"));
    EXPECT_EQ(read_file(c("DEST/A.TXT")), (std::vector<BYTE>{'a', 'b'}));
    // The target pane lists the new file although the test asked for no refresh.
    EXPECT_EQ(pane(kPaneII).names, (std::vector<std::string>{"[..]", "a.txt"}));
    EXPECT_EQ(pane(kPaneI).selected, (std::vector<std::string>{"a.txt"}));

    select(kPaneI, {"b.txt"});
    click(kTwoCopy, {VK_SHIFT});
    EXPECT_TRUE(dialog("Copy"));
    keys({VK_ESCAPE});
    EXPECT_FALSE(fs::exists(c("DEST/B.TXT")));

    // A move empties the source pane and fills the other one, both without a refresh.
    select(kPaneI, {"b.txt"});
    // The cancelled copy left b.txt in c:\data alone, so the move meets no file of that name in
    // c:\dest.
    click(kTwoMove);
    EXPECT_EQ(pane(kPaneI).names, (std::vector<std::string>{"[..]", "a.txt"}));
    EXPECT_EQ(pane(kPaneII).names, (std::vector<std::string>{"[..]", "a.txt", "b.txt"}));
}

TEST_F(QuickFiler, OpeningSeveralFilesStartsEachAndEscapeStopsTheRest) {
    fs::create_directories(c("DATA"));
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) write_file(c("DATA") / name, {'x'});
    boot();
    from_system_menu();
    go_to("c:\\data");
    select(kPaneI, {"a.txt", "b.txt"});
    keys({VK_RETURN});
    EXPECT_EQ(notepads(), 2);
    // The two Notepads are closed so that the count at the end starts from none.
    in_task([] {
        while (HWND w = FindWindow("Notepad", nullptr)) DestroyWindow(w);
    });

    // Escape pressed while the first file starts: the others are left.
    HWND d = filer()->hwnd;
    select(kPaneI, {"a.txt", "b.txt", "c.txt"});
    // This task has to keep running while the filer starts the files, so it is spawned directly
    // and the session is run to idle afterwards.
    session::driver::spawn_task("ESCAPER", 0, [d] {
        // Posted, because SendMessage would hold this task until the command was done and the
        // Escape would come too late.
        PostMessage(d, WM_COMMAND, kTwoOpen, 0);
        while (!FindWindow("Notepad", nullptr)) Yield();
        // Pressed once the first Notepad window exists, so one file has already been started when
        // the filer sees the key.
        session::driver::key_event(VK_ESCAPE, true);
        session::driver::key_event(VK_ESCAPE, false);
    });
    session::driver::run_until_idle();
    EXPECT_EQ(notepads(), 1);
    // Escape normally closes the filer; here it is used up by stopping the opening, and the window
    // stays.
    EXPECT_TRUE(filer());
}

}  // namespace
