// The per-kind query dispatch: fixed answers of every kind, actions and special submenus, and
// where the editor may place each kind.
#include "shell/menu/itemquery.h"

#include <string>

#include "menu_fixture.h"

namespace {

using menutest::calls;

LPARAM Ptr(const void* p) {
    return (LPARAM)(std::uintptr_t)p;
}
// Turns an answer back into text, so that contents are compared and not addresses. A null answer
// becomes a visible word, since a std::string must not be made from a null pointer.
std::string Str(LRESULT r) {
    LPCSTR s = (LPCSTR)(std::uintptr_t)r;
    return s ? s : "(none)";
}

class ItemQueryTest : public menutest::MenuTest {};

TEST_F(ItemQueryTest, FixedAnswersOfEveryKind) {
    struct Case {
        BYTE kind;
        const char* name;
        int icon;
        const char* label;
        int attrs, chooseRuns, canCut, holds, prefKey;
    };
    // The word stored marks kinds whose name comes from the item itself; the other names are fixed
    // by the kind. The last column marks the four kinds whose hot key is kept in the preferences.
    const Case cases[] = {
        {IK_TOPMENU, "Vantrell Menu", 8, "(none)", 0, 0, 0, 1, 0},
        {IK_OPTIONS, "Options", 4, "(none)", 0, 0, 0, 0, 1},
        {IK_TASKS, "Tasks", 5, "(none)", 0, 0, 0, 0, 1},
        {IK_OTHER, "Other...", 19, "Other...", 0, 1, 1, 0, 0},
        {IK_GROUP, "stored", 3, "Group", 1, 0, 1, 1, 0},
        {IK_PROJECT, "stored", 7, "Project", 1, 1, 1, 1, 0},
        {IK_DIRECTORY, "stored", 12, "Directory", 1, 1, 1, 0, 0},
        {IK_DOCUMENT, "stored", 19, "(none)", 1, 1, 1, 0, 0},
        {IK_DIVIDER, "(none)", 6, "Divider", 0, 0, 1, 0, 0},
        {IK_QUICKFILER, "Quick Filer...", 21, "(none)", 0, 1, 0, 0, 1},
        {IK_RUN, "Run...", 22, "(none)", 0, 1, 0, 0, 1},
        {IK_PROGRAM, "stored", 1, "Run", 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // The stored name is the first text in every kind that stores one.
        BYTE item[32] = {c.kind, 0};
        lstrcpy((LPSTR)item + ItemTextOffset(c.kind), "stored");
        if (ItemTextOffset(c.kind) == 0) item[2] = 0;
        // Only the name needs the item; the queries below pass 0 because they are answered from
        // the kind alone. The cast to int makes a failure print the kind as a number, since a BYTE
        // would come out as a character.
        EXPECT_EQ(Str(QueryItem(c.kind, IQ_NAME, Ptr(item))), c.name) << int(c.kind);
        EXPECT_EQ(QueryItem(c.kind, IQ_ICON, 0), c.icon) << int(c.kind);
        EXPECT_EQ(Str(QueryItem(c.kind, IQ_LABEL, 0)), c.label) << int(c.kind);
        EXPECT_EQ(QueryItem(c.kind, IQ_HASATTRS, 0), c.attrs) << int(c.kind);
        EXPECT_EQ(QueryItem(c.kind, IQ_CHOOSERUNS, 0), c.chooseRuns) << int(c.kind);
        EXPECT_EQ(QueryItem(c.kind, IQ_CANCUT, 0), c.canCut) << int(c.kind);
        EXPECT_EQ(QueryItem(c.kind, IQ_HOLDSITEMS, 0), c.holds) << int(c.kind);
        EXPECT_EQ(QueryItem(c.kind, IQ_PREFHOTKEY, 0), c.prefKey) << int(c.kind);
    }
}

TEST_F(ItemQueryTest, UnknownKindOrQueryAnswersZero) {
    BYTE item[] = {IK_GROUP, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'g', 0};
    // Kinds 0 and 13 lie just outside the known ones, which end with IK_PROGRAM at 12. Queries 0
    // and 15 get a known kind and a filled item, so the query number alone is the reason for the
    // 0.
    EXPECT_EQ(QueryItem(0, IQ_ICON, 0), 0);
    EXPECT_EQ(QueryItem(13, IQ_ICON, 0), 0);
    EXPECT_EQ(QueryItem(IK_GROUP, 0, Ptr(item)), 0);
    EXPECT_EQ(QueryItem(IK_GROUP, 15, Ptr(item)), 0);
    // A name query without an item must answer 0 and not read through the null pointer.
    EXPECT_EQ(QueryItem(IK_GROUP, IQ_NAME, 0), 0);
}

TEST_F(ItemQueryTest, HotKey_StoredOrTakenFromThePreferences) {
    LPITEMCOPY program = NewProgramItem("P", "p.exe", "", "", "*.*");
    // The stored code comes back whole, with the scan code in its high word.
    SetItemHotKey(program, 0x00208044);
    EXPECT_EQ(QueryItem(IK_PROGRAM, IQ_HOTKEY, Ptr(program)), 0x00208044);
    // One preference is set and the other three are left alone, so the checks below cover both a
    // chosen key and the built-in defaults.
    menutest::prefHotKeys[HKF_OPTIONSMENU] = 0x8001;
    // These items are two bytes long and have no room for a key of their own, so the answer has to
    // come from the preferences, or be 0 for the divider.
    const BYTE options[] = {IK_OPTIONS, 0};
    const BYTE tasks[] = {IK_TASKS, 0};
    const BYTE filer[] = {IK_QUICKFILER, 0};
    const BYTE run[] = {IK_RUN, 0};
    const BYTE divider[] = {IK_DIVIDER, 0};
    EXPECT_EQ(QueryItem(IK_OPTIONS, IQ_HOTKEY, Ptr(options)), 0x8001);
    EXPECT_EQ(QueryItem(IK_TASKS, IQ_HOTKEY, Ptr(tasks)), DefaultPreferenceHotKey(HKF_TASKSMENU));
    EXPECT_EQ(QueryItem(IK_QUICKFILER, IQ_HOTKEY, Ptr(filer)),
              DefaultPreferenceHotKey(HKF_QUICKFILER));
    EXPECT_EQ(QueryItem(IK_RUN, IQ_HOTKEY, Ptr(run)), DefaultPreferenceHotKey(HKF_RUN));
    EXPECT_EQ(QueryItem(IK_DIVIDER, IQ_HOTKEY, Ptr(divider)), 0);
    // 0xC000 is Ctrl and Alt together, so the default for Run is Ctrl+Alt+R.
    EXPECT_EQ(LOWORD(DefaultPreferenceHotKey(HKF_RUN)), 0xC000 | 'R');
    // This copy was not added to a tree, so the test has to free it itself.
    FreeItemCopy(program);
}

TEST_F(ItemQueryTest, Execute_CallsEachKindsAction) {
    NewTree();
    int group = Add(TOPMENU_NODE, NewGroupItem("G"));
    int project = Add(TOPMENU_NODE, NewProjectItem("P"));
    int dir = Add(TOPMENU_NODE, NewDirectoryItem("c:\\dos", nullptr));
    int doc = Add(TOPMENU_NODE, NewDocumentItem("D", "c:\\d.txt"));
    int program = Add(TOPMENU_NODE, NewProgramItem("E", "e.exe", "", "", "*.*"));
    // Placed under the program because its action works on the parent: the expected call is choose
    // with the number of the program, not its own.
    int other = Add(program, NewShortItem(IK_OTHER));
    int filer = Add(TOPMENU_NODE, NewShortItem(IK_QUICKFILER));
    int run = Add(TOPMENU_NODE, NewShortItem(IK_RUN));
    int divider = Add(TOPMENU_NODE, NewShortItem(IK_DIVIDER));
    // The nodes run in the order of the expected calls. The divider and the top menu come last and
    // must add nothing.
    for (int node : {group, project, dir, doc, program, other, filer, run, divider, TOPMENU_NODE})
        QueryItem(NodeKind(node), IQ_EXECUTE, node);
    const std::vector<std::string> expected = {"group:" + std::to_string(group),
                                               "esc:0",
                                               "project:" + std::to_string(project),
                                               "listing:" + std::to_string(dir),
                                               "document:" + std::to_string(doc),
                                               "program:" + std::to_string(program),
                                               "choose:" + std::to_string(program),
                                               "filer:0",
                                               "run:0"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ItemQueryTest, SpecialSubmenusAndListingMenu) {
    NewTree();
    int dir = Add(TOPMENU_NODE, NewDirectoryItem("c:\\dos", nullptr));
    EXPECT_EQ(QueryItem(IK_OPTIONS, IQ_SUBMENU, 2), MENUID_OPTIONS);
    EXPECT_EQ(QueryItem(IK_TASKS, IQ_SUBMENU, 3), MENUID_TASKS);
    // The menu id is the node number with a flag bit, 0x2000 for the submenu and 0x1000 for the
    // listing. Node 2 would give 0x2002 and 0x1002, so the node can be read back from the id.
    EXPECT_EQ(QueryItem(IK_DIRECTORY, IQ_SUBMENU, dir), dir | 0x2000);
    EXPECT_EQ(QueryItem(IK_GROUP, IQ_SUBMENU, dir), 0);
    EXPECT_EQ(QueryItem(IK_DIRECTORY, IQ_LISTING, dir), dir | 0x1000);
    // One path call is expected from all the queries so far, so asking a group for its submenu
    // must not leave a trace.
    EXPECT_EQ(calls, std::vector<std::string>{"path:c:\\dos"});
    EXPECT_EQ(QueryItem(IK_GROUP, IQ_LISTING, dir), 0);
    // The kind fits, but the tree has no node 77, so the query must answer 0 instead of making up
    // a menu id.
    EXPECT_EQ(QueryItem(IK_DIRECTORY, IQ_LISTING, 77), 0);
}

TEST_F(ItemQueryTest, Placeable_DependsOnTheMenuOpenInTheEditor) {
    NewTree();
    int group = Add(TOPMENU_NODE, NewGroupItem("G"));
    int project = Add(TOPMENU_NODE, NewProjectItem("P"));
    int program = Add(TOPMENU_NODE, NewProgramItem("E", "e.exe", "", "", "*.*"));
    // Rows: kind placed; columns: open menu of kind 1, 5, 6, 12.
    struct Case {
        BYTE kind;
        int in[4];
    };
    // Groups, projects and directories go into the top menu or a group, and programs into a
    // project too. Documents and dividers fit everywhere, Other... only in a program. The top menu
    // and the four kinds with preference keys cannot be placed at all.
    const Case cases[] = {
        {IK_GROUP, {1, 1, 0, 0}},   {IK_PROJECT, {1, 1, 0, 0}},    {IK_DIRECTORY, {1, 1, 0, 0}},
        {IK_PROGRAM, {1, 1, 1, 0}}, {IK_DOCUMENT, {1, 1, 1, 1}},   {IK_OTHER, {0, 0, 0, 1}},
        {IK_DIVIDER, {1, 1, 1, 1}}, {IK_TOPMENU, {0, 0, 0, 0}},    {IK_OPTIONS, {0, 0, 0, 0}},
        {IK_TASKS, {0, 0, 0, 0}},   {IK_QUICKFILER, {0, 0, 0, 0}}, {IK_RUN, {0, 0, 0, 0}},
    };
    const int menus[4] = {TOPMENU_NODE, group, project, program};
    for (const Case& c : cases) {
        for (int m = 0; m < 4; m++) {
            // The query gets no menu as an argument and depends on the one open in the editor, so
            // this must be set before each row is asked.
            SetEditorMenu(menus[m]);
            EXPECT_EQ(QueryItem(c.kind, IQ_PLACEABLE, 0), c.in[m])
                << "kind " << int(c.kind) << " in menu kind " << int(NodeKind(menus[m]));
        }
    }
    // The loop has just shown that an empty program menu accepts Other..., so the entry added here
    // is the only cause of the refusal.
    SetEditorMenu(program);
    Add(program, NewShortItem(IK_OTHER));
    EXPECT_EQ(QueryItem(IK_OTHER, IQ_PLACEABLE, 0), 0) << "a second Other... is refused";
}

}  // namespace
