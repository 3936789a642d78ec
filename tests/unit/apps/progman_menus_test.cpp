// Program Manager's File and Options menus as a user drives them with the keyboard: the
// dialogs' fields and what they write into the group file, Delete's question, Move and Copy,
// Run, the options in PROGMAN.INI, and a group file that is full.
#include <strings.h>

#include <algorithm>

#include "progman_session.h"
#include "user/window_state.h"

namespace apps_test {
namespace {

// Drives a running Program Manager with key strokes, then checks the windows it shows and the
// group files and PROGMAN.INI entries it writes. SetUp leaves an empty, open group "Tools" behind,
// so a test can add an item at once and TOOLS.GRP is there to be read. Group files are read inside
// a task of the session, while keys and window queries come from outside it. Keys go to whatever
// has the focus, so the order of calls in a test is its path through the menus and dialogs.
class ProgmanMenus : public Progman {
  protected:
    void SetUp() override {
        start_progman();
        // An assertion that fails here keeps the test's body from running, so the tests can count
        // on Tools being there. The braces list one answer for each command; further down,
        // vector<bool>(3, true) stands for three answers that are all true.
        ASSERT_EQ(converse({"[CreateGroup(Tools)]"}).answers, std::vector<bool>{true});
    }
    // A file that cannot be read is reported by its name, but the test goes on with whatever the
    // group holds by then.
    progman::Group read_group(const std::string& file) {
        progman::Group g;
        run_task([&] { EXPECT_TRUE(progman::read_group(file, &g)) << file; });
        return g;
    }
    // A control of the top-level window titled `dialog`, by its id.
    std::optional<harness::WindowInfo> control(const std::string& dialog, int id) const {
        auto d = top_level(dialog);
        if (!d) return std::nullopt;
        for (const harness::WindowInfo& w : children_of(d->hwnd))
            if (w.id == id) return w;
        return std::nullopt;
    }
    std::string text_of(const std::string& dialog, int id) const {
        auto w = control(dialog, id);
        return w ? w->title : std::string("<no control>");
    }
    // The message a message box shows: its text that is not a button's.
    std::string message_of(const std::string& title) const {
        // Program Manager's own message boxes carry the same title as its frame, so the frame is
        // ruled out by its class. With no such box on the screen the result is an empty string.
        for (const harness::WindowInfo& box : s_windows())
            if (box.parent == 0 && box.title == title && box.class_name != "Progman")
                for (const harness::WindowInfo& w : children_of(box.hwnd))
                    if (strcasecmp(w.class_name.c_str(), "Static") == 0 && !w.title.empty())
                        return w.title;
        return "";
    }
    std::vector<harness::WindowInfo> s_windows() const { return children_of(0); }
    // The Alt key opens the popup and the letter then picks the entry in it, so "Alt+F" and "N"
    // choose New in the File menu.
    void menu(const char* alt_key, const char* item) {
        s().key(alt_key);
        s().key(item);
    }
    // The groups whose captions are drawn active: only ever the one the user works in.
    std::vector<std::string> active_looks() const {
        // A list rather than one title, so that a comparison with a single name also fails when
        // two captions look active or none does.
        std::vector<std::string> titles;
        for (const auto& w : children_of(frame()))
            if (session::user::caption_active(w.hwnd)) titles.push_back(w.title);
        return titles;
    }
};

// Program Item Properties' control ids, as its template numbers them.
constexpr int kName = 320, kCommand = 321, kDirectory = 322, kHotKey = 323;

// Tab goes through the dialog as name, command line, directory, shortcut key and Run Minimized;
// the typing below relies on that order and on the focus starting in the name.
TEST_F(ProgmanMenus, NewItem_FieldsOfItsDialogGoIntoTheGroupFile) {
    menu("Alt+F", "N");
    ASSERT_TRUE(top_level("New Program Object"));
    s().key("Enter");  // a group is open: Program Item is chosen
    ASSERT_TRUE(top_level("Program Item Properties"));
    s().type("Editor");
    s().key("Tab");
    s().type("NOTEPAD.EXE C:\\NOTES.TXT");
    s().key("Tab");
    s().type("C:\\WORK");
    s().key("Tab");
    // A plain letter in the shortcut field is taken together with Ctrl+Alt.
    s().key("E");
    EXPECT_EQ(text_of("Program Item Properties", kHotKey), "Ctrl+Alt+E");
    s().key("Tab");
    s().key("Space");  // Run Minimized
    s().key("Enter");
    EXPECT_FALSE(top_level("Program Item Properties"));

    progman::Group g = read_group("C:\\WINDOWS\\TOOLS.GRP");
    // Has to stop the test when it fails, because the next line takes a reference to the first
    // item.
    ASSERT_EQ(g.items().size(), 1u);
    const progman::Item& item = g.items()[0];
    EXPECT_EQ(item.name, "Editor");
    EXPECT_EQ(item.command, "NOTEPAD.EXE C:\\NOTES.TXT");
    EXPECT_EQ(item.directory, "C:\\WORK");
    // The modifiers sit in the high byte and the key in the low one: 'E' is 0x45, which makes
    // 0x0645.
    EXPECT_EQ(item.hot_key, 0x0600 | 'E');
    EXPECT_TRUE(item.minimized);
    // No icon was chosen in the dialog, so the picture must have been found while the item was
    // made.
    EXPECT_EQ(item.and_plane.size(), 128u) << "an item gets a picture";
}

// The refusal comes as a message box over the dialog, and the dialog has to outlive it so that the
// user can fill in what is lacking.
TEST_F(ProgmanMenus, NewItem_WithoutACommandLineStaysInTheDialog) {
    menu("Alt+F", "N");
    s().key("Enter");
    s().type("Nothing");
    s().key("Enter");
    // Looks for two words only, so the rest of the sentence may change.
    EXPECT_NE(message_of("Program Manager").find("command line"), std::string::npos);
    // This Enter answers the message box, not the dialog beneath it.
    s().key("Enter");
    EXPECT_TRUE(top_level("Program Item Properties"));
    s().key("Esc");
    EXPECT_TRUE(read_group("C:\\WINDOWS\\TOOLS.GRP").items().empty());
}

TEST_F(ProgmanMenus, Properties_ShowTheSelectedItemAndKeepItsChanges) {
    // Empty arguments hold their places: after the name come icon file, icon index, x and y, all
    // left out here, then directory, shortcut key and the minimized flag.
    ASSERT_EQ(converse({"[AddItem(C:\\WINDOWS\\NOTEPAD.EXE,Notepad,,,,,C:\\DOCS,1618,1)]"}).answers,
              std::vector<bool>{true});
    // AddItem leaves the new item selected, which is why Alt+Enter finds it without any arrow key.
    s().key("Alt+Enter");
    ASSERT_TRUE(top_level("Program Item Properties"));
    EXPECT_EQ(text_of("Program Item Properties", kName), "Notepad");
    EXPECT_EQ(text_of("Program Item Properties", kCommand), "C:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(text_of("Program Item Properties", kDirectory), "C:\\DOCS");
    EXPECT_EQ(text_of("Program Item Properties", kHotKey), "Ctrl+Alt+R");  // 1618 = 0x0652
    // Three Tabs lead from the name past command line and directory to the shortcut key.
    s().key("Tab");
    s().key("Tab");
    s().key("Tab");
    s().key("Backspace");
    EXPECT_EQ(text_of("Program Item Properties", kHotKey), "None");
    s().key("Enter");
    progman::Group g = read_group("C:\\WINDOWS\\TOOLS.GRP");
    ASSERT_EQ(g.items().size(), 1u);
    // "None" is stored as 0. The fields that were not touched must come back from the dialog as
    // they went in.
    EXPECT_EQ(g.items()[0].hot_key, 0);
    EXPECT_EQ(g.items()[0].directory, "C:\\DOCS");
    EXPECT_TRUE(g.items()[0].minimized);

    // Cancel changes nothing.
    s().key("Alt+Enter");
    s().type("Other");
    s().key("Esc");
    EXPECT_EQ(read_group("C:\\WINDOWS\\TOOLS.GRP").items()[0].name, "Notepad");
}

// Delete acts on the selected item as long as the group has one and on the group itself once it is
// empty, so the same key asks two different questions here.
TEST_F(ProgmanMenus, Delete_AsksAboutTheItemThenTheEmptyGroup) {
    ASSERT_EQ(converse({"[AddItem(NOTEPAD.EXE,Notepad)]"}).answers, std::vector<bool>{true});
    s().key("Delete");
    ASSERT_TRUE(top_level("Delete"));
    EXPECT_EQ(message_of("Delete"), "Are you sure you want to delete the item 'Notepad'?");
    // No must leave the file as it was; the item is still there for the second Delete.
    s().key("N");
    EXPECT_EQ(read_group("C:\\WINDOWS\\TOOLS.GRP").items().size(), 1u);
    s().key("Delete");
    s().key("Y");
    EXPECT_TRUE(read_group("C:\\WINDOWS\\TOOLS.GRP").items().empty());

    s().key("Delete");
    EXPECT_EQ(message_of("Delete"), "Are you sure you want to delete the group 'Tools'?");
    s().key("Y");
    // A deleted group has to go from three places: the frame, the disk and the list in
    // PROGMAN.INI. An entry that does not exist reads as an empty string.
    EXPECT_TRUE(group_titles().empty());
    EXPECT_FALSE(exists("WINDOWS\\TOOLS.GRP"));
    EXPECT_EQ(progman_ini("Groups", "Group1"), "");
}

TEST_F(ProgmanMenus, NewGroup_MakesItsFileAndListsIt) {
    menu("Alt+F", "N");
    // With a group open the dialog proposes Program Item, so Program Group has to be picked first.
    s().key("Alt+G");
    s().key("Enter");
    ASSERT_TRUE(top_level("Program Group Properties"));
    s().type("Projects");
    s().key("Tab");
    // A bare file name is enough: the Windows directory and the extension .GRP are added to it.
    s().type("WORK");
    s().key("Enter");
    EXPECT_EQ(group_titles().size(), 2u);
    EXPECT_EQ(read_group("C:\\WINDOWS\\WORK.GRP").name, "Projects");
    // Tools from SetUp already holds Group1.
    EXPECT_EQ(progman_ini("Groups", "Group2"), "C:\\WINDOWS\\WORK.GRP");
}

TEST_F(ProgmanMenus, NewGroup_WithAnExistingGroupFileShowsThatGroup) {
    // The file is written but not entered in PROGMAN.INI, so the running Program Manager has no
    // window for it until its name is typed below.
    run_task([] {
        progman::Group old;
        old.name = "Old Tools";
        old.file = "C:\\WINDOWS\\OLD.GRP";
        progman::Item item;
        item.name = "Editor";
        item.command = "EDIT.EXE";
        old.items().push_back(item);
        EXPECT_EQ(progman::save_group(old), progman::SaveResult::Saved);
    });
    const std::string before = read_text("WINDOWS\\OLD.GRP");
    menu("Alt+F", "N");
    s().key("Alt+G");
    s().key("Enter");
    // The name typed here loses against the one stored in the file: the group appears as "Old
    // Tools".
    s().type("Ignored");
    s().key("Tab");
    s().type("OLD");
    s().key("Enter");
    std::vector<std::string> titles = group_titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Old Tools"), titles.end());
    EXPECT_EQ(read_text("WINDOWS\\OLD.GRP"), before) << "taken as it is, not overwritten";
    EXPECT_EQ(progman_ini("Groups", "Group2"), "C:\\WINDOWS\\OLD.GRP");
}

// Both dialogs act on the item selected in the group the user works in. The second CreateGroup
// names a group that exists already: it is answered with true and turns back to Tools, so the item
// goes there and not into Games.
TEST_F(ProgmanMenus, CopyAndMove_PutTheItemIntoTheChosenGroup) {
    ASSERT_EQ(converse({"[CreateGroup(Games)]", "[CreateGroup(Tools)]",
                        "[AddItem(C:\\WINDOWS\\NOTEPAD.EXE,Notepad,,,,,C:\\DOCS)]"})
                  .answers,
              std::vector<bool>(3, true));
    s().key("F8");
    ASSERT_TRUE(top_level("Copy Program Item"));
    EXPECT_EQ(text_of("Copy Program Item", 340), "Notepad");
    EXPECT_EQ(text_of("Copy Program Item", 341), "Tools");
    s().key("Down");  // the groups in their order: Tools, Games
    s().key("Enter");
    // A copy leaves the original where it was and takes the other fields, such as the directory,
    // along.
    EXPECT_EQ(read_group("C:\\WINDOWS\\TOOLS.GRP").items().size(), 1u);
    progman::Group games = read_group("C:\\WINDOWS\\GAMES.GRP");
    ASSERT_EQ(games.items().size(), 1u);
    EXPECT_EQ(games.items()[0].directory, "C:\\DOCS");

    // The focus is still on the original in Tools. Moving it empties Tools and gives Games its
    // second item, next to the copy.
    s().key("F7");
    ASSERT_TRUE(top_level("Move Program Item"));
    s().key("Down");
    s().key("Enter");
    EXPECT_TRUE(read_group("C:\\WINDOWS\\TOOLS.GRP").items().empty());
    EXPECT_EQ(read_group("C:\\WINDOWS\\GAMES.GRP").items().size(), 2u);
}

TEST_F(ProgmanMenus, Run_StartsTheCommandLine) {
    write_text("DOC\\PLAN.TXT", "plan");
    menu("Alt+F", "R");
    ASSERT_TRUE(top_level("Run"));
    s().type("NOTEPAD.EXE C:\\DOC\\PLAN.TXT");
    s().key("Enter");
    // The file's name in the title shows that the argument reached the program and not just the
    // program's name.
    auto notepad = top_level("Notepad - PLAN.TXT");
    ASSERT_TRUE(notepad);
    EXPECT_FALSE(notepad->minimized);
}

// Each option is chosen twice. The value after the first choice also tells the default: arranging
// and minimizing start off, saving the settings starts on.
TEST_F(ProgmanMenus, Options_AreKeptInProgmanIni) {
    struct Case {
        const char* key;
        const char* ini_key;
        const char* first;  // after one toggle
    } cases[] = {{"A", "AutoArrange", "1"}, {"M", "MinOnRun", "1"}, {"S", "SaveSettings", "0"}};
    for (const Case& c : cases) {
        menu("Alt+O", c.key);
        EXPECT_EQ(progman_ini("Settings", c.ini_key), c.first) << c.ini_key;
        menu("Alt+O", c.key);
        // Asks only that the second choice takes the first one back, not how the other state is
        // written.
        EXPECT_NE(progman_ini("Settings", c.ini_key), c.first) << c.ini_key;
    }
}

// Built on Progman, because the INI file has to be there before Program Manager starts, and the
// other fixture starts it in SetUp.
TEST_F(Progman, Options_AreReadFromProgmanIniAtStart) {
    write_text("WINDOWS\\PROGMAN.INI",
               "[Settings]\r\nAutoArrange=1\r\nMinOnRun=1\r\nSaveSettings=0\r\n");
    start_progman();
    HWND hFrame = frame();
    std::vector<bool> checked;
    // The menu is asked from inside a task; the frame's handle is fetched before that and handed
    // in.
    run_task([&] {
        for (UINT id : {120u, 121u, 122u})  // Auto Arrange, Minimize on Use, Save Settings
            checked.push_back(GetMenuState(GetMenu(hFrame), id, MF_BYCOMMAND) & MF_CHECKED);
    });
    EXPECT_EQ(checked, (std::vector<bool>{true, true, false}));
}

TEST_F(ProgmanMenus, OpenOnAGroupIcon_OpensTheGroup) {
    ASSERT_EQ(converse({"[AddItem(NOTEPAD.EXE,Notepad)]", "[ShowGroup(Tools,2)]"}).answers,
              std::vector<bool>(2, true));
    // ShowGroup with 2 makes the group an icon, though its item stays the selected one; Open has
    // to choose between the two.
    ASSERT_TRUE(children_of(frame())[0].minimized);
    menu("Alt+F", "O");
    EXPECT_FALSE(children_of(frame())[0].minimized);
    EXPECT_FALSE(top_level("Notepad - (Untitled)")) << "the group opens, not its item";
}

TEST_F(ProgmanMenus, ShortcutKey_StartsItsItem) {
    // 1614 is 0x064E: Ctrl and Alt in the high byte, 'N' (0x4E) in the low one.
    ASSERT_EQ(converse({"[AddItem(NOTEPAD.EXE,Notepad,,,,,,1614)]"}).answers,  // Ctrl+Alt+N
              std::vector<bool>{true});
    EXPECT_FALSE(top_level("Notepad - (Untitled)"));
    s().key("Ctrl+Alt+N");
    EXPECT_TRUE(top_level("Notepad - (Untitled)"));
}

TEST_F(ProgmanMenus, MinimizeOnUse_MakesProgramManagerAnIcon) {
    ASSERT_EQ(converse({"[AddItem(NOTEPAD.EXE,Notepad)]"}).answers, std::vector<bool>{true});
    // The option starts off, so choosing it once turns it on. It takes effect when the item is
    // started, not when it is chosen.
    menu("Alt+O", "M");
    s().key("Enter");
    ASSERT_TRUE(top_level("Notepad - (Untitled)"));
    EXPECT_TRUE(top_level_of_class("Progman")->minimized);
}

TEST_F(ProgmanMenus, SaveSettingsOff_LeavesThePlacesAsTheyWere) {
    menu("Alt+O", "S");
    // Read after the option is switched off and before the group is moved, so that any place
    // written later shows up as a difference.
    const std::string before = read_text("WINDOWS\\TOOLS.GRP");
    menu("Alt+W", "T");
    HWND hFrame = frame();
    // Posted rather than sent: closing asks a question first, and the answer is the key that
    // follows.
    run_task([hFrame] { PostMessage(hFrame, WM_CLOSE, 0, 0); });
    s().key("Enter");
    EXPECT_TRUE(session::driver::end_requested());
    EXPECT_EQ(read_text("WINDOWS\\TOOLS.GRP"), before);
    EXPECT_EQ(progman_ini("Settings", "Window"), "");
}

TEST_F(ProgmanMenus, WindowMenu_ChecksTheGroupInFrontAndCtrlF6MovesOn) {
    ASSERT_EQ(converse({"[CreateGroup(Games)]"}).answers, std::vector<bool>{true});
    // Place 0 in the z-order is the front. The empty string after the loop matches no group, so a
    // frame without groups fails the comparison.
    auto in_front = [&] {
        for (const auto& w : children_of(frame()))
            if (w.z_order == 0) return w.title;
        return std::string();
    };
    // The Window menu lists the groups in their order and checks the one in front.
    auto checked = [&] {
        // Reads the marks anew at each call, as the menu changes with the group in front.
        HWND hFrame = frame();
        std::vector<bool> marks;
        run_task([&] {
            for (UINT id : {200u, 201u})  // Tools, Games
                marks.push_back(GetMenuState(GetMenu(hFrame), id, MF_BYCOMMAND) & MF_CHECKED);
        });
        return marks;
    };
    EXPECT_EQ(in_front(), "Games");
    EXPECT_EQ(checked(), (std::vector<bool>{false, true}));
    EXPECT_EQ(active_looks(), std::vector<std::string>{"Games"});
    // With two groups, moving on once brings up the other and moving on again returns to the
    // first. Ctrl+Tab does the same as Ctrl+F6.
    s().key("Ctrl+F6");
    EXPECT_EQ(in_front(), "Tools");
    EXPECT_EQ(checked(), (std::vector<bool>{true, false}));
    EXPECT_EQ(active_looks(), std::vector<std::string>{"Tools"});
    s().key("Ctrl+Tab");
    EXPECT_EQ(in_front(), "Games");
    // Maximized, the group names itself in the frame's caption.
    ASSERT_EQ(converse({"[ShowGroup(Games,3)]"}).answers, std::vector<bool>{true});
    // Found by its class, since its title is what changes here.
    EXPECT_EQ(top_level_of_class("Progman")->title, "Program Manager - [Games]");
    ASSERT_EQ(converse({"[ShowGroup(Games,1)]"}).answers, std::vector<bool>{true});
    EXPECT_EQ(top_level_of_class("Progman")->title, "Program Manager");
}

TEST_F(ProgmanMenus, MinimizingTheGroupInFront_HandsTheActiveLookOn) {
    ASSERT_EQ(converse({"[CreateGroup(Games)]"}).answers, std::vector<bool>{true});
    ASSERT_EQ(active_looks(), std::vector<std::string>{"Games"});
    HWND games = 0;
    for (const auto& w : children_of(frame()))
        if (w.title == "Games") games = w.hwnd;
    // Sent, so the group is an icon by the time the looks are compared.
    run_task([&] { SendMessage(games, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    EXPECT_EQ(active_looks(), std::vector<std::string>{"Tools"});
    s().key("Ctrl+F4");  // closing a group only makes it an icon, and hands the look on too
    // Games is still an icon from the step before, yet it gets the active look: being minimized
    // does not rule a group out.
    EXPECT_EQ(active_looks(), std::vector<std::string>{"Games"});
}

TEST_F(ProgmanMenus, ChangeIcon_PutsTheChosenPictureIntoTheItem) {
    ASSERT_EQ(converse({"[AddItem(NOTEPAD.EXE,Notepad)]"}).answers, std::vector<bool>{true});
    // The group is a temporary that dies with this statement, so the plane is copied out of it.
    const std::vector<BYTE> before = read_group("C:\\WINDOWS\\TOOLS.GRP").items()[0].xor_plane;
    s().key("Alt+Enter");
    s().key("Alt+I");
    ASSERT_TRUE(top_level("Change Icon"));
    s().key("Tab");
    // The list starts at picture 0, so two steps down choose index 2, the value checked in the
    // file.
    s().key("Down");
    s().key("Down");
    s().key("Enter");
    EXPECT_FALSE(top_level("Change Icon"));
    s().key("Alt+D");
    s().key("Enter");
    // Read only after both dialogs, Change Icon and the item's properties, have been confirmed.
    progman::Item item = read_group("C:\\WINDOWS\\TOOLS.GRP").items()[0];
    EXPECT_EQ(item.icon_index, 2);
    EXPECT_NE(item.xor_plane, before);
    EXPECT_EQ(item.icon_path, "NOTEPAD.EXE");
}

TEST_F(ProgmanMenus, AutoArrange_ClosesTheGapOfADeletedItem) {
    // Cells are 75 pixels apart, at 16, 91 and 166. Without A, B goes from 91 to 16 and C from 166
    // to 91.
    ASSERT_EQ(converse({"[AddItem(A.EXE,A)]", "[AddItem(B.EXE,B)]", "[AddItem(C.EXE,C)]"}).answers,
              std::vector<bool>(3, true));
    menu("Alt+O", "A");
    ASSERT_EQ(converse({"[DeleteItem(A)]"}).answers, std::vector<bool>{true});
    progman::Group g = read_group("C:\\WINDOWS\\TOOLS.GRP");
    ASSERT_EQ(g.items().size(), 2u);
    EXPECT_EQ(g.items()[0].name, "B");
    EXPECT_EQ(g.items()[0].position.x, 16) << "moved into the first cell";
    EXPECT_EQ(g.items()[1].position.x, 91);
}

TEST_F(ProgmanMenus, AGroupScrollsToKeepTheSelectionInView) {
    std::vector<std::string> commands;
    for (int i = 0; i < 30; i++)
        commands.push_back("[AddItem(P" + std::to_string(i) + ".EXE,P" + std::to_string(i) + ")]");
    ASSERT_EQ(converse(commands).answers, std::vector<bool>(30, true));
    HWND tools = 0;
    for (const auto& w : children_of(frame()))
        if (w.title == "Tools") tools = w.hwnd;
    ASSERT_NE(tools, HWND(0));
    // Asks the group window for its position each time, since the selection moves it.
    auto scroll = [&] {
        int pos = -1;
        run_task([&] { pos = GetScrollPos(tools, SB_VERT); });
        return pos;
    };
    auto style = [&] {
        for (const auto& w : children_of(frame()))
            if (w.hwnd == tools) return w.style;
        // Typed as DWORD because both returns of the lambda must have the same type.
        return DWORD(0);
    };
    EXPECT_TRUE(style() & WS_VSCROLL) << "the items do not fit";
    EXPECT_GT(scroll(), 0) << "the last added item is selected and in view";
    // Each key goes up one row; ten are enough to bring 30 items back to the first.
    for (int i = 0; i < 10; i++) s().key("Up");
    EXPECT_EQ(scroll(), 0) << "back at the first row";
}

// A group as full as its file can be, there before Program Manager starts.
class ProgmanFullGroup : public ProgmanMenus {
  protected:
    // Replaces the inherited SetUp without calling it: Tools must already lie full on the disk
    // when Program Manager reads its groups.
    void SetUp() override {
        run_task([] {
            progman::Group g;
            g.name = "Tools";
            g.file = "C:\\WINDOWS\\TOOLS.GRP";
            // Has no limit of its own and ends when a save reports Full. If item n is the one
            // refused, the file keeps the last save that fitted, with items 0 to n - 1, while g
            // holds one more.
            for (int n = 0;; n++) {
                progman::Item item;
                item.name = "Program " + std::to_string(n);
                item.command = "C:\\APPS\\PROGRAM" + std::to_string(n) + ".EXE";
                item.and_plane.assign(128, 0);
                // Gives neighbouring items different pictures; the fill value repeats only after
                // 256 items.
                item.xor_plane.assign(512, BYTE(n));
                g.items().push_back(item);
                if (progman::save_group(g) == progman::SaveResult::Full) break;
            }
            progman::save_group_list({g});
        });
        start_progman();
    }
};

TEST_F(ProgmanFullGroup, AddItemIsRefusedAndTheGroupStaysLoadable) {
    const std::string before = read_text("WINDOWS\\TOOLS.GRP");
    const size_t items = read_group("C:\\WINDOWS\\TOOLS.GRP").items().size();
    // Guards the setup: a loop that stopped early would leave room, and the refusals below would
    // prove nothing.
    ASSERT_GT(items, 80u);

    // CreateGroup on the existing Tools succeeds and makes it the target, so the false belongs to
    // AddItem alone.
    Conversation c = converse({"[CreateGroup(Tools)]", "[AddItem(NOTEPAD.EXE,One more)]"});
    EXPECT_EQ(c.answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(read_text("WINDOWS\\TOOLS.GRP"), before);

    // The same refusal by way of the dialog, which tells the user why; the file must again stay
    // the same, byte for byte.
    menu("Alt+F", "N");
    s().key("Enter");
    s().type("Another");
    s().key("Tab");
    s().type("NOTEPAD.EXE");
    s().key("Enter");
    EXPECT_NE(message_of("Program Manager").find("full"), std::string::npos);
    s().key("Enter");
    EXPECT_EQ(read_text("WINDOWS\\TOOLS.GRP"), before);
    EXPECT_EQ(read_group("C:\\WINDOWS\\TOOLS.GRP").items().size(), items);
}

}  // namespace
}  // namespace apps_test
