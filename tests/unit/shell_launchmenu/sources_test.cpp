// What the sources list: the Tasks menu and its sort, Delete and switching; the Options status
// lines in the [intl] formats; a directory's file listing with its filter, subdirectories,
// empty and over-full directories.
#include "shell/launchmenu/sources.h"

#include <algorithm>
#include <cstddef>
#include <fstream>

#include "dos/dos_clock.h"
#include "kernel/memory.h"
#include "lmenu_fixture.h"
#include "shell/core/nodeblock.h"
#include "shell/menu/config.h"
#include "shell/prefs/intl.h"

namespace lmtest {
namespace {

// The tests put files, windows or settings in place, open a menu with invoke, and read back the
// item texts its source yields. The code given to invoke picks the menu: 0x4000 for the tasks,
// 0x4001 for the options, and 0x1000 combined with a node number for a directory listing. Source
// functions are called inside in_program, and menuKey then drives the open pane. One test calls
// the task sort directly, with no menu.
class Sources : public LaunchMenuTest {
  protected:
    // The texts of the open innermost pane's items, through its source.
    static std::vector<std::string> ListingTexts() {
        std::vector<std::string> texts;
        // The count comes from the pane's own state, and items are numbered from 1, so the loop
        // runs through count itself.
        int count = state(innermost()).count;
        in_program([&] {
            for (int i = 1; i <= count; i++) texts.push_back(ListingItemText(i));
        });
        return texts;
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before a listing is opened.
    void Touch(const std::filesystem::path& relative) {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << "x";
    }
    // A directory item for the path; its listing opened as a root menu.
    void OpenListing(const char* path, const char* filter, BOOL subdirectories) {
        in_program([&] {
            NewTree();
            LPBYTE copy = NewDirectoryItem(path, filter);
            copy[MI_OPTION] = (BYTE)subdirectories;
            directory = AddItem(TOPMENU_NODE, copy);
            SetBrowsePath(path);
        });
        // The node number stored by the block above becomes part of the menu code, so the item
        // must be in the tree before this call.
        invoke(HOW_EXPLICIT, 0x1000 | directory);
    }
    int directory = 0;
};

// Records go in with handles 1 to 7. "A" (2) was added before "a" (4), and "b" (1) before "B" (5),
// so equal titles must come out in that order.
TEST_F(Sources, TaskSort_ByTitleIgnoringCaseEqualTitlesInWindowOrder) {
    std::vector<std::string> sorted;
    in_program([&] {
        HGLOBAL list = NodeBlockCreate(8, 0);
        const char* titles[] = {"b", "A", "c", "a", "B", "Notepad", "notepad"};
        for (int i = 0; i < 7; i++) {
            TaskRecord r{};
            r.hwnd = (HWND)(i + 1);
            lstrcpy(r.title, titles[i]);
            NodeAddToList(list, 0, sizeof r, &r);
        }
        SortTaskList(list);
        for (int k = 1; k <= NodeSlotCount(list); k++) {
            // The title is copied into the vector before the unpin, because the pointer from
            // NodeData is good only while the block is pinned.
            sorted.push_back((LPCSTR)NodeData(list, k) + offsetof(TaskRecord, title));
            NodeBlockUnpin(list);
        }
        NodeBlockFree(list);
    });
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "a", "b", "B", "c", "Notepad", "notepad"}));
}

TEST_F(Sources, TasksMenu_ListsVisibleUnownedTitledWindowsAndDeleteClosesOne) {
    HWND zeta = 0, alpha = 0, locked = 0;
    in_other_task([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = 0x0B20;
        wc.lpszClassName = "TASKWND";
        RegisterClass(&wc);
        auto make = [](const char* title, DWORD style, HWND owner) {
            return CreateWindow("TASKWND", title, style, 10, 10, 200, 100, owner, 0, 0x0B20,
                                nullptr);
        };
        zeta = make("Zeta", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0);
        alpha = make("alpha", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0);
        locked = make("Locked", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0);
        // With FALSE, GetSystemMenu gives this window its own copy of the menu, so Close stays
        // enabled on "Zeta" and "alpha".
        EnableMenuItem(GetSystemMenu(locked, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        // Each of the next three windows lacks one condition for being listed: being visible,
        // having a title, or having no owner.
        make("Hidden", WS_OVERLAPPEDWINDOW, 0);
        make("", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0);
        make("Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, zeta);
        SetActiveWindow(zeta);
        // The loop keeps the task dispatching, so its windows can act on messages sent to them
        // later in the test.
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    });
    invoke(HOW_EXPLICIT, 0x4000);
    MenuPane tasks = state(innermost());
    std::string mnemonics;
    in_program([&] {
        for (int i = 1; i <= tasks.count; i++) mnemonics += kTasksSource.Mnemonic(0x4000, i);
    });
    EXPECT_EQ(mnemonics, "aLZ");  // alpha, Locked, Zeta
    // Delete on a task whose Close is greyed only beeps.
    unsigned beeps = session::driver::beep_count();
    // The menu opens with its first item selected, so one Down moves from "alpha" to "Locked".
    menuKey(VK_DOWN);
    menuKey(VK_DELETE);
    EXPECT_EQ(session::driver::beep_count(), beeps + 1);
    EXPECT_TRUE(window(locked));
    EXPECT_EQ(paneCount(), 0);  // the menu closed first
    // Delete closes "alpha" through its system menu; choosing "Zeta" switches to it.
    invoke(HOW_EXPLICIT, 0x4000);
    menuKey(VK_DELETE);
    EXPECT_FALSE(window(alpha));
    // "Zeta" has to be inactive first, or the last check would pass without any switch.
    in_other_task([&] { SetActiveWindow(locked); });
    EXPECT_FALSE(window(zeta)->active);
    invoke(HOW_EXPLICIT, 0x4000);
    // "alpha" is gone, so the list is Locked, Zeta, and End lands on "Zeta".
    menuKey(VK_END);
    menuKey(VK_RETURN);
    EXPECT_TRUE(window(zeta)->active);
}

// WIN.INI and the clock must be set before the settings are read and the menu opens. With a
// leading zero, a 24-hour clock and dots as separators, 9:05 on 7 May 1992 becomes "09.05" and
// "07.05.1992".
TEST_F(Sources, OptionsStatusLines_FollowTheIntlFormatsAndStayFrozen) {
    std::ofstream(root / "WINDOWS" / "WIN.INI")
        << "[intl]\r\nsShortDate=dd.MM.yyyy\r\nsDate=.\r\niTime=1\r\nsTime=.\r\niTLZero=1\r\n";
    session::set_session_wall_clock(session::session_local_time(1992, 5, 7, 9, 5));
    in_program([] { ReadIntlSettings(); });
    invoke(HOW_EXPLICIT, 0x4001);
    std::vector<std::string> lines;
    in_program([&] {
        for (int i : {8, 9, 11, 12}) lines.push_back(OptionsItemText(i));
    });
    EXPECT_EQ(lines[0], "Time: 09.05");
    EXPECT_EQ(lines[1], "Date: 07.05.1992");
    // The amounts depend on the running system, so just the label and the unit are checked; rfind
    // from position 0 tests for a prefix.
    EXPECT_EQ(lines[2].rfind("Memory: ", 0), 0u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 2), "Kb");
    EXPECT_EQ(lines[3].rfind("Resources: ", 0), 0u);
    EXPECT_EQ(lines[3].back(), '%');
    // Two minutes pass with the menu still open, and the line must not move on to 09.07.
    session::driver::advance_clock(2 * 60 * 1000);
    std::string later;
    in_program([&] { later = OptionsItemText(8); });
    EXPECT_EQ(later, "Time: 09.05");
}

TEST_F(Sources, Listing_DirectoriesFirstThenFilesByNameThroughTheFilter) {
    Touch("DOCS/B.TXT");
    Touch("DOCS/A.TXT");
    Touch("DOCS/C.DOC");
    Touch("DOCS/SUB/X.TXT");
    Touch("DOCS/TOOLONGNAME.TXT");  // not a DOS name: DOS never shows it
    OpenListing("c:\\docs", "*.txt", TRUE);
    EXPECT_EQ(ListingTexts(), (std::vector<std::string>{"[..]", "[sub]", "a.txt", "b.txt"}));
    // A subdirectory replaces the listing in place.
    menuKey(VK_DOWN);
    menuKey(VK_RETURN);
    EXPECT_EQ(ListingTexts(), (std::vector<std::string>{"[..]", "x.txt"}));
    EXPECT_EQ(paneCount(), 1);
}

// Without subdirectories both "[sub]" and "[..]" are left out, and a single message item stands in
// for the empty list. In the root, an empty filter still lists r.txt.
TEST_F(Sources, Listing_WithoutSubdirectoriesEmptyAndTheRootHasNoParentEntry) {
    Touch("DOCS/SUB/X.TXT");
    OpenListing("c:\\docs", "*.txt", FALSE);
    EXPECT_EQ(ListingTexts(), (std::vector<std::string>{"No files matched!"}));
    in_program([] { CloseLaunchMenu(); });
    Touch("R.TXT");
    OpenListing("c:\\", "", TRUE);
    EXPECT_EQ(ListingTexts(), (std::vector<std::string>{"[docs]", "[windows]", "r.txt"}));
}

TEST_F(Sources, Listing_MoreFilesThanItHoldsShowsWhatFitsAndSaysSo) {
    // The listing grows in steps of 256 entries; memory for the third step is refused.
    std::filesystem::create_directories(root / "MANY");
    // Numbers from 1000 to 1599 all have four digits, so text order and number order agree.
    for (int i = 0; i < 600; i++) std::ofstream(root / "MANY" / ("F" + std::to_string(1000 + i)));
    // At 14 bytes an entry, two steps need 512 * 14 = 7168 bytes and pass the limit of 7169; a
    // third needs 768 * 14 = 10752 and fails.
    session::fail_allocations_larger_than(512 * 14 + 1);
    OpenListing("c:\\many", "", FALSE);
    // The limit is lifted before the texts are read, so it affects nothing but the building of the
    // listing.
    session::reset_memory_faults();
    std::vector<std::string> texts = ListingTexts();
    // 512 files and the closing note make 513; the note is left out of the order check.
    ASSERT_EQ(texts.size(), 513u);
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end() - 1));
    EXPECT_EQ(texts.back(), "More files not listed...");
}

}  // namespace
}  // namespace lmtest
