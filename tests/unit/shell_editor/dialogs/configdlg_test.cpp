// "Vantrell: Configuration" as the user meets it: the level shown with its empty last entry,
// the buttons following the selection, Tools, Cut and Paste, navigation, type-ahead, moves by
// mouse and Alt+arrows, and every way of closing with its questions, files and flags.
#include "shell/editor/configdlg.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dos/drive_map.h"
#include "files_fixture.h"
#include "host/session_input.h"
#include "shell/core/broadcast.h"
#include "shell/core/drawing.h"
#include "shell/core/nodeblock.h"
#include "shell/core/pathutil.h"
#include "shell/core/state.h"
#include "shell/editor/attrdlg.h"
#include "shell/files/filectl.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/itemdraw.h"
#include "shell/menu/itemquery.h"
#include "shell/menu/menulinks.h"

namespace shelltest {
namespace {

// Control ids double as WM_COMMAND ids: kCut and kSort go through command() like clicks, while
// kList and kCombo are also looked up as child windows. kMove needs two list indexes packed in
// lParam, as change() shows.
constexpr int kList = 106, kCombo = 123, kCut = 121, kPaste = 122, kAttributes = 119;
constexpr int kOk = 111, kCancel = 126, kSort = 133;
constexpr int kToolsGroup = 112, kToolsDivider = 114, kMove = 117;
constexpr char kTitle[] = "Vantrell: Configuration";

// The default tree's top level as the list shows it, "|" for dividers and "" for the empty
// last entry.
const std::vector<std::string> kTopLevel = {"Options", "Tasks", "|",        "Quick Filer...",
                                            "Run...",  "|",     "Drive C:", ""};

// The fixture behind these tests. Tree, list and flag are read inside in_program, and results come
// back through variables captured by reference and used once it returns. The window helpers
// dereference the child they look up, so the dialog must be open when they are called; box() alone
// answers 0 when it is closed.
class ConfigDialog : public filestest::FilesTest {
  protected:
    // The links go in before the tree is built and saved, so the editor finds its attribute
    // dialog. Saving the default tree puts a known file on disk and must leave the dirty flag
    // clear, because later tests take a set flag as proof of an edit.
    void SetUp() override {
        FilesTest::SetUp();
        in_program([] {
            MENULINKS links{};
            links.RunAttributeDialog = RunAttributeDialog;
            links.IsEditorOpen = IsConfigurationOpen;
            links.ReloadEditorList = ReloadConfigurationList;
            SetMenuLinks(&links);
            ASSERT_TRUE(BuildDefaultTree());
            SaveConfig(0);
            ASSERT_FALSE(fConfigDirty);
        });
        saved = config_bytes();
    }
    void TearDown() override {
        // A test that stops halfway can leave the drive failing, so it is put back before anything
        // else runs.
        session::set_drive_state('C', session::DriveState::Normal);
        in_program([] {
            // The window is destroyed directly because a closing command would ask about unsaved
            // changes. It goes before the tree, since its list entries refer to nodes of that
            // tree.
            if (HWND h = FindWindow(nullptr, kTitle)) DestroyWindow(h);
            SetConfigTree(0);
            SetMenuLinks(nullptr);
        });
        FilesTest::TearDown();
    }
    static void open() {
        in_program([] { OpenConfiguration(); });
    }
    static HWND box() {
        std::optional<WindowInfo> d = dialog(kTitle);
        return d ? d->hwnd : 0;
    }
    static HWND list() { return child(box(), kList)->hwnd; }
    // The command a button or the Tools popup gives, posted so that a modal dialog it opens
    // runs in the program's own loop.
    static void command(int id, LPARAM lParam = 0) {
        HWND d = box();
        in_program([d, id, lParam] { PostMessage(d, WM_COMMAND, id, lParam); });
    }
    // LB_SETCURSEL sends no notification of its own, so LBN_SELCHANGE is sent by hand; without it
    // the buttons would still reflect the previous selection. The index counts from 0, and -1
    // clears the selection.
    static void select(int index) {
        HWND d = box(), l = list();
        in_program([d, l, index] {
            SendMessage(l, LB_SETCURSEL, index, 0);
            SendMessage(d, WM_COMMAND, kList, MAKELPARAM(l, LBN_SELCHANGE));
        });
    }
    // LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected, so the result can be
    // compared with the -1 that select() takes.
    static int selection() {
        int index = -1;
        HWND l = list();
        in_program([l, &index] { index = (int)SendMessage(l, LB_GETCURSEL, 0, 0); });
        return index;
    }
    // Must run inside in_program, as its callers do. Node 0 is what the empty last entry holds.
    // NodeData leaves the block pinned when it returns an item, so the name is copied into a
    // string first and the pin is then released; a null item needs no unpin.
    static std::string name_of(int node) {
        if (node == 0) return "";
        if (NodeKind(node) == IK_DIVIDER) return "|";
        LPBYTE item = NodeData(hConfigTree, node);
        std::string name = item ? ItemDisplayName(item) : "?";
        if (item) NodeBlockUnpin(hConfigTree);
        return name;
    }
    // The list's entries by the names of the nodes they hold.
    static std::vector<std::string> entries(int id = kList) {
        std::vector<std::string> names;
        HWND c = child(box(), id)->hwnd;
        in_program([c, id, &names] {
            // List box and combo box keep node numbers as item data but answer to different
            // messages, so the control's id decides which set is sent. For the level combo the
            // names run from the shown level up to the root.
            BOOL combo = id == kCombo;
            int count = (int)SendMessage(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
            for (int i = 0; i < count; i++)
                names.push_back(
                    name_of((int)SendMessage(c, combo ? CB_GETITEMDATA : LB_GETITEMDATA, i, 0)));
        });
        return names;
    }
    static std::vector<std::string> top_level() {
        std::vector<std::string> names;
        in_program([&names] {
            // Positions count from 1 and the loop ends at the first 0, one past the last child.
            // This reads the tree and not the list, so the result has no empty last entry: seven
            // names for the default tree where entries() gives eight.
            for (int pos = 1; int node = NodeChildAt(hConfigTree, TOPMENU_NODE, pos); pos++)
                names.push_back(name_of(node));
        });
        return names;
    }
    static bool enabled(int id) { return child(box(), id)->enabled; }
    static BOOL dirty() {
        BOOL d = FALSE;
        in_program([&d] { d = fConfigDirty; });
        return d;
    }
    // Returns an empty vector when the file cannot be opened, so a comparison with the saved bytes
    // then fails instead of passing by accident.
    std::vector<BYTE> config_bytes() {
        std::vector<BYTE> bytes;
        in_program([&bytes] {
            char path[80];
            InWindowsDirectory(path, CONFIG_FILE);
            OFSTRUCT ofs{};
            HFILE hf = OpenFile(path, &ofs, OF_READ);
            if (hf == HFILE_ERROR) return;
            BYTE buf[4096];
            // _lread gives 0 at the end of the file and -1 as a UINT on an error, and both must
            // stop the loop. A file of 10000 bytes would arrive as 4096, 4096 and 1808.
            for (UINT n; (n = _lread(hf, buf, sizeof buf)) > 0 && n != (UINT)-1;)
                bytes.insert(bytes.end(), buf, buf + n);
            _lclose(hf);
        });
        return bytes;
    }
    // The text of the program's message box, or "" when none is up.
    static std::string message() {
        std::optional<WindowInfo> m = dialog("Vantrell");
        if (!m) return "";
        std::optional<WindowInfo> t = child(m->hwnd, 101);
        std::string s = t ? t->title : "";
        // Line breaks in the box depend on how the text is laid out, so they become blanks and the
        // expected messages can be written as one line.
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    }
    // The screen point in the middle of a list entry.
    static POINT entry_point(int index) {
        POINT pt{};
        HWND l = list();
        in_program([l, index, &pt] {
            RECT r;
            SendMessage(l, LB_GETITEMRECT, index, (LPARAM)&r);
            // LB_GETITEMRECT answers in the list's client coordinates, while the mouse calls take
            // screen coordinates. An entry from 16 to 32 vertically gives 24, which ClientToScreen
            // then shifts by the list's place on the screen.
            pt = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ClientToScreen(l, &pt);
        });
        return pt;
    }
    // Both points are taken before the press, while the list is still at rest. The pointer then
    // passes a halfway point, and the program runs until idle after every step, so that it handles
    // press, moves and release one after another instead of in one lump.
    static void drag(int from, int to) {
        POINT a = entry_point(from), b = entry_point(to);
        host::mouse_action(host::MouseAction::Press, session::driver::MouseButton::Left, a.x, a.y,
                           {});
        session::driver::run_until_idle();
        host::mouse_move(b.x, (a.y + b.y) / 2);
        session::driver::run_until_idle();
        host::mouse_move(b.x, b.y);
        session::driver::run_until_idle();
        host::mouse_action(host::MouseAction::Release, session::driver::MouseButton::Left, b.x, b.y,
                           {});
        session::driver::run_until_idle();
    }
    // Makes a change the editor counts: Options and Tasks swapped.
    static void change() { command(kMove, MAKELPARAM(0, 1)); }
    // The file as SetUp wrote it. Tests compare against it byte for byte to tell a saved
    // configuration from an untouched one.
    std::vector<BYTE> saved;
};

TEST_F(ConfigDialog, OpensOnTheTopLevelWithTheEmptyEntryAndItsAncestorsInTheCombo) {
    open();
    ASSERT_NE(box(), 0);
    EXPECT_EQ(entries(), kTopLevel);
    EXPECT_EQ(entries(kCombo), std::vector<std::string>{"Vantrell Menu"});
    EXPECT_FALSE(enabled(kPaste));
    EXPECT_FALSE(dirty()) << "opening changes nothing";
    // A second request brings the same dialog forward.
    HWND first = box();
    open();
    EXPECT_EQ(box(), first);
}

TEST_F(ConfigDialog, ButtonsFollowTheSelectedKind) {
    open();
    struct Case {
        int index;
        bool attributes, cut;
    };
    // Attributes and Cut are independent: a divider can be cut but has nothing to edit, and a
    // built-in item allows neither. The empty entry behaves like no selection.
    const Case cases[] = {
        {0, false, false},  // Options: built in
        {2, false, true},   // a divider
        {6, true, true},    // a directory
        {7, false, false},  // the empty entry
        {-1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        select(c.index);
        EXPECT_EQ(enabled(kAttributes), c.attributes);
        EXPECT_EQ(enabled(kCut), c.cut);
    }
}

TEST_F(ConfigDialog, ToolsGroupInsertsBeforeTheSelectionAndDividerAtTheEnd) {
    open();
    select(1);
    command(kToolsGroup);
    std::optional<WindowInfo> attributes = dialog("Group Attributes");
    ASSERT_TRUE(attributes);
    keys({VK_RETURN});
    // Group goes in at index 1, the selected place, which pushes Tasks to 2. The new item becomes
    // the selection.
    std::vector<std::string> expected = kTopLevel;
    expected.insert(expected.begin() + 1, "Group");
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(selection(), 1);
    EXPECT_TRUE(dirty());

    // Cancelled, the dialog inserts nothing.
    command(kToolsGroup);
    keys({VK_ESCAPE});
    EXPECT_EQ(entries(), expected);

    // Without a selection the new item goes after the last real one but still ahead of the empty
    // entry, hence end() - 1. The list has nine entries here, so the divider takes index 8 and the
    // empty entry moves to 9.
    select(-1);
    command(kToolsDivider);
    expected.insert(expected.end() - 1, "|");
    EXPECT_EQ(entries(), expected);
}

TEST_F(ConfigDialog, CutAndPasteMoveAnItemAndASecondCutDropsTheFirst) {
    open();
    select(6);  // Drive C:
    command(kCut);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Options", "Tasks", "|", "Quick Filer...",
                                                   "Run...", "|", ""}));
    EXPECT_TRUE(enabled(kPaste));
    // Pasting goes before the selected entry, so Drive C: lands at index 0 and becomes the
    // selection. The clipboard is used up by it, which is why Paste is disabled afterwards.
    select(0);
    command(kPaste);
    EXPECT_EQ(entries(), (std::vector<std::string>{"Drive C:", "Options", "Tasks", "|",
                                                   "Quick Filer...", "Run...", "|", ""}));
    EXPECT_EQ(selection(), 0);
    EXPECT_FALSE(enabled(kPaste));

    select(3);  // a divider
    command(kCut);
    select(0);  // Drive C:
    command(kCut);
    // The whole tree is walked, not just the shown level, so a cut item still held anywhere in it
    // would be counted. The default tree has two dividers; one was cut and then displaced by the
    // cut of Drive C:, which leaves one.
    int dividers = 0;
    in_program([&dividers] {
        for (int node = NodeNextPreorder(hConfigTree, 0); node;
             node = NodeNextPreorder(hConfigTree, node))
            dividers += NodeKind(node) == IK_DIVIDER;
    });
    EXPECT_EQ(dividers, 1) << "the first clipboard item is gone from the tree";
    select(-1);
    command(kPaste);
    EXPECT_EQ(entries().back(), "");
    EXPECT_EQ(entries()[entries().size() - 2], "Drive C:");
}

TEST_F(ConfigDialog, PasteRefusesAKindTheLevelMayNotHold) {
    in_program([] {
        // Position 0 appends. After the seven default items Editor gets index 7 and Other index 8,
        // and the empty entry moves to 9. The flag is cleared afterwards so that the test starts
        // from an unchanged configuration.
        LPITEMCOPY program = NewProgramItem("Editor", "edit.exe", "", "", "*.*");
        InsertCopy(TOPMENU_NODE, 0, program);
        InsertCopy(TOPMENU_NODE, 0, NewProgramItem("Other", "other.exe", "", "", "*.*"));
        fConfigDirty = FALSE;
    });
    open();
    select(8);  // Other, a program
    command(kCut);
    // Into the Editor program's level: a program is refused, the clipboard kept.
    select(7);
    in_program([l = list()] { SendMessage(l, WM_CHAR, ' ', 0); });
    EXPECT_EQ(entries(kCombo), (std::vector<std::string>{"Editor", "Vantrell Menu"}));
    command(kPaste);
    EXPECT_EQ(message(), "The item in the clipboard can not be pasted to this menu.");
    keys({VK_RETURN});
    // The refused paste leaves the program's level with nothing but its empty entry, and Paste
    // stays enabled because the item is still waiting to go elsewhere.
    EXPECT_EQ(entries(), std::vector<std::string>{""});
    EXPECT_TRUE(enabled(kPaste));
}

TEST_F(ConfigDialog, SpaceOrADoubleClickOpensALevelBackspaceOrTheComboReturnsAndLeavingTrims) {
    int group = 0;
    in_program([&group] {
        group = InsertCopy(TOPMENU_NODE, 0, NewGroupItem("Games"));
        // Four dividers are laid down first and the groups are then put in by position, counted
        // from 1. Cards at 2 gives | Cards | | |, and Chess at 4 gives | Cards | Chess | |, a
        // level with dividers at both ends and between its groups.
        for (BYTE kind : {IK_DIVIDER, IK_DIVIDER, IK_DIVIDER, IK_DIVIDER})
            InsertCopy(group, 0, NewShortItem(kind));
        InsertCopy(group, 2, NewGroupItem("Cards"));
        InsertCopy(group, 4, NewGroupItem("Chess"));  // | Cards | Chess | |
        fConfigDirty = FALSE;
    });
    open();
    select(7);
    in_program([l = list()] { SendMessage(l, WM_CHAR, ' ', 0); });
    // The untidy level is shown as it is on the first visit, since trimming happens on leaving.
    // Only the return through Backspace below removes the leading divider and the two trailing
    // ones.
    EXPECT_EQ(entries(), (std::vector<std::string>{"|", "Cards", "|", "Chess", "|", "|", ""}));
    EXPECT_EQ(entries(kCombo), (std::vector<std::string>{"Games", "Vantrell Menu"}));
    in_program([l = list()] { SendMessage(l, WM_CHAR, '\b', 0); });
    EXPECT_EQ(entries(kCombo), std::vector<std::string>{"Vantrell Menu"});
    EXPECT_EQ(selection(), 7) << "the level left is selected";
    // A double click opens the level again, one on the level combo box goes back up.
    POINT games = entry_point(7);
    host::mouse_action(host::MouseAction::DoubleClick, session::driver::MouseButton::Left, games.x,
                       games.y, {});
    session::driver::run_until_idle();
    // The second visit shows the trimmed level: the divider between Cards and Chess stays, because
    // it still separates two items.
    EXPECT_EQ(entries(), (std::vector<std::string>{"Cards", "|", "Chess", ""}));
    RECT combo = child(box(), kCombo)->window_rect;
    host::mouse_action(host::MouseAction::DoubleClick, session::driver::MouseButton::Left,
                       (combo.left + combo.right) / 2, (combo.top + combo.bottom) / 2, {});
    session::driver::run_until_idle();
    EXPECT_EQ(entries(kCombo), std::vector<std::string>{"Vantrell Menu"});
    EXPECT_EQ(selection(), 7);
    select(7);
    in_program([l = list()] { SendMessage(l, WM_CHAR, ' ', 0); });
    EXPECT_EQ(entries(), (std::vector<std::string>{"Cards", "|", "Chess", ""}));
    // Space on an item that holds no items, and Backspace at the root, do nothing.
    in_program([l = list()] { SendMessage(l, WM_CHAR, '\b', 0); });
    // Drive C: is a directory and opens no level, so Space has to leave the combo box at the root.
    // The Backspace that follows finds no parent to return to.
    select(6);
    in_program([l = list()] { SendMessage(l, WM_CHAR, ' ', 0); });
    in_program([l = list()] { SendMessage(l, WM_CHAR, '\b', 0); });
    EXPECT_EQ(entries(kCombo), std::vector<std::string>{"Vantrell Menu"});
}

TEST_F(ConfigDialog, TypeAheadFindsTheNextItemByItsFirstLetterAndSkipsTheEmptyEntry) {
    open();
    struct Case {
        int from;
        char typed;
        int expected;
    };
    // The search starts after the selection, ignores case and goes round once. From 4, 'd' passes
    // the divider at 5 and stops at 6; from 6, 'O' skips the empty entry at 7 and carries on at 0.
    // With nothing selected it starts at 0.
    const Case cases[] = {
        {-1, 'r', 4},  // Run...
        {4, 'd', 6},   // Drive C:
        {6, 'O', 0},   // wraps past the empty entry to Options
        {1, 'q', 3},   // lower case finds Quick Filer...
        {3, 'z', 3},   // no item: the selection stays
        {7, 't', 1},   // from the empty entry: from the top
        {0, 'o', 0},   // the only match is the selection itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The starting selection is set for each case, so a case does not depend on where the
        // previous one ended.
        select(c.from);
        in_program([l = list(), c] { SendMessage(l, WM_CHAR, (BYTE)c.typed, 0); });
        EXPECT_EQ(selection(), c.expected);
    }
}

TEST_F(ConfigDialog, DragAndAltArrowsMoveItemsButNeverThroughTheEmptyEntry) {
    open();
    // The target index is where the item ends up, not the gap it is dropped into: Options leaves
    // 0, the three items after it move up by one, and it takes index 3.
    drag(0, 3);  // Options below Quick Filer...
    EXPECT_EQ(top_level(), (std::vector<std::string>{"Tasks", "|", "Quick Filer...", "Options",
                                                     "Run...", "|", "Drive C:"}));
    EXPECT_EQ(selection(), 3);
    EXPECT_TRUE(dirty());
    drag(7, 6);  // from the empty entry: nothing moves
    drag(6, 7);  // onto the empty entry: nothing moves
    EXPECT_EQ(top_level(), (std::vector<std::string>{"Tasks", "|", "Quick Filer...", "Options",
                                                     "Run...", "|", "Drive C:"}));

    // Keys go to the window with the focus, so the list must have it before Alt and an arrow can
    // move an entry.
    in_program([l = list()] { SetFocus(l); });
    select(6);
    keys({VK_MENU, VK_DOWN});  // the last item stays last
    // Drive C: at 6 could not go down past the empty entry, so the selection is still on it.
    // Alt+Up then swaps it with the divider at 5, and the selection follows.
    keys({VK_MENU, VK_UP});
    EXPECT_EQ(top_level(), (std::vector<std::string>{"Tasks", "|", "Quick Filer...", "Options",
                                                     "Run...", "Drive C:", "|"}));
    EXPECT_EQ(selection(), 5);
    // Tasks is first, so Alt+Up has no room and changes nothing. Alt+Down then swaps it with the
    // divider below, which puts it at index 1.
    select(0);
    keys({VK_MENU, VK_UP});
    keys({VK_MENU, VK_DOWN});
    EXPECT_EQ(top_level()[1], "Tasks");
    select(7);
    keys({VK_MENU, VK_UP});  // the empty entry does not move
    EXPECT_EQ(top_level().back(), "|");
    EXPECT_EQ(entries().back(), "");
}

TEST_F(ConfigDialog, SortSortsTheSelectedSectionOnly) {
    in_program([] {
        InsertCopy(TOPMENU_NODE, 0, NewGroupItem("Zeta"));
        InsertCopy(TOPMENU_NODE, 0, NewGroupItem("Alpha"));
        fConfigDirty = FALSE;
    });
    open();
    select(1);
    command(kSort);
    // A sort that changes no order is no edit, so the flag must stay clear.
    EXPECT_FALSE(dirty()) << "Options Tasks were in order";
    // Section by section: the last one holds Drive C:, Zeta and Alpha at 6 to 8 and becomes Alpha,
    // Drive C:, Zeta. The section with Quick Filer... and Run... is left alone. The sort drops the
    // selection, so -1 is expected.
    select(9);  // the empty entry: the last section
    command(kSort);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Options", "Tasks", "|", "Quick Filer...", "Run...", "|",
                                        "Alpha", "Drive C:", "Zeta", ""}));
    EXPECT_EQ(selection(), -1);
    EXPECT_TRUE(dirty());
}

// Install and the pane's open notice turn the selected file into an item: a program, or a
// document when the file is no program or the level is a program's.
TEST_F(ConfigDialog, InstallMakesAProgramOrADocumentOfThePanesFile) {
    // The files must exist before the dialog opens, so that its file pane lists them.
    file("WINDOWS\\TOOL.EXE", 10);
    file("WINDOWS\\NOTES.TXT", 10);
    in_program([] {
        // Position 1 puts Editor first, at list index 0, where the third case selects it to enter
        // its level. A program's level takes documents, so even an executable file becomes one
        // there.
        InsertCopy(TOPMENU_NODE, 1, NewProgramItem("Editor", "edit.exe", "", "", "*.*"));
        fConfigDirty = FALSE;
    });
    open();
    struct Case {
        const char* file;
        bool inProgram;
        const char* title;
        int fieldId;
        const char* field;
    };
    const Case cases[] = {
        {"tool.exe", false, "Program Attributes", 114, "c:\\windows\\tool.exe"},
        {"notes.txt", false, "Document Attributes", 107, "c:\\windows\\notes.txt"},
        {"tool.exe", true, "Document Attributes", 107, "c:\\windows\\tool.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        select(c.inProgram ? 0 : -1);
        if (c.inProgram) in_program([l = list()] { SendMessage(l, WM_CHAR, ' ', 0); });
        EXPECT_EQ(entries(kCombo).front(), c.inProgram ? "Editor" : "Vantrell Menu");
        const size_t before = entries().size();
        HWND pane = child(box(), 92)->hwnd;
        in_program([pane, c] {
            BrowserState* b = BrowserOf(pane);
            // The position of the name among the pane's shown files is used as the list box index,
            // so both must be in the same order.
            std::vector<std::string> shown = Shown(b);
            auto at = std::find(shown.begin(), shown.end(), c.file);
            ASSERT_NE(at, shown.end());
            // A single-selection list, as the user's click leaves it.
            SendMessage(b->hList, LB_SETCURSEL, (WPARAM)(at - shown.begin()), 0);
            // As in select(), setting the selection sends no notice; this one tells the pane that
            // a file is chosen, and the button with id 105 is expected to be enabled after it.
            SendMessage(b->hWnd, WM_COMMAND, BI_LIST_ID, MAKELPARAM(b->hList, LBN_SELCHANGE));
        });
        ASSERT_TRUE(enabled(105));
        command(105);
        std::optional<WindowInfo> attributes = dialog(c.title);
        ASSERT_TRUE(attributes);
        EXPECT_EQ(child(attributes->hwnd, c.fieldId)->title, c.field);
        // Enter is meant to press OK, so the focus is moved there first, whichever field the
        // dialog started on.
        in_other_task([d = attributes->hwnd] { SetFocus(GetDlgItem(d, IDOK)); });
        keys({VK_RETURN});
        EXPECT_EQ(entries().size(), before + 1);
        if (c.inProgram) in_program([l = list()] { SendMessage(l, WM_CHAR, '\b', 0); });
    }
}

// A new project marked to start with the program takes the mark from the one that had it, once
// it is in the tree.
TEST_F(ConfigDialog, ANewStartupProjectTakesTheMarkFromTheOldOne) {
    in_program([] {
        LPITEMCOPY project = NewProjectItem("Morning");
        project[MI_OPTION] = 1;
        InsertCopy(TOPMENU_NODE, 0, project);
        fConfigDirty = FALSE;
    });
    open();
    select(-1);
    command(113);  // Tools > Project
    std::optional<WindowInfo> attributes = dialog("Project Attributes");
    ASSERT_TRUE(attributes);
    in_other_task([d = attributes->hwnd] {
        CheckDlgButton(d, 102, 1);
        SetFocus(GetDlgItem(d, IDOK));
    });
    keys({VK_RETURN});
    // The marks are collected in tree order. Morning was appended first and the new project, with
    // nothing selected, comes after it, so {0, 1} means the mark has moved; {1, 1} would mean that
    // two projects start up.
    std::vector<int> marks;
    in_program([&marks] {
        for (int pos = 1; int node = NodeChildAt(hConfigTree, TOPMENU_NODE, pos); pos++) {
            LPBYTE item = NodeData(hConfigTree, node);
            if (item[MI_KIND] == IK_PROJECT) marks.push_back(item[MI_OPTION]);
            // Every NodeData in the loop is matched by an unpin, whether or not the item is a
            // project.
            NodeBlockUnpin(hConfigTree);
        }
    });
    EXPECT_EQ(marks, (std::vector<int>{0, 1}));
}

// The width an owner-drawn list needs for an item: its display name in the list's font and the
// icon's room; a divider only the icon's.
TEST_F(ConfigDialog, MenuItemWidthsMeasureTheDisplayName) {
    in_program([] {
        OwnerList ol{};
        SetupOwnerList(&ol, S.hfDialog, OL_ICONS);
        auto textWidth = [](LPCSTR text) {
            // The memory DC is shared, so the font that was in it is put back after measuring.
            // GetTextExtent packs the width in the low word and the height in the high word.
            HFONT old = (HFONT)SelectObject(DR.hdcMem, S.hfDialog);
            int w = LOWORD(GetTextExtent(DR.hdcMem, text, lstrlen(text)));
            SelectObject(DR.hdcMem, old);
            return w;
        };
        // Child positions count from 1: Options is 1, the first divider 3 and Drive C: 7, one more
        // than their list indexes.
        const int options = NodeChildAt(hConfigTree, TOPMENU_NODE, 1);
        const int divider = NodeChildAt(hConfigTree, TOPMENU_NODE, 3);
        const int drive = NodeChildAt(hConfigTree, TOPMENU_NODE, 7);
        EXPECT_EQ(MenuNodeWidth(&ol, options), textWidth("Options") + 24);
        EXPECT_EQ(MenuNodeWidth(&ol, drive), textWidth("Drive C:") + 24);
        EXPECT_EQ(MenuNodeWidth(&ol, divider), 20);
        EXPECT_EQ(MenuNodeWidth(&ol, 999), 0) << "no such node";
        // A record made of just its kind, with no text and no node in the tree. The name "Run..."
        // therefore has to come from the kind.
        const BYTE run[] = {IK_RUN, 0};
        EXPECT_EQ(MenuItemWidth(&ol, run), textWidth("Run...") + 24);
    });
}

// A tree that cannot grow any more: the new item is not inserted and memory is reported.
TEST_F(ConfigDialog, AFullTreeRefusesANewItemWithNotEnoughMemory) {
    in_program([] {
        // Names of full length fill the tree quickly, but the first refusal may still leave room
        // for something shorter. The second loop uses up that room with dividers, the very kind
        // the test then tries to insert.
        const std::string name(MI_NAME_MAX, 'x');
        while (InsertCopy(TOPMENU_NODE, 0, NewGroupItem(name.c_str()))) {
        }
        while (InsertCopy(TOPMENU_NODE, 0, NewShortItem(IK_DIVIDER))) {
        }
        fConfigDirty = FALSE;
    });
    open();
    const std::vector<std::string> before = entries();
    select(0);
    command(kToolsDivider);
    bool reported = false;
    // This report is a window with its own title, so message(), which looks for the box titled
    // "Vantrell", would not find it. The windows are searched by title, and a hidden one does not
    // count.
    for (const WindowInfo& w : windows()) reported |= w.title == "Not enough memory!" && w.visible;
    EXPECT_TRUE(reported);
    keys({VK_RETURN});
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(dirty());
}

// How each way of closing treats a changed configuration: the question, the file, the tree and
// the dirty flag.
TEST_F(ConfigDialog, ClosingSavesDiscardsOrKeepsAsAskedAndLeavesTheRightFlags) {
    // Saved and Reverted close the dialog with a clear dirty flag, one with a new file, the other
    // with the old tree read back. KeptOpen and ClosedUnsaved leave the file as it was and the
    // flag set, and differ in whether the dialog is still there.
    enum Outcome { Saved, Reverted, KeptOpen, ClosedUnsaved };
    struct Case {
        const char* name;
        int commandId;  // 0: the exit query, -1: the closing broadcast
        const char* question;
        BYTE answer;
        Outcome outcome;
        BOOL veto;
    };
    // The same answer means different things by route: No reverts after Escape, but on the exit
    // query it keeps the dialog and its edits while letting the exit go on. Cancel on that query
    // is the one case that sets the veto.
    const Case cases[] = {
        {"OK", kOk, "", 0, Saved, FALSE},
        {"Cancel, Yes", kCancel, "Discard changes to configuration?", 'Y', Reverted, FALSE},
        {"Cancel, No", kCancel, "Discard changes to configuration?", 'N', KeptOpen, FALSE},
        {"Escape, Yes", IDCANCEL, "Save changes to configuration?", 'Y', Saved, FALSE},
        {"Escape, No", IDCANCEL, "Save changes to configuration?", 'N', Reverted, FALSE},
        {"Escape, Cancel", IDCANCEL, "Save changes to configuration?", VK_ESCAPE, KeptOpen, FALSE},
        {"exit, Yes", 0, "Save changes to configuration?", 'Y', Saved, FALSE},
        {"exit, No", 0, "Save changes to configuration?", 'N', KeptOpen, FALSE},
        {"exit, Cancel", 0, "Save changes to configuration?", VK_ESCAPE, KeptOpen, TRUE},
        {"closing", -1, "", 0, ClosedUnsaved, FALSE},
    };
    // The tree after change(): no empty entry, because top_level() reads nodes, and the first two
    // names swapped.
    std::vector<std::string> edited(kTopLevel.begin(), kTopLevel.end() - 1);
    std::swap(edited[0], edited[1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in_program([] {
            // Each trial starts from the file and with no veto, since the previous one may have
            // left edits in the tree or a veto set.
            ASSERT_TRUE(LoadConfig(0, FALSE));
            S.fVeto = 0;
        });
        open();
        change();
        ASSERT_TRUE(dirty());
        HWND d = box();
        if (c.commandId > 0)
            command(c.commandId);
        else
            in_program([d, c] {
                PostMessage(d, UM_BROADCAST, c.commandId == 0 ? CHANGE_MAYEXIT : CHANGE_CLOSING, 0);
            });
        EXPECT_EQ(message(), c.question);
        if (c.answer) keys({c.answer});
        EXPECT_EQ(message(), "");
        // 2 is neither TRUE nor FALSE, so a value that was not read cannot match an expected one.
        BOOL veto = 2;
        in_program([&veto] { veto = S.fVeto; });
        EXPECT_EQ(veto, c.veto);
        switch (c.outcome) {
            case Saved:
                EXPECT_EQ(box(), 0);
                EXPECT_NE(config_bytes(), saved);
                EXPECT_FALSE(dirty());
                EXPECT_EQ(top_level(), edited);
                break;
            case Reverted:
                EXPECT_EQ(box(), 0);
                EXPECT_EQ(config_bytes(), saved);
                EXPECT_FALSE(dirty());
                EXPECT_EQ(top_level(),
                          std::vector<std::string>(kTopLevel.begin(), kTopLevel.end() - 1));
                break;
            case KeptOpen:
                EXPECT_NE(box(), 0);
                EXPECT_EQ(config_bytes(), saved);
                EXPECT_TRUE(dirty());
                break;
            case ClosedUnsaved:
                EXPECT_EQ(box(), 0);
                EXPECT_EQ(config_bytes(), saved);
                EXPECT_TRUE(dirty());
                break;
        }
        in_program([] {
            // The KeptOpen cases end with the dialog still up; it must go before the next trial
            // opens its own.
            if (HWND h = FindWindow(nullptr, kTitle)) DestroyWindow(h);
        });
        // The trial's save is undone for the next one.
        in_program([] { ASSERT_TRUE(LoadConfig(0, FALSE)); });
        // A saved trial leaves Tasks before Options in the file, and the tree was just loaded from
        // it. Moving child 1 to position 2 restores the order, and saving again must give the
        // baseline byte for byte, or later comparisons would mean nothing.
        if (c.outcome == Saved) {
            in_program([] {
                NodeMoveChild(hConfigTree, TOPMENU_NODE, 1, 2);
                SaveConfig(0);
            });
            ASSERT_EQ(config_bytes(), saved);
        }
    }
    // Without changes nothing asks.
    for (int id : {kOk, kCancel, (int)IDCANCEL}) {
        open();
        command(id);
        EXPECT_EQ(message(), "");
        EXPECT_EQ(box(), 0);
    }
}

// A disk that fails while the file is written or read back, or a file damaged meanwhile, loses
// nothing: the message, the old file as it was, the edits still in the dialog and still marked.
TEST_F(ConfigDialog, AFailedSaveOrRevertKeepsTheDialogTheEditsAndTheDirtyFlag) {
    open();
    select(1);
    command(kToolsDivider);
    // From here the drive fails for writing as well as reading, so the save behind OK and the
    // reload behind Cancel are both tried against it.
    session::set_drive_state('C', session::DriveState::Failing);
    command(kOk);
    // rfind with position 0 finds the text at the very start or not at all, so this compares the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(message().rfind("An error occurred while trying to save the configuration file.", 0),
              0u);
    keys({VK_RETURN});
    EXPECT_NE(box(), 0);
    EXPECT_TRUE(dirty());
    EXPECT_EQ(entries()[1], "|");

    command(kCancel);
    keys({'Y'});
    EXPECT_EQ(message(),
              "Vantrell has encountered an error while trying to revert to the previously saved "
              "configuration file.");
    keys({VK_RETURN});
    EXPECT_NE(box(), 0);
    EXPECT_TRUE(dirty()) << "the edits are still in the tree";
    // The drive has to work again before the file is read for the comparison; the bytes show that
    // the failed save did not touch the old configuration.
    session::set_drive_state('C', session::DriveState::Normal);
    EXPECT_EQ(config_bytes(), saved);

    // A file damaged meanwhile cannot be read back either.
    {
        // The inner block closes the stream, so the damaged content is on disk before Cancel makes
        // the program read the file.
        std::ofstream damaged(root / "WINDOWS" / "VANTSHEL.CFG",
                              std::ios::binary | std::ios::trunc);
        damaged << "KW\x07\xff\x7f garbage";
    }
    command(kCancel);
    keys({'Y'});
    EXPECT_EQ(message().rfind("Vantrell has encountered an error", 0), 0u);
    keys({VK_RETURN});
    EXPECT_NE(box(), 0);
    EXPECT_TRUE(dirty());
    // The inserted divider is still at index 1: a reload that fails must not replace the tree it
    // was meant to revert.
    EXPECT_EQ(entries()[1], "|");
}

TEST_F(ConfigDialog, AttributesEditTheSelectedItemInPlace) {
    open();
    select(6);  // Drive C:
    command(kAttributes);
    std::optional<WindowInfo> attributes = dialog("Directory Attributes");
    ASSERT_TRUE(attributes);
    HWND name = child(attributes->hwnd, 100)->hwnd;
    in_other_task([name] { SetWindowText(name, "Root"); });
    in_other_task([d = attributes->hwnd] { SetFocus(GetDlgItem(d, IDOK)); });
    keys({VK_RETURN});
    // The edited record replaces the old one in its node, so the new name shows at the same index,
    // and the selection stays there.
    EXPECT_EQ(entries()[6], "Root");
    EXPECT_EQ(selection(), 6);
    EXPECT_TRUE(dirty());
}

}  // namespace
}  // namespace shelltest
