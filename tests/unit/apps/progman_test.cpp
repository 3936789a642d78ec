// Program Manager: its window and groups, the DDE server an installer talks to, and the group
// files and PROGMAN.INI it keeps.
#include <algorithm>
#include <set>

#include "apps/progman/groups.h"
#include "progman_session.h"

namespace apps_test {
namespace {

// Exercises Program Manager from outside, through DDE commands, keys and mouse clicks, and checks
// its windows, group files and PROGMAN.INI afterwards. Most tests first prepare files if they need
// any, then start it, since groups and settings are read at the start; a few call the group file
// functions directly and never start it. Work with files, messages and DDE runs inside a task, and
// results come out through captured variables. DDE commands carry state: CreateGroup picks the
// group that later AddItem and DeleteItem commands act on.
TEST_F(Progman, StartsWithItsFrameAndOneInstance) {
    start_progman();
    auto w = top_level("Program Manager");
    EXPECT_EQ(w->class_name, "Progman");
    EXPECT_TRUE(w->visible);
    // The second start reports success like the first; that it opened no further frame shows only
    // in the count.
    EXPECT_GE(win_exec("PROGMAN.EXE"), 32u);
    int frames = 0;
    for (const auto& info : s().windows()) frames += info.title == "Program Manager";
    EXPECT_EQ(frames, 1);
}

TEST_F(Progman, InstallerConversation_CreatesFillsAndDeletesAGroup) {
    start_progman();
    // The installer first asks to show a group that does not exist yet, and the refusal tells it
    // to create the group. Answers stand in the order of the commands, so the first one is false
    // and the other five are true.
    Conversation install =
        converse({"[ShowGroup(Vantrell,6)]", "[CreateGroup(Vantrell)]", "[ShowGroup(Vantrell,1)]",
                  "[AddItem(C:\\VANTSHEL\\VANTSHEL.EXE,Vantrell)]",
                  "[AddItem(notepad C:\\VANTSHEL\\README.TXT,Read Me)]",
                  "[AddItem(C:\\VANTSHEL\\INSTALL.EXE -,Deinstall)]"});
    ASSERT_TRUE(install.finished);
    EXPECT_TRUE(install.connected);
    EXPECT_EQ(install.servers, 1);
    EXPECT_EQ(install.answers, (std::vector<bool>{false, true, true, true, true, true}));
    EXPECT_TRUE(install.memory_returned);
    EXPECT_TRUE(install.server_terminated);

    EXPECT_EQ(group_titles(), std::vector<std::string>{"Vantrell"});
    // The file is named after the group, in capitals, within the Windows directory; all eight
    // letters fit.
    EXPECT_EQ(progman_ini("Groups", "Group1"), "C:\\WINDOWS\\VANTRELL.GRP");
    progman::Group group;
    bool read = false;
    // The result leaves the task in a variable, so that the assertion after it can end the test
    // itself.
    run_task([&] { read = progman::read_group("C:\\WINDOWS\\VANTRELL.GRP", &group); });
    ASSERT_TRUE(read);
    EXPECT_EQ(group.name, "Vantrell");
    ASSERT_EQ(group.items().size(), 3u);
    EXPECT_EQ(group.items()[0].name, "Vantrell");
    EXPECT_EQ(group.items()[0].command, "C:\\VANTSHEL\\VANTSHEL.EXE");
    EXPECT_EQ(group.items()[1].name, "Read Me");
    // The command line is kept as given, argument included and without a path added to the
    // program.
    EXPECT_EQ(group.items()[1].command, "notepad C:\\VANTSHEL\\README.TXT");
    EXPECT_EQ(group.items()[2].command, "C:\\VANTSHEL\\INSTALL.EXE -");

    // A new conversation with no group chosen in it: DeleteGroup finds its group by name.
    Conversation removal = converse({"[DeleteGroup(Vantrell)]"});
    ASSERT_TRUE(removal.finished);
    EXPECT_EQ(removal.answers, std::vector<bool>{true});
    EXPECT_TRUE(group_titles().empty());
    EXPECT_FALSE(exists("WINDOWS\\VANTRELL.GRP"));
    EXPECT_EQ(progman_ini("Groups", "Group1"), "");
}

// Items of two groups that show the same picture share one icon: closing one group leaves
// the other's picture drawn.
TEST_F(Progman, SamePictureInTwoGroups_StaysDrawnWhenOneCloses) {
    start_progman();
    Conversation c = converse({"[CreateGroup(One)]", "[AddItem(A.EXE,Alpha)]", "[CreateGroup(Two)]",
                               "[AddItem(A.EXE,Alpha)]"});
    ASSERT_EQ(c.answers, (std::vector<bool>{true, true, true, true}));
    progman::Group two;
    run_task([&] { progman::read_group("C:\\WINDOWS\\TWO.GRP", &two); });
    ASSERT_EQ(two.items().size(), 1u);
    std::optional<harness::WindowInfo> window;
    for (const auto& w : children_of(frame()))
        if (w.title == "Two") window = w;
    ASSERT_TRUE(window);
    // Item positions count from the group's client area, while pixels are read in screen
    // coordinates, so the area's origin is added.
    const POINT at{window->client_rect.left + two.items()[0].position.x,
                   window->client_rect.top + two.items()[0].position.y};
    // Reads the 32 by 32 pixels of the icon row by row, so two readings can be compared as a
    // whole.
    auto picture = [&] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) pixels.push_back(s().pixel(at.x + x, at.y + y));
        return pixels;
    };
    const std::vector<std::uint32_t> before = picture();
    // An empty patch would also look the same before and after. More than two colours show that a
    // picture is really there.
    ASSERT_GT(std::set<std::uint32_t>(before.begin(), before.end()).size(), 2u);

    ASSERT_EQ(converse({"[DeleteGroup(One)]"}).answers, std::vector<bool>{true});
    // Forces the icon to be drawn again. Without this the old pixels could simply still be on the
    // screen.
    run_task([&] { RedrawWindow(window->hwnd, nullptr, 0, RDW_INVALIDATE | RDW_ERASE); });
    EXPECT_EQ(picture(), before);
}

TEST_F(Progman, Execute_RejectsUnknownAndMisplacedCommands) {
    start_progman();
    // In order: an item with no group to go into, an unknown command, a command without brackets,
    // a group that does not exist and an empty name. The last string holds two commands and gets
    // one answer for both.
    Conversation c = converse({"[AddItem(x.exe,X)]", "[NoSuchCommand(a)]", "CreateGroup(x)",
                               "[DeleteGroup(Nowhere)]", "[CreateGroup()]",
                               "[CreateGroup(Games)][AddItem(sol.exe,Solitaire)]"});
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.answers, (std::vector<bool>{false, false, false, false, false, true}));
    // Shows as well that none of the refused commands left a group behind.
    EXPECT_EQ(group_titles(), std::vector<std::string>{"Games"});
}

TEST_F(Progman, AddItem_TakesItsOptionalArguments) {
    start_progman();
    // The two literals in the middle join into one command, so three commands are sent and three
    // answers come back.
    Conversation c = converse({"[CreateGroup(Tools)]",
                               "[AddItem(C:\\UTIL\\EDIT.EXE,Editor,C:\\UTIL\\ICONS.DLL,3,40,8,"
                               "C:\\WORK,833,1)]",
                               "[AddItem(C:\\UTIL\\CLOCK.EXE)]"});
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.answers, (std::vector<bool>{true, true, true}));
    progman::Group group;
    run_task([&] { progman::read_group("C:\\WINDOWS\\TOOLS.GRP", &group); });
    ASSERT_EQ(group.items().size(), 2u);
    const progman::Item& editor = group.items()[0];
    EXPECT_EQ(editor.name, "Editor");
    EXPECT_EQ(editor.command, "C:\\UTIL\\EDIT.EXE");
    EXPECT_EQ(editor.icon_path, "C:\\UTIL\\ICONS.DLL");
    EXPECT_EQ(editor.icon_index, 3);
    EXPECT_EQ(editor.position.x, 40);
    EXPECT_EQ(editor.position.y, 8);
    EXPECT_EQ(editor.directory, "C:\\WORK");
    // 833 is 0x0341: Shift and Ctrl in the high byte (1 + 2), 'A' (0x41) in the low one.
    EXPECT_EQ(editor.hot_key, 833);
    EXPECT_TRUE(editor.minimized);
    // Without a name the item is named after its program.
    EXPECT_EQ(group.items()[1].name, "CLOCK");
    // The optional arguments that were left out fall back to defaults; an item starts in a normal
    // window unless asked otherwise.
    EXPECT_FALSE(group.items()[1].minimized);
}

// CreateGroup's second argument sets the group's file in place of one made from its name.
// DeleteItem ignores case, so "alpha" removes Alpha, while a name that is not in the group is
// answered with false.
TEST_F(Progman, DeleteItemAndCreateGroupWithItsFile) {
    start_progman();
    Conversation c =
        converse({"[CreateGroup(Work,C:\\WINDOWS\\MYWORK.GRP)]", "[AddItem(A.EXE,Alpha)]",
                  "[AddItem(B.EXE,Beta)]", "[DeleteItem(alpha)]", "[DeleteItem(Gamma)]"});
    ASSERT_TRUE(c.finished);
    EXPECT_EQ(c.answers, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(progman_ini("Groups", "Group1"), "C:\\WINDOWS\\MYWORK.GRP");
    progman::Group group;
    run_task([&] { progman::read_group("C:\\WINDOWS\\MYWORK.GRP", &group); });
    ASSERT_EQ(group.items().size(), 1u);
    EXPECT_EQ(group.items()[0].name, "Beta");
}

TEST_F(Progman, ReadsItsGroupsAtStart) {
    // Has to be finished before Program Manager starts, as this test is about what it finds then.
    run_task([] {
        progman::Group main;
        main.name = "Main";
        main.file = "C:\\WINDOWS\\MAIN.GRP";
        progman::Item notepad;
        notepad.name = "Notepad";
        notepad.command = "NOTEPAD.EXE";
        main.items().push_back(notepad);
        progman::Group games;
        games.name = "Games";
        games.file = "C:\\WINDOWS\\GAMES.GRP";
        EXPECT_EQ(progman::save_group(main), progman::SaveResult::Saved);
        EXPECT_EQ(progman::save_group(games), progman::SaveResult::Saved);
        progman::save_group_list({games, main});
        // A listed group whose file is gone is left out.
        WritePrivateProfileString("Groups", "Group3", "C:\\WINDOWS\\GONE.GRP", "PROGMAN.INI");
    });
    start_progman();
    std::vector<std::string> titles = group_titles();
    // Sorted because only the set of groups matters here, not the order in which their windows are
    // listed.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Games", "Main"}));
}

// Order names groups by their numbers, so "2 1" puts B before A. Group3 is not named there and
// follows after them.
TEST_F(Progman, SettingsOrder_DecidesTheOrderOfTheGroups) {
    write_text("WINDOWS\\PROGMAN.INI",
               "[Settings]\r\nOrder= 2 1\r\n[Groups]\r\nGroup1=C:\\WINDOWS\\A.GRP\r\n"
               "Group2=C:\\WINDOWS\\B.GRP\r\nGroup3=C:\\WINDOWS\\C.GRP\r\n");
    std::vector<progman::Group> loaded;
    run_task([&] {
        for (const char* name : {"A", "B", "C"}) {
            progman::Group g;
            g.name = name;
            g.file = std::string("C:\\WINDOWS\\") + name + ".GRP";
            EXPECT_EQ(progman::save_group(g), progman::SaveResult::Saved);
        }
        // Called after the three files exist; the order is taken from PROGMAN.INI, which was
        // written beforehand.
        loaded = progman::load_groups();
    });
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].name, "B");
    EXPECT_EQ(loaded[1].name, "A");
    EXPECT_EQ(loaded[2].name, "C");
}

// A group file is replaced whole: a save that does not fit leaves the old group readable.
TEST_F(Progman, GroupSaveOnAFullDrive_KeepsTheOldFile) {
    // Starts as true, so the test also fails if the task ends before the second save.
    bool saved = true;
    progman::Group loaded;
    run_task([&] {
        progman::Group g;
        g.name = "Main";
        g.file = "C:\\WINDOWS\\MAIN.GRP";
        // A failed assertion in here leaves just the lambda; the checks after the task still run.
        ASSERT_EQ(progman::save_group(g), progman::SaveResult::Saved);
        // The new name and the items make the second version differ from the first, so what is
        // read back tells which of the two is on the disk.
        g.name = "A much longer group name";
        for (const char* name : {"Clock", "Notepad", "Write"}) {
            progman::Item item;
            item.name = name;
            item.command = std::string(name) + ".EXE";
            g.items().push_back(item);
        }
        // The drive is full for this one save and back to normal before the file is read.
        session::set_drive_state('C', session::DriveState::Full);
        saved = progman::save_group(g) == progman::SaveResult::Saved;
        session::set_drive_state('C', session::DriveState::Normal);
        ASSERT_TRUE(progman::read_group(g.file, &loaded));
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(loaded.name, "Main");
    EXPECT_TRUE(loaded.items().empty());
}

// A name is cut to eight characters: "Accessories" gives ACCESSOR. If that is taken, a digit
// replaces the last one, which gives ACCESSO1. With no usable character at all, the name is GROUP.
TEST_F(Progman, NewGroupFile_AvoidsNamesInUse) {
    std::string first, second, odd;
    run_task([&] {
        first = progman::new_group_file("Accessories", {});
        // This group is never saved here; handing it over in the list is what marks its file name
        // as taken.
        progman::Group taken;
        taken.name = "Accessories";
        taken.file = first;
        second = progman::new_group_file("Accessories!", {taken});
        odd = progman::new_group_file("***", {});
    });
    EXPECT_EQ(first, "C:\\WINDOWS\\ACCESSOR.GRP");
    EXPECT_EQ(second, "C:\\WINDOWS\\ACCESSO1.GRP");
    EXPECT_EQ(odd, "C:\\WINDOWS\\GROUP.GRP");
}

// The cases build on each other. The fourth makes the group an icon, and the three refused ones
// after it must leave it so, which is why they expect minimized along with false. "games" in small
// letters shows that case does not matter.
TEST_F(Progman, ShowGroup_ShowsTheGroupAsAsked) {
    start_progman();
    ASSERT_EQ(converse({"[CreateGroup(Games)]"}).answers, std::vector<bool>{true});
    struct Case {
        const char* command;
        bool answer, minimized, maximized;
    };
    const Case cases[] = {
        {"[ShowGroup(Games,2)]", true, true, false},  {"[ShowGroup(Games,1)]", true, false, false},
        {"[ShowGroup(Games,3)]", true, false, true},  {"[ShowGroup(games,6)]", true, true, false},
        {"[ShowGroup(Games,9)]", false, true, false}, {"[ShowGroup(Games)]", false, true, false},
        {"[ShowGroup(Other,1)]", false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(converse({c.command}).answers, std::vector<bool>{c.answer}) << c.command;
        auto groups = children_of(frame());
        // Checked in each round before the first entry is used.
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].minimized, c.minimized) << c.command;
        EXPECT_EQ(groups[0].maximized, c.maximized) << c.command;
    }
}

TEST_F(Progman, StartedMinimized_AnswersDde) {
    // Started by hand because start_progman has no way to pass a show command.
    ASSERT_GE(win_exec("PROGMAN", SW_SHOWMINNOACTIVE), 32u);
    auto w = top_level("Program Manager");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->minimized);
    Conversation c = converse({"[CreateGroup(Vantrell)]"});
    EXPECT_TRUE(c.connected);
    EXPECT_EQ(c.answers, std::vector<bool>{true});
}

// The numbers are left, top, right and bottom, not a size: from 40 to 600 the frame is 560 pixels
// wide.
TEST_F(Progman, FramePlace_ComesFromProgmanIni) {
    write_text("WINDOWS\\PROGMAN.INI", "[Settings]\r\nWindow=40 20 600 420 1\r\n");
    start_progman();
    auto w = top_level("Program Manager");
    EXPECT_EQ(w->window_rect.left, 40);
    EXPECT_EQ(w->window_rect.top, 20);
    EXPECT_EQ(w->window_rect.right, 600);
    EXPECT_EQ(w->window_rect.bottom, 420);
}

TEST_F(Progman, ExitWindows_AsksFirst) {
    start_progman();
    struct Case {
        const char* how;
        const char* answer;
        bool ends;
    };
    // The one case that ends the session has to come last, as the others need it running.
    const Case cases[] = {{"close", "Esc", false}, {"menu", "Esc", false}, {"menu", "Enter", true}};
    for (const Case& c : cases) {
        HWND hFrame = frame();
        if (std::string(c.how) == "close") {
            // Posted, so the task does not wait on the question that the key below answers.
            run_task([hFrame] { PostMessage(hFrame, WM_CLOSE, 0, 0); });
        } else {
            s().key("Alt+F");
            s().key("X");
        }
        ASSERT_TRUE(top_level("Exit Windows")) << c.how;
        s().key(c.answer);
        EXPECT_FALSE(top_level("Exit Windows")) << c.how;
        EXPECT_EQ(session::driver::end_requested(), c.ends) << c.how << " " << c.answer;
    }
}

TEST_F(Progman, WindowMenu_CascadesAndTilesTheGroups) {
    start_progman();
    Conversation c = converse({"[CreateGroup(One)]", "[CreateGroup(Two)]", "[CreateGroup(Three)]"});
    ASSERT_EQ(c.answers, std::vector<bool>(3, true));
    // In screen coordinates; its corner is the origin for the places computed below.
    const RECT client = top_level("Program Manager")->client_rect;
    const int width = client.right - client.left, height = client.bottom - client.top;
    // Each group's window in the frame's client coordinates.
    auto place = [&](const char* title) {
        for (const auto& w : children_of(frame()))
            if (w.title == title)
                return RECT{w.window_rect.left - client.left, w.window_rect.top - client.top,
                            w.window_rect.right - client.left, w.window_rect.bottom - client.top};
        // Equals none of the expected rectangles, so a group that is not found fails its
        // comparison.
        return RECT{-1, -1, -1, -1};
    };
    auto same = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    s().key("Alt+W");
    s().key("C");
    // Three, created last, is in front: cascaded last.
    const int w = width - 48, h = height - 48;
    EXPECT_TRUE(same(place("One"), RECT{0, 0, w, h}));
    EXPECT_TRUE(same(place("Two"), RECT{24, 24, 24 + w, 24 + h}));
    EXPECT_TRUE(same(place("Three"), RECT{48, 48, 48 + w, 48 + h}));
    s().key("Alt+W");
    s().key("T");
    // Three groups share a grid of two columns and two rows, filled from the front window
    // backwards: Three, Two, One. Halving drops the odd pixel, so the right column ends at 2 * cw,
    // which may be one short of the width.
    const int cw = width / 2, ch = height / 2;
    EXPECT_TRUE(same(place("Three"), RECT{0, 0, cw, ch}));
    EXPECT_TRUE(same(place("Two"), RECT{cw, 0, 2 * cw, ch}));
    EXPECT_TRUE(same(place("One"), RECT{0, ch, cw, 2 * ch}));
}

TEST_F(Progman, ArrangeIcons_PutsTheItemsIntoRowsAndKeepsThem) {
    start_progman();
    // The items are added at scattered places. Arranging follows their order in the group, not
    // where they lie: A comes first although C is higher up.
    Conversation c = converse({"[CreateGroup(Mess)]", "[AddItem(A.EXE,A,,,200,90)]",
                               "[AddItem(B.EXE,B,,,5,100)]", "[AddItem(C.EXE,C,,,300,3)]"});
    ASSERT_EQ(c.answers, std::vector<bool>(4, true));
    s().key("Alt+W");
    s().key("A");
    progman::Group group;
    // Program Manager is still running here, so the new places must have been written by the
    // command itself.
    run_task([&] { progman::read_group("C:\\WINDOWS\\MESS.GRP", &group); });
    ASSERT_EQ(group.items().size(), 3u);
    // The first cell is at (16, 8) and the next ones follow 75 pixels apart: 16, 91, 166, all in
    // one row.
    EXPECT_EQ(group.items()[0].position.x, 16);
    EXPECT_EQ(group.items()[0].position.y, 8);
    EXPECT_EQ(group.items()[1].position.x, 91);
    EXPECT_EQ(group.items()[1].position.y, 8);
    EXPECT_EQ(group.items()[2].position.x, 166);
    EXPECT_EQ(group.items()[2].position.y, 8);
}

// One way of naming the startup group, a group that is there at the start, and whether its items
// should run.
struct StartupCase {
    const char* setting;  // [Settings] Startup=, nullptr: none
    const char* group;
    bool runs;
};

class ProgmanStartupGroup : public Progman, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(ProgmanStartupGroup, ItemsOfTheStartupGroupRunAtStart) {
    const StartupCase& c = GetParam();
    // The item opens this file, so its name in a window title tells that the item was started.
    write_text("DOC\\TODO.TXT", "milk");
    run_task([&] {
        progman::Group g;
        g.name = c.group;
        g.file = "C:\\WINDOWS\\G.GRP";
        progman::Item note;
        note.name = "To do";
        note.command = "NOTEPAD.EXE C:\\DOC\\TODO.TXT";
        note.minimized = true;
        g.items().push_back(note);
        EXPECT_EQ(progman::save_group(g), progman::SaveResult::Saved);
        progman::save_group_list({g});
        // For nullptr the key is not written at all, which leaves the choice to the default name.
        if (c.setting) WritePrivateProfileString("Settings", "Startup", c.setting, "PROGMAN.INI");
    });
    start_progman();
    auto notepad = top_level("Notepad - TODO.TXT");
    // Compares both ways: in the cases that should not run, a Notepad window is the failure.
    ASSERT_EQ(notepad.has_value(), c.runs);
    if (notepad) {
        EXPECT_TRUE(notepad->minimized);
    }
}

// Without a setting the group called "StartUp" runs. A setting replaces that name and does not add
// to it, so with "Auto" the group "StartUp" stays quiet.
INSTANTIATE_TEST_SUITE_P(Settings, ProgmanStartupGroup,
                         ::testing::Values(StartupCase{nullptr, "StartUp", true},
                                           StartupCase{nullptr, "Games", false},
                                           StartupCase{"Auto", "Auto", true},
                                           StartupCase{"Auto", "StartUp", false}));

// A program that will not let the session end.
struct Refuser {
    // Shared by the window procedure and the test, which reads it after the session's end was
    // asked for. Main sets it back to 0, since a static outlives a single run.
    static inline int queries = 0;
    static LRESULT Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_QUERYENDSESSION) {
            queries++;
            // Returning 0 for this message says no to the end of the session.
            return 0;
        }
        return DefWindowProc(hWnd, message, wParam, lParam);
    }
    static void Main() {
        queries = 0;
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "Refuser";
        RegisterClass(&wc);
        HWND hWnd = CreateWindow("Refuser", "Busy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                 100, 0, 0, 0, nullptr);
        // Nothing here posts WM_QUIT, so the task stays in the loop and its window stays open
        // while the test goes on.
        MSG msg;
        while (hWnd && GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    }
};

TEST_F(Progman, ClosingProgramManager_EndsTheSessionAndKeepsPlaces) {
    start_progman();
    ASSERT_EQ(converse({"[CreateGroup(Games)]"}).answers, std::vector<bool>{true});
    // A second program that does not object, so the session's end has another task to ask.
    ASSERT_GE(win_exec("NOTEPAD.EXE"), 32u);
    HWND hFrame = frame();
    // at() throws when the frame has no group, which makes the test fail at this point.
    HWND hGroup = children_of(hFrame).at(0).hwnd;
    run_task([=] {
        // MoveWindow takes a width and a height, while the places are stored as edges: 30 + 500 =
        // 530 and 10 + 380 = 390 for the frame, 100 + 300 = 400 and 50 + 150 = 200 for the group.
        MoveWindow(hFrame, 30, 10, 500, 380, TRUE);
        MoveWindow(hGroup, 100, 50, 300, 150, TRUE);
        PostMessage(hFrame, WM_CLOSE, 0, 0);
    });
    ASSERT_TRUE(top_level("Exit Windows"));
    s().key("Enter");
    EXPECT_TRUE(session::driver::end_requested());
    EXPECT_FALSE(session::driver::restart_requested());
    progman::Group group;
    run_task([&] { progman::read_group("C:\\WINDOWS\\GAMES.GRP", &group); });
    EXPECT_EQ(group.normal.left, 100);
    EXPECT_EQ(group.normal.top, 50);
    EXPECT_EQ(group.normal.right, 400);
    EXPECT_EQ(group.normal.bottom, 200);
    EXPECT_EQ(progman_ini("Settings", "Window"), "30 10 530 390 1");
}

// A group that starts as an icon, its items read only once they are wanted: "Tools" with a
// note and Notepad (Ctrl+Alt+N).
void WriteGroupThatStartsAsAnIcon() {
    progman::Group tools;
    tools.name = "Tools";
    tools.file = "C:\\WINDOWS\\TOOLS.GRP";
    tools.show = SW_SHOWMINIMIZED;
    tools.icon = POINT{40, 200};
    // The order matters: the item without a file comes second and gets the shortcut key below, and
    // the note comes first, where the selection starts.
    for (const char* command : {"NOTEPAD.EXE C:\\DOC\\NOTE.TXT", "NOTEPAD.EXE"}) {
        progman::Item item;
        item.name = command;
        item.command = command;
        tools.items().push_back(item);
    }
    tools.items()[1].hot_key = 1614;
    EXPECT_EQ(progman::save_group(tools), progman::SaveResult::Saved);
    progman::save_group_list({tools});
}

// Written back at the session's end without being opened, it keeps its items; opened, it shows
// them and starts the first.
TEST_F(Progman, AGroupStartedAsAnIcon_KeepsAndShowsItsItems) {
    write_text("DOC\\NOTE.TXT", "hello");
    run_task(WriteGroupThatStartsAsAnIcon);
    auto items_in_file = [&] {
        progman::Group group;
        run_task([&] { EXPECT_TRUE(progman::read_group("C:\\WINDOWS\\TOOLS.GRP", &group)); });
        return group.items().size();
    };

    start_progman();
    ASSERT_TRUE(children_of(frame()).at(0).minimized);
    HWND hFrame = frame();
    // Makes Program Manager write its groups as at the end of a session while it keeps running, so
    // the same instance can open the group afterwards. Sent, so the file is written by the time it
    // is read.
    run_task([=] { SendMessage(hFrame, WM_ENDSESSION, TRUE, 0); });
    EXPECT_EQ(items_in_file(), 2u) << "the icon's group was written back whole";

    // From here on the items are wanted, so they have to be loaded from the file that was just
    // written back.
    ASSERT_EQ(converse({"[ShowGroup(Tools,1)]"}).answers, std::vector<bool>{true});
    ASSERT_FALSE(children_of(frame()).at(0).minimized);
    s().key("Enter");
    EXPECT_TRUE(top_level("Notepad - NOTE.TXT")) << "the first item is selected and starts";
}

TEST_F(Progman, AGroupStartedAsAnIcon_ItsItemsShortcutKeysWork) {
    run_task(WriteGroupThatStartsAsAnIcon);
    start_progman();
    ASSERT_TRUE(children_of(frame()).at(0).minimized);
    // The group is still an icon and was never opened, yet the key has to find its item.
    s().key("Ctrl+Alt+N");
    EXPECT_TRUE(top_level("Notepad - (Untitled)"));
}

TEST_F(Progman, ClosingProgramManager_WithATaskThatRefuses_KeepsTheSession) {
    start_progman();
    // Has to run before the close, so that it is there to be asked.
    run_task(Refuser::Main);
    HWND hFrame = frame();
    run_task([hFrame] { PostMessage(hFrame, WM_CLOSE, 0, 0); });
    // Confirms the Exit Windows question; only then are the tasks asked.
    s().key("Enter");
    // Exactly one query: the refusal is accepted and not asked for again.
    EXPECT_EQ(Refuser::queries, 1);
    EXPECT_FALSE(session::driver::end_requested());
    EXPECT_TRUE(session::driver::is_running());
    // A refused end must close nothing, neither the window that asked nor the one that refused.
    EXPECT_TRUE(top_level("Program Manager"));
    EXPECT_TRUE(top_level("Busy"));
    // The session goes on: Program Manager still answers DDE.
    Conversation c = converse({"[CreateGroup(After)]"});
    EXPECT_EQ(c.answers, std::vector<bool>{true});
}

TEST_F(Progman, DoubleClickOnAnItem_StartsIt) {
    write_text("DOC\\NOTE.TXT", "hello");
    start_progman();
    Conversation c =
        converse({"[CreateGroup(Main)]", "[AddItem(NOTEPAD.EXE C:\\DOC\\NOTE.TXT,Note)]"});
    ASSERT_EQ(c.answers, (std::vector<bool>{true, true}));
    auto groups = children_of(frame());
    ASSERT_EQ(groups.size(), 1u);
    // The icon covers x from 16 to 48 and y from 8 to 40 within this area, so a click at (38, 20)
    // hits it.
    const RECT& client = groups[0].client_rect;
    // The first item's icon sits at the top left of the group's client area.
    s().double_click(client.left + 38, client.top + 20);
    EXPECT_TRUE(top_level("Notepad - NOTE.TXT"));
}

TEST_F(Progman, ClickSelectsAnItem_EnterStartsIt) {
    write_text("DOC\\NOTE.TXT", "hello");
    start_progman();
    // The item added last is the selected one.
    Conversation c =
        converse({"[CreateGroup(Main)]", "[AddItem(NOTEPAD.EXE C:\\DOC\\NOTE.TXT,Note)]",
                  "[AddItem(NOTEPAD.EXE,Other)]"});
    ASSERT_EQ(c.answers, (std::vector<bool>{true, true, true}));
    const RECT client = children_of(frame()).at(0).client_rect;
    // The first item's icon is at (16, 8); its title starts two pixels below the icon.
    const int title_x = client.left + 16 + 16, title_y = client.top + 8 + 32 + 3;
    // Ten pixels left of the title's middle, in its first rows, the title's background shows. The
    // colour is taken while the other item is still selected.
    const DWORD plain = s().pixel(title_x - 10, title_y);
    s().click(client.left + 20, client.top + 12);
    // COLORREF holds red in its lowest byte, so red and blue change places for the comparison.
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);  // the screen keeps 0x00RRGGBB
    EXPECT_EQ(
        s().pixel(title_x - 10, title_y),
        (DWORD)(GetRValue(highlight) << 16 | GetGValue(highlight) << 8 | GetBValue(highlight)));
    EXPECT_NE(plain, s().pixel(title_x - 10, title_y));
    // A single click may select but not start; the Enter after it does that.
    EXPECT_FALSE(top_level("Notepad - NOTE.TXT"));
    s().key("Enter");
    EXPECT_TRUE(top_level("Notepad - NOTE.TXT"));
}

TEST_F(Progman, ArrowKeysMoveTheSelection) {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        // Builds five small programs whose descriptions become their window titles, so a title
        // such as "Program B" tells which item was started.
        session::NeModuleInfo info;
        info.module_name = std::string("PROG") + name;
        info.description = std::string("Program ") + name;
        write_file(std::string("APPS\\") + name + ".EXE", session::write_ne_file(info));
    }
    start_progman();
    // Two rows, A B C over D E; the item added last (E) is selected.
    Conversation c =
        converse({"[CreateGroup(Keys)]", "[AddItem(C:\\APPS\\A.EXE,A,,,16,8)]",
                  "[AddItem(C:\\APPS\\B.EXE,B,,,91,8)]", "[AddItem(C:\\APPS\\C.EXE,C,,,166,8)]",
                  "[AddItem(C:\\APPS\\D.EXE,D,,,16,68)]", "[AddItem(C:\\APPS\\E.EXE,E,,,91,68)]"});
    ASSERT_EQ(c.answers, std::vector<bool>(6, true));
    struct Step {
        const char* key;
        const char* started;
    };
    // The selection carries over from step to step, starting at E. Up from E at x 91 finds B in
    // the same column; Right at the end of a row stays on C; Down from C at x 166 has nothing
    // straight below and takes E, the nearest.
    const Step steps[] = {{"Up", "Program B"},   {"Right", "Program C"}, {"Right", "Program C"},
                          {"Down", "Program E"}, {"Left", "Program D"},  {"Up", "Program A"}};
    // Back to Program Manager between steps: a click into the frame's free workspace.
    const RECT workspace = top_level("Program Manager")->client_rect;
    for (const Step& step : steps) {
        s().wait(1000);  // no double click
        // The click makes Program Manager active again without touching the selection inside the
        // group.
        s().click(workspace.right - 10, workspace.bottom - 10);
        s().key(step.key);
        s().key("Enter");
        auto started = top_level(step.started);
        ASSERT_TRUE(started) << step.key << " should select " << step.started;
        EXPECT_TRUE(started->active) << step.started;
        // Closes the program so that the next step starts clean: two steps in a row expect
        // "Program C", and a window left over from the first would satisfy the second.
        run_task([hWnd = started->hwnd] { PostMessage(hWnd, WM_CLOSE, 0, 0); });
    }
}

}  // namespace
}  // namespace apps_test
