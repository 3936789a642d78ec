// Changes to the configuration tree: copies, the dirty flag, searching, sorting by sections, the
// attribute dialog path and the start-up project.
#include "shell/menu/config.h"

#include <cstring>

#include "menu_fixture.h"

namespace {

using menutest::calls;

// These tests change a small configuration tree and check the names, the dirty flag and the number
// of global memory blocks that result. Each starts from NewTree and adds items below TOPMENU_NODE.
// Since a change sets fConfigDirty, a test clears the flag just before the step it wants to
// observe. Block counts show whether an item copy handed to a function was freed. Calls that leave
// the tree code, such as dialogs, projects and messages, are recorded in lists and compared. The
// clipboard tests at the end use the same tree, as a cut item stays inside it.
class ConfigTest : public menutest::MenuTest {};

// Dividers, written "|", keep their places and items never cross them. The third case has a
// divider at the start and two in a row, so empty sections must be passed over without harm.
TEST_F(ConfigTest, SortMenu_SortsEachSectionBetweenDividers) {
    struct Case {
        std::initializer_list<const char*> items;
        const char* expected;
    };
    const Case cases[] = {
        {{"Alpha", "|", "Delta", "Beta", "|", "Omega", "Kappa"},
         "Alpha | Beta Delta | Kappa Omega"},
        {{"c", "B", "a"}, "a B c"},
        {{"|", "z", "y", "|", "|", "x", "w"}, "| y z | | w x"},
        {{"single"}, "single"},
        {{"b", "a", "|"}, "a b |"},
    };
    for (const Case& c : cases) {
        NewTree();
        AddItems(TOPMENU_NODE, c.items);
        SortMenu(TOPMENU_NODE);
        EXPECT_EQ(Names(TOPMENU_NODE), c.expected);
    }
}

// The names differ in case at most, so they tie. "Aaa" moves to the front, which pushes the three
// to positions 2, 3 and 4 without changing their order.
TEST_F(ConfigTest, SortMenu_EqualNamesKeepTheirOrder) {
    NewTree();
    int first = Add(TOPMENU_NODE, NewGroupItem("Same"));
    Add(TOPMENU_NODE, NewGroupItem("Aaa"));
    int second = Add(TOPMENU_NODE, NewGroupItem("same"));
    int third = Add(TOPMENU_NODE, NewGroupItem("Same"));
    SortMenu(TOPMENU_NODE);
    EXPECT_EQ(NodePositionOfChild(hConfigTree, TOPMENU_NODE, first), 2);
    EXPECT_EQ(NodePositionOfChild(hConfigTree, TOPMENU_NODE, second), 3);
    EXPECT_EQ(NodePositionOfChild(hConfigTree, TOPMENU_NODE, third), 4);
}

// The result is the position where the next section starts, or 0 when there is none. Section "a b"
// is in order already, so the call returns 4, just after the divider, and leaves the flag clear;
// "d c" has to be swapped and sets it.
TEST_F(ConfigTest, SortSection_SetsDirtyOnlyWhenSomethingMoved) {
    NewTree();
    AddItems(TOPMENU_NODE, {"a", "b", "|", "d", "c"});
    fConfigDirty = FALSE;
    EXPECT_EQ(SortSection(TOPMENU_NODE, 1), 4);
    EXPECT_FALSE(fConfigDirty);
    EXPECT_EQ(SortSection(TOPMENU_NODE, 4), 0);
    EXPECT_TRUE(fConfigDirty);
    EXPECT_EQ(SortSection(TOPMENU_NODE, 5), 0) << "a start at the last item ends the sort";
}

TEST_F(ConfigTest, SectionStart_PositionAfterNearestDividerBefore) {
    NewTree();
    AddItems(TOPMENU_NODE, {"a", "|", "b", "c", "|", "d"});
    // Entry 0 is a filler, as positions count from 1. A divider belongs to the section before it:
    // position 5 gives 3. Position 7 is one past the last item and still gives 6, the start of the
    // last section.
    const int expected[] = {0, 1, 1, 3, 3, 3, 6, 6};
    for (int pos = 1; pos <= 7; pos++)
        EXPECT_EQ(SectionStart(TOPMENU_NODE, pos), expected[pos]) << pos;
}

TEST_F(ConfigTest, Changes_ConsumeCopiesAndSetDirty) {
    NewTree();
    int group = Add(TOPMENU_NODE, NewGroupItem("Old"));
    EXPECT_TRUE(fConfigDirty);
    fConfigDirty = FALSE;
    // Counted before the new copy is made, so an equal count afterwards means the copy was freed.
    std::size_t blocks = session::global_block_count();
    EXPECT_TRUE(ReplaceFromCopy(NewGroupItem("A much longer name"), group));
    EXPECT_TRUE(fConfigDirty);
    EXPECT_EQ(Names(TOPMENU_NODE), "A much longer name");
    EXPECT_EQ(session::global_block_count(), blocks) << "the copy was not freed";

    LPITEMCOPY copy = CopyOfNode(group);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(ItemString(copy, 1), "A much longer name");
    // The group gets a copy of itself as a child, so that the delete below has a subtree to
    // remove.
    EXPECT_NE(InsertCopy(group, 0, copy), 0);
    fConfigDirty = FALSE;
    DeleteItem(TOPMENU_NODE, 1);
    EXPECT_TRUE(fConfigDirty);
    EXPECT_EQ(NodeChildCount(hConfigTree, TOPMENU_NODE), 0);
    EXPECT_EQ(NodeSlotCount(hConfigTree), 1) << "the subtree went with it";
    fConfigDirty = FALSE;
    DeleteItem(TOPMENU_NODE, 1);
    EXPECT_FALSE(fConfigDirty) << "nothing to delete";
    // The one block left is the tree itself.
    EXPECT_EQ(session::global_block_count(), 1u);
}

// There is no node 99, so both calls fail. The caller has given the copy away even then and must
// not free it again.
TEST_F(ConfigTest, Changes_FailureStillFreesTheCopy) {
    NewTree();
    int group = Add(TOPMENU_NODE, NewGroupItem("G"));
    std::size_t blocks = session::global_block_count();
    EXPECT_FALSE(ReplaceFromCopy(NewGroupItem("X"), 99));
    EXPECT_EQ(InsertCopy(99, 0, NewGroupItem("X")), 0);
    EXPECT_EQ(session::global_block_count(), blocks);
    EXPECT_EQ(Names(TOPMENU_NODE), "G");
    EXPECT_EQ(NodeKind(group), IK_GROUP);
}

// Replaces the attribute dialog: it records the kind and name it was given and returns a fresh
// group. It does not free the old copy, so EditItemAttributes has to.
LPITEMCOPY renamed(HWND, BYTE kind, LPITEMCOPY copy) {
    calls.push_back("dialog:" + std::to_string(kind) + ":" + ItemString(copy, 1));
    return NewGroupItem("Renamed");
}

TEST_F(ConfigTest, EditItemAttributes_NewCopyKeepsFlagsOldIsFreed) {
    // Starting from a copy of the recorders changes one link and leaves the shared table as it
    // was.
    MENULINKS links = menutest::kRecorders;
    links.RunAttributeDialog = renamed;
    SetMenuLinks(&links);
    LPITEMCOPY copy = NewGroupItem("Imported");
    copy[MI_FLAGS] = MIF_IMPORTED;
    std::size_t blocks = session::global_block_count();
    LPITEMCOPY fresh = EditItemAttributes(0, copy);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(ItemString(fresh, 1), "Renamed");
    // The dialog's new item was not marked as imported, so the flag must have been carried over
    // from the old copy.
    EXPECT_EQ(fresh[MI_FLAGS], MIF_IMPORTED);
    EXPECT_EQ(session::global_block_count(), blocks);
    FreeItemCopy(fresh);
    EXPECT_EQ(calls, std::vector<std::string>{"dialog:5:Imported"});

    SetMenuLinks(&menutest::kRecorders);  // its dialog is cancelled
    EXPECT_EQ(EditItemAttributes(0, NewGroupItem("G")), nullptr);
    // The earlier count included one live copy. That one is freed, and the cancelled edit must
    // free its own, which leaves one block fewer.
    EXPECT_EQ(session::global_block_count(), blocks - 1);
    const BYTE divider[] = {IK_DIVIDER, 0};
    EXPECT_EQ(EditItemAttributes(0, NewItemCopy(divider, 2)), nullptr) << "no dialog for dividers";
}

// Unlike the sort, the search heeds case: "Beta" skips "beta" at position 3 and finds position 4.
// FindSiblingByName may return the node it starts from, while FindSiblingAfter begins with the
// next one.
TEST_F(ConfigTest, FindByName_ExactCaseSensitiveAmongSiblings) {
    NewTree();
    AddItems(TOPMENU_NODE, {"Alpha", "|", "beta", "Beta", "Alpha"});
    int first = NodeChildAt(hConfigTree, TOPMENU_NODE, 1);
    int upperBeta = NodeChildAt(hConfigTree, TOPMENU_NODE, 4);
    int secondAlpha = NodeChildAt(hConfigTree, TOPMENU_NODE, 5);
    EXPECT_EQ(FindChildByName(TOPMENU_NODE, "Beta"), upperBeta);
    EXPECT_EQ(FindChildByName(TOPMENU_NODE, "Alpha"), first);
    EXPECT_EQ(FindSiblingByName(first, "Alpha"), first);
    EXPECT_EQ(FindSiblingAfter(first, "Alpha"), secondAlpha);
    EXPECT_EQ(FindChildByName(TOPMENU_NODE, "gamma"), 0);
    EXPECT_EQ(FindChildByName(TOPMENU_NODE, ""), 0) << "dividers have no name";
    EXPECT_TRUE(HasChildOfKind(TOPMENU_NODE, IK_DIVIDER));
    EXPECT_FALSE(HasChildOfKind(TOPMENU_NODE, IK_PROGRAM));
}

// The walk enters a group before going on to the group's next sibling, so "inner" wins over
// "outer" although it lies deeper. "unmarked" comes earlier still but has no mark.
TEST_F(ConfigTest, StartupProject_FirstMarkedProjectInWalkOrderRuns) {
    NewTree();
    int group = Add(TOPMENU_NODE, NewGroupItem("G"));
    int unmarked = Add(group, NewProjectItem("unmarked"));
    int inner = Add(group, NewProjectItem("inner"));
    int outer = Add(TOPMENU_NODE, NewProjectItem("outer"));
    for (int node : {inner, outer})
        NodeData(hConfigTree, node)[MI_OPTION] = 1, NodeBlockUnpin(hConfigTree);
    RunStartupProject();
    EXPECT_EQ(calls, (std::vector<std::string>{"esc:0", "project:" + std::to_string(inner)}));

    fConfigDirty = FALSE;
    // The node passed keeps its mark and the others lose theirs, so "outer" runs next. Passing 0
    // further down spares none, and then nothing at all is recorded.
    ClearStartupProjects(outer);
    EXPECT_TRUE(fConfigDirty);
    calls.clear();
    RunStartupProject();
    EXPECT_EQ(calls, (std::vector<std::string>{"esc:0", "project:" + std::to_string(outer)}));
    ClearStartupProjects(0);
    calls.clear();
    RunStartupProject();
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(unmarked, 0);
}

}  // namespace

namespace {

using menutest::messages;

// The clipboard is the second child of the root, node 0, whose first child is the top menu.
class ClipboardTest : public menutest::MenuTest {};

TEST_F(ClipboardTest, CutMovesTheSubtreeToTheRootsSecondChild) {
    NewTree();
    AddItems(TOPMENU_NODE, {"a", "b", "c"});
    int b = NodeChildAt(hConfigTree, TOPMENU_NODE, 2);
    Add(b, NewDocumentItem("inside", "x.txt"));
    fConfigDirty = FALSE;
    ASSERT_TRUE(CutToClipboard(TOPMENU_NODE, 2));
    EXPECT_TRUE(fConfigDirty);
    // The item is moved and not copied: it keeps its node number, and its child stays below it.
    EXPECT_EQ(ClipboardNode(), b);
    EXPECT_EQ(Names(TOPMENU_NODE), "a c");
    EXPECT_EQ(Names(b), "inside");
    EXPECT_EQ(NodeChildAt(hConfigTree, 0, 1), TOPMENU_NODE);

    ASSERT_TRUE(CutToClipboard(TOPMENU_NODE, 1));  // replaces the previous clipboard item
    EXPECT_EQ(Names(0), "Vantrell Menu a");
    EXPECT_EQ(NodeChildCount(hConfigTree, 0), 2);
    // Three items are left, the top menu, "a" and "c", yet the count is 4, so slots are not the
    // same as live items.
    EXPECT_EQ(NodeSlotCount(hConfigTree), 4) << "b and its child were deleted";
}

// A refused cut must also leave an item already on the clipboard where it is.
TEST_F(ClipboardTest, FixedEntriesCannotBeCut) {
    NewTree();
    Add(TOPMENU_NODE, NewShortItem(IK_OPTIONS));
    Add(TOPMENU_NODE, NewShortItem(IK_RUN));
    EXPECT_FALSE(CutToClipboard(TOPMENU_NODE, 1));
    EXPECT_FALSE(CutToClipboard(TOPMENU_NODE, 2));
    EXPECT_FALSE(CutToClipboard(0, 1)) << "the top menu stays";
    AddItems(TOPMENU_NODE, {"g"});
    ASSERT_TRUE(CutToClipboard(TOPMENU_NODE, 3));
    EXPECT_FALSE(CutToClipboard(0, CLIPBOARD_POSITION)) << "the clipboard cannot cut itself";
    EXPECT_NE(ClipboardNode(), 0);
    DeleteClipboard();
    // "g" has left the menu, so position 3 is empty and the cut fails without filling the
    // clipboard.
    EXPECT_FALSE(CutToClipboard(TOPMENU_NODE, 3));
    EXPECT_EQ(ClipboardNode(), 0);
}

TEST_F(ClipboardTest, PasteOnlyWhereTheItemMayBePlaced) {
    NewTree();
    int program = Add(TOPMENU_NODE, NewProgramItem("Edit", "edit.exe", "", "", "*.*"));
    AddItems(TOPMENU_NODE, {"group"});
    ASSERT_TRUE(CutToClipboard(TOPMENU_NODE, 2));  // a group
    // A group may not be placed inside a program, so with this target the paste must fail, report
    // message 7 and keep the clipboard item for another try.
    SetEditorMenu(program);
    fConfigDirty = FALSE;
    EXPECT_FALSE(PasteFromClipboard(0, 1));
    EXPECT_EQ(messages, std::vector<int>{7});
    EXPECT_FALSE(fConfigDirty);
    EXPECT_NE(ClipboardNode(), 0);

    SetEditorMenu(TOPMENU_NODE);
    // Position 1 puts the group in front of "Edit". The paste empties the clipboard, so a second
    // one has nothing to place.
    EXPECT_TRUE(PasteFromClipboard(0, 1));
    EXPECT_EQ(Names(TOPMENU_NODE), "group Edit");
    EXPECT_EQ(ClipboardNode(), 0);
    EXPECT_TRUE(fConfigDirty);
    EXPECT_FALSE(PasteFromClipboard(0, 1)) << "nothing left to paste";
}

}  // namespace
