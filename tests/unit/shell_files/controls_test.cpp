// The companion controls: the drive list with its drive types, the directory history and the
// path control, the mode list's codes and the filter control's handling of typed texts.
#include <filesystem>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "files_fixture.h"
#include "shell/core/broadcast.h"
#include "shell/core/drivescan.h"
#include "shell/core/nodeblock.h"
#include "shell/core/textmeasure.h"
#include "shell/files/filterlist.h"
#include "shell/menu/history.h"

namespace filestest {
namespace {

constexpr int kCtl = 300;

// Reads a history list back in its stored order. Children are numbered from 1, and the loop ends
// when NodeChildAt gives 0 for the position past the last one, so an empty list yields an empty
// vector. It reads the program's hHistory block, so call it inside in_program as the tests here
// do.
std::vector<std::string> History(int list) {
    std::vector<std::string> entries;
    int node = HistoryListNode(list);
    for (int k = 1; int child = NodeChildAt(hHistory, node, k); k++) {
        char text[80];
        NodeCopyString(hHistory, child, 0, 1, text, sizeof text);
        entries.push_back(text);
    }
    return entries;
}

// The companion controls wrap a combo box. Tests send keys, mouse clicks and text to this inner
// window, but hand notifications and queries to the outer control.
HWND Combo(HWND ctl) {
    return GetDlgItem(ctl, COMBO_ID);
}

// Acts as a user picking an entry, with index counted from 0. CB_SETCURSEL changes the selection
// without notifying the parent, so CBN_SELCHANGE is sent by hand; without it the control would not
// react to the new choice.
void Choose(HWND ctl, int index) {
    SendMessage(Combo(ctl), CB_SETCURSEL, index, 0);
    SendMessage(ctl, WM_COMMAND, COMBO_ID, MAKELPARAM(Combo(ctl), CBN_SELCHANGE));
}

class ControlsTest : public FilesTest {};

// Counts broadcasts as well as entries: a path that only moves up must not make listeners refill,
// while a new one must. The setup's history already holds c:\windows, which makes it the repeat
// here.
TEST_F(ControlsTest, RememberDirectory_MovesKnownPathsUpAndKeepsTen) {
    std::vector<std::string> afterRepeat, afterEleven;
    int broadcastsForRepeat = -1;
    in_program([&] {
        HWND holder = Holder({});
        // Registered before the first RememberDirectory, or the broadcast for c:\work would be
        // missing from the total checked below.
        RegisterListener(holder, CHANGE_DIRPATHS);
        RememberDirectory("c:\\work");
        int before = received.dirPathBroadcasts;
        RememberDirectory("c:\\windows");
        broadcastsForRepeat = received.dirPathBroadcasts - before;
        RememberDirectory("work");        // relative: never remembered
        RememberDirectory("c:relative");  // no root: never remembered
        afterRepeat = History(HL_PATHS);
        // Adds c:\d1 to c:\d11, one more than the list holds. Each goes to the front, so c:\d11
        // ends first, c:\d2 last, and c:\d1 has dropped out together with both older paths.
        for (int i = 1; i <= 11; i++) RememberDirectory(("c:\\d" + std::to_string(i)).c_str());
        afterEleven = History(HL_PATHS);
    });
    // One broadcast for c:\work and eleven for c:\d1 to c:\d11. The repeat and the two refused
    // paths add none.
    EXPECT_EQ(received.dirPathBroadcasts, 12);
    EXPECT_EQ(broadcastsForRepeat, 0);
    EXPECT_EQ(afterRepeat, (std::vector<std::string>{"c:\\windows", "c:\\work"}));
    ASSERT_EQ(afterEleven.size(), 10u);
    EXPECT_EQ(afterEleven.front(), "c:\\d11");
    EXPECT_EQ(afterEleven.back(), "c:\\d2");
}

TEST_F(ControlsTest, DirPaths_ChoosingAnEntryPutsItFirstAndThePreviousSecond) {
    dir("work");
    std::vector<std::string> history;
    std::string chosen;
    in_program([&] {
        RememberDirectory("c:\\work");  // history: c:\work, c:\windows
        BrowserState* b = OpenBrowser("c:\\");
        Choose(b->hPaths, 1);  // c:\windows
        chosen = b->path;
        history = History(HL_PATHS);
    });
    EXPECT_EQ(chosen, "c:\\windows");
    EXPECT_EQ(history, (std::vector<std::string>{"c:\\windows", "c:\\", "c:\\work"}));
}

// A double click on the face picks the directory whose name lies under the mouse.
TEST_F(ControlsTest, DirPaths_DoubleClickOnTheFacePicksTheDirectoryUnderTheMouse) {
    dir("work\\docs\\deep");
    std::vector<std::string> picked;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\work\\docs\\deep");
        HWND combo = Combo(b->hPaths);
        // The combo box's own font is measured, so that the x positions computed below agree with
        // the text as drawn.
        HFONT font = (HFONT)SendMessage(combo, WM_GETFONT, 0, 0);
        for (const char* upTo : {"c:\\wo", "c:\\work\\do", "c:", "c:\\work\\docs\\deep"}) {
            // The previous click changed the path, so the full one is put back before each try.
            lstrcpy(b->path, "c:\\work\\docs\\deep");
            // Aims 2 pixels past the end of a leading part of the text. The end of "c:\wo" lies
            // within "work", so the click gives c:\work; the end of "c:" belongs to the drive and
            // gives the root c:\.
            int x = 2 + TextWidth(font, upTo);
            SendMessage(combo, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, 4));
            picked.push_back(b->path);
        }
    });
    EXPECT_EQ(picked, (std::vector<std::string>{"c:\\work", "c:\\work\\docs", "c:\\",
                                                "c:\\work\\docs\\deep"}));
}

TEST_F(ControlsTest, Modes_OfferTheMaskedCodesAndReportTheChosenOne) {
    int selected = -1, none = -1;
    LRESULT count = 0;
    in_program([&] {
        HWND holder = Holder({kCtl});
        HWND modes = CreateModesControl(holder, kCtl);
        ASSERT_NE(modes, 0);
        // The mask 11 is binary 1011, so the first, second and fourth names are offered and Tree
        // is left out. A mode's code is its place in the full list counted from 1, not its row in
        // the combo box: Paths is row 2 but code 4, the one selected at the start. The literal's
        // own closing null provides the second null that ends the list.
        FillModes(modes, 11, "Names\0Details\0Tree\0Paths\0", 4);
        count = SendMessage(Combo(modes), CB_GETCOUNT, 0, 0);
        selected = SelectedMode(modes);
        // Row 1 is Details, reported to the holder as code 2. The SelectMode call after it adds no
        // report and leaves nothing selected, which reads back as 0.
        Choose(modes, 1);
        SelectMode(modes, 3);  // Tree is not offered
        none = SelectedMode(modes);
    });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(received.modeCodes, std::vector<int>{2});
    EXPECT_EQ(none, 0);
}

TEST_F(ControlsTest, Drives_ShowEveryDriveWithItsTypeAndReportTypedLetters) {
    std::filesystem::create_directories(root / "A");
    std::filesystem::create_directories(root / "D");
    std::filesystem::create_directories(root / "E");
    session::mount_drive('A', (root / "A").string(), session::DriveType::Removable);
    session::mount_drive('D', (root / "D").string(), session::DriveType::CdRom);
    session::mount_drive('E', (root / "E").string(), session::DriveType::Ram);
    std::vector<DWORD> items;
    int picked = 0;
    std::string path;
    in_program([&] {
        // SetUp built the drive table when only C: was mounted, so it is rebuilt to include A:, D:
        // and E: before the control is filled.
        RefreshDriveTable();
        BrowserState* b = OpenBrowser("c:\\");
        HWND combo = Combo(b->hDrives);
        for (int i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); i++)
            items.push_back((DWORD)SendMessage(combo, CB_GETITEMDATA, i, 0));
        // A typed letter goes to the combo box and switches the browser to the root of that drive.
        SendMessage(combo, WM_CHAR, 'E', 0);
        picked = GetDrive(b->hDrives);
        path = b->path;
    });
    // The low word is the drive number with A as 1, so the missing B: leaves out 2. The high word
    // tells the types apart: 9 for the removable A:, 10 for the fixed C:, 14 for the CD-ROM D: and
    // 13 for the RAM drive E:.
    EXPECT_EQ(items, (std::vector<DWORD>{MAKELONG(1, 9), MAKELONG(3, 10), MAKELONG(4, 14),
                                         MAKELONG(5, 13)}));
    EXPECT_EQ(picked, 5);
    EXPECT_EQ(path, "e:\\");
}

TEST_F(ControlsTest, Drives_AnUnreadableDriveIsReportedAndTheOldDriveShownAgain) {
    std::filesystem::create_directories(root / "D");
    session::mount_drive('D', (root / "D").string(), session::DriveType::Fixed);
    // Kept outside the program blocks because the browser is read again after the message box has
    // been answered.
    BrowserState* b = nullptr;
    in_program([&] {
        RefreshDriveTable();
        // D: fails only after the table was built, so it is still offered in the list and the
        // error appears when it is picked.
        session::set_drive_state('D', session::DriveState::Failing);
        b = OpenBrowser("c:\\");
        SendMessage(Combo(b->hDrives), WM_CHAR, 'd', 0);
    });
    auto box = dialog("Vantrell");
    ASSERT_TRUE(box.has_value());
    bool said = false;
    for (const auto& c : children(box->hwnd))
        if (c.title == "Error accessing drive d:") said = true;
    EXPECT_TRUE(said);
    // Closes the message box first; only then has the control finished going back to C:, which is
    // drive 3.
    keys({VK_RETURN});
    int drive = 0;
    std::string path;
    in_program([&] {
        drive = GetDrive(b->hDrives);
        path = b->path;
    });
    EXPECT_EQ(drive, 3);
    EXPECT_EQ(path, "c:\\");
}

// One typed text and its expected outcome. The events leave out FE_EDITED, which is counted
// separately, and eventText is compared only when events is not empty.
struct FilterCase {
    const char* what;
    BYTE flags;
    const char* typed;
    const char* filterAfter;
    std::vector<WORD> events;
    const char* eventText;  // of the last event
    bool picturesListed;
};

TEST_F(ControlsTest, Filter_TypedTextsBecomeFiltersPathsOrNamedFilters) {
    const FilterCase cases[] = {
        {"patterns are lower-cased", 0, "*.BAT", "*.bat", {FE_FILTER}, "*.bat", true},
        {"a plain name may be a path", FD_PATHS, "readme", "*.*", {FE_PATH}, "readme", true},
        {"a plain name is a filter where paths are not taken",
         0,
         "readme",
         "readme",
         {FE_FILTER},
         "readme",
         true},
        {"a name with empty parentheses deletes that filter",
         0,
         "Pictures ()",
         "*.*",
         {},
         "",
         false},
        {"parentheses without wildcards are refused", 0, "Bad (abc)", "*.*", {}, "", true},
        {"a named filter is applied", 0, "Pictures (*.PCX)", "*.pcx", {FE_FILTER}, "*.pcx", true},
    };
    for (const FilterCase& c : cases) {
        // The recorded events pile up in a global, so each case starts from an empty record.
        received = Received{};
        std::string filter;
        bool pictures = false;
        in_program([&] {
            // Restores the default filters. Without this the case that deletes Pictures would also
            // make the later cases fail.
            BuildDefaultHistory();
            HWND holder = Holder({kCtl});
            HWND ctl = CreateFilterControl(holder, kCtl, c.flags);
            ASSERT_NE(ctl, 0);
            SetWindowText(Combo(ctl), c.typed);
            CommitFilter(ctl);
            char buf[80];
            GetFilter(ctl, buf);
            filter = buf;
            for (int k = 1; k <= FilterCount(); k++) {
                char entry[80];
                FilterEntry(k, entry);
                // True when the entry begins with "Pictures", whatever patterns follow, so a
                // replaced filter still counts as listed.
                if (std::string(entry).rfind("Pictures", 0) == 0) pictures = true;
            }
            DestroyWindow(holder);
        });
        // The text set here counts as typed: one edit event, then what applying it gives.
        std::vector<WORD> codes;
        int edits = 0;
        for (const FilterEvent& e : received.filterEvents)
            if (e.code == FE_EDITED)
                edits++;
            else
                codes.push_back(e.code);
        EXPECT_EQ(edits, 1) << c.what;
        EXPECT_EQ(filter, c.filterAfter) << c.what;
        EXPECT_EQ(codes, c.events) << c.what;
        if (!c.events.empty()) {
            // The texts run parallel to the events, and the edit event comes first. With one edit,
            // index 1 is therefore the event that applying the text caused.
            EXPECT_EQ(received.filterTexts[edits], c.eventText) << c.what;
        }
        EXPECT_EQ(pictures, c.picturesListed) << c.what;
    }
}

TEST_F(ControlsTest, Filter_ANamedFilterJoinsTheListInNameOrder) {
    std::vector<std::string> list;
    in_program([&] {
        HWND holder = Holder({kCtl});
        HWND ctl = CreateFilterControl(holder, kCtl, 0);
        SetWindowText(Combo(ctl), "Images (*.BMP)");
        CommitFilter(ctl);
        list = History(HL_FILTERS);
    });
    EXPECT_EQ(list,
              (std::vector<std::string>{"All Files (*.*)", "Documents (*.txt *.doc *.ini *.wri)",
                                        "Images (*.bmp)", "Pictures (*.bmp *.dib *.msp *.pcx)",
                                        "Programs (*.exe *.com *.bat *.pif)"}));
}

// Choosing an entry is finished after the combo box's own work; the list shows the filter.
TEST_F(ControlsTest, Filter_ChoosingAnEntryAppliesItAndTheFileListRescans) {
    file("a.txt");
    file("b.exe");
    std::vector<std::string> shown;
    in_program([&] {
        BrowserState* b = OpenBrowser("c:\\", BF_OWNFILTER);
        // Row 0 is the configure entry, so the four default filters take rows 1 to 4 and Programs
        // is the last.
        Choose(b->hFilter, 4);  // Programs
    });
    // A second block lets the program handle what the choice left pending. Reading the list in the
    // first block could still show a.txt.
    in_program([&] {
        BrowserState* b = BrowserOf(
            find([](const shelltest::WindowInfo& w) { return w.class_name == "BROWSER"; })->hwnd);
        shown = Shown(b);
    });
    // The directory stays because filters apply to files only.
    EXPECT_EQ(shown, (std::vector<std::string>{"[windows]", "b.exe"}));
}

// Empty or blank text counts as patterns; other text needs at least one * or ?.
TEST_F(ControlsTest, ArePatterns_NeedAWildcardOrNothing) {
    EXPECT_TRUE(ArePatterns(""));
    EXPECT_TRUE(ArePatterns("  "));
    EXPECT_TRUE(ArePatterns("*.txt"));
    EXPECT_TRUE(ArePatterns("a?c"));
    EXPECT_FALSE(ArePatterns("abc"));
}

}  // namespace
}  // namespace filestest
