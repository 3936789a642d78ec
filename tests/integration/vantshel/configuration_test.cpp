// The configuration editor in the running session: every way in opens the one dialog, its
// system menu, an edit saved with OK reaching the launch menu at once, Cancel's discard leaving
// the file as it was, each kind's attribute dialog, "Update Groups..." and the file search.
#include <cstring>

#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "shell/menu/menuitem.h"
#include "vantshel_session.h"

namespace {

using namespace vantshel_test;

// Drives the configuration dialog from outside, with posted messages and typed keys, and judges it
// by its windows, its list count and the bytes of VANTSHEL.CFG. The helpers that post or send do
// so from a spawned task and then run the session until idle, so a test can check the result as
// soon as they return. Tests call boot() first, and the helpers that go through box()->hwnd need
// the dialog to be open. A test that needs a known item tree writes the file before boot().
constexpr char kTitle[] = "Vantrell: Configuration";
constexpr int kList = 106, kOk = 111, kCancel = 126, kCut = 121, kAttributes = 119;
constexpr int kToolsGroup = 112, kMove = 117;

class Configuration : public VantshelSession {
  protected:
    // Posting lets the task end at once even when the message opens a dialog; the run until idle
    // then carries the message out.
    static void post_main(UINT message, WPARAM wParam, LPARAM lParam) {
        session::driver::spawn_task("POSTER", 0, [message, wParam, lParam] {
            PostMessage(FindWindow("VANTSHEL", nullptr), message, wParam, lParam);
        });
        session::driver::run_until_idle();
    }
    // Looked up afresh on each call, so an empty result means the dialog is closed at that moment.
    static std::optional<WindowInfo> box() { return dialog(kTitle); }
    static void post_box(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        // The result of box() is not checked, so the dialog must be open. Only the plain handle
        // goes into the task.
        HWND d = box()->hwnd;
        session::driver::spawn_task(
            "POSTER", 0, [d, message, wParam, lParam] { PostMessage(d, message, wParam, lParam); });
        session::driver::run_until_idle();
    }
    static void select(int index) {
        HWND d = box()->hwnd;
        session::driver::spawn_task("SELECTOR", 0, [d, index] {
            HWND list = GetDlgItem(d, kList);
            SendMessage(list, LB_SETCURSEL, index, 0);
            // LB_SETCURSEL sends the parent no notification, so LBN_SELCHANGE is sent by hand;
            // without it the dialog would not hear of the new selection.
            SendMessage(d, WM_COMMAND, kList, MAKELPARAM(list, LBN_SELCHANGE));
        });
        session::driver::run_until_idle();
    }
    static int entry_count() {
        HWND d = box()->hwnd;
        // Stays -1 if the task never runs, which cannot pass for a real count. The task writes to
        // this local by reference, so it has to finish before the function returns.
        int count = -1;
        session::driver::spawn_task("READER", 0, [d, &count] {
            count = (int)SendDlgItemMessage(d, kList, LB_GETCOUNT, 0, 0);
        });
        session::driver::run_until_idle();
        return count;
    }
    // The display names of the top level saved in VANTSHEL.CFG.
    std::vector<std::string> saved_top_level() {
        std::vector<BYTE> file = read_file(c("WINDOWS/VANTSHEL.CFG"));
        std::vector<std::string> names;
        // The node block starts after the first five bytes. This check also keeps the unsigned
        // subtraction below from wrapping on a short file.
        if (file.size() < 5) return names;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, file.size() - 5);
        std::memcpy(GlobalLock(h), file.data() + 5, file.size() - 5);
        GlobalUnlock(h);
        // Positions count from 1, and a node number of 0 ends the walk.
        for (int pos = 1; int node = NodeChildAt(h, TOPMENU_NODE, pos); pos++) {
            const BYTE* item = NodeData(h, node);
            BYTE kind = item[MI_KIND];
            // Only a group is listed by its string. Any other kind appears as its number, so it
            // cannot be mistaken for a group's name.
            names.push_back(kind == IK_GROUP ? ItemString(item, 1) : std::to_string(kind));
            // Releases the pin on the block in each round; item must not be used after this.
            NodeBlockUnpin(h);
        }
        GlobalFree(h);
        return names;
    }
    // The height of the launch menu's root pane, opened and closed again.
    int launch_menu_height() {
        post_main(0x4000, 0x03, 0);  // UM_INVOKEMENU, centred
        std::optional<WindowInfo> pane =
            find([](const WindowInfo& w) { return w.class_name == "LMENU" && w.visible; });
        // A menu that did not open gives -1, which a caller has to rule out before comparing
        // heights.
        int height = pane ? pane->window_rect.bottom - pane->window_rect.top : -1;
        keys({VK_ESCAPE});
        return height;
    }
};

TEST_F(Configuration, EveryWayInOpensTheOneDialog) {
    boot();
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"system menu", [] { post_main(WM_SYSCOMMAND, 64, 0); }},
        {"hot key",
         [] {
             keys({VK_CONTROL, VK_MENU, 'C'});
         }},
        {"caption icon double click", [] { post_main(0x4001, 0, 0); }},
        {"Options menu",
         [] {
             post_main(0x4000, 0x04 | 0x20, 0x4001);  // the Options menu by itself
             keys({VK_HOME});
             keys({VK_RETURN});
         }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        w.open();
        ASSERT_TRUE(box());
        w.open();  // a second time: still the one dialog
        int dialogs = 0;
        // Each comparison adds 0 or 1, so this counts the windows with the dialog's title.
        for (const WindowInfo& win : windows()) dialogs += win.title == kTitle;
        EXPECT_EQ(dialogs, 1);
        keys({VK_ESCAPE});  // nothing changed: it just closes
        // The dialog must be gone before the next round, or that round's first check would pass on
        // a leftover.
        EXPECT_FALSE(box());
    }
}

TEST_F(Configuration, TheSystemMenuOffersHelpAndUpdateGroupsWhichImportsAgain) {
    boot();
    post_main(WM_SYSCOMMAND, 64, 0);
    ASSERT_TRUE(box());
    std::vector<std::string> entries;
    HWND d = box()->hwnd;
    session::driver::spawn_task("READER", 0, [d, &entries] {
        HMENU menu = GetSystemMenu(d, FALSE);
        for (int pos = 0; pos < GetMenuItemCount(menu); pos++) {
            char text[64] = "";
            GetMenuString(menu, pos, text, sizeof text, MF_BYPOSITION);
            entries.push_back(text);
        }
    });
    session::driver::run_until_idle();
    // Guards the size() - 2 and back() accesses below.
    ASSERT_GE(entries.size(), 3u);
    // Counting from the end makes the test independent of how many standard entries come first.
    EXPECT_EQ(entries[entries.size() - 2], "Help...\tF1");
    EXPECT_EQ(entries.back(), "Update Groups...");

    // A cut group is gone with the clipboard, and the import brings it back.
    const int count = entry_count();
    // Indexes start at 0: with 8 rows this selects index 6, because the final row, index 7, is not
    // an item.
    select(count - 2);  // the last item: an imported group
    post_box(WM_COMMAND, kCut);
    EXPECT_EQ(entry_count(), count - 1);
    post_box(WM_SYSCOMMAND, 32);
    EXPECT_FALSE(dialog("Updating Groups..."));
    ASSERT_TRUE(box());
    EXPECT_EQ(entry_count(), count);
}

TEST_F(Configuration, OkSavesAndTheLaunchMenuShowsTheNewItemAtOnce) {
    boot();
    // The height stands in for the number of items: one more item makes the pane taller.
    const int before = launch_menu_height();
    ASSERT_GT(before, 0);
    post_main(WM_SYSCOMMAND, 64, 0);
    // With the first item selected the new group lands at the front, which the check of
    // top.front() relies on.
    select(0);
    post_box(WM_COMMAND, kToolsGroup);
    ASSERT_TRUE(dialog("Group Attributes"));
    // Enter accepts the attributes unchanged, so the group keeps the name "Group" expected in the
    // file.
    keys({VK_RETURN});
    post_box(WM_COMMAND, kOk);
    EXPECT_FALSE(box());
    std::vector<std::string> top = saved_top_level();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), "Group");
    EXPECT_GT(launch_menu_height(), before);
}

TEST_F(Configuration, CancelWithChangesAsksAndYesLeavesTheFileAsItWas) {
    boot();
    const std::vector<BYTE> before = read_file(c("WINDOWS/VANTSHEL.CFG"));
    // Two failed reads would compare equal at the end, so an empty file must stop the test here.
    ASSERT_FALSE(before.empty());
    post_main(WM_SYSCOMMAND, 64, 0);
    // Some change has to be made first, since the dialog closes without a question when nothing
    // has changed.
    post_box(WM_COMMAND, kMove, MAKELPARAM(0, 1));
    post_box(WM_COMMAND, kCancel);
    std::optional<WindowInfo> question = dialog("Vantrell");
    ASSERT_TRUE(question);
    EXPECT_EQ(child_text(question->hwnd, 101), "Discard changes to configuration?");
    keys({'Y'});
    EXPECT_FALSE(box());
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.CFG")), before);
}

TEST_F(Configuration, AttributesOpensEachKindsDialog) {
    HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
    const BYTE top[] = {IK_TOPMENU, 0};
    // The top menu node must exist before the items, which are added below TOPMENU_NODE.
    NodeAddChild(tree, 0, 0, sizeof top, top);
    for (LPITEMCOPY item :
         {NewGroupItem("A Group"), NewProjectItem("A Project"),
          NewDirectoryItem("c:\\windows", "*.*"), NewDocumentItem("A Document", "c:\\a.txt"),
          NewProgramItem("A Program", "notepad.exe", "", "", "*.*")}) {
        // Position 0 appends, so the items end up in the order listed, the same order as the
        // titles below. The copy can be freed right after, as the tree is used without it.
        NodeAddChild(tree, TOPMENU_NODE, 0, ItemCopyLength(item), item);
        FreeItemCopy(item);
    }
    write_file(c("WINDOWS/VANTSHEL.CFG"), config_file(tree));
    boot();
    post_main(WM_SYSCOMMAND, 64, 0);
    ASSERT_TRUE(box());
    const char* const titles[] = {"Group Attributes", "Project Attributes", "Directory Attributes",
                                  "Document Attributes", "Program Attributes"};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(titles[i]);
        // One index serves both lists: i = 2 selects the directory item and expects "Directory
        // Attributes".
        select(i);
        post_box(WM_COMMAND, kAttributes);
        EXPECT_TRUE(dialog(titles[i]));
        keys({VK_ESCAPE});
        EXPECT_FALSE(dialog(titles[i]));
    }
    // Enter in the item list is Attributes too.
    HWND d = box()->hwnd;
    session::driver::spawn_task("FOCUS", 0, [d] { SetFocus(GetDlgItem(d, kList)); });
    session::driver::run_until_idle();
    keys({VK_RETURN});
    // The loop left index 4 selected, so Enter must open the program's dialog.
    EXPECT_TRUE(dialog(titles[4]));
    keys({VK_ESCAPE});
}

TEST_F(Configuration, SearchFillsTheFilePaneWithResultsAndDirGoesBack) {
    boot();
    post_main(WM_SYSCOMMAND, 64, 0);
    ASSERT_TRUE(box());
    keys({VK_MENU, 'S'});
    std::optional<WindowInfo> search = dialog("Search");
    ASSERT_TRUE(search);
    keys({VK_MENU, 'F'});  // "&File Name(s):", with its pattern *.*
    // Enter starts the search with the pattern already in the field.
    keys({VK_RETURN});
    EXPECT_FALSE(dialog("Search"));
    std::optional<WindowInfo> label =
        find([](const WindowInfo& w) { return w.title == "Search Results:" && w.visible; });
    EXPECT_TRUE(label) << "the pane shows search results";
    keys({VK_MENU, 'D'});
    // Passes whether the label is hidden or given another text.
    EXPECT_FALSE(
        find([](const WindowInfo& w) { return w.title == "Search Results:" && w.visible; }));
}

// While the editor is open an item added elsewhere shows in its list and waits for its OK.
TEST_F(Configuration, AnItemInstalledElsewhereRefreshesTheListInsteadOfBeingSaved) {
    boot();
    const std::vector<BYTE> before = read_file(c("WINDOWS/VANTSHEL.CFG"));
    post_main(WM_SYSCOMMAND, 64, 0);
    // Counted with the editor already open, so the later difference is only the item added through
    // the Run dialog.
    const int count = entry_count();
    post_main(WM_SYSCOMMAND, 32, 0);  // the Run dialog
    ASSERT_TRUE(dialog("Vantrell: Run"));
    host::type_text("notepad.exe");
    keys({VK_MENU, 'I'});
    ASSERT_TRUE(dialog("Program Attributes"));
    keys({VK_RETURN});
    keys({VK_ESCAPE});  // the Run dialog
    ASSERT_TRUE(box());
    EXPECT_EQ(entry_count(), count + 1);
    // The list has grown by one while the file is still byte for byte the same.
    EXPECT_EQ(read_file(c("WINDOWS/VANTSHEL.CFG")), before);
}

// A program item dropped from the clipboard takes its own associations and their WIN.INI
// mirrors with it.
TEST_F(Configuration, ACutProgramReplacedInTheClipboardLosesItsAssociationMirror) {
    HGLOBAL tree = NodeBlockCreate(CONFIG_FLAGS, 0);
    const BYTE top[] = {IK_TOPMENU, 0};
    NodeAddChild(tree, 0, 0, sizeof top, top);
    for (LPITEMCOPY item : {NewProgramItem("Tool", "notepad.exe", "", "ABC ", "*.*"),
                            NewShortItem(IK_DIVIDER), NewGroupItem("Spare")}) {
        NodeAddChild(tree, TOPMENU_NODE, 0, ItemCopyLength(item), item);
        FreeItemCopy(item);
    }
    write_file(c("WINDOWS/VANTSHEL.CFG"), config_file(tree));
    boot();
    // Reads WIN.INI again on each call, so every check sees its current state.
    auto mirrored = [this] {
        return read_text(c("WINDOWS/WIN.INI")).find("abc=") != std::string::npos;
    };
    ASSERT_TRUE(mirrored()) << "the start-up reconcile writes the mirror";
    post_main(WM_SYSCOMMAND, 64, 0);
    select(0);
    post_box(WM_COMMAND, kCut);
    EXPECT_TRUE(mirrored()) << "the clipboard still holds the program";
    // Cutting Tool moved the others up: the divider is now 0 and Spare is 1.
    select(1);  // Spare
    // This cut replaces Tool in the clipboard, and only then may the mirror go.
    post_box(WM_COMMAND, kCut);
    EXPECT_FALSE(mirrored());
}

}  // namespace
